#include "app/Program.h"

#include "app/MainWindow.h"
#include "app/SplashScreen.h"
#include "app/Suite.h"
#include "common/CaretRest.h"
#include "common/Memory.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "site/LocalSite.h"
#include "store/Catalogue.h"
#include "store/DatabaseError.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace mozhi {

namespace {

// Shows a window and runs the events that put it on the screen and draw it (at most half a
// second), leaving the user's input and other sockets for the loop.
void showDrawn(QWidget* window) {
    window->show();
    QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed())
        return;
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    // The window draws itself as it handles its first expose; the loop ends after that.
    struct Exposed : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Expose)
                QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
            return false;
        }
    } exposed;
    exposed.loop = &loop;
    handle->installEventFilter(&exposed);
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    handle->removeEventFilter(&exposed);
}

} // namespace

int runProgram(const ProgramOptions& options) {
    const QString folder = options.programFolder.isEmpty() ? QDir::currentPath() : options.programFolder;
    Catalogue::setFolder(folder);

    // The keyed files' keys take SQLCipher about 30 ms each to derive: the thread pool does it
    // while the splash screen is up or the main window is made, and the windows' opens then skip
    // the rounds.
    Catalogue::deriveKeysAhead();
    std::unique_ptr<SplashScreen> splash;
    int splashResult = QDialog::Accepted;
    if (options.splash && splashShown()) {
        splash = std::make_unique<SplashScreen>(folder);
        splashResult = splash->exec();
    }

    // No application display name: the X11 platform would append it to every window title, and
    // the titles are the program's own strings as they stand.
    QApplication::setQuitOnLastWindowClosed(false);
    // A window larger than the screen (a small screen, a large scale factor) or placed off it is
    // brought into the work area, its title bar visible.
    windows::fitWindowsAsShown(qApp);
    // An idle program draws nothing: the caret stops blinking after ten seconds without input.
    restCaretWhenIdle(qApp);

    // With no server, the maker's pages come from the program itself; the windows form their
    // addresses at creation, so the site listens first.
    std::unique_ptr<LocalSite> site;
    if (!SiteSettings::current().online()) {
        site = std::make_unique<LocalSite>();
        if (!site->start(SiteSettings::current().sitePort))
            site.reset(); // no loopback at all: the pages are simply not offered
    }

    // The user's own memory (the history and the notebook), before the windows that use it. A
    // problem with its file is said once; the lookups go on without it.
    const QString memoryProblem = memory::open();
    if (!memoryProblem.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(memoryProblem));

    std::unique_ptr<Suite> suite;
    try {
        // The main window is on the screen, drawn, before the other windows are made.
        suite = std::make_unique<Suite>([splashResult](MainWindow* main) {
            if (splashResult == QDialog::Accepted)
                showDrawn(main);
        });
    } catch (const DatabaseError& e) {
        // Only the main window's own failure ends the start; a window whose content fails is left out.
        showError(nullptr, e.message());
        return 1;
    }
    MainWindow* main = suite->mainWindow();
    // exit(), not quit(): quit() first asks every window to close, and the main window answers
    // a close with the exit dialog.
    QObject::connect(
        main, &MainWindow::quitRequested, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

    const QStringList problems = suite->contentProblems();
    for (const QString& problem : problems)
        std::fprintf(stderr, "%s\n", qPrintable(QString(problem).replace(QLatin1Char('\n'), QLatin1Char(' '))));

    int code = 0;
    if (splashResult == QDialog::Accepted) {
        main->show();
        // Said once at start; the buttons of the windows left out keep the reason as their hint.
        if (!problems.isEmpty() && !options.quitAfterStart)
            QTimer::singleShot(0, main, [main, problems] {
                warn(main, QStringLiteral("有的内容文件不能使用，用到它们的窗口暂时关闭，其余照常使用。\n\n") +
                               problems.join(QStringLiteral("\n\n")));
            });
        if (!memoryProblem.isEmpty() && !options.quitAfterStart)
            QTimer::singleShot(0, main, [main, memoryProblem] { warn(main, memoryProblem); });
        if (options.afterStart)
            QTimer::singleShot(0, qApp, options.afterStart);
        if (options.quitAfterStart) {
            QTimer::singleShot(0, qApp, [main] {
                std::printf("started: %s, %d×%d\n", qPrintable(main->windowTitle()), main->width(), main->height());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        code = options.runLoop ? options.runLoop() : QApplication::exec();
    }
    splash.reset();
    suite.reset();
    memory::close();
    Catalogue::closeDirect();
    return code;
}

bool splashShown() {
    return ttsini::readInt(QStringLiteral("set"), QStringLiteral("splash"), 1) != 0;
}

bool setSplashShown(bool shown) {
    return ttsini::writeInt(QStringLiteral("set"), QStringLiteral("splash"), shown ? 1 : 0);
}

} // namespace mozhi
