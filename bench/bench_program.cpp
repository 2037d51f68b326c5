// The whole program on a real program folder, offscreen or on an X server: start-up as the program does it (the
// splash screen, while a worker derives the content keys; then all windows created and the
// event loop idle), CPU and memory (the program's own process and the web engine's helper
// processes), each window's first show, and what a user waits for while typing in each
// dictionary: keystroke → list and entry, and a click on a list row → entry.
//
//   bench_program [--folder DIR] [--runs N]
//   QT_QPA_PLATFORM=xcb bench_program …     (on the X server of DISPLAY)
//   MOZHI_BENCH_IDLE=0                      (skips the idle CPU of each window kind, 31 s each)
//
// The figures are in one table meant to be compared between commits. "handled" is wall clock on
// the user-interface thread, until the handlers and the widgets' repaint are done; the web engine
// draws its pages in other processes afterwards. On an X server a second column, "on screen",
// runs to the last damage the X server reports for the window before it goes quiet (200 ms):
// the list, the entry, and the frames the web engine composes into the window.

#include "Figures.h"
#include "ProcessTree.h"
#include "ProgramRun.h"
#include "ScreenWatch.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Registry.h"
#include "app/SplashScreen.h"
#include "app/Suite.h"
#include "common/CaretRest.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "settings/PageAddress.h"
#include "settings/SiteSettings.h"
#include "site/LocalSite.h"
#include "store/Catalogue.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

void line(const char* what, double value, const char* unit) {
    std::printf("%-62s %9.2f %s\n", what, value, unit);
    std::fflush(stdout);
}

// Runs the event loop for a while, as the program would, sleeping when there is nothing to do.
void pump(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// One key as typed: a letter through its key code, anything else as text.
void typeKey(QWidget* box, QChar c) {
    if (c.unicode() < 0x80 && c.isLetterOrNumber())
        QTest::keyClick(box, char(c.unicode()));
    else
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Median and p95 of one column; "-" for a column not measured.
QString column(const std::vector<double>& ms) {
    if (ms.empty())
        return QStringLiteral("%1").arg(QStringLiteral("-"), 19);
    const Figure f = figureOf(ms, qint64(ms.size()));
    return QStringLiteral("%1 %2").arg(f.median, 9, 'f', 2).arg(f.p95, 9, 'f', 2);
}

void typingLine(const QString& what, const std::vector<double>& handled, const std::vector<double>& shown, int unseen) {
    std::printf("%-44s %s ms | %s ms  (%zu", qPrintable(what), qPrintable(column(handled)), qPrintable(column(shown)),
                handled.size());
    if (unseen > 0)
        std::printf(", %d drew nothing", unseen);
    std::printf(")\n");
    std::fflush(stdout);
}

struct Typing {
    WindowId window;
    const char* name;
    const char* box;
    QStringList sequences;
};

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    Application::prepare();
    Application app(argc, argv);
    const int runs = setUp(app, 5);
    const QString folder = Catalogue::folder();
    QTemporaryDir aside;
    prepareProgramRun(aside, folder);
    const qint64 self = QCoreApplication::applicationPid();

    std::unique_ptr<LocalSite> site;
    if (!SiteSettings::current().online()) {
        site = std::make_unique<LocalSite>();
        site->start(0);
    }
    // As the program starts: the keys are derived on a worker while the splash screen is up.
    Catalogue::deriveKeysAhead();
    {
        SplashScreen splash(folder);
        splash.exec();
    }
    QElapsedTimer t;
    t.start();
    auto suite = std::make_unique<Suite>();
    const double created = double(t.nsecsElapsed()) / 1e6;
    suite->mainWindow()->show();
    QCoreApplication::processEvents();
    line("process start → all windows created (with the splash)", double(sinceStart.nsecsElapsed()) / 1e6, "ms");
    line("splash closed → all windows created", created, "ms");

    // Idle: the first 100 ms in which the program and its helpers used less than 5 ms of CPU.
    double idleAt = -1;
    // Read without memory: the memory maps of a big process take milliseconds to read.
    double before = processTree(self, true, false).runSeconds;
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 15000) {
        pump(100);
        const double now = processTree(self, true, false).runSeconds;
        if (now - before < 0.005) {
            idleAt = double(idle.elapsed()) - 100;
            break;
        }
        before = now;
    }
    line("after creation: until idle (program + helpers)", idleAt, idleAt < 0 ? "ms (never within 15 s)" : "ms");
    pump(int(std::max<qint64>(0, 10000 - sinceStart.elapsed())));
    const ProcessFigures ten = processTree(self);
    const ProcessFigures tenHelpers = processTree(self, false);
    line("CPU in the first 10 s (program + helpers)", ten.cpuSeconds, "s");
    line("CPU in the first 10 s, helpers only", tenHelpers.cpuSeconds, "s");
    line("memory (PSS) after start-up (program + helpers)", ten.rssMb, "MB");
    line("memory (PSS) after start-up, helpers only", tenHelpers.rssMb, "MB");

    // Each window's first show.
    std::vector<std::pair<QString, double>> shows;
    for (int i = 0; i < int(WindowId::count); ++i) {
        const auto id = WindowId(i);
        QWidget* w = windows::find(id);
        if (!w || id == WindowId::Main || id == WindowId::Exit || id == WindowId::SearchWord ||
            id == WindowId::Picture || id == WindowId::Ticker)
            continue;
        QElapsedTimer s;
        s.start();
        w->show();
        QCoreApplication::processEvents();
        shows.emplace_back(w->objectName(), double(s.nsecsElapsed()) / 1e6);
        pump(300);
        w->hide();
    }
    std::vector<double> showTimes;
    for (const auto& [name, ms] : shows) {
        std::printf("  first show %-47s %9.2f ms\n", qPrintable(name), ms);
        showTimes.push_back(ms);
    }
    const Figure showFigure = figureOf(showTimes, qint64(showTimes.size()));
    report(QStringLiteral("first show of a window (every window)"), showFigure, "windows");
    pump(2000);
    const ProcessFigures opened = processTree(self);
    line("memory (PSS) after opening every window (program + helpers)", opened.rssMb, "MB");
    line("memory (PSS) after opening every window, helpers only", processTree(self, false).rssMb, "MB");

    // Typing in the dictionaries: every keystroke of real sequences, timed from the key event to
    // the list and entry being updated (the handlers run synchronously).
    const Typing typing[] = {
        {WindowId::IdiomDictionary, "idioms", "Edit1", {"yixin", "一心一意", "tian", "画蛇添足"}},
        {WindowId::CharacterDictionary, "characters", "editsc", {"mo", "墨", "zhong", "ren"}},
        {WindowId::WordDictionary, "words", "Edit1", {"tianxia", "天下", "zhongguo", "中国人民"}},
        {WindowId::EnglishDictionary, "English", "Edit1", {"a", "s", "hello", "中国", "dictionary"}},
        {WindowId::Poetry, "poetry", "Edit1", {"jingye", "静夜思", "chun", "春晓"}},
    };
    ScreenWatch screen;
    std::printf("%-44s %19s    | %19s\n", "", "handled (median p95)", "on screen (median p95)");
    // No blinking caret while typing: its flashes would be taken for the answer's drawing.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    for (const Typing& d : typing) {
        QWidget* w = windows::find(d.window);
        auto* box = w ? w->findChild<QLineEdit*>(QString::fromLatin1(d.box)) : nullptr;
        if (!box)
            continue;
        w->show();
        w->activateWindow();
        box->setFocus();
        pump(200);
        screen.watch(w->winId());
        screen.settle(ScreenWatch::now(), 300, 5000); // the first page drawn
        std::vector<double> keys;
        std::vector<double> shown;
        int unseen = 0;
        // Timed: one key as typed, until the handlers are done and, on a screen, until drawn.
        auto timed = [&](const std::function<void()>& act) {
            const qint64 t0 = ScreenWatch::now();
            act();
            QCoreApplication::processEvents();
            keys.push_back(double(ScreenWatch::now() - t0) / 1e6);
            if (screen.available()) {
                const double ms = screen.settle(t0, 200, 3000);
                if (ms < 0)
                    ++unseen;
                else
                    shown.push_back(ms);
            }
        };
        for (int r = 0; r < runs; ++r) {
            for (const QString& sequence : d.sequences) {
                box->clear();
                QCoreApplication::processEvents();
                screen.settle(ScreenWatch::now(), 200, 3000);
                for (const QChar c : sequence)
                    timed([&] { typeKey(box, c); });
            }
        }
        typingLine(QStringLiteral("keystroke → list + entry: %1").arg(QLatin1String(d.name)), keys, shown, unseen);

        // A click on a list row → entry: the first visible list with rows.
        box->clear();
        for (const QChar c : d.sequences.first())
            typeKey(box, c);
        QCoreApplication::processEvents();
        screen.settle(ScreenWatch::now(), 200, 3000);
        for (QTableView* list : w->findChildren<QTableView*>()) {
            if (!list->isVisible() || list->model()->rowCount() < 3)
                continue;
            keys.clear();
            shown.clear();
            unseen = 0;
            for (int r = 0; r < runs * 4; ++r) {
                const int row = 1 + r % 2;
                int column = 0;
                while (column < list->model()->columnCount() && list->isColumnHidden(column))
                    ++column;
                const QRect cell = list->visualRect(list->model()->index(row, column));
                timed([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center()); });
            }
            typingLine(QStringLiteral("click on a list row → entry: %1").arg(QLatin1String(d.name)), keys, shown,
                       unseen);
            break;
        }
        w->hide();
    }
    QApplication::setCursorFlashTime(flashTime);

    // Idle: each kind of window open alone with the caret in its box, once the caret has come to
    // rest as in the program; the CPU of the program and its helpers over 20 s.
    const int idleSeconds =
        qEnvironmentVariableIsSet("MOZHI_BENCH_IDLE") ? qEnvironmentVariableIntValue("MOZHI_BENCH_IDLE") : 20;
    if (idleSeconds > 0) {
        QObject* rest = restCaretWhenIdle(qApp);
        const std::pair<WindowId, const char*> kinds[] = {
            {WindowId::Main, "main window alone"},
            {WindowId::IdiomDictionary, "idioms (widgets)"},
            {WindowId::EnglishDictionary, "English (a page)"},
            {WindowId::KangxiDictionary, "Kangxi (a page of the site)"},
        };
        for (const auto& [id, name] : kinds) {
            QWidget* w = windows::find(id);
            if (!w)
                continue;
            w->show();
            w->activateWindow();
            if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("Edit1")))
                box->setFocus();
            pump(11000);
            const double before = processTree(self, true, false).cpuSeconds;
            pump(idleSeconds * 1000);
            const double used = processTree(self, true, false).cpuSeconds - before;
            std::printf("%-62s %9.0f ticks of 10 ms\n",
                        qPrintable(QStringLiteral("idle %1 s: %2").arg(idleSeconds).arg(QLatin1String(name))),
                        used * 100);
            std::fflush(stdout);
            if (id != WindowId::Main)
                w->hide();
        }
        delete rest;
    }
    suite.reset();
    return 0;
}
