#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"

#include "common/ReadAloud.h"
#include "common/SiteSettings.h"
#include "common/TtsIni.h"
#include "speech/Tftts.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSlider>

#include <memory>

using namespace mozhi;
using namespace mozhi::test;

// Voices are numbered as the window makes them: 0 spvcn, 1 spven, 2 spv, 3 spv2.
class TestSpeech : public QObject {
    Q_OBJECT
    Doubles* m_doubles = nullptr;
    std::unique_ptr<ProgramFolder> m_folder;

    QStringList logOf(int voice)
    {
        QStringList out;
        const QString prefix = QStringLiteral("%1:").arg(voice);
        for (const QString& l : std::as_const(m_doubles->speechLog))
            if (l.startsWith(prefix))
                out << l.mid(prefix.size());
        return out;
    }
    QString fileText()
    {
        QFile f(ttsini::path());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void init()
    {
        m_doubles = &installDoubles();
        m_doubles->voiceNames = {QStringLiteral("Chinese (Mandarin)"), QStringLiteral("English (America)"),
                                 QStringLiteral("English (Great Britain)")};
        m_folder = std::make_unique<ProgramFolder>();
    }
    void cleanup()
    {
        readaloud::reset();
        m_folder.reset();
    }

    void defaultsWithoutSettingsFile()
    {
        Tftts tts;
        QCOMPARE(logOf(0), (QStringList{"voice=0", "volume=80", "rate=0"}));
        QCOMPARE(logOf(1), (QStringList{"voice=0", "volume=80", "rate=0"}));
        for (const char* group : {"cn", "en"}) {
            const QString g = QString::fromLatin1(group);
            QCOMPARE(tts.findChild<QSlider*>(g + "Volume")->value(), 80);
            QCOMPARE(tts.findChild<QSlider*>(g + "Rate")->value(), 0);
            QCOMPARE(tts.findChild<QComboBox*>(g + "Voices")->count(), 3);
            QCOMPARE(tts.findChild<QComboBox*>(g + "Voices")->currentIndex(), 0);
        }
        QCOMPARE(tts.windowTitle(), QStringLiteral("墨知大辞典语音设置"));
    }

    void loadsTheSavedVoices()
    {
        for (const auto& [key, value] : {std::pair{"spvcn/Voice", 0}, {"spvcn/Volume", 60}, {"spvcn/Rate", -3},
                                         {"spven/Voice", 2}, {"spven/Volume", 100}, {"spven/Rate", 4}})
            QSettings(ttsini::path(), QSettings::IniFormat).setValue(QString::fromLatin1(key), value);
        Tftts tts;
        QCOMPARE(logOf(0), (QStringList{"voice=0", "volume=60", "rate=-3"}));
        QCOMPARE(logOf(1), (QStringList{"voice=2", "volume=100", "rate=4"}));
        QCOMPARE(child<QComboBox>(&tts, "enVoices")->currentIndex(), 2);
        QCOMPARE(child<QSlider>(&tts, "cnRate")->value(), -3);
    }

    void savedIndexBeyondTheListStopsLoadingSilently()
    {
        QSettings(ttsini::path(), QSettings::IniFormat).setValue(QStringLiteral("spvcn/Volume"), 30);
        QSettings(ttsini::path(), QSettings::IniFormat).setValue(QStringLiteral("spven/Voice"), 7);
        Tftts tts;
        QCOMPARE(logOf(0), (QStringList{"voice=0", "volume=30", "rate=0"})); // applied before the failure stays
        QCOMPARE(logOf(1), QStringList{});                                     // nothing after it
        QVERIFY(m_doubles->messages->shown.isEmpty());
    }

    void cancelAppliesAndWritesNothing()
    {
        Tftts tts;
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

    void okAppliesAndWritesTheSixKeys()
    {
        Tftts tts;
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
        QCOMPARE(ini.allKeys().size(), 6);
        QCOMPARE(ini.value("spvcn/Voice").toString(), QStringLiteral("0"));
        QCOMPARE(ini.value("spvcn/Volume").toString(), QStringLiteral("55"));
        QCOMPARE(ini.value("spvcn/Rate").toString(), QStringLiteral("0"));
        QCOMPARE(ini.value("spven/Voice").toString(), QStringLiteral("1"));
        QCOMPARE(ini.value("spven/Volume").toString(), QStringLiteral("80"));
        QCOMPARE(ini.value("spven/Rate").toString(), QStringLiteral("-10"));
    }

    void testButtonsSpeakWithTheTestVoices()
    {
        Tftts tts;
        m_doubles->speechLog.clear();
        child<QSlider>(&tts, "cnVolume")->setValue(40);
        QTest::mouseClick(child<QPushButton>(&tts, "cnTest"), Qt::LeftButton);
        QCOMPARE(m_doubles->speechLog, (QStringList{"2:voice=0", "2:volume=40", "2:rate=0", "3:stop", "2:stop",
                                                    "2:speak:欢迎使用墨知大辞典。\nThank you very much."}));
        m_doubles->speechLog.clear();
        QTest::mouseClick(child<QPushButton>(&tts, "enTest"), Qt::LeftButton);
        QCOMPARE(m_doubles->speechLog.mid(3), (QStringList{"2:stop", "3:stop",
                                                           "3:speak:Welcome to use the awesome dictionary.\nThank you "
                                                           "very much."}));
        QVERIFY(logOf(0).isEmpty()); // the reading voices are not touched by a test
    }

    void readingGoesThroughTheWindowsVoices()
    {
        Tftts tts;
        m_doubles->speechLog.clear();
        readaloud::speak(QStringLiteral("一心一意"));
        readaloud::speak(QStringLiteral("一马当先")); // cuts the first off
        readaloud::speak(QStringLiteral("hello"), Voice::English);
        readaloud::stop(); // "暂停朗读": the Chinese voice only
        QCOMPARE(logOf(0), (QStringList{"stop", "speak:一心一意", "stop", "speak:一马当先", "stop"}));
        QCOMPARE(logOf(1), (QStringList{"stop", "speak:hello"}));
    }

    void downloadLinkOpensTheMakersPage()
    {
        SiteSettings s;
        s.server = QStringLiteral("https://example.org");
        SiteSettings::setCurrent(s);
        Tftts tts;
        tts.show();
        QTest::mouseClick(tts.findChild<QWidget*>(QStringLiteral("downloadLabel")), Qt::LeftButton);
        QCOMPARE(m_doubles->browser->opened, QStringList{QStringLiteral("https://example.org/tts/")});
    }
};

MOZHI_TEST_MAIN(TestSpeech)
#include "tst_speech.moc"
