/*
 * Drives the main window and the program's start and exit from outside, through buttons, menu
 * actions, close events and runProgram(), and checks what can be seen afterwards: visible windows,
 * ticks, stored settings and the calls recorded by the test doubles. The usual path is to prepare
 * the program folder, tts.ini or the fake screen, then build a Suite and take its main window,
 * because much of what is checked is decided while the suite is being built. The start-up tests
 * leave the Suite to runProgram() and pass a runLoop callback, which looks at the program at the
 * moment the event loop would run. Working directory, skin and window table outlive a single
 * Suite, so they are put back either in cleanup() or within the test that changed them.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/Skins.h"
#include "app/Suite.h"
#include "common/CaretRest.h"
#include "common/LinkLabel.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

// QtTest calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so a row starts with newly installed doubles and a new program folder. A
// function ending in _data supplies the rows for the function of the same name without that
// ending.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    // Points at what installDoubles() hands out by reference; it is not deleted here, and init()
    // sets it again for each test.
    Doubles* m_doubles = nullptr;
    // Recorded in init() because skinInUseIsTickedAtStart() moves the working directory into the
    // program folder.
    QString m_startDir;

    // Read afresh each time, as the program reads it (QSettings keeps a cache that two writes of the
    // same size within one tick of the file clock leave stale).
    QString ini(const QString& key) {
        // The key is split at its first slash: "set/tool" gives group "set" and name "tool". The
        // empty default makes a missing entry read as an empty string, which startupChoosesBar()
        // relies on in its row without a stored choice.
        return ttsini::readString(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1), {});
    }

    // The suite's own window, or a stand-in, owned by the suite, for one not built yet.
    QWidget* stand(Suite& suite, WindowId id) {
        if (QWidget* own = suite.window(id))
            return own;
        auto* w = new QWidget;
        w->resize(200, 100);
        suite.adopt(id, w);
        return w;
    }

private slots:
    // Left alone, the program stops the caret blinking (a window with a web view is redrawn whole
    // for every blink); the next key brings the blinking back at the user's own rate.
    void theCaretRestsWhenTheUserDoes() {
        const int userRate = QGuiApplication::styleHints()->cursorFlashTime();
        // With a user rate of 0 the waits for 0 below would pass at once and prove nothing.
        QVERIFY(userRate > 0);
        QLineEdit box;
        box.show();
        box.setFocus();
        std::unique_ptr<QObject> rest(restCaretWhenIdle(qApp, 50));
        QTRY_COMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        QTest::keyClick(&box, Qt::Key_A);
        // A plain compare, not a waiting one: the rate has to be back by the time keyClick()
        // returns.
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), userRate);
        QTRY_COMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0); // and rests again
        // The object is destroyed while the caret is resting, which is the case where leaving the
        // rate alone would keep it at 0 for the rest of the process.
        rest.reset();
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), userRate);
    }

    void init() {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
        m_folder->kit().allFiles().write();
        m_startDir = QDir::currentPath();
    }
    void cleanup() {
        // The process leaves the program folder before m_folder is released, so it no longer
        // stands in that directory when the folder object is destroyed.
        QDir::setCurrent(m_startDir);
        resetSkin();
        m_folder.reset();
    }

    void showbar_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<QString>("stored");
        QTest::newRow("big") << 1 << 55 << 1016 << "1";
        QTest::newRow("small") << 2 << 35 << 730 << "2";
        // Kind 7 separates the layout from the stored value: the window takes the small bar's 35
        // and 730, yet tts.ini keeps "7" as it was given, not 2.
        QTest::newRow("any other kind is small") << 7 << 35 << 730 << "7";
    }
    void showbar() {
        QFETCH(int, kind);
        QFETCH(int, barHeight);
        QFETCH(int, clientWidth);
        QFETCH(QString, stored);
        Suite suite;
        MainWindow* w = suite.mainWindow();
        // The window must be on show before the bars are checked, since isVisible() is false for a
        // child of a hidden window whichever bar was chosen.
        w->show();
        w->showbar(kind);
        QCOMPARE(w->centralWidget()->height(), barHeight);
        QCOMPARE(w->width(), clientWidth);
        QCOMPARE(w->findChild<QWidget*>("p2")->isVisible(), kind == 1);
        QCOMPARE(w->findChild<QWidget*>("p1")->isVisible(), kind != 1);
        QCOMPARE(ini("set/tool"), stored);
        // The bar items exist twice under the same caption. The index passed to findAction() picks
        // the first or second match, and both copies must agree after a single showbar().
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(findAction(w, QStringLiteral("大工具条"), i)->isChecked(), kind == 1);
            QCOMPARE(findAction(w, QStringLiteral("小工具条"), i)->isChecked(), kind != 1);
        }
    }

    void startupChoosesBar_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QString>("storedTool"); // "" = no tts.ini
        QTest::addColumn<int>("expectedKind");
        QTest::newRow("no settings file: big") << 1920 << "" << 1;
        QTest::newRow("stored small") << 1920 << "2" << 2;
        // This row and the next fix the boundary: at 980 pixels a stored "1" still yields the
        // small bar, at 981 it yields the big one.
        QTest::newRow("narrow screen overrides big") << 980 << "1" << 2;
        QTest::newRow("just wide enough") << 981 << "1" << 1;
    }
    void startupChoosesBar() {
        QFETCH(int, screenWidth);
        QFETCH(QString, storedTool);
        QFETCH(int, expectedKind);
        // Set before the Suite is built, because toolKind() is read straight after mainWindow()
        // with no further call that could choose the bar again.
        m_doubles->screen->screenSize = QSize(screenWidth, 768);
        if (!storedTool.isEmpty())
            ttsini::writeString(QStringLiteral("set"), QStringLiteral("tool"), storedTool);
        Suite suite;
        MainWindow* w = suite.mainWindow();
        QCOMPARE(w->toolKind(), expectedKind);
        // The start stores nothing: the narrow rule holds for this screen only, and a wide screen
        // later shows the user's own choice again.
        QCOMPARE(ini("set/tool"), storedTool);
        // Placed 4 pixels below the top of the work area and centred.
        QCOMPARE(w->pos(), QPoint((screenWidth - w->width()) / 2, 4));
        // The top edge now comes from the work area: 30 for the panel plus the 4 pixel gap gives
        // 34. The horizontal place is unchanged because the area is as wide as the screen; with
        // the big bar on 1920 pixels it is (1920 - 1016) / 2 = 452.
        m_doubles->screen->availableArea = QRect(0, 30, screenWidth, 700); // a panel at the top
        w->placeOnScreen();
        QCOMPARE(w->pos(), QPoint((screenWidth - w->width()) / 2, 34));
    }

    void heightNeverChanges() {
        Suite suite;
        MainWindow* w = suite.mainWindow();
        w->show();
        const int height = w->height();
        // Both dimensions are changed in one call to show that only the width is free: 1016 + 40 =
        // 1056 stays, while the extra 200 in height is taken back. The height is awaited because
        // the correction need not have happened when resize() returns.
        w->resize(w->width() + 40, height + 200);
        QTRY_COMPARE(w->height(), height);
        QCOMPARE(w->width(), 1016 + 40);
        QCOMPARE(w->centralWidget()->height(), 55);
    }

    // Follows one suite through a chain of run() calls, so each step starts from the visibility
    // the one before left behind. Moving a step changes what the later checks mean.
    void openingHidesTheGroupAndRestores() {
        Suite suite;
        MainWindow* w = suite.mainWindow();
        QWidget* zid = stand(suite, WindowId::CharacterDictionary);
        QWidget* chengyu = stand(suite, WindowId::IdiomDictionary);
        QWidget* cidian = stand(suite, WindowId::WordDictionary);
        QWidget* gdwx = stand(suite, WindowId::LiteratureLibrary);
        QWidget* kangxi = stand(suite, WindowId::KangxiDictionary);
        QWidget* xuexi = stand(suite, WindowId::StrokeOrder);
        // The idiom dictionary is left out of this loop and shown minimised instead, so that the
        // first run() has something to restore as well as windows to hide.
        for (QWidget* x : {zid, cidian, gdwx, xuexi})
            x->show();
        chengyu->showMinimized();

        w->run(WindowId::IdiomDictionary);
        QVERIFY(!zid->isVisible());
        QVERIFY(!cidian->isVisible());
        QVERIFY(chengyu->isVisible());
        QVERIFY(!(chengyu->windowState() & Qt::WindowMinimized)); // restored
        QVERIFY(gdwx->isVisible());                               // not in the group
        QVERIFY(!xuexi->isVisible()); // not in the group, but the character dictionary's companion

        // Kangxi is only shown: a minimised window stays minimised.
        kangxi->showMinimized();
        w->run(WindowId::KangxiDictionary);
        QVERIFY(!chengyu->isVisible());
        QVERIFY(kangxi->windowState() & Qt::WindowMinimized);

        // The stroke-order window is shown without closing the group.
        xuexi->hide();
        w->run(WindowId::StrokeOrder);
        QVERIFY(xuexi->isVisible());
        QVERIFY(kangxi->isVisible());

        // A window that is not part of the build is skipped, and nothing else changes.
        QWidget* pywb = suite.window(WindowId::LanguageTools);
        windows::set(WindowId::LanguageTools, nullptr);
        w->run(WindowId::LanguageTools);
        QVERIFY(kangxi->isVisible());
        windows::set(WindowId::LanguageTools, pywb);

        w->closeall();
        QVERIFY(!kangxi->isVisible());
        QVERIFY(gdwx->isVisible());
        QVERIFY(xuexi->isVisible()); // the character dictionary was hidden already: it closes nothing
    }

    void toolButtonsOpenTheirWindows() {
        Suite suite;
        MainWindow* w = suite.mainWindow();
        w->show();
        QWidget* cidian = stand(suite, WindowId::WordDictionary);
        // Button names carry their bar as a prefix, p2_ for the big bar and p1_ for the small one,
        // so the same opener can be fetched from either. Captions would not tell them apart as
        // surely.
        QToolButton* big = w->findChild<QToolButton*>("p2_cidian");
        QVERIFY(big);
        QCOMPARE(big->text(), QStringLiteral("词典辞海"));
        QCOMPARE(big->toolTip(), QStringLiteral("汉语词典辞海"));
        QCOMPARE(big->size(), QSize(58, 55));
        QTest::mouseClick(big, Qt::LeftButton);
        QVERIFY(cidian->isVisible());
        // Hidden again so that the click on the small button has to open the window itself.
        cidian->hide();
        // The small bar has to be on show before its button is clicked; a simulated click needs a
        // visible widget.
        w->showbar(2);
        QToolButton* small = w->findChild<QToolButton*>("p1_cidian");
        QCOMPARE(small->toolTip(), QStringLiteral("汉语词典"));
        // Two steps of 40 pixels from the left edge of the bar, so x is 80.
        QCOMPARE(small->pos().x(), 2 * 40);
        QTest::mouseClick(small, Qt::LeftButton);
        QVERIFY(cidian->isVisible());
        // isHidden() asks whether the button itself was hidden. isVisible() would be false here
        // for the buttons of the big bar anyway, as the small bar is the one on show.
        QVERIFY(w->findChild<QToolButton*>("p2_fulu")->isHidden());
        QVERIFY(w->findChild<QToolButton*>("p1_chunlian")->isHidden());
    }

    void closeRule_data() {
        QTest::addColumn<int>("noask");
        QTest::addColumn<int>("quit");
        QTest::addColumn<bool>("ends");
        // Both rows set noask to 1, so the stored quit value alone decides: 1 emits quitRequested,
        // 0 hides the windows.
        QTest::newRow("remembered: end") << 1 << 1 << true;
        QTest::newRow("remembered: hide to the tray") << 1 << 0 << false;
    }
    void closeRule() {
        QFETCH(int, noask);
        QFETCH(int, quit);
        QFETCH(bool, ends);
        // The remembered answer is in tts.ini before the suite exists and long before close()
        // needs it. With it present, the test can close the window without queueing an answer for
        // a message box.
        ttsini::writeInt(QStringLiteral("quren"), QStringLiteral("noask"), noask);
        ttsini::writeInt(QStringLiteral("quren"), QStringLiteral("quit"), quit);
        Suite suite;
        MainWindow* w = suite.mainWindow();
        QWidget* zid = stand(suite, WindowId::CharacterDictionary);
        w->show();
        zid->show();
        QSignalSpy quitting(w, &MainWindow::quitRequested);
        w->close();
        QCOMPARE(quitting.count(), ends ? 1 : 0);
        QCOMPARE(w->isVisible(), ends);   // ending leaves the hiding to the end of the program
        QCOMPARE(zid->isVisible(), ends); // hiding to the tray hides the group too
    }

    void exitAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("quits");
        QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
        QTest::newRow("no") << int(QMessageBox::No) << 0;
    }
    void exitAsksFirst() {
        QFETCH(int, answer);
        QFETCH(int, quits);
        Suite suite;
        MainWindow* w = suite.mainWindow();
        QSignalSpy quitting(w, &MainWindow::quitRequested);
        // The answer is queued before the action is triggered, because the question is asked and
        // answered inside trigger(). The column holds a plain int, hence the cast back to a
        // button.
        m_doubles->messages->answers << QMessageBox::StandardButton(answer);
        trigger(findAction(w->menuBar(), QStringLiteral("退出程序")));
        QCOMPARE(m_doubles->messages->texts(), QStringList{QStringLiteral("确定要退出吗?")});
        QCOMPARE(m_doubles->messages->shown.first().kind, MessageKind::Question);
        QCOMPARE(quitting.count(), quits);

        // The tray's item ends at once, without asking.
        trigger(findAction(w->trayMenu(), QStringLiteral("退出程序")));
        // One more than before in both rows: 1 becomes 2 after "yes", 0 becomes 1 after "no". The
        // message count staying at 1 shows that no second question was put.
        QCOMPARE(quitting.count(), quits + 1);
        QCOMPARE(m_doubles->messages->shown.size(), 1);
    }

    void skinItemsStoreTheChoice() {
        QDir(m_folder->path()).mkpath(QStringLiteral("skin"));
        Suite suite;
        MainWindow* w = suite.mainWindow();
        trigger(findAction(w->settingsMenu(), QStringLiteral("淡青灰")));
        QCOMPARE(ini("set/pifu"), QStringLiteral("7"));
        QVERIFY(findAction(w, QStringLiteral("淡青灰"), 0)->isChecked());
        QVERIFY(findAction(w, QStringLiteral("淡青灰"), 1)->isChecked());
        // The second choice is made through a different copy of the menu items than the first, so
        // the test covers ticks following a choice from either place.
        trigger(findAction(w, QStringLiteral("宝石绿"), 0));
        QCOMPARE(ini("set/pifu"), QStringLiteral("2"));
        QVERIFY(!findAction(w, QStringLiteral("淡青灰"), 0)->isChecked());
        QVERIFY(!findAction(w, QStringLiteral("淡青灰"), 1)->isChecked());
        QVERIFY(findAction(w, QStringLiteral("宝石绿"), 1)->isChecked());
    }

    // The skin the program starts with is the one ticked in the menu bar's 更换皮肤 and in the
    // settings pop-up; a stored skin that cannot be loaded leaves the plain look, nothing ticked.
    void skinInUseIsTickedAtStart_data() {
        QTest::addColumn<QString>("stored"); // "" = no choice stored yet
        QTest::addColumn<QString>("ticked"); // "" = no item
        QTest::newRow("first run: skin 1") << ""
                                           << "默认蓝";
        QTest::newRow("stored 5") << "5"
                                  << "神秘X";
        QTest::newRow("stored 8") << "8"
                                  << "W-P-8";
        QTest::newRow("stored 3") << "3"
                                  << "太空灰";
        QTest::newRow("stored skin not in the folder") << "9"
                                                       << "";
    }
    void skinInUseIsTickedAtStart() {
        QFETCH(QString, stored);
        QFETCH(QString, ticked);
        QDir folder(m_folder->path());
        folder.mkpath(QStringLiteral("skin"));
        // Skins 1 to 8 are written and 9 is not, which is what makes the last row a stored skin
        // that cannot be loaded.
        for (int n = 1; n <= 8; ++n) {
            QFile f(folder.filePath(QStringLiteral("skin/%1.skn").arg(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each skin gets its own grey: n * 20 as two hex digits, filled in three times. Skin 1
            // gives 20, hex 14, so #141414; skin 8 gives 160, hex a0, so #a0a0a0.
            f.write(
                QStringLiteral("[palette]\nwindow = #%1%1%1\n[style]\n").arg(n * 20, 2, 16, QLatin1Char('0')).toUtf8());
        }
        QDir::setCurrent(folder.path()); // skins are found below the working directory
        if (!stored.isEmpty())
            ttsini::writeString(QStringLiteral("set"), QStringLiteral("pifu"), stored);
        Suite suite;
        MainWindow* w = suite.mainWindow();
        // The captions are not in the order of the skin numbers: the second one here is stored as
        // 7 and the fourth as 2. An index into this list must not be taken for a skin number.
        const QStringList captions{QStringLiteral("默认蓝"), QStringLiteral("淡青灰"), QStringLiteral("W-P-8"),
                                   QStringLiteral("宝石绿"), QStringLiteral("太空灰"), QStringLiteral("雪山白"),
                                   QStringLiteral("神秘X"),  QStringLiteral("哈那综")};
        for (const QString& caption : captions) {
            for (int menu = 0; menu < 2; ++menu) {
                QAction* item = findAction(w, caption, menu);
                QVERIFY2(item, qPrintable(caption));
                // Compares against the expected state of each item, so a second tick fails as
                // surely as a missing one. An empty expected caption equals none of the eight and
                // therefore demands that all are unticked.
                QVERIFY2(item->isChecked() == (caption == ticked),
                         qPrintable(QStringLiteral("%1 in menu %2").arg(caption).arg(menu)));
            }
        }
        // Choosing again moves the tick, in both menus.
        trigger(findAction(w->settingsMenu(), QStringLiteral("哈那综")));
        for (int menu = 0; menu < 2; ++menu) {
            QVERIFY(findAction(w, QStringLiteral("哈那综"), menu)->isChecked());
            // The check is skipped when nothing was ticked at the start, as there is then no item
            // to look up, and when the first skin is the one just chosen.
            if (!ticked.isEmpty() && ticked != QStringLiteral("哈那综"))
                QVERIFY(!findAction(w, ticked, menu)->isChecked());
        }
    }

    void contactAndPages() {
        SiteSettings s;
        s.qq = QStringLiteral("10001");
        s.email = QStringLiteral("a@example.org");
        s.web = QStringLiteral("example.org");
        s.donatePage = QStringLiteral("https://example.org/donate");
        // The settings are made current before the suite is built, so that the menu items can be
        // enabled or greyed from them. The home page is left unset on purpose for the last check.
        SiteSettings::setCurrent(s);
        Suite suite;
        MainWindow* w = suite.mainWindow();
        trigger(findAction(w->menuBar(), QStringLiteral("联系作者")));
        QCOMPARE(
            m_doubles->messages->texts(),
            QStringList{QStringLiteral("作者QQ: 10001\r\n\r\n邮箱: a@example.org　　\r\n\r\n网站: example.org\r\n")});
        trigger(findAction(w->menuBar(), QStringLiteral("资助作者")));
        QCOMPARE(m_doubles->browser->opened, QStringList{QStringLiteral("https://example.org/donate")});
        // No home page set: the item is greyed and says why.
        QAction* home = findAction(w->menuBar(), QStringLiteral("官方网站"));
        QVERIFY(!home->isEnabled());
        QCOMPARE(home->toolTip(), kNoAddressHint);
    }

    void contactLines_data() {
        QTest::addColumn<QString>("qq");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("text");
        // The two full-width spaces after the mail address belong to the expected text, as do the
        // CR LF pairs; an editor that trims or normalises them breaks the comparison.
        QTest::newRow("all") << "10001"
                             << "a@example.org"
                             << "example.org"
                             << "作者QQ: 10001\r\n\r\n邮箱: a@example.org　　\r\n\r\n网站: example.org\r\n";
        QTest::newRow("web only") << ""
                                  << ""
                                  << "example.org"
                                  << "网站: example.org\r\n";
        // An absent field takes its label and the blank line after it along, so the text begins
        // directly with the mail address.
        QTest::newRow("no qq") << ""
                               << "a@example.org"
                               << "example.org"
                               << "邮箱: a@example.org　　\r\n\r\n网站: example.org\r\n";
        // With all three fields empty the result is one sentence without a line end, not an empty
        // string.
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "暂无作者的联系方式。";
    }
    void contactLines() {
        QFETCH(QString, qq);
        QFETCH(QString, email);
        QFETCH(QString, web);
        QFETCH(QString, text);
        SiteSettings s;
        s.qq = qq;
        s.email = email;
        s.web = web;
        // Called as a static function on a local SiteSettings, so neither a window nor the current
        // settings play a part in these rows.
        QCOMPARE(MainWindow::contactText(s), text);
    }

    // A button or item whose window is not part of the program is disabled, not silent.
    void openersOfMissingWindowsAreDisabled() {
        Suite suite;
        MainWindow* w = suite.mainWindow();
        // Finds a big-bar button by its tooltip. The parent is checked too, because a small-bar
        // button may carry the same hint. A miss ends the whole test run through qFatal(), so
        // callers can use the result without testing for null.
        auto button = [w](const char* hint) {
            for (QToolButton* b : w->findChildren<QToolButton*>())
                if (b->toolTip() == QString::fromUtf8(hint) && b->parentWidget()->objectName() == QLatin1String("p2"))
                    return b;
            qFatal("no button %s", hint);
        };
        QVERIFY(button("成语词典")->isEnabled());
        QVERIFY(button("辞典设置")->isEnabled()); // the settings pop-up, not a window
        QVERIFY(findAction(w->menuBar(), QStringLiteral("成语词典"))->isEnabled());
        QVERIFY(findAction(w->menuBar(), QStringLiteral("语音引擎设置"))->isEnabled());
        QVERIFY(findAction(w->trayMenu(), QStringLiteral("退出程序"))->isEnabled());

        // A window that leaves the table, as one that is not part of a build: its openers go grey,
        // and come back when it arrives.
        QWidget* kangxi = suite.window(WindowId::KangxiDictionary);
        QVERIFY(kangxi);
        windows::set(WindowId::KangxiDictionary, nullptr);
        // Changing the table does not by itself touch the openers in this test; updateAvailable()
        // is called after each change, and only then are the button and the menu item compared.
        w->updateAvailable();
        QVERIFY(!button("康熙字典")->isEnabled());
        QVERIFY(!findAction(w->menuBar(), QStringLiteral("康熙字典"))->isEnabled());
        windows::set(WindowId::KangxiDictionary, kangxi);
        w->updateAvailable();
        QVERIFY(button("康熙字典")->isEnabled());
        QVERIFY(findAction(w->menuBar(), QStringLiteral("康熙字典"))->isEnabled());
    }

    void splashDecidesWhetherTheLoopRuns_data() {
        QTest::addColumn<bool>("clickPicture");
        QTest::newRow("a click ends it with OK") << true;
        QTest::newRow("closed otherwise: no loop") << false;
    }
    void splashDecidesWhetherTheLoopRuns() {
        QFETCH(bool, clickPicture);
        // An empty file is enough: the sound double only records the path it is asked to play.
        QFile wav(m_folder->filePath(QStringLiteral("mozhi.wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.close();
        // Queued before runProgram(), which does not return while the splash is up. The timer
        // fires inside the splash's own modal loop, where the splash is the active modal widget.
        QTimer::singleShot(0, this, [clickPicture] {
            QWidget* splash = QApplication::activeModalWidget();
            QVERIFY(splash);
            QCOMPARE(splash->size(), QSize(450, 300));
            if (clickPicture)
                QTest::mouseClick(splash, Qt::LeftButton);
            else
                splash->close();
        });
        bool loopRan = false;
        bool mainShown = false;
        ProgramOptions options;
        options.programFolder = m_folder->path();
        // Stands in for the event loop, and its result becomes that of runProgram(). When the
        // splash is closed without a click it is not called, both flags stay false, and
        // runProgram() still returns 0.
        options.runLoop = [&] {
            loopRan = true;
            Suite* suite = Suite::instance();
            mainShown = suite && suite->mainWindow()->isVisible();
            return 0;
        };
        QCOMPARE(runProgram(options), 0);
        QCOMPARE(loopRan, clickPicture);
        QCOMPARE(mainShown, clickPicture);
        QCOMPARE(m_doubles->sound->played, QStringList{m_folder->filePath(QStringLiteral("mozhi.wav"))});
        // No display name: X11 would append it to every window title.
        QCOMPARE(QApplication::applicationDisplayName(), QCoreApplication::applicationName());
        // The suite found inside runLoop must be gone once runProgram() returns.
        QVERIFY(!Suite::instance());
    }

    // Titles are the program's own strings; windows with a fixed or dialog border keep their size.
    void windowTitlesAndBorders() {
        Suite suite;
        const std::pair<WindowId, const char*> windows[] = {{WindowId::Intro, "墨知大辞典 V" MOZHI_VERSION},
                                                            {WindowId::Exit, "墨知大辞典"},
                                                            {WindowId::SearchWord, "墨知大辞典"},
                                                            {WindowId::IdiomPuzzles, "趣味成语   墨知成语词典"},
                                                            {WindowId::IdiomDictionary, "墨知成语词典"},
                                                            {WindowId::SpeechSettings, "墨知大辞典语音设置"}};
        for (const auto& [id, title] : windows) {
            QWidget* w = suite.window(id);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString::fromUtf8(title));
            // Equal minimum and maximum sizes are how Qt expresses a window that cannot be
            // resized.
            QVERIFY2(w->minimumSize() == w->maximumSize(), title);
        }
    }

    // The tray's "退出程序" ends the loop at once: no window is asked to close first (the main
    // window would answer with the exit dialog).
    void trayExitEndsTheLoop() {
        // Clicks the splash away, as otherwise the loop below would start only when the splash
        // timed out.
        QTimer::singleShot(0, this, [] { QTest::mouseClick(QApplication::activeModalWidget(), Qt::LeftButton); });
        bool dialogShown = false;
        // The watchdog goes with the test: left pending, it would end a later test's loops.
        QObject watchdog;
        ProgramOptions options;
        options.programFolder = m_folder->path();
        // Unlike the other start-up tests this one runs the real event loop, because the way it
        // ends is what is being tested. The tray action is queued first and fires once exec() is
        // running.
        options.runLoop = [&] {
            QTimer::singleShot(0,
                               [] { findAction(Suite::instance()->mainWindow()->trayMenu(), "退出程序")->trigger(); });
            // If the exit does stall in a dialog, this closes it after five seconds and leaves
            // with code 1, so the test fails on the result instead of hanging. The watchdog object
            // is declared after dialogShown and so is destroyed first, which cancels the timer
            // before the captured flag goes away.
            QTimer::singleShot(5000, &watchdog, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    dialogShown = true;
                    modal->close();
                }
                QCoreApplication::exit(1);
            });
            return QApplication::exec();
        };
        QCOMPARE(runProgram(options), 0);
        QVERIFY(!dialogShown);
    }

    // The splash is skipped for one start (--no-splash) or for good (the settings item, kept in
    // tts.ini); with neither, it is shown.
    void splashCanBeSkipped_data() {
        // The value handed to options.splash, so false stands for --no-splash and true leaves the
        // decision to the stored setting.
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<bool>("shown");
        QTest::newRow("default: shown") << true << false << true;
        QTest::newRow("--no-splash") << false << false << false;
        QTest::newRow("the setting unticked") << true << true << false;
    }
    void splashCanBeSkipped() {
        QFETCH(bool, option);
        QFETCH(bool, untick);
        QFETCH(bool, shown);
        // The item is unticked in a suite of its own, which is destroyed at the end of this block
        // before runProgram() builds another. What carries over is the stored setting alone.
        if (untick) {
            Suite suite;
            QAction* item = suite.mainWindow()->findChild<QAction*>(QStringLiteral("menuSplash"));
            QVERIFY(item);
            QVERIFY(item->isChecked());
            item->trigger();
        }
        QCOMPARE(splashShown(), !untick);
        bool splashSeen = false;
        QTimer::singleShot(0, this, [&] {
            // Finding no modal widget is a normal outcome here, in the two rows without a splash,
            // so it is not asserted. Where there is one, the click is needed for the loop to be
            // reached.
            if (QWidget* splash = QApplication::activeModalWidget()) {
                splashSeen = true;
                QTest::mouseClick(splash, Qt::LeftButton);
            }
        });
        bool mainShown = false;
        ProgramOptions options;
        options.programFolder = m_folder->path();
        options.splash = option;
        options.runLoop = [&] {
            mainShown = Suite::instance()->mainWindow()->isVisible();
            return 0;
        };
        QCOMPARE(runProgram(options), 0);
        QCOMPARE(splashSeen, shown);
        QVERIFY(mainShown);
        // A third suite reads the setting back, to show that the program run in between did not
        // tick the item again.
        if (untick) {
            Suite suite;
            QVERIFY(!suite.mainWindow()->findChild<QAction*>(QStringLiteral("menuSplash"))->isChecked());
        }
    }

    // The user sees the main window while the other windows are made, not after.
    void theMainWindowIsShownBeforeTheOthersAreMade() {
        // Uses title changes as a sign that a window is being made: installed on the application,
        // the filter sees the events of all its widgets. The main window, named fmmozhi, is left
        // out by its object name.
        struct Watch : QObject {
            int titled = 0;    // windows titled after the main window
            int mainShown = 0; // … while the main window was already on show
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::WindowTitleChange && o->isWidgetType() &&
                    static_cast<QWidget*>(o)->isWindow() && o->objectName() != QStringLiteral("fmmozhi")) {
                    QWidget* main = windows::find(WindowId::Main);
                    // Null until the main window is in the table; titles set before that are not
                    // counted.
                    if (main) {
                        ++titled;
                        // Adds 1 or 0. isExposed() is stricter than isVisible(): it asks whether
                        // the window system is actually showing the window, and the handle is
                        // tested first because it can be null before the native window exists.
                        mainShown += main->isVisible() && main->windowHandle() && main->windowHandle()->isExposed();
                    }
                }
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        ProgramOptions options;
        options.programFolder = m_folder->path();
        options.splash = false;
        options.runLoop = [] { return 0; };
        QCOMPARE(runProgram(options), 0);
        qApp->removeEventFilter(&watch);
        // Without this lower limit the next comparison would also hold as 0 == 0 if the filter had
        // seen nothing.
        QVERIFY(watch.titled > 10);
        QCOMPARE(watch.mainShown, watch.titled);
    }

    // No click is queued, so the splash has to end by its own timer, and the loop must still run
    // as it does after a click.
    void splashTimerEndsItWithOk() {
        bool loopRan = false;
        ProgramOptions options;
        options.programFolder = m_folder->path();
        // The comma expression sets the flag and then returns 0 as the loop's result.
        options.runLoop = [&] { return loopRan = true, 0; };
        QElapsedTimer clock;
        clock.start();
        runProgram(options);
        QVERIFY(loopRan);
        // Only a lower limit, since a slow machine may take longer; it shows that the splash
        // stayed up for its time and was not skipped.
        QVERIFY(clock.elapsed() >= 1400);
        QVERIFY(m_doubles->sound->played.isEmpty()); // no mozhi.wav, no sound
    }
};

// The class is declared in a .cpp file, so moc's output has to be included here, after the class
// definition.
MOZHI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
