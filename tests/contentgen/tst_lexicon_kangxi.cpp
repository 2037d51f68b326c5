#include "TestMain.h"
#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Kangxi.h"

using namespace mozhi::contentgen;

class TestLexiconKangxi : public QObject {
    Q_OBJECT

private slots:
    // Stroke counts of the radical table as the Kangxi dictionary gives them, where modern
    // counts differ (廴 瓦 禸 鬼 鼎 龜) and at the edges of the sections.
    void radicalStrokes_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("strokes");
        QTest::newRow("一") << 1 << 1;
        QTest::newRow("亅, last of one stroke") << 6 << 1;
        QTest::newRow("二") << 7 << 2;
        QTest::newRow("土") << 32 << 3;
        QTest::newRow("廴") << 54 << 3;
        QTest::newRow("心") << 61 << 4;
        QTest::newRow("瓦") << 98 << 5;
        QTest::newRow("禸") << 114 << 5;
        QTest::newRow("行") << 144 << 6;
        QTest::newRow("鬼") << 194 << 10;
        QTest::newRow("魚") << 195 << 11;
        QTest::newRow("黑") << 203 << 12;
        QTest::newRow("鼎") << 206 << 13;
        QTest::newRow("齒") << 211 << 15;
        QTest::newRow("龜") << 213 << 16;
        QTest::newRow("龠") << 214 << 17;
        QTest::newRow("no radical 0") << 0 << 0;
        QTest::newRow("no radical 215") << 215 << 0;
    }
    void radicalStrokes() {
        QFETCH(int, number);
        QTEST(kangxi::radicalStrokes(number), "strokes");
    }

    void pageOrder_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("order");
        QTest::newRow("墨, in the dictionary proper") << "0238.400" << 23840;
        QTest::newRow("first character") << "0075.010" << 7501;
        QTest::newRow("virtual position only") << "1254.171" << -1;
        QTest::newRow("first value proper") << "0100.020 0200.031" << 10002;
        QTest::newRow("second value proper") << "0100.021 0200.030" << 20003;
        QTest::newRow("page 0 of a compatibility ideograph") << "0000.900" << -1;
        QTest::newRow("malformed") << "75.01" << -1;
    }
    void pageOrder() {
        QFETCH(QString, value);
        QTEST(kangxi::pageOrder(value), "order");
    }

    void hanyuReadings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readings");
        QTest::newRow("one place, two readings") << "10487.030:mò,mèi"
                                                 << "mò, mèi";
        QTest::newRow("two places, a reading repeated") << "10001.010:yī,yí 10002.030:yí"
                                                        << "yī, yí";
        QTest::newRow("none") << ""
                              << "";
    }
    void hanyuReadings() {
        QFETCH(QString, value);
        QTEST(kangxi::hanyuReadings(value), "readings");
    }

    void variantCharacters_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("characters");
        QTest::newRow("two, one twice") << "U+4E7E U+5E72 U+4E7E"
                                        << "乾干";
        QTest::newRow("extension B") << "U+2A6D6" << QString::fromUcs4(U"\U0002A6D6");
        QTest::newRow("with a source") << "U+5E72<kMatthews"
                                       << "干";
        QTest::newRow("a surrogate and beyond Unicode left out") << "U+D800 U+110000 U+5E72"
                                                                 << "干";
        QTest::newRow("not a code point") << "5E72"
                                          << "";
    }
    void variantCharacters() {
        QFETCH(QString, value);
        QTEST(kangxi::variantCharacters(value), "characters");
    }

    // The sample's characters in page order: 一 丁 七 … with 这 (virtual) left out.
    void samplePageOrder() {
        const auto fields = formats::parseUnihan(
            readText(MOZHI_SAMPLES "/lexicon/share/unicode/Unihan_DictionaryIndices.txt"), {"kKangXi"});
        QList<std::pair<int, char32_t>> proper;
        const auto& values = fields.value("kKangXi");
        for (auto it = values.begin(); it != values.end(); ++it)
            if (kangxi::pageOrder(it.value()) >= 0)
                proper.append({kangxi::pageOrder(it.value()), it.key()});
        std::sort(proper.begin(), proper.end());
        QString text;
        for (const auto& p : proper)
            text += QString::fromUcs4(&p.second, 1);
        QCOMPARE(text, QStringLiteral("一丁七上不乀乾八卿土墨好心意我水江行這黑"));
    }
};

MOZHI_TEST_MAIN(TestLexiconKangxi)
#include "tst_lexicon_kangxi.moc"
