// Which recordings of a human voice a reading plays, how the reading service chooses between them
// and the speech voice, and the real player on a sound file the test writes itself.
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "speech/QtAudioPlayer.h"
#include "speech/ReadAloud.h"
#include "speech/Recordings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// These names stand in for a folder of recordings in forReading's table, and what is absent counts
// as much as what is present. There is no cmn-de5, cmn-di4, cmn-men5 or cmn-er5, nor a word file
// for 你好 or 一马当先, and several rows expect a fallback or an empty list for that reason. Adding one
// of these would change what such rows test.
const QStringList kRecorded = {
    "syllables/cmn-zhong1.mp3", "syllables/cmn-zhong4.mp3", "syllables/cmn-di2.mp3",  "syllables/cmn-_hm1.mp3",
    "syllables/cmn-lv4.mp3",    "syllables/cmn-a5.mp3",     "words/cmn-中国.mp3",     "words/cmn-的.mp3",
    "words/cmn-一帆风顺.mp3",   "words/cmn-中.mp3",         "syllables/cmn-hao3.mp3", "syllables/cmn-ni3.mp3",
    "syllables/cmn-yi1.mp3",    "syllables/cmn-yi4.mp3",    "syllables/cmn-xin1.mp3", "syllables/cmn-xi1.mp3",
    "syllables/cmn-an1.mp3",    "syllables/cmn-hua1.mp3",   "syllables/cmn-er2.mp3"};

// The set is captured by value, so the returned function still works after the local set is gone.
// It compares whole relative names, folder and extension included.
recordings::Exists among(const QStringList& names) {
    const QSet<QString> set(names.begin(), names.end());
    return [set](const QString& name) { return set.contains(name); };
}

// A mono 16-bit WAV of a tone, written whole by the test.
void writeTone(const QString& path, int milliseconds) {
    // At 16000 samples a second, 300 ms gives 16000 * 300 / 1000 = 4800 samples, or 9600 bytes of
    // data. The product is an int, so lengths must stay below about 134 seconds.
    const int rate = 16000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        // The peak of 8000 is well within qint16. The product starts from a double, so it is never
        // computed as an integer, however large i grows.
        const auto v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        qToLittleEndian(v, data.data() + 2 * i);
    }
    QByteArray header;
    auto u32 = [&header](quint32 v) { header.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&header](quint16 v) { header.append(reinterpret_cast<const char*>(&v), 2); };
    header += "RIFF";
    // The RIFF size counts all that follows its own field: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data chunk's head make 36, then the samples. For 300 ms that is 9636.
    u32(36 + data.size());
    header += "WAVEfmt ";
    // The length of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. A field added
    // or widened has to change this and the 36 above.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2); // bytes per second
    u16(2);        // block
    u16(16);       // bits
    header += "data";
    u32(data.size());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is closed when f goes out of scope, so a caller can hand the path to lame or the
    // player as soon as this returns.
    f.write(header + data);
}

} // namespace

// The tables check the pure functions of recordings, the service tests compare the logs kept by
// the doubles, and the last two tests build a QtAudioPlayer of their own. Order within a log
// matters, since the lists are compared whole.
class TestRecordings : public QObject {
    Q_OBJECT
    Doubles* m_d = nullptr;
    // Owned here and replaced before each test function and each data row, so one test's
    // recordings do not carry over to the next.
    std::unique_ptr<ProgramFolder> m_folder;

    // Takes names in the same form as kRecorded, relative and with their extension. The tests call
    // it before their first reading.
    void record(const QStringList& names) { m_folder->record(names); }

private slots:
    void init() {
        m_d = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
    }
    // The service is reset first, while the folder its recordings come from still exists. Qt Test
    // runs this after a failed test too.
    void cleanup() {
        readaloud::reset();
        m_folder.reset();
    }

    // The tone mark becomes a digit at the end, a syllable without a mark gets 5, and ü is written
    // v: lüè becomes lve4. Whatever is not a single syllable written with marks gives an empty
    // string.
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
        // The accent is a separate code point after the a, and must count the same as the
        // precomposed á.
        QTest::newRow("decomposed mark") << QStringLiteral("ha\u0301o") << "hao2";
        // Unicode has no precomposed m with a grave accent, so composing the text first is not
        // enough here: the combining mark itself must be understood.
        QTest::newRow("syllabic m") << QStringLiteral("m\u0300") << "m4";
        QTest::newRow("ńg") << "ńg"
                            << "ng2";
        QTest::newRow("blanks around") << " mò "
                                       << "mo4";
        QTest::newRow("ê has no recording") << QStringLiteral("\u00ea\u0304") << "";
        QTest::newRow("two tones") << "āá"
                                   << "";
        // Digits are not passed through; only marked pinyin is accepted.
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

    // Both kinds of comma separate, blanks are trimmed and a repeat keeps its first place: " de ,
    // dí,de " gives de, dí. Empty pinyin gives an empty list, not a list holding one empty string.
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

    // A single character plays a syllable file for each reading, or its word file if any of them
    // is missing. A longer text plays its word file, or, up to four characters, one syllable file
    // per character. An empty list leaves the text to the speech voice.
    void forReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("every reading, in order")
            << "中"
            << "zhōng,zhòng" << QStringList{"syllables/cmn-zhong1.mp3", "syllables/cmn-zhong4.mp3"};
        // dí has its file and de has none. Playing dí alone would hide a reading, so the whole set
        // gives way to the word file.
        QTest::newRow("a reading missing: the character's word") << "的"
                                                                 << "de,dí" << QStringList{"words/cmn-的.mp3"};
        QTest::newRow("a reading missing, no word") << "地"
                                                    << "de,dì" << QStringList{};
        // The file's name has an underscore before hm, which the pinyin does not have, so the
        // lookup has to try that spelling.
        QTest::newRow("underscored syllable")
            << "噷" << QStringLiteral("hm\u0304") << QStringList{"syllables/cmn-_hm1.mp3"};
        QTest::newRow("neutral tone with its own file") << "啊"
                                                        << "a" << QStringList{"syllables/cmn-a5.mp3"};
        QTest::newRow("ü") << "绿"
                           << "lǜ" << QStringList{"syllables/cmn-lv4.mp3"};
        QTest::newRow("character without readings") << "中"
                                                    << "" << QStringList{"words/cmn-中.mp3"};
        // This reading has no numbered form, as the first table shows, so it counts as missing and
        // the word file is used.
        QTest::newRow("ê: the word") << "中" << QStringLiteral("\u00ea\u0304") << QStringList{"words/cmn-中.mp3"};
        QTest::newRow("word") << "中国"
                              << "zhōng guó" << QStringList{"words/cmn-中国.mp3"};
        QTest::newRow("idiom") << "一帆风顺"
                               << "" << QStringList{"words/cmn-一帆风顺.mp3"};
        QTest::newRow("trimmed") << " 中国\r\n"
                                 << "" << QStringList{"words/cmn-中国.mp3"};
        QTest::newRow("not recorded") << "一马当先"
                                      << "" << QStringList{};
        // The recorded 中国 at its start does not help: a word file has to match the whole text.
        QTest::newRow("a sentence") << "中国很好"
                                    << "" << QStringList{};
        QTest::newRow("a path") << "../words/cmn-中国"
                                << "" << QStringList{};
        QTest::newRow("hidden name") << ".中国"
                                     << "" << QStringList{};
        QTest::newRow("empty") << ""
                               << "zhōng" << QStringList{};
        // The files follow the pinyin as written, so two third tones stay ni3 and hao3 with no
        // tone change between them.
        QTest::newRow("short word by its syllables")
            << "你好"
            << "nǐ hǎo" << QStringList{"syllables/cmn-ni3.mp3", "syllables/cmn-hao3.mp3"};
        // A repeated syllable is played again, unlike a repeated reading in readingsOf, which is
        // dropped.
        QTest::newRow("four characters, a syllable twice")
            << "一心一意"
            << "yī xīn yī yì"
            << QStringList{"syllables/cmn-yi1.mp3", "syllables/cmn-xin1.mp3", "syllables/cmn-yi1.mp3",
                           "syllables/cmn-yi4.mp3"};
        QTest::newRow("apostrophe") << "西安"
                                    << "xī'ān" << QStringList{"syllables/cmn-xi1.mp3", "syllables/cmn-an1.mp3"};
        // One written syllable covers two characters. The final r is split off as er, which makes
        // two files for two characters.
        QTest::newRow("erhua on the syllable")
            << "花儿"
            << "huār" << QStringList{"syllables/cmn-hua1.mp3", "syllables/cmn-er2.mp3"};
        // An unmarked er would be er5, which is not in the list, so er2 takes its place.
        QTest::newRow("neutral er without its own file")
            << "花儿"
            << "huā er" << QStringList{"syllables/cmn-hua1.mp3", "syllables/cmn-er2.mp3"};
        // ni3 is recorded but men5 is not, and half a word is never played.
        QTest::newRow("a syllable not recorded") << "你们"
                                                 << "nǐ men" << QStringList{};
        // Each of the three syllables has a file; only the count, three against two characters,
        // refuses them.
        QTest::newRow("syllables and characters differ") << "你好"
                                                         << "nǐ hǎo hǎo" << QStringList{};
        // Every syllable here is recorded, so the length alone rules it out.
        QTest::newRow("five characters: the voice") << "一心一意好"
                                                    << "yī xīn yī yì hǎo" << QStringList{};
        QTest::newRow("short word without its pinyin") << "你好"
                                                       << "" << QStringList{};
        QTest::newRow("not pinyin") << "你好"
                                    << "ni3 hao3" << QStringList{};
        // U+20000 takes two QChars. Counted in those it would be a word of two characters with one
        // syllable, and would find nothing.
        QTest::newRow("character outside the BMP counts as one")
            << QString::fromUcs4(U"\U00020000") << "hǎo" << QStringList{"syllables/cmn-hao3.mp3"};
    }
    void forReading() {
        QFETCH(QString, text);
        QFETCH(QString, pinyin);
        QFETCH(QStringList, files);
        QCOMPARE(recordings::forReading(text, pinyin, among(kRecorded)), files);
    }

    // The service: recordings where they are, the speech voice otherwise and when one fails.
    void readingPrefersTheRecordings() {
        record({"syllables/cmn-zhong1.mp3", "syllables/cmn-zhong4.mp3", "words/cmn-中国.mp3"});
        QVERIFY(readaloud::realVoices());
        readaloud::read(QStringLiteral("中"), QStringLiteral("zhōng,zhòng"));
        // Both readings go to the player in a single play call, after the volume. No stop comes
        // first because no player exists yet; the later readings do log one.
        QCOMPARE(m_d->playerLog, (QStringList{"volume=80", "play:syllables/cmn-zhong1.mp3|syllables/cmn-zhong4.mp3"}));
        QCOMPARE(m_d->speechLog, QStringList{"0:stop"}); // the voice stops, and reads nothing

        // A new reading stops the one playing; the recording that cannot be played hands the text
        // of its own reading to the voice.
        m_d->playerLog.clear();
        m_d->speechLog.clear();
        readaloud::read(QStringLiteral("中国"));
        QCOMPARE(m_d->playerLog, (QStringList{"stop", "volume=80", "play:words/cmn-中国.mp3"}));
        m_d->failPlayback();
        // The stop was logged by the reading itself; the voice speaks only once the playback has
        // failed.
        QCOMPARE(m_d->speechLog, (QStringList{"0:stop", "0:speak:中国"}));

        // Without recordings the voice reads; "暂停朗读" stops both; one player for the run.
        m_d->playerLog.clear();
        m_d->speechLog.clear();
        readaloud::read(QStringLiteral("一马当先"));
        readaloud::stop();
        // One stop comes from the new reading and one from stop(); nothing is played in between.
        QCOMPARE(m_d->playerLog, (QStringList{"stop", "stop"}));
        QCOMPARE(m_d->speechLog, (QStringList{"0:stop", "0:speak:一马当先", "0:stop"}));
        QCOMPARE(m_d->playersMade, 1);
    }

    void speechOnlyWaysLeaveNoPlayer_data() {
        QTest::addColumn<bool>("realVoices");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("speech");
        QTest::newRow("real voices off") << false << "中国" << QStringList{"0:stop", "0:speak:中国"};
        QTest::newRow("nothing recorded") << true << "一马当先" << QStringList{"0:stop", "0:speak:一马当先"};
        QTest::newRow("empty text stops") << true << "" << QStringList{"0:stop"};
    }
    void speechOnlyWaysLeaveNoPlayer() {
        QFETCH(bool, realVoices);
        QFETCH(QString, text);
        QFETCH(QStringList, speech);
        // 中国 is recorded in every row, so in the first one only the switched-off setting keeps the
        // player out.
        record({"words/cmn-中国.mp3"});
        readaloud::setRealVoices(realVoices);
        readaloud::read(text);
        readaloud::stop();
        // The last stop belongs to the stop() call above, which reaches the voice even when there
        // is nothing to cut off.
        QCOMPARE(m_d->speechLog, speech + QStringList{"0:stop"});
        // Nothing of the media framework is made until a recording plays.
        QCOMPARE(m_d->playersMade, 0);
        QVERIFY(m_d->playerLog.isEmpty());
    }

    void otherReadingsStopTheRecordings() {
        record({"words/cmn-中国.mp3"});
        readaloud::setRecordingVolume(35);
        readaloud::read(QStringLiteral("中国"));
        m_d->playerLog.clear();
        readaloud::speak(QStringLiteral("hello"), Voice::English); // the English voice leaves it
        QVERIFY(m_d->playerLog.isEmpty());
        readaloud::speak(QStringLiteral("明月光")); // a Chinese reading of any window cuts it off
        QCOMPARE(m_d->playerLog, QStringList{"stop"});
        // Turning real voices off stops what plays; the overtaken queue's failure is gone.
        readaloud::read(QStringLiteral("中国"));
        // The first entry, left out here, is the stop logged by the Chinese speech above. The
        // volume set earlier is given again with the new playback.
        QCOMPARE(m_d->playerLog.mid(1), (QStringList{"stop", "volume=35", "play:words/cmn-中国.mp3"}));
        readaloud::setRealVoices(false);
        QCOMPARE(m_d->playerLog.last(), QStringLiteral("stop"));
        m_d->speechLog.clear();
        // This fails a queue that has already been stopped. If its callback still counted, the
        // voice would start reading 中国 after the user had turned the recordings off.
        m_d->failPlayback();
        QVERIFY(m_d->speechLog.isEmpty());
    }

    // The real player, on WAV files the test writes: made at the first playback, plays a queue
    // to its end in order, and a machine without an audio device is no failure of its own.
    // The recordings are MP3: the second file is one, made from a tone by lame (Debian's encoder,
    // which scripts/install-deps.sh installs), so that a missing decoder fails here.
    void realPlayerPlaysAQueue() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.wav"));
        const QString tone = dir.filePath(QStringLiteral("tone.wav"));
        const QString b = dir.filePath(QStringLiteral("b.mp3"));
        writeTone(a, 300);
        writeTone(tone, 300);
        if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty())
            QSKIP("no lame to make an MP3 (scripts/install-deps.sh installs it)");
        // execute returns a negative number when the program cannot start or crashes, so 0 also
        // proves that it ran.
        QCOMPARE(QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), tone, b}), 0);
        QtAudioPlayer player;
        QVERIFY(!player.isMade());
        // The spies are connected before play, so that a signal sent during that call is counted
        // as well.
        QSignalSpy finished(&player, &QtAudioPlayer::finished);
        QSignalSpy started(&player, &QtAudioPlayer::started);
        int failures = 0;
        player.setVolume(10);
        player.play({a, b}, [&failures] { ++failures; });
        QVERIFY(player.isMade());
        // wait only sees a signal that arrives while it runs. The size check covers a queue that
        // ended before the wait began.
        QVERIFY2(finished.wait(10000) || finished.size() == 1, "the queue did not end");
        QCOMPARE(failures, 0);
        QCOMPARE(started.size(), 2);
        QCOMPARE(started.at(0).at(0).toString(), a);
        QCOMPARE(started.at(1).at(0).toString(), b);
    }

    void realPlayerFailsOnceOnABadFileAndNotWhenOvertaken() {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.mp3"));
        const QString good = dir.filePath(QStringLiteral("good.wav"));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 equal bytes under an .mp3 name: the file exists and opens, so the failure has
            // to come from decoding it.
            f.write(QByteArray(4096, 'x'));
        }
        writeTone(good, 200);
        QtAudioPlayer player;
        QSignalSpy finished(&player, &QtAudioPlayer::finished);
        int failures = 0;
        player.play({bad, good}, [&failures] { ++failures; });
        QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 10000);
        QCOMPARE(finished.size(), 0); // the rest of the queue is dropped

        // Overtaken at once by a good queue: the bad one says nothing.
        int overtaken = 0, second = 0;
        // No event loop runs between these two calls, so an error the bad file reports later
        // arrives when the good queue is already current, and must be dropped.
        player.play({bad}, [&overtaken] { ++overtaken; });
        player.play({good}, [&second] { ++second; });
        // finished was still empty above, so the signal awaited here is the first one, and the
        // failed queue did not send it.
        QVERIFY(finished.wait(10000));
        QCOMPARE(overtaken, 0);
        QCOMPARE(second, 0);
    }
};

MOZHI_TEST_MAIN(TestRecordings)
#include "tst_recordings.moc"
