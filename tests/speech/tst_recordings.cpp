// Which recordings of a human voice a reading plays.
#include "TestMain.h"
#include "speech/Recordings.h"

#include <QSet>

using namespace mozhi;
using namespace mozhi::test;

namespace {

const QStringList kRecorded = {"syllables/cmn-zhong1.mp3", "syllables/cmn-zhong4.mp3", "syllables/cmn-di2.mp3",
                               "syllables/cmn-_hm1.mp3",   "syllables/cmn-lv4.mp3",    "syllables/cmn-a5.mp3",
                               "words/cmn-中国.mp3",       "words/cmn-的.mp3",         "words/cmn-一帆风顺.mp3",
                               "words/cmn-中.mp3",         "syllables/cmn-hao3.mp3"};

recordings::Exists among(const QStringList& names) {
    const QSet<QString> set(names.begin(), names.end());
    return [set](const QString& name) { return set.contains(name); };
}

} // namespace

class TestRecordings : public QObject {
    Q_OBJECT
private slots:
    void numbered_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("file");
        QTest::newRow("first tone") << "zhōng"
                                    << "zhong1";
        QTest::newRow("second") << "xián"
                                << "xian2";
        QTest::newRow("third on the second vowel") << "hǎo"
                                                   << "hao3";
        QTest::newRow("fourth") << "zhòng"
                                << "zhong4";
        QTest::newRow("neutral") << "de"
                                 << "de5";
        QTest::newRow("ü with a tone") << "lǜ"
                                       << "lv4";
        QTest::newRow("ü without") << "nü"
                                   << "nv5";
        QTest::newRow("üe") << "lüè"
                            << "lve4";
        QTest::newRow("capital") << "Zhòng"
                                 << "zhong4";
        QTest::newRow("decomposed mark") << QStringLiteral("ha\u0301o") << "hao2";
        QTest::newRow("syllabic m") << QStringLiteral("m\u0300") << "m4";
        QTest::newRow("ńg") << "ńg"
                            << "ng2";
        QTest::newRow("blanks around") << " mò "
                                       << "mo4";
        QTest::newRow("ê has no recording") << QStringLiteral("\u00ea\u0304") << "";
        QTest::newRow("two tones") << "āá"
                                   << "";
        QTest::newRow("numbered already") << "zhong1"
                                          << "";
        QTest::newRow("two syllables") << "zhōng guó"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("a character") << "中"
                                     << "";
    }
    void numbered() {
        QFETCH(QString, reading);
        QFETCH(QString, file);
        QCOMPARE(recordings::numbered(reading), file);
    }

    void readingsOf_data() {
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QStringList>("readings");
        QTest::newRow("one") << "mò" << QStringList{"mò"};
        QTest::newRow("comma") << "zhōng,zhòng" << QStringList{"zhōng", "zhòng"};
        QTest::newRow("full-width comma") << "zhōng，zhòng" << QStringList{"zhōng", "zhòng"};
        QTest::newRow("blanks and repeats") << " de , dí,de " << QStringList{"de", "dí"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void readingsOf() {
        QFETCH(QString, pinyin);
        QFETCH(QStringList, readings);
        QCOMPARE(recordings::readingsOf(pinyin), readings);
    }

    void forReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("every reading, in order")
            << "中"
            << "zhōng,zhòng" << QStringList{"syllables/cmn-zhong1.mp3", "syllables/cmn-zhong4.mp3"};
        QTest::newRow("a reading missing: the character's word") << "的"
                                                                 << "de,dí" << QStringList{"words/cmn-的.mp3"};
        QTest::newRow("a reading missing, no word") << "地"
                                                    << "de,dì" << QStringList{};
        QTest::newRow("underscored syllable")
            << "噷" << QStringLiteral("hm\u0304") << QStringList{"syllables/cmn-_hm1.mp3"};
        QTest::newRow("neutral tone with its own file") << "啊"
                                                        << "a" << QStringList{"syllables/cmn-a5.mp3"};
        QTest::newRow("ü") << "绿"
                           << "lǜ" << QStringList{"syllables/cmn-lv4.mp3"};
        QTest::newRow("character without readings") << "中"
                                                    << "" << QStringList{"words/cmn-中.mp3"};
        QTest::newRow("ê: the word") << "中" << QStringLiteral("\u00ea\u0304") << QStringList{"words/cmn-中.mp3"};
        QTest::newRow("word") << "中国"
                              << "zhōng guó" << QStringList{"words/cmn-中国.mp3"};
        QTest::newRow("idiom") << "一帆风顺"
                               << "" << QStringList{"words/cmn-一帆风顺.mp3"};
        QTest::newRow("trimmed") << " 中国\r\n"
                                 << "" << QStringList{"words/cmn-中国.mp3"};
        QTest::newRow("not recorded") << "一马当先"
                                      << "" << QStringList{};
        QTest::newRow("a sentence") << "中国很好"
                                    << "" << QStringList{};
        QTest::newRow("a path") << "../words/cmn-中国"
                                << "" << QStringList{};
        QTest::newRow("hidden name") << ".中国"
                                     << "" << QStringList{};
        QTest::newRow("empty") << ""
                               << "zhōng" << QStringList{};
        QTest::newRow("character outside the BMP counts as one")
            << QString::fromUcs4(U"\U00020000") << "hǎo" << QStringList{"syllables/cmn-hao3.mp3"};
    }
    void forReading() {
        QFETCH(QString, text);
        QFETCH(QString, pinyin);
        QFETCH(QStringList, files);
        QCOMPARE(recordings::forReading(text, pinyin, among(kRecorded)), files);
    }

};

MOZHI_TEST_MAIN(TestRecordings)
#include "tst_recordings.moc"
