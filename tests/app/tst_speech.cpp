/*
 * Checks speech from the settings window down to the service that does the reading. Most tests
 * build a SpeechSettingsWindow over recording doubles, work its controls, and compare the
 * per-voice log, the player log and the keys in tts.ini. The others put a real SpeechHost and
 * QtSpeechEngine on top of HangingService, which shares a ServiceState with the test so that a
 * reading can be held up and let go on demand. Settings have to be in the file before a window is
 * constructed, since the constructor loads them, and a host has to be ready before its voice list
 * can be compared.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "speech/QtSpeechEngine.h"
#include "speech/ReadAloud.h"
#include "speech/SpeechHost.h"
#include "windows/settings/SpeechSettingsWindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSemaphore>
#include <QSettings>
#include <QSlider>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// A speech service that records what it is asked, on its own thread, and can be made to hang
// inside a reading as speech-dispatcher does without an audio device.
struct ServiceState {
    // Guards the log, which the service writes while the test reads it through snapshot().
    QMutex mutex;
    QStringList log;
    // To be filled before the host starts, because listVoices() hands it out without taking the
    // mutex.
    QList<SpeechVoice> voices;
    // Looked at once per reading, on entry. Clearing it later does not free a reading that is
    // already waiting; only a permit from the release semaphore does.
    bool block = false;
    // Gains one permit when a reading is about to hang, so a test can wait for that moment instead
    // of sleeping.
    QSemaphore entered;
    // Each permit given here frees exactly one hanging reading.
    QSemaphore release;
    QStringList snapshot() {
        QMutexLocker lock(&mutex);
        return log;
    }
};

class HangingService final : public SpeechService {
public:
    explicit HangingService(std::shared_ptr<ServiceState> state) : m_state(std::move(state)) {}
    QList<SpeechVoice> listVoices() override { return m_state->voices; }
    void say(const SpeechVoice& voice, int volume, int rate, const QString& text) override {
        bool block = false;
        {
            // The lock covers only the log entry and the copy of the flag. Were it still held
            // during the wait below, snapshot() would block the test for as long as the service
            // hangs. The entry is written before the wait, so a stuck reading is already visible
            // in the log.
            QMutexLocker lock(&m_state->mutex);
            m_state->log << QStringLiteral("say:%1:%2:%3:%4").arg(voice.name).arg(volume).arg(rate).arg(text);
            block = m_state->block;
        }
        if (block) {
            // Announce first, then wait: in the other order the test would never learn that the
            // service is stuck.
            m_state->entered.release();
            m_state->release.acquire();
        }
    }
    void stop() override {
        QMutexLocker lock(&m_state->mutex);
        m_state->log << QStringLiteral("stop");
    }

private:
    // Shared with the test, so the log and the semaphores stay valid whichever of the two goes
    // first.
    std::shared_ptr<ServiceState> m_state;
};

// The lambda holds its own reference to the state, and each call makes a new service over that
// same state. The test can thus control and inspect a service it never gets hold of itself.
SpeechServiceFactory hanging(const std::shared_ptr<ServiceState>& state) {
    return [state] { return std::make_unique<HangingService>(state); };
}

} // namespace

// Voices are numbered as the window makes them: 0 spvcn, 1 spven, 2 spv, 3 spv2.
class TestSpeech : public QObject {
    Q_OBJECT
    Doubles* m_doubles = nullptr;
    std::unique_ptr<ProgramFolder> m_folder;

    // Picks one voice's entries out of the common log and strips the number: for voice 2,
    // "2:volume=40" becomes "volume=40". The order between different voices is lost, so a test
    // that cares about it has to compare speechLog itself.
    QStringList logOf(int voice) {
        QStringList out;
        const QString prefix = QStringLiteral("%1:").arg(voice);
        for (const QString& l : std::as_const(m_doubles->speechLog))
            if (l.startsWith(prefix))
                out << l.mid(prefix.size());
        return out;
    }
    QString fileText() {
        QFile f(ttsini::path());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // Qt Test runs this before every test function and every data row, so each starts with fresh
    // doubles and a new folder. The voice names have to be in place before a window is built. Two
    // of the three are English, which lets the tests tell the first English voice (1) from a
    // stored choice (2).
    void init() {
        m_doubles = &installDoubles();
        m_doubles->voiceNames = {QStringLiteral("Chinese (Mandarin)"), QStringLiteral("English (America)"),
                                 QStringLiteral("English (Great Britain)")};
        m_folder = std::make_unique<ProgramFolder>();
    }
    // The read-aloud state outlives the windows, so it is reset here; otherwise a choice made in
    // one test would carry over into the next.
    void cleanup() {
        readaloud::reset();
        m_folder.reset();
    }

    void defaultsWithoutSettingsFile() {
        SpeechSettingsWindow tts;
        QCOMPARE(logOf(0), (QStringList{"voice=0", "volume=80", "rate=0"}));
        // Without a stored choice the English voice is the first English one, not voice 0.
        QCOMPARE(logOf(1), (QStringList{"voice=1", "volume=80", "rate=0"}));
        // The Chinese and English controls have the same object names apart from the prefix, such
        // as "cnVolume" and "enVolume", so one loop checks both.
        for (const char* group : {"cn", "en"}) {
            const QString g = QString::fromLatin1(group);
            QCOMPARE(tts.findChild<QSlider*>(g + "Volume")->value(), 80);
            QCOMPARE(tts.findChild<QSlider*>(g + "Rate")->value(), 0);
            QCOMPARE(tts.findChild<QComboBox*>(g + "Voices")->count(), 3);
            QCOMPARE(tts.findChild<QComboBox*>(g + "Voices")->currentIndex(), g == "cn" ? 0 : 1);
        }
        QCOMPARE(tts.windowTitle(), QStringLiteral("墨知大辞典语音设置"));
    }

    void loadsTheSavedVoices() {
        // Each QSettings is a temporary that writes its value out when it is destroyed at the end
        // of the statement, so the file is complete before the window reads it. English voice 2
        // differs from the default 1, which proves that the stored index is used.
        for (const auto& [key, value] : {std::pair{"spvcn/Voice", 0},
                                         {"spvcn/Volume", 60},
                                         {"spvcn/Rate", -3},
                                         {"spven/Voice", 2},
                                         {"spven/Volume", 100},
                                         {"spven/Rate", 4}})
            QSettings(ttsini::path(), QSettings::IniFormat).setValue(QString::fromLatin1(key), value);
        SpeechSettingsWindow tts;
        QCOMPARE(logOf(0), (QStringList{"voice=0", "volume=60", "rate=-3"}));
        QCOMPARE(logOf(1), (QStringList{"voice=2", "volume=100", "rate=4"}));
        QCOMPARE(child<QComboBox>(&tts, "enVoices")->currentIndex(), 2);
        QCOMPARE(child<QSlider>(&tts, "cnRate")->value(), -3);
    }

    void savedIndexBeyondTheListStopsLoadingSilently() {
        QSettings(ttsini::path(), QSettings::IniFormat).setValue(QStringLiteral("spvcn/Volume"), 30);
        // The list has three voices, so 7 is out of range. The Chinese voice is loaded first and
        // still gets its stored volume of 30, with defaults for the two keys that are missing.
        QSettings(ttsini::path(), QSettings::IniFormat).setValue(QStringLiteral("spven/Voice"), 7);
        SpeechSettingsWindow tts;
        QCOMPARE(logOf(0), (QStringList{"voice=0", "volume=30", "rate=0"})); // applied before the failure stays
        QCOMPARE(logOf(1), QStringList{});                                   // nothing after it
        QVERIFY(m_doubles->messages->shown.isEmpty());
    }

    void cancelAppliesAndWritesNothing() {
        SpeechSettingsWindow tts;
        // Constructing the window already logs the loaded settings. They are cleared so that the
        // checks below see only what the button causes.
        m_doubles->speechLog.clear();
        child<QSlider>(&tts, "cnVolume")->setValue(20);
        child<QSlider>(&tts, "enRate")->setValue(9);
        QTest::mouseClick(child<QPushButton>(&tts, "cancelButton"), Qt::LeftButton);
        QCOMPARE(logOf(0), QStringList{});
        QCOMPARE(logOf(1), QStringList{});
        QVERIFY(!QFile::exists(ttsini::path()));
        // The controls show the voices' settings again.
        QCOMPARE(child<QSlider>(&tts, "cnVolume")->value(), 80);
        QCOMPARE(child<QSlider>(&tts, "enRate")->value(), 0);
    }

    // Moving a control changes no voice until OK is pressed; then each reading voice gets all
    // three of its values, including those that were not touched. The two test voices, 2 and 3,
    // are only stopped, which ends a sample that may still be playing.
    void okAppliesAndWritesTheSixKeys() {
        SpeechSettingsWindow tts;
        m_doubles->speechLog.clear();
        child<QComboBox>(&tts, "enVoices")->setCurrentIndex(1);
        child<QSlider>(&tts, "cnVolume")->setValue(55);
        child<QSlider>(&tts, "enRate")->setValue(-10);
        QTest::mouseClick(child<QPushButton>(&tts, "okButton"), Qt::LeftButton);
        QCOMPARE(logOf(0), (QStringList{"voice=0", "volume=55", "rate=0"}));
        QCOMPARE(logOf(1), (QStringList{"voice=1", "volume=80", "rate=-10"}));
        QCOMPARE(logOf(2), QStringList{"stop"});
        QCOMPARE(logOf(3), QStringList{"stop"});
        QSettings ini(ttsini::path(), QSettings::IniFormat);
        // Exactly six: the choice between recordings and synthesis was not changed, so its key is
        // not added.
        QCOMPARE(ini.allKeys().size(), 6);
        // Compared as text, the form in which an INI file holds its values.
        QCOMPARE(ini.value("spvcn/Voice").toString(), QStringLiteral("0"));
        QCOMPARE(ini.value("spvcn/Volume").toString(), QStringLiteral("55"));
        QCOMPARE(ini.value("spvcn/Rate").toString(), QStringLiteral("0"));
        QCOMPARE(ini.value("spven/Voice").toString(), QStringLiteral("1"));
        QCOMPARE(ini.value("spven/Volume").toString(), QStringLiteral("80"));
        QCOMPARE(ini.value("spven/Rate").toString(), QStringLiteral("-10"));
    }

    void testButtonsSpeakWithTheTestVoices() {
        SpeechSettingsWindow tts;
        m_doubles->speechLog.clear();
        child<QSlider>(&tts, "cnVolume")->setValue(40);
        QTest::mouseClick(child<QPushButton>(&tts, "cnTest"), Qt::LeftButton);
        // The test voice takes over the current state of the controls, here the volume of 40 that
        // was never confirmed with OK. Both test voices are then stopped before the sample starts,
        // so two samples cannot overlap. The whole log is compared because the order across voices
        // matters.
        QCOMPARE(m_doubles->speechLog, (QStringList{"2:voice=0", "2:volume=40", "2:rate=0", "3:stop", "2:stop",
                                                    "2:speak:欢迎使用墨知大辞典。\nThank you very much."}));
        m_doubles->speechLog.clear();
        QTest::mouseClick(child<QPushButton>(&tts, "enTest"), Qt::LeftButton);
        // Skips the first three entries and checks the rest: the Chinese sample's voice is stopped
        // before the English one speaks.
        QCOMPARE(m_doubles->speechLog.mid(3), (QStringList{"2:stop", "3:stop",
                                                           "3:speak:Welcome to use the awesome dictionary.\nThank you "
                                                           "very much."}));
        QVERIFY(logOf(0).isEmpty()); // the reading voices are not touched by a test
    }

    // "真人发音优先" / "只用语音合成": the first without a stored choice; "确定" applies the
    // choice and keeps it under its own key once it differs from the file; "取消" keeps what was
    // applied. The recordings play as loud as the Chinese voice.
    void realVoiceChoice() {
        // Provides a recording for the word 中国. Without one, reading that word could not show
        // whether recordings are preferred.
        m_folder->record({"words/cmn-中国.mp3"});
        QSettings(ttsini::path(), QSettings::IniFormat).setValue(QStringLiteral("spvcn/Volume"), 60);
        {
            SpeechSettingsWindow tts;
            auto* box = child<QRadioButton>(&tts, "realVoice");
            QCOMPARE(box->text(), QStringLiteral("真人发音优先"));
            QCOMPARE(child<QRadioButton>(&tts, "synthesisOnly")->text(), QStringLiteral("只用语音合成"));
            QVERIFY(box->isChecked());
            readaloud::read(QStringLiteral("中国"));
            QCOMPARE(m_doubles->playerLog, (QStringList{"volume=60", "play:words/cmn-中国.mp3"}));

            QTest::mouseClick(child<QRadioButton>(&tts, "synthesisOnly"), Qt::LeftButton);
            // The two radio buttons exclude each other, so checking one is enough to clear the
            // other.
            QVERIFY(!box->isChecked());
            child<QSlider>(&tts, "cnVolume")->setValue(30);
            QTest::mouseClick(child<QPushButton>(&tts, "okButton"), Qt::LeftButton);
            QVERIFY(!readaloud::realVoices());
            // Turned off while playing: stopped; the volume follows the Chinese voice's.
            QCOMPARE(m_doubles->playerLog.mid(2), (QStringList{"stop", "volume=30"}));
            QCOMPARE(QSettings(ttsini::path(), QSettings::IniFormat).value("spvcn/RealVoice").toString(),
                     QStringLiteral("0"));
            m_doubles->speechLog.clear();
            readaloud::read(QStringLiteral("中国"));
            // The recording still exists, but the same call now goes to the synthetic Chinese
            // voice.
            QCOMPARE(logOf(0), (QStringList{"stop", "speak:中国"}));

            box->setChecked(true);
            QTest::mouseClick(child<QPushButton>(&tts, "cancelButton"), Qt::LeftButton);
            QVERIFY(!box->isChecked());
            QVERIFY(!readaloud::realVoices());
        }
        // Drops the choice held in memory, so that the next window can only get it from the file.
        readaloud::reset();
        SpeechSettingsWindow again; // loads the stored choice and volume
        QVERIFY(!child<QRadioButton>(&again, "realVoice")->isChecked());
        QVERIFY(child<QRadioButton>(&again, "synthesisOnly")->isChecked());
        QVERIFY(!readaloud::realVoices());
        QTest::mouseClick(child<QRadioButton>(&again, "realVoice"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&again, "okButton"), Qt::LeftButton);
        QCOMPARE(QSettings(ttsini::path(), QSettings::IniFormat).value("spvcn/RealVoice").toString(),
                 QStringLiteral("1"));
        m_doubles->playerLog.clear();
        readaloud::read(QStringLiteral("中国"));
        // The volume of 30 was stored by the first window's OK and reloaded by the second, so it
        // applies to recordings as well.
        QCOMPARE(m_doubles->playerLog, (QStringList{"volume=30", "play:words/cmn-中国.mp3"}));
    }

    void readingGoesThroughTheWindowsVoices() {
        SpeechSettingsWindow tts;
        m_doubles->speechLog.clear();
        readaloud::speak(QStringLiteral("一心一意"));
        readaloud::speak(QStringLiteral("一马当先")); // cuts the first off
        readaloud::speak(QStringLiteral("hello"), Voice::English);
        readaloud::stop(); // "暂停朗读": the Chinese voice only
        // Each speak() stops its own voice before it starts, which gives the stop entries in front
        // of both texts. The last stop comes from the explicit call; the English voice's log has
        // no such entry, so its reading goes on.
        QCOMPARE(logOf(0), (QStringList{"stop", "speak:一心一意", "stop", "speak:一马当先", "stop"}));
        QCOMPARE(logOf(1), (QStringList{"stop", "speak:hello"}));
    }

    // The last two columns are the expected indexes into the names. In the first row Chinese is 3,
    // passing over Cantonese at 1 and the "+Adam" variant at 2. English is 5, the first plain
    // English name after the "+Andy" variant at 4.
    void preferredVoice_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("locales");
        QTest::addColumn<int>("chinese");
        QTest::addColumn<int>("english");
        // espeak-ng through speech-dispatcher: Mandarin comes as "cmn", which has no locale.
        QTest::newRow("espeak names") << QStringList{"Armenian",
                                                     "Chinese (Cantonese)",
                                                     "Chinese (Mandarin, latin as English)+Adam",
                                                     "Chinese (Mandarin, latin as English)",
                                                     "English (Great Britain)+Andy",
                                                     "English (Great Britain)",
                                                     "English (America)"}
                                      << QStringList{"C", "C", "C", "C", "en_GB", "en_GB", "en_US"} << 3 << 5;
        // The names say nothing about the language here, so the locales decide: zh_CN at 2 wins
        // over the earlier zh_HK and zh_TW, and the first English locale is at 3.
        QTest::newRow("locales say it") << QStringList{"Sin-ji", "Mei-Jia", "Ting-Ting", "Daniel", "Samantha"}
                                        << QStringList{"zh_HK", "zh_TW", "zh_CN", "en_GB", "en_US"} << 2 << 3;
        // With no plain name to be had, a "+" variant in the right language is still better than
        // voice 0.
        QTest::newRow("variants only") << QStringList{"Slovak+Max", "Chinese (Mandarin)+Max", "English (America)+Max"}
                                       << QStringList{"sk_SK", "C", "en_US"} << 1 << 2;
        // The fallback is index 0, not -1, so the result can be used as an index as long as the
        // list is not empty.
        QTest::newRow("no fitting voice")
            << QStringList{"Armenian", "Slovak"} << QStringList{"hy_AM", "sk_SK"} << 0 << 0;
        // The list of locales may be shorter than the list of names, even empty; the names alone
        // then have to be enough.
        QTest::newRow("no locales told") << QStringList{"Polish", "English", "Chinese (Mandarin)"} << QStringList{} << 2
                                         << 1;
    }
    void preferredVoice() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, locales);
        QFETCH(int, chinese);
        QFETCH(int, english);
        QList<QLocale> l;
        for (const QString& name : locales)
            l << QLocale(name);
        // The qualifier is needed: inside the class the plain name would find this test slot,
        // which hides the function under test.
        QCOMPARE(mozhi::preferredVoice(names, l, QLocale::Chinese), chinese);
        QCOMPARE(mozhi::preferredVoice(names, l, QLocale::English), english);
    }

    // The engine lists its voices in another order on every start: the host gives them one order,
    // so the index stored in tts.ini names the same voice next time.
    void voiceOrderIsTheSameOnEveryStart() {
        QList<SpeechVoice> voices;
        const char* locales[] = {"C", "en_US", "zh_CN", "en_GB", "sk_SK"};
        // Names run backwards from "voice 59" to "voice 00", padded to two digits so that sorting
        // as text matches sorting by number. With five locales in turn, each gets twelve voices:
        // "C" has 59, 54 and so on down to 04, en_GB has 56 down to 01.
        for (int i = 0; i < 60; ++i)
            voices << SpeechVoice{QStringLiteral("voice %1").arg(59 - i, 2, 10, QLatin1Char('0')),
                                  QLocale(QString::fromLatin1(locales[i % 5])), i};
        QStringList first;
        for (quint32 seed : {1u, 2u, 3u}) {
            auto state = std::make_shared<ServiceState>();
            state->voices = voices;
            // Fixed seeds give three different orders that are the same on every run, so a failure
            // can be repeated.
            std::shuffle(state->voices.begin(), state->voices.end(), QRandomGenerator(seed));
            SpeechHost host(hanging(state));
            host.start();
            // The voices are listed on the service's thread, so the host becomes ready some time
            // after start(). QTRY_VERIFY keeps the event loop running while it waits.
            QTRY_VERIFY(host.isReady());
            QtSpeechEngine voice(host);
            const QStringList names = voice.voices();
            QCOMPARE(names.size(), 60);
            if (first.isEmpty())
                first = names;
            QCOMPARE(names, first);
        }
        // Language, then name: the voices without a locale ("C") first, the lowest name of them first.
        QCOMPARE(first.at(0), QStringLiteral("voice 04"));
        QCOMPARE(first.at(12), QStringLiteral("voice 01")); // en_GB after C
    }

    // A service that hangs inside a reading leaves every call of the user-interface thread free:
    // they are posted and return at once. When it comes back it does not read out the backlog.
    void aHangingServiceBlocksNothing() {
        auto state = std::make_shared<ServiceState>();
        state->voices = {{QStringLiteral("b"), QLocale(QStringLiteral("en_US")), 0},
                         {QStringLiteral("a"), QLocale::c(), 1},
                         {QStringLiteral("c"), QLocale(QStringLiteral("en_US")), 2}};
        SpeechHost host(hanging(state));
        host.start();
        QTRY_VERIFY(host.isReady());
        // Two engines on one host share its single service, which is what lets the test check that
        // one of them cannot stop the other's reading.
        QtSpeechEngine reading(host), other(host);
        // The host's order is "a" (no locale), "b", "c", so index 1 below means "b", although the
        // service listed that voice first.
        QCOMPARE(reading.voices(), (QStringList{"a", "b", "c"}));

        state->block = true;
        QVERIFY(reading.setVoice(1));
        reading.setVolume(70);
        reading.speak(QStringLiteral("first"));
        // Returns only once say() is waiting, so the calls below are certain to meet a hanging
        // service. The time limit turns a reading that never arrives into a failure instead of an
        // endless wait.
        QVERIFY(state->entered.tryAcquire(1, 10000)); // the service now hangs

        // None of these may wait for the service.
        state->block = false;
        reading.stop();
        reading.speak(QStringLiteral("second")); // overtaken by the third before the service is back
        other.stop();                            // not the voice that spoke: nothing to stop
        QVERIFY(reading.setVoice(2));
        reading.setRate(-4);
        reading.speak(QStringLiteral("third"));
        QVERIFY(host.isReady());
        QCOMPARE(reading.voices().size(), 3);
        // Only the first reading has reached the service; the calls since then are still waiting
        // their turn.
        QCOMPARE(state->snapshot(), QStringList{"say:b:70:0:first"});

        state->release.release();
        // One stop for the first reading, then only the newest text, with the voice and rate set
        // meanwhile and the earlier volume of 70. "second" never reaches the service.
        QTRY_COMPARE(state->snapshot(), (QStringList{"say:b:70:0:first", "stop", "say:c:70:-4:third"}));
    }

    // Starting the program lists no voices: the engine starts when a voice is first needed. A
    // reading that comes first waits for the voices without holding up the user, then is read
    // with the voice the settings file chose; showing the settings window starts it too.
    void startUpAloneStartsNoSpeechEngine_data() {
        QTest::addColumn<bool>("readFirst");
        QTest::newRow("a reading comes first") << true;
        QTest::newRow("the settings window comes first") << false;
    }
    void startUpAloneStartsNoSpeechEngine() {
        QFETCH(bool, readFirst);
        auto state = std::make_shared<ServiceState>();
        state->voices = {{QStringLiteral("en-a"), QLocale(QStringLiteral("en_US")), 0},
                         {QStringLiteral("zh-a"), QLocale(QStringLiteral("zh_CN")), 1},
                         {QStringLiteral("zh-b"), QLocale(QStringLiteral("zh_CN")), 2}};
        // Counts how often a service is created. It is atomic so that it can be read here
        // whichever thread runs the factory.
        std::atomic<int> made{0};
        SpeechHost host([state, &made] {
            ++made;
            return std::make_unique<HangingService>(state);
        });
        // Puts the real engine in place of the double for windows built from here on. The lambda
        // refers to the local host, so the factory has to be cleared before the host goes out of
        // scope.
        platform::setSpeechEngineFactory([&host] { return std::make_unique<QtSpeechEngine>(host); });
        // The Chinese role reads with the third voice (in the host's order: en-a, zh-a, zh-b).
        for (const auto& [key, value] : {std::pair{"spvcn/Voice", 2}, {"spvcn/Volume", 60}, {"spvcn/Rate", 3}})
            QSettings(ttsini::path(), QSettings::IniFormat).setValue(QString::fromLatin1(key), value);
        {
            SpeechSettingsWindow tts;
            // Runs the event loop for a while, so that a start merely put off by a timer or a
            // posted call would show up too.
            QTest::qWait(300);
            QCOMPARE(made.load(), 0);
            QVERIFY(!host.isStarted());
            QCOMPARE(tts.findChild<QComboBox*>(QStringLiteral("cnVoices"))->count(), 0);

            QElapsedTimer held;
            held.start();
            if (readFirst)
                readaloud::speakOrStop(QStringLiteral("你好"));
            else
                tts.show();
            QVERIFY(held.elapsed() < 200); // posted, not waited for
            QVERIFY(host.isStarted());
            // The box was empty when the window was built and fills in when the voices arrive; the
            // stored index 2 can be selected only then.
            QTRY_COMPARE(tts.findChild<QComboBox*>(QStringLiteral("cnVoices"))->count(), 3);
            QCOMPARE(tts.findChild<QComboBox*>(QStringLiteral("cnVoices"))->currentIndex(), 2);
            if (readFirst)
                QTRY_COMPARE(state->snapshot(), QStringList{QStringLiteral("say:zh-b:60:3:你好")});
            else
                QCOMPARE(state->snapshot(), QStringList{});
            // The window's voices share the one service; a second would mean that the engine had
            // been started again.
            QCOMPARE(made.load(), 1);
        }
        platform::setSpeechEngineFactory({});
        host.shutdown();
    }

    // Ending the program with the service hanging: the wait is bounded, and the thread is joined
    // once the service lets go.
    void shutdownWithAHangingService() {
        auto state = std::make_shared<ServiceState>();
        state->voices = {{QStringLiteral("a"), QLocale::c(), 0}};
        SpeechHost host(hanging(state));
        host.start();
        QTRY_VERIFY(host.isReady());
        QtSpeechEngine reading(host);
        state->block = true;
        reading.speak(QStringLiteral("stuck"));
        QVERIFY(state->entered.tryAcquire(1, 10000));
        // The reading holds the only permit back, so the wait of 50 ms has to run out and report
        // false.
        QVERIFY(!host.shutdown(50));
        reading.speak(QStringLiteral("after the end")); // ignored, and does not wait either
        // Gives a single permit. The block flag is still set, so if the text spoken after the end
        // did reach the service, it would hang there and the shutdown below would fail.
        state->release.release();
        QVERIFY(host.shutdown(10000));
        // An engine that was given no settings reads with voice 0, volume 80 and rate 0.
        QCOMPARE(state->snapshot(), (QStringList{"say:a:80:0:stuck", "stop"}));
    }

    // With thousands of voices the window keeps a sensible size, fits the screen and is centred.
    void manyVoicesKeepTheWindowOnTheScreen() {
        QStringList names;
        // Long names in great number: a combo box sized to its contents would stretch the window
        // far beyond the limit checked below.
        for (int i = 0; i < 13362; ++i)
            names << QStringLiteral("Chinese (Mandarin, latin as English)+Half-LifeAnnouncementSystem %1").arg(i);
        m_doubles->voiceNames = names;
        SpeechSettingsWindow tts;
        const QRect screen = tts.screen()->availableGeometry();
        QVERIFY2(tts.width() <= 760, qPrintable(QString::number(tts.width())));
        QVERIFY(screen.contains(tts.frameGeometry()));
        // One pixel of tolerance, since QRect::center() rounds to whole pixels when a size is
        // even.
        QVERIFY(qAbs(tts.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(tts.geometry().center().y() - screen.center().y()) <= 1);
        QCOMPARE(tts.minimumSize(), tts.maximumSize()); // fixed size
        QCOMPARE(child<QComboBox>(&tts, "cnVoices")->count(), 13362);
    }

    void downloadLinkOpensTheMakersPage() {
        SiteSettings s;
        s.server = QStringLiteral("https://example.org");
        SiteSettings::setCurrent(s);
        SpeechSettingsWindow tts;
        tts.show();
        // Looked up as a plain QWidget, so the test depends only on the object name and not on the
        // kind of widget.
        QTest::mouseClick(tts.findChild<QWidget*>(QStringLiteral("downloadLabel")), Qt::LeftButton);
        QCOMPARE(m_doubles->browser->opened, QStringList{QStringLiteral("https://example.org/tts/")});
    }

    void downloadLinkWithoutAServerSaysWhereVoicesComeFrom() {
        SpeechSettingsWindow tts;
        tts.show();
        auto* link = tts.findChild<QWidget*>(QStringLiteral("downloadLabel"));
        QVERIFY(!link->isEnabled());
        QVERIFY(link->toolTip().contains(QStringLiteral("espeak-ng")));
        // A disabled widget does not act on the click, so the browser must stay untouched.
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(m_doubles->browser->opened.isEmpty());
    }
};

MOZHI_TEST_MAIN(TestSpeech)
#include "tst_speech.moc"
