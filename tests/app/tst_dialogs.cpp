/*
 * Checks the program's dialogs through their real widgets: the exit question with and without a
 * tray, the shared search box, the picture window, the introduction, Qt's own Chinese texts and
 * the filter for the right mouse button. Each test starts with a new fixture whose data files are
 * written before any window is made. Modal dialogs block their caller, so whileModal queues the
 * clicks first and opens the dialog afterwards. Outcomes are read from signals, from the settings
 * file and from the doubles for screen and messages.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "LocalServer.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/ExitDialog.h"
#include "app/IntroDialog.h"
#include "app/MainWindow.h"
#include "app/PictureDialog.h"
#include "app/SearchWordDialog.h"
#include "app/Suite.h"
#include "common/LinkLabel.h"
#include "settings/ContentCounts.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

// The fixture is optional so that init can build it and cleanup destroy it around each test,
// leaving no window of one test to the next.
class TestDialogs : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;

    // Opens the file anew on each call, so it sees what the program has stored. A missing key
    // reads as an empty string, which the tests take as "nothing remembered".
    QString ini(const QString& key) { return QSettings(ttsini::path(), QSettings::IniFormat).value(key).toString(); }

    // Runs an action that opens a modal dialog, and drives the dialog once it is up.
    void whileModal(const std::function<void(QWidget*)>& drive, const std::function<void()>& action) {
        // Shows that the dialog really came up. Without it, an action that opens none would pass,
        // since the checks inside drive would never have run.
        bool driven = false;
        // The timer is queued before the action because the action does not return while the
        // dialog is open; it fires inside the dialog's own event loop. So drive must also close
        // the dialog, or the test hangs.
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            driven = true;
            drive(dialog);
        });
        action();
        QVERIFY(driven);
    }

    // Closes the main window and, in the exit dialog, picks "退出程序" with "记住选择" and a button.
    void chooseRememberedExit(QWidget* main, const char* button) {
        // The button decides what the choices are worth: "okButton" stores them and ends the
        // program, "cancelButton" stores nothing.
        whileModal(
            [&](QWidget* d) {
                child<QRadioButton>(d, "RadioButton2")->setChecked(true);
                child<QCheckBox>(d, "CheckBox1")->setChecked(true);
                QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
            },
            [&] { main->close(); });
    }

private slots:
    void init() {
        m_fx.emplace();
        // The files must be on disk before the suite is made, because windows open their databases
        // in their constructors.
        m_fx->kit().allFiles().write();
        m_fx->suite(); // every window, before the test begins
    }
    void cleanup() { m_fx.reset(); }

    void exitDialogHidesToTheTray() {
        MainWindow* main = m_fx->suite().mainWindow();
        // A second open window, to show that hiding takes more than the main window with it.
        QWidget* chengyu = m_fx->suite().window(WindowId::IdiomDictionary);
        main->show();
        chengyu->show();
        QSignalSpy quitting(main, &MainWindow::quitRequested);
        whileModal(
            [&](QWidget* d) {
                QCOMPARE(d->objectName(), QStringLiteral("fqueren"));
                // Hiding is preselected, so pressing OK without touching anything must hide the
                // program and not end it.
                QVERIFY(child<QRadioButton>(d, "RadioButton1")->isChecked());
                QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
            },
            [&] { main->close(); });
        QVERIFY(!main->isVisible());
        QVERIFY(!chengyu->isVisible());
        // Hiding must not be mistaken for ending: no quit request may have been sent.
        QCOMPARE(quitting.count(), 0);
        QCOMPARE(ini("quren/noask"), QString()); // nothing remembered
        // The tray brings the main window back.
        emit main->trayIcon()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(main->isVisible());
    }

    // Without a notification area nothing could bring a hidden program back: the question offers
    // only to end it and says why, and a remembered "hide" asks again instead of hiding.
    void withoutATrayTheProgramIsNeverHidden() {
        // Set before the window is closed, so that the exit question already finds no tray.
        m_fx->doubles().screen->tray = false;
        MainWindow* main = m_fx->suite().mainWindow();
        main->show();
        QSignalSpy quitting(main, &MainWindow::quitRequested);
        // Together these two values are a remembered "hide": quit 0 is the choice, noask 1 means
        // do not ask again.
        ttsini::writeInt(QStringLiteral("quren"), QStringLiteral("quit"), 0);
        ttsini::writeInt(QStringLiteral("quren"), QStringLiteral("noask"), 1);
        whileModal(
            [&](QWidget* d) {
                // Hiding is greyed and ending is checked in its place, although the stored choice
                // was to hide.
                QVERIFY(!child<QRadioButton>(d, "RadioButton1")->isEnabled());
                QVERIFY(child<QRadioButton>(d, "RadioButton2")->isChecked());
                QVERIFY(child<QLabel>(d, "noTrayLabel")->isVisible());
                QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
            },
            [&] { main->close(); });
        // Cancel keeps the window open even though the only choice on offer was to end the
        // program.
        QVERIFY(main->isVisible());
        QCOMPARE(quitting.count(), 0);
        // Nothing is picked here: OK accepts the preselected end, which gives the one quit request
        // counted below.
        whileModal([&](QWidget* d) { QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton); },
                   [&] { main->close(); });
        QCOMPARE(quitting.count(), 1);
        // A tray that appears later is offered again.
        m_fx->doubles().screen->tray = true;
        // Asking has to be switched on again, since with a tray present a remembered choice would
        // be carried out without a dialog and whileModal would fail.
        ttsini::writeInt(QStringLiteral("quren"), QStringLiteral("noask"), 0);
        whileModal(
            [&](QWidget* d) {
                QVERIFY(child<QRadioButton>(d, "RadioButton1")->isEnabled());
                QVERIFY(!child<QLabel>(d, "noTrayLabel")->isVisible());
                // Closes the dialog as a cancel would, so the test ends without another quit
                // request.
                static_cast<QDialog*>(d)->reject();
            },
            [&] { main->close(); });
    }

    void rememberedExitEndsWithoutAsking() {
        MainWindow* main = m_fx->suite().mainWindow();
        main->show();
        QSignalSpy quitting(main, &MainWindow::quitRequested);
        // Sends the first quit request. It only reaches the spy and the window lives on, which is
        // why the test can close it a second time.
        chooseRememberedExit(main, "okButton");
        QCOMPARE(quitting.count(), 1);
        QCOMPARE(ini("quren/quit"), QStringLiteral("1"));
        QCOMPARE(ini("quren/noask"), QStringLiteral("1"));
        // The next close ends the program at once: no dialog comes up.
        main->close();
        // One request from the dialog and one from the close just above.
        QCOMPARE(quitting.count(), 2);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void cancelChangesNothing() {
        MainWindow* main = m_fx->suite().mainWindow();
        main->show();
        QSignalSpy quitting(main, &MainWindow::quitRequested);
        // Sets both choices and then cancels, so any trace in the settings would come from a
        // cancelled dialog.
        chooseRememberedExit(main, "cancelButton");
        QVERIFY(main->isVisible());
        QCOMPARE(quitting.count(), 0);
        // Two states are accepted: no settings file at all, or a file without the key.
        QVERIFY(!QFile::exists(ttsini::path()) || ini("quren/noask").isEmpty());
        // The dialog keeps its state for the next time.
        whileModal(
            [&](QWidget* d) {
                // The choices live on in the dialog's widgets even though they were not stored, so
                // both are still set.
                QVERIFY(child<QRadioButton>(d, "RadioButton2")->isChecked());
                QVERIFY(child<QCheckBox>(d, "CheckBox1")->isChecked());
                static_cast<QDialog*>(d)->reject();
            },
            [&] { main->close(); });
    }

    // Qt's own buttons and menus speak Chinese whatever the user's locale (the tests run in C.UTF-8).
    void qtTextsAreChinese() {
        // Strips the keyboard mnemonics: "确定(&O)" becomes "确定", and a lone "&" is dropped. The
        // bracketed form comes first in the pattern, or "(O)" would be left behind.
        const auto bare = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))); };
        // The box is never opened; its button texts can be read without that.
        QMessageBox box(QMessageBox::Question, appTitle(), QStringLiteral("确定要退出吗?"),
                        QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(bare(box.button(QMessageBox::Ok)->text()), QStringLiteral("确定"));
        QCOMPARE(bare(box.button(QMessageBox::Yes)->text()), QStringLiteral("是"));
        QCOMPARE(bare(box.button(QMessageBox::No)->text()), QStringLiteral("否"));
        QCOMPARE(bare(box.button(QMessageBox::Cancel)->text()), QStringLiteral("取消"));

        // The line edit is there only for the standard context menu that Qt builds for it.
        QLineEdit edit(QStringLiteral("一心一意"));
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList items;
        // Separators have no text of interest. In a menu text the shortcut follows a tab, so
        // "复制(&C)" with a tab and "Ctrl+C" is reduced to "复制".
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                items << bare(a->text()).section(QLatin1Char('\t'), 0, 0);
        // On failure the message lists the items found, which shows whether the translation or the
        // item is missing.
        QVERIFY2(items.contains(QStringLiteral("全选")) && items.contains(QStringLiteral("复制")) &&
                     items.contains(QStringLiteral("粘贴")),
                 qPrintable(items.join(QLatin1Char(' '))));
    }

    void searchDialogKeepsWhatTheLastCallerLeft() {
        // One dialog serves all callers, so its caption, prompt and text carry over from one to
        // the next unless a caller sets them.
        auto* dig = m_fx->window<SearchWordDialog>(WindowId::SearchWord);
        QCOMPARE(dig->windowTitle(), QStringLiteral("墨知大辞典"));
        QCOMPARE(dig->prompt(), QStringLiteral("请搜索..."));
        // First caller: a collection.
        dig->setWindowTitle(QStringLiteral("名人名言"));
        int result = 0;
        whileModal(
            [&](QWidget* d) {
                auto* box = child<QLineEdit>(d, "Edit1");
                QTest::keyClicks(box, QStringLiteral("wisdom"));
                QTest::keyClick(box, Qt::Key_Return); // Enter acts as 确定
            },
            [&] { result = dig->exec(); });
        // Enter in the box has accepted the dialog, and the text can still be read after it
        // closed.
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dig->text(), QStringLiteral("wisdom"));
        // Second caller sets a prompt; caption and text stay as the first left them.
        dig->setPrompt(QStringLiteral("请输入五笔编码..."));
        whileModal(
            [&](QWidget* d) {
                // Nothing is typed this time: the caption and the text can only come from the
                // first caller.
                QCOMPARE(d->windowTitle(), QStringLiteral("名人名言"));
                QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QStringLiteral("wisdom"));
                QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
            },
            [&] { result = dig->exec(); });
        QCOMPARE(result, int(QDialog::Rejected));
        // Cancelling does not take back the prompt that was set before the dialog opened.
        QCOMPARE(dig->prompt(), QStringLiteral("请输入五笔编码..."));
    }

    void pictureWindow() {
        auto* pic = m_fx->window<PictureDialog>(WindowId::Picture);
        // The size before any picture has been set.
        QCOMPARE(pic->size(), QSize(400, 200));
        // A fixed screen size in the double keeps the result independent of the machine that runs
        // the test.
        m_fx->doubles().screen->screenSize = QSize(1920, 1080);
        pic->setPicture(QStringLiteral(":/images/splash.png"), QSize(557, 419));
        whileModal(
            [&](QWidget* d) {
                // The dialog has taken on the size given with the picture, and the image label
                // fills it.
                QCOMPARE(d->size(), QSize(557, 419));
                auto* image = child<QLabel>(d, "Image1");
                QVERIFY(!image->pixmap().isNull());
                QCOMPARE(image->size(), QSize(557, 419));
                const QRect screen = d->screen()->availableGeometry();
                // Halving both centres allows for rounding in the centring: 960 and 961 both give
                // 480.
                QCOMPARE(d->geometry().center().x() / 2, screen.center().x() / 2);
                QTest::mouseClick(image, Qt::LeftButton); // a click closes it
            },
            [&] { pic->exec(); });
        QVERIFY(!pic->isVisible());
    }

    // With counts in the folder the intro states each of them, and only those.
    void introStatesTheContentCounts() {
        using counts::Count;
        // The counts have to be written before description() is called, since it builds its text
        // from them.
        m_fx->kit()
            .count(Count::Idioms, 2)
            .count(Count::Poems, 8)
            .count(Count::Poets, 3)
            .count(Count::AnnotatedPoems, 1)
            .count(Count::Jokes, 2)
            .count(Count::Sayings, 5)
            .count(Count::Books, 4)
            .write();
        const QStringList paragraphs = IntroDialog::description().split(QStringLiteral("\r\n"));
        // One paragraph more than in introWindow, where the paragraph made only of counts is left
        // out.
        QCOMPARE(paragraphs.size(), 8);
        // Pairs of paragraph index and expected opening. Only the opening is compared, since the
        // rest of most of these paragraphs does not depend on the counts.
        const std::pair<int, const char*> stated[] = {
            {1, "　　新华字典可查询汉字"},
            {2, "　　成语词典收录成语2条，"},
            {3, "　　汉语词典的每个词条"},
            {5, "　　诗词大全收录3位诗人的诗词8首，每首诗词包括"},
            {6, "　　古典文学收录古籍4部，名人名言5条，笑话2条。 "},
        };
        for (const auto& [index, opening] : stated)
            QVERIFY2(paragraphs.at(index).startsWith(QString::fromUtf8(opening)), qPrintable(paragraphs.at(index)));
        // The annotated poems are stated at the end of the same paragraph that opens with the
        // poets and poems.
        QVERIFY(paragraphs.at(5).endsWith(QStringLiteral("；其中1首带有注释、译文或赏析。")));
        // Compared in full, including the space at its end, because this paragraph holds nothing
        // but counts.
        QCOMPARE(paragraphs.at(6), QStringLiteral("　　古典文学收录古籍4部，名人名言5条，笑话2条。 "));
        // Poems without their poets, and none annotated: the sentence says only what it knows.
        m_fx->kit().count(Count::Poems, 8).count(Count::AnnotatedPoems, 0).write();
        // Against the sentence checked above, the words for the poets are gone, and a count of 0
        // drops the closing clause about annotated poems.
        QCOMPARE(IntroDialog::description().split(QStringLiteral("\r\n")).at(5),
                 QStringLiteral("　　诗词大全收录诗词8首，每首诗词包括题目、作者、年代、体裁、内容等信息。"));
    }

    void introWindow() {
        auto* intro = m_fx->window<IntroDialog>(WindowId::Intro);
        QCOMPARE(intro->windowTitle(), QStringLiteral("墨知大辞典 V" MOZHI_VERSION));
        // No content-counts.ini in the folder: the text states no count of the content, and
        // the paragraph that is nothing but counts is left out.
        const QString text = child<QPlainTextEdit>(intro, "Memo1")->toPlainText();
        QVERIFY(text.contains(QStringLiteral("新华字典可查询汉字")));
        const QStringList paragraphs = IntroDialog::description().split(QStringLiteral("\r\n"));
        // Without counts the paragraph on books, quotations and jokes is missing, which leaves 7
        // of the 8.
        QCOMPARE(paragraphs.size(), 7);
        for (const QString& p : paragraphs) {
            QVERIFY(p.startsWith(QStringLiteral("　　")));
            // The counts are introduced by "收录" in the text, so its absence shows that none is
            // stated.
            QVERIFY2(!p.contains(QStringLiteral("收录")), qPrintable(p));
        }
        QVERIFY(paragraphs.at(1).startsWith(QStringLiteral("　　新华字典可查询汉字")));
        // What the program does not have, it does not claim.
        for (const char* claim : {"真人", "例句", "比较出名的诗词"})
            QVERIFY2(!text.contains(QString::fromUtf8(claim)), claim);
        // No server when it was made: the web area loads nothing from the network.
        QCOMPARE(intro->webArea()->metaObject()->className(), "QWidget");
        // With no server and no home page set, "检查更新" and "官方主页" are greyed and say why.
        for (const char* name : {"updateLabel", "homeLabel"}) {
            QVERIFY2(!child<QLabel>(intro, name)->isEnabled(), name);
            QCOMPARE(child<QLabel>(intro, name)->toolTip(), kNoAddressHint);
        }
        // A click on the greyed label must have no effect, so no message may have been shown.
        QTest::mouseClick(child<QLabel>(intro, "updateLabel"), Qt::LeftButton);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        // With a server, "检查更新" runs the main window's version check.
        LocalServer server;
        // The answer to the version request; with it the check ends in the "already up to date"
        // message expected below.
        server.answer(QStringLiteral("/en/ver.php?soft=kyt"), QByteArray("2000"));
        SiteSettings online;
        online.server = server.address();
        online.homePage = server.address() + QStringLiteral("/");
        // Has to come before the next dialog is made: the one above was made without a server and
        // stays greyed.
        SiteSettings::setCurrent(online);
        IntroDialog withServer; // wired to the main window as the suite wires its own
        QObject::connect(&withServer, &IntroDialog::checkUpdate, m_fx->suite().mainWindow(), &MainWindow::checkVersion);
        QVERIFY(child<QLabel>(&withServer, "homeLabel")->isEnabled());
        QTest::mouseClick(child<QLabel>(&withServer, "updateLabel"), Qt::LeftButton);
        // Shows that the click really sent the request and that the message does not come from
        // some other path.
        QVERIFY(server.paths().contains(QStringLiteral("/en/ver.php?soft=kyt")));
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("墨知大辞典已经是最新版本了，无需升级！")});
    }

    void rightButtonIsSwallowedOnlyInTheWebArea_data() {
        // The target is a name and not a pointer because the widgets exist only inside the test
        // function, which turns it into one.
        QTest::addColumn<QString>("target"); // web, inner, other
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("swallowed");
        // Kept as int to match the "button" column; streaming the enum itself would give the row a
        // different type.
        const int right = Qt::RightButton, left = Qt::LeftButton;
        // Each row is one event. The right button is swallowed on the area and on widgets inside
        // it, whether pressed, released or double-clicked; the left button and widgets elsewhere
        // show the limits.
        QTest::newRow("right down on the web area") << "web" << int(QEvent::MouseButtonPress) << right << true;
        QTest::newRow("right up inside it") << "inner" << int(QEvent::MouseButtonRelease) << right << true;
        QTest::newRow("right double click") << "web" << int(QEvent::MouseButtonDblClick) << right << true;
        QTest::newRow("context menu") << "inner" << int(QEvent::ContextMenu) << right << true;
        QTest::newRow("left button passes") << "web" << int(QEvent::MouseButtonPress) << left << false;
        QTest::newRow("elsewhere untouched") << "other" << int(QEvent::MouseButtonPress) << right << false;
        QTest::newRow("context menu elsewhere") << "other" << int(QEvent::ContextMenu) << right << false;
    }
    void rightButtonIsSwallowedOnlyInTheWebArea() {
        QFETCH(QString, target);
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(bool, swallowed);
        // Three receivers: the area, a child inside it and an unrelated window. The child matters
        // because a click lands on the innermost widget, not on the area.
        QWidget area;
        QWidget inner(&area);
        QWidget other;
        // The filter is not installed anywhere; the test asks swallows() directly, so no event has
        // to be delivered.
        RightButtonFilter filter(&area, nullptr);
        QWidget* receiver = target == "web" ? &area : target == "inner" ? &inner : &other;
        std::unique_ptr<QEvent> event;
        // A context menu request has an event class of its own and carries no button, so the
        // button column is not used for those rows.
        if (type == QEvent::ContextMenu)
            event = std::make_unique<QContextMenuEvent>(QContextMenuEvent::Mouse, QPoint(1, 1));
        else
            event = std::make_unique<QMouseEvent>(QEvent::Type(type), QPointF(1, 1), QPointF(1, 1),
                                                  Qt::MouseButton(button), Qt::MouseButtons(button), Qt::NoModifier);
        QCOMPARE(filter.swallows(receiver, event.get()), swallowed);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc file is
// included below, after the class.
MOZHI_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
