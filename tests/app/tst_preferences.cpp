/*
 * Covers the choices the program remembers: the skin, the first-run date with its question about a
 * launcher, and the entry in the browser's menu. Skin tests copy the shipped skins into the test's
 * folder, make a MainWindow and compare the application's palette with a colour read straight from
 * the skin file. First-run tests clear or prepare the registry file, queue the answer to the
 * question, run the steps and look at what was asked and stored. Skin, working directory and
 * environment belong to the whole process, so each change to them has to be undone. A second
 * MainWindow in a test plays the next start.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/FirstRun.h"
#include "app/MainWindow.h"
#include "app/Registry.h"
#include "app/Skins.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "windows/characters/PinyinIndexWindow.h"
#include "windows/characters/RadicalIndexWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

using Root = Registry::Root;

// A skin changes the application's palette, so no window is needed to see which one is in use.
QColor windowColour() {
    return QApplication::palette().color(QPalette::Window);
}

// The colour a shipped skin gives the window background, read from its file.
QColor skinWindowColour(int number) {
    // Reads the shipped file and not the copy in the test's folder, so the expected colour does
    // not depend on the code that finds and loads a skin.
    QFile f(QStringLiteral(MOZHI_APP_DIR "/skin/%1.skn").arg(number));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The parser gets its text with a line break in front, as in the rows of parseSkin_data(), so
    // that a section name on the first line also follows a line break.
    const auto skin = parseSkin(QString::fromUtf8(f.readAll()).prepend(QLatin1Char('\n')), QPalette());
    // A skin that does not parse gives an invalid colour, which shippedSkinsAreDistinct() checks
    // for.
    return skin ? skin->palette.color(QPalette::Window) : QColor();
}

} // namespace

// init() gives each test its own folder and makes it the working directory. The helpers then add
// what a test needs: the shipped skins, a machine without a registry file, or a home folder of its
// own.
class TestPreferences : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    // Not owned; fetched again by init().
    Doubles* m_doubles = nullptr;
    // The working directory before the first test, to which cleanup() returns.
    QString m_startDir;

    // Copies the shipped skins to where the program looks for them. The copies are the test's own,
    // so a test may delete or spoil one.
    void useShippedSkins() {
        QDir skins(QStringLiteral(MOZHI_APP_DIR "/skin"));
        QDir(m_folder->path()).mkpath(QStringLiteral("skin"));
        for (const QString& name : skins.entryList({QStringLiteral("*.skn")}))
            QFile::copy(skins.filePath(name), m_folder->filePath(QStringLiteral("skin/") + name));
    }

    // Without the registry file no first-run date is stored, so the next first-run steps ask their
    // question again.
    void freshMachine() { QFile::remove(Registry::path()); }

    // A home folder of its own for the launcher's place: a Desktop folder, no user-dirs.dirs.
    struct FreshHome {
        QTemporaryDir dir;
        // These members are filled before the constructor's body runs, so they hold the values
        // from before the change. An unset variable is kept as an empty one.
        QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME"), data = qgetenv("XDG_DATA_HOME");
        explicit FreshHome(bool desktop) {
            if (desktop)
                QDir(dir.path()).mkpath(QStringLiteral("Desktop"));
            // From here on the process and the programs it starts see the temporary folder as
            // home.
            qputenv("HOME", dir.path().toLocal8Bit());
            // Both are unset so that the default places below the new home apply and the user's
            // real folders are left alone.
            qunsetenv("XDG_CONFIG_HOME");
            qunsetenv("XDG_DATA_HOME");
        }
        ~FreshHome() {
            qputenv("HOME", home);
            // An empty saved value is put back as unset, since qgetenv() gives the same result for
            // both.
            config.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
            data.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data);
        }
    };

private slots:
    // Runs once, before init() changes the directory for the first time.
    void initTestCase() { m_startDir = QDir::currentPath(); }
    void init() {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
        QDir::setCurrent(m_folder->path()); // skins are found below the working directory
        // Palette and style sheet belong to the application, so a skin from an earlier test would
        // still be in use.
        resetSkin();
    }
    void cleanup() {
        resetSkin();
        // Leaves the folder before it is deleted, so the process is not left in a directory that
        // is gone.
        QDir::setCurrent(m_startDir);
        m_folder.reset();
    }

    void parseSkin_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The comment line that starts with a semicolon must be skipped, and the style text has to
        // come back unchanged.
        QTest::newRow("palette and style") << "\n; c\n[palette]\nwindow = #102030\n[style]\nQMenu { color: red; }\n"
                                           << true;
        // One misspelt role makes the whole skin invalid; it is not dropped in silence.
        QTest::newRow("unknown role") << "\n[palette]\nwindw = #102030\n[style]\n" << false;
        // Five digits are not a colour.
        QTest::newRow("bad colour") << "\n[palette]\nwindow = #10203\n[style]\n" << false;
        QTest::newRow("no style section") << "\n[palette]\nwindow = #102030\n" << false;
        // The same colour line without its section heading does not count.
        QTest::newRow("no palette section") << "\nwindow = #102030\n[style]\n" << false;
        QTest::newRow("garbage") << QString::fromLatin1("\n\x01\x02PK\x03\x04") << false;
    }
    void parseSkin() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // The slot has the same name as the function and would hide it, so the namespace is
        // written out.
        const auto skin = mozhi::parseSkin(text, QPalette());
        QCOMPARE(skin.has_value(), valid);
        if (valid) {
            QCOMPARE(skin->palette.color(QPalette::Window), QColor(0x10, 0x20, 0x30));
            // The style sheet starts after the line with the section name and keeps its last line
            // break.
            QCOMPARE(skin->styleSheet, QStringLiteral("QMenu { color: red; }\n"));
        }
    }

    void shippedSkinsAreDistinct() {
        QSet<QRgb> seen;
        for (int n = 1; n <= 8; ++n) {
            const QColor c = skinWindowColour(n);
            QVERIFY2(c.isValid(), qPrintable(QStringLiteral("skin %1 does not load").arg(n)));
            seen.insert(c.rgb());
        }
        // The set drops duplicates, so two skins with the same window colour would leave 7.
        QCOMPARE(seen.size(), 8);
        // The one dark skin: light text on a dark window.
        QVERIFY(skinWindowColour(5).lightness() < 80);
    }

    // The pickers' fixed buttons show their whole caption in every skin: a skin's button padding
    // must not cut "bang" to "ɔang" or the stroke-count heading 10 to "L(".
    void pickerCaptionsFitInEverySkin() {
        useShippedSkins();
        // Few rows, but with wide captions such as "zhuang" and "shuang", and two-digit stroke
        // counts for the headings.
        m_folder->kit()
            .rows("hanzi.edt", "py", "p|py", {"b|bang", "z|zhuang", "c|chuang", "s|shuang", "m|m"})
            .rows("hanzi.edt", "bs", "shu|bs", {"1|一", "10|髟", "12|黹", "17|龠"})
            .write();
        for (int skin = 1; skin <= 8; ++skin) {
            // The skin is loaded before the pickers are made, so they are laid out and measured
            // with its style.
            QVERIFY(loadSkin(skinFile(QString::number(skin))));
            PinyinIndexWindow py;
            RadicalIndexWindow bs;
            // The two pickers are of different classes, so the list names their common base.
            for (QDialog* picker : std::initializer_list<QDialog*>{&py, &bs}) {
                picker->show();
                const QList<QPushButton*> buttons = picker->findChildren<QPushButton*>();
                // A picker that found no data would have no captions to test and would pass the
                // loop below unseen.
                QVERIFY(buttons.size() >= 5);
                for (QPushButton* b : buttons) {
                    QStyleOptionButton option;
                    // Takes over the button's size, state and font data, from which the style
                    // works out the room inside.
                    option.initFrom(b);
                    option.text = b->text();
                    // What is left for the caption after the skin's border and padding. With 30 px
                    // of room a caption of 34 px fails, though the button as a whole may be wider
                    // than both.
                    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
                    const int need = QFontMetrics(b->font()).horizontalAdvance(b->text());
                    QVERIFY2(need <= room.width(), qPrintable(QStringLiteral("skin %1: %2 needs %3 px, has %4")
                                                                  .arg(skin)
                                                                  .arg(b->text())
                                                                  .arg(need)
                                                                  .arg(room.width())));
                }
            }
        }
    }

    void startsWithSkinOneWithoutSettings() {
        useShippedSkins();
        // Makes sure that skin 1 comes from the default and not from a stored choice.
        QVERIFY(!QFile::exists(ttsini::path()));
        MainWindow w;
        QCOMPARE(windowColour(), skinWindowColour(1));
        // A skin has two parts; the colour above proves the palette and this proves the style
        // sheet.
        QVERIFY(!qApp->styleSheet().isEmpty());
        QVERIFY(m_doubles->messages->shown.isEmpty());
    }

    void chosenSkinComesBackAtNextStart() {
        useShippedSkins();
        {
            MainWindow w;
            trigger(findAction(&w, QStringLiteral("淡青灰"), 0));
            QCOMPARE(windowColour(), skinWindowColour(7));
            // Reads the file afresh: the number of the skin is stored as text under pifu in the
            // set section.
            QCOMPARE(QSettings(ttsini::path(), QSettings::IniFormat).value("set/pifu").toString(), QStringLiteral("7"));
        }
        // Takes the look away by hand, so that the second window can get skin 7 only from the
        // stored setting.
        resetSkin();
        MainWindow again;
        QCOMPARE(windowColour(), skinWindowColour(7));
        // The skin in use is the ticked one, from the start.
        QVERIFY(findAction(&again, QStringLiteral("淡青灰"), 0)->isChecked());
    }

    void brokenOrMissingSkinLeavesThePlainLook_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::newRow("missing") << QByteArray();
        // Starts with a byte that is not valid UTF-8 and has neither section, so the parser must
        // refuse it.
        QTest::newRow("broken") << QByteArray("\x89PNG not a skin");
    }
    void brokenOrMissingSkinLeavesThePlainLook() {
        QFETCH(QByteArray, content);
        useShippedSkins();
        // Skin 3 is the one the test chooses. It goes in both rows, and the second row puts
        // unreadable content in its place.
        QFile::remove(m_folder->filePath(QStringLiteral("skin/3.skn")));
        if (!content.isEmpty()) {
            QFile f(m_folder->filePath(QStringLiteral("skin/3.skn")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Stored before the window is made, because the window loads its skin as it starts.
        ttsini::writeString(QStringLiteral("set"), QStringLiteral("pifu"), QStringLiteral("3"));
        QVERIFY(loadSkin(skinFile(QStringLiteral("5")))); // a skin from before must not linger
        MainWindow w;
        // The plain look means no style sheet and the palette of the style itself; nothing of skin
        // 5 may remain.
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(windowColour(), qApp->style()->standardPalette().color(QPalette::Window));
        QVERIFY(m_doubles->messages->shown.isEmpty());
        // Choosing it later changes nothing either, but is still stored.
        trigger(findAction(&w, QStringLiteral("太空灰"), 0));
        QCOMPARE(qApp->styleSheet(), QString());
        QVERIFY(m_doubles->messages->shown.isEmpty());
    }

    void firstRunAsksOnce_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("no") << QMessageBox::No;
        QTest::newRow("yes") << QMessageBox::Yes;
    }
    void firstRunAsksOnce() {
        QFETCH(QMessageBox::StandardButton, answer);
        freshMachine();
        int made = 0;
        // Counts the calls in place of making a launcher. The empty string it returns leads to no
        // further message.
        const auto make = [&](const LauncherPlace&) {
            ++made;
            return QString();
        };
        const LauncherPlace desktop{QStringLiteral("/home/u/Desktop")};
        // The question is passed in as a function, so runFirstRunSteps() decides whether it is
        // asked at all.
        auto steps = [&] {
            return runFirstRunSteps(QDate(2026, 3, 4), QString(), [&] { askShortcut(nullptr, desktop, make); });
        };
        // The answer has to be waiting before the steps run, since the double replies at once.
        m_doubles->messages->answers.enqueue(answer);
        // The date is stored as year, month and day without separators: 4 March 2026 gives
        // 20260304.
        QCOMPARE(steps(), QStringLiteral("20260304"));
        QCOMPARE(m_doubles->messages->texts(),
                 QStringList{QStringLiteral("初次运行墨知大辞典，是否生成桌面快捷方式？")});
        QCOMPARE(m_doubles->messages->shown[0].title, QStringLiteral("墨知大辞典"));
        QCOMPARE(m_doubles->messages->shown[0].kind, MessageKind::Question);
        // The launcher is made after Yes and not after No, but the date is stored in both cases,
        // so No is not asked again.
        QCOMPARE(made, answer == QMessageBox::Yes ? 1 : 0);
        QCOMPARE(Registry::readString(Root::LocalMachine, kProgramKey, QStringLiteral("kytshort")),
                 QStringLiteral("20260304"));

        // A later start, another day: the first-run date stays, nothing is asked.
        QCOMPARE(runFirstRunSteps(QDate(2026, 5, 6), QString(), [&] { askShortcut(nullptr, desktop, make); }),
                 QStringLiteral("20260304"));
        // Still the one question from the first start; no second answer was queued for it.
        QCOMPARE(m_doubles->messages->shown.size(), 1);
        QCOMPARE(made, answer == QMessageBox::Yes ? 1 : 0);
    }

    // The launcher goes where the user's desktop is, or into the application menu where there is
    // no desktop folder.
    void launcherPlaces_data() {
        QTest::addColumn<QString>("userDirs");
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("makeFolder");
        const QString menu = QStringLiteral("/h/.local/share/applications");
        // $HOME in the settings text is replaced by the home folder given to the function, here
        // /h.
        QTest::newRow("named desktop") << "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                                       << QStringList{"/h/桌面"} << "/h/桌面" << true << false;
        // The comment and the other entry are passed over, blanks around the name and the equals
        // sign are allowed, and the slash at the end is dropped.
        QTest::newRow("named desktop not there yet: made")
            << "# x\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n XDG_DESKTOP_DIR = \"$HOME/桌面/\"\n"
            << QStringList{} << "/h/桌面" << true << true;
        QTest::newRow("named by an absolute path")
            << "XDG_DESKTOP_DIR=\"/data/desk\"" << QStringList{"/data/desk"} << "/data/desk" << true << false;
        // The settings win over the usual name: Bureau is chosen although it has to be made and
        // /h/Desktop exists.
        QTest::newRow("named over ~/Desktop")
            << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"" << QStringList{"/h/Desktop"} << "/h/Bureau" << true << true;
        // A desktop folder that is the home folder itself counts as having none, so the launcher
        // goes to the menu even though /h/Desktop exists.
        QTest::newRow("desktop set to home: none")
            << "XDG_DESKTOP_DIR=\"$HOME/\"" << QStringList{"/h/Desktop"} << menu << false << true;
        QTest::newRow("no settings, ~/Desktop") << "" << QStringList{"/h/Desktop"} << "/h/Desktop" << true << false;
        QTest::newRow("no settings, no Desktop: the menu") << "" << QStringList{} << menu << false << true;
        // The folder is there already, so nothing has to be made.
        QTest::newRow("the menu's folder there") << "" << QStringList{menu} << menu << false << false;
        // A name that starts neither with a slash nor with $HOME is ignored, as if the settings
        // said nothing.
        QTest::newRow("a relative name is no name")
            << "XDG_DESKTOP_DIR=\"desk\"" << QStringList{} << menu << false << true;
    }
    void launcherPlaces() {
        QFETCH(QString, userDirs);
        QFETCH(QStringList, dirs);
        QFETCH(QString, folder);
        QFETCH(bool, desktop);
        QFETCH(bool, makeFolder);
        // The last argument tells which folders exist, so the table decides and the disk is not
        // touched.
        const LauncherPlace p = launcherPlace(QStringLiteral("/h"), userDirs, QStringLiteral("/h/.local/share"),
                                              [&](const QString& d) { return dirs.contains(d); });
        QCOMPARE(p.folder, folder);
        QCOMPARE(p.desktop, desktop);
        QCOMPARE(p.makeFolder, makeFolder);
    }

    void launcherIntoTheMenuAndFailuresSaid() {
        QTemporaryDir dir;
        // The values are the folder, whether it is a desktop, and whether it has to be made first.
        const LauncherPlace menu{dir.filePath(QStringLiteral("share/applications")), false, true};
        QCOMPARE(launcherQuestion(menu),
                 QStringLiteral("初次运行墨知大辞典。此桌面没有桌面文件夹，是否在应用程序菜单中添加墨知大辞典？"));
        m_doubles->messages->answers.enqueue(QMessageBox::Yes);
        // No function is passed this time, so the launcher is really written to disk.
        askShortcut(nullptr, menu);
        const QString file = menu.folder + QStringLiteral("/墨知大辞典.desktop");
        QVERIFY(QFileInfo(file).isFile());
        // The launcher file must carry the execute permission as well as exist.
        QVERIFY(QFileInfo(file).isExecutable());
        QCOMPARE(m_doubles->messages->shown.size(), 1); // the question only

        // A folder that cannot be made (a file is in the way): one message says so.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        // A plain file now stands where a folder is needed, so file/Desktop cannot be made below
        // it.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const LauncherPlace blocked{dir.filePath(QStringLiteral("file/Desktop")), true, true};
        m_doubles->messages->answers.enqueue(QMessageBox::Yes);
        askShortcut(nullptr, blocked);
        // Three boxes in all: the question for the menu, the question for the blocked desktop, and
        // the warning that follows the second Yes.
        QCOMPARE(m_doubles->messages->shown.size(), 3);
        QCOMPARE(m_doubles->messages->shown.last().kind, MessageKind::Warning);
        QCOMPARE(m_doubles->messages->shown.last().text,
                 QStringLiteral("无法建立文件夹“") + blocked.folder + QStringLiteral("”，快捷方式没有生成。"));
    }

    void mainWindowRunsTheFirstRun() {
        // Declared first so that it outlives both windows. With a Desktop folder in it the
        // question is the one about the desktop, whatever the real home looks like.
        const FreshHome home(true);
        freshMachine();
        m_doubles->messages->answers.enqueue(QMessageBox::No);
        {
            MainWindow w;
            QCOMPARE(m_doubles->messages->texts(),
                     QStringList{QStringLiteral("初次运行墨知大辞典，是否生成桌面快捷方式？")});
            QCOMPARE(w.firstRunDate(), QStringLiteral("20261215")); // the clock's today
            QCOMPARE(w.toolKind(), 1);
        }
        // The first window is gone by now, so the date can come only from what it stored.
        MainWindow again;
        QCOMPARE(m_doubles->messages->shown.size(), 1);
        QCOMPARE(again.firstRunDate(), QStringLiteral("20261215"));
    }

    void browserMenuEntry_data() {
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<QString>("entryBefore"); // empty: none
        QTest::addColumn<QString>("entryAfter");  // empty: none
        const QString page = QStringLiteral("https://example.org/lookup.htm");
        // The entry is added when the browser's menu key is already there.
        QTest::newRow("added under an existing key") << true << QString() << page;
        // An entry that already points elsewhere is left alone, so a user's own page survives.
        QTest::newRow("an entry there is kept") << true << QStringLiteral("file:///mine.htm") << "file:///mine.htm";
        // Where the key is missing it is not created just to hold the entry.
        QTest::newRow("no key, no entry") << false << QString() << QString();
    }
    void browserMenuEntry() {
        QFETCH(bool, keyExists);
        QFETCH(QString, entryBefore);
        QFETCH(QString, entryAfter);
        const QString entry = kMenuExtKey + QStringLiteral("\\&墨知大辞典查询");
        // Creating a key below the menu key brings the menu key itself into being, without the
        // entry under test.
        if (keyExists)
            Registry::createKey(Root::CurrentUser, kMenuExtKey + QStringLiteral("\\Other tool"));
        // The empty name stands for the key's default value, which holds the address.
        if (!entryBefore.isEmpty())
            Registry::writeString(Root::CurrentUser, entry, QString(), entryBefore);

        // The question is replaced by an empty function, so any message seen here would come from
        // the menu entry.
        runFirstRunSteps(QDate(2026, 3, 4), QStringLiteral("https://example.org/lookup.htm"), [] {});
        // The steps must leave the key as they found it, present or absent.
        QCOMPARE(Registry::keyExists(Root::CurrentUser, kMenuExtKey), keyExists);
        QCOMPARE(Registry::keyExists(Root::CurrentUser, entry), !entryAfter.isEmpty());
        QCOMPARE(Registry::readString(Root::CurrentUser, entry, QString()), entryAfter);
        QVERIFY(m_doubles->messages->shown.isEmpty()); // neither asked nor told
    }

    void registryThatCannotBeOpenedIsSkipped() {
        // The registry file's folder is a file: the program key can be neither made nor opened, so
        // the first-run values and the question wait for a start that can record them.
        QFile blocker(m_folder->filePath(QStringLiteral("blocked")));
        // Opening for writing creates the file, which then blocks the folder of the same name.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Has to be set before the window is made, because the window runs the first-run steps as
        // it starts.
        Registry::setPath(m_folder->filePath(QStringLiteral("blocked/registry.ini")));
        MainWindow w;
        // An empty date shows that nothing was recorded, so a later start still counts as the
        // first.
        QCOMPARE(w.firstRunDate(), QString());
        QCOMPARE(w.toolKind(), 1);
        QVERIFY(m_doubles->messages->shown.isEmpty());
    }
};

MOZHI_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
