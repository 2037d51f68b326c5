// Very long input in every search box of every window, on a real program folder: the longest
// the user-interface thread is held without handling events after the text arrives (a paste)
// and after Enter, in each search mode the window offers (its radio buttons and drop-down lists,
// one at a time).
//
//   [MOZHI_BENCH_ALL=1] bench_long_input [--folder DIR]
//
// Prints each box and mode that held the thread for 100 ms or more, the
// longest of all, and how many boxes and modes were tried; MOZHI_BENCH_ALL=1 prints every case.

#include "Figures.h"
#include "ProgramRun.h"
#include "app/Application.h"
#include "app/Registry.h"
#include "app/Suite.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "site/LocalSite.h"
#include "store/Catalogue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// The longest the interface thread went without handling its events while the work ran: a
// timer that fires as often as it can notes the gaps (a search that lets events run on its way,
// as the literature library's full-text search does, is not frozen for its whole length).
double longestFreeze(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = t.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start(1);
    work();
    longest = std::max(longest, t.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

// The modes of a window, one at a time: each radio button checked, each item of each list that
// is not editable chosen. An empty function is the window as it is.
QList<std::pair<QString, std::function<void()>>> modesOf(QWidget* window) {
    QList<std::pair<QString, std::function<void()>>> modes{{QStringLiteral("-"), {}}};
    for (QRadioButton* radio : window->findChildren<QRadioButton*>())
        modes.append({radio->text(), [radio] { radio->setChecked(true); }});
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        if (list->isEditable())
            continue;
        for (int i = 0; i < list->count(); ++i)
            modes.append(
                {list->objectName() + QLatin1Char('=') + list->itemText(i), [list, i] { list->setCurrentIndex(i); }});
    }
    return modes;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    Application::prepare();
    Application app(argc, argv);
    const bool all = qEnvironmentVariableIsSet("MOZHI_BENCH_ALL"); // every case, not only the slow
    setUp(app, 1);
    const QString folder = Catalogue::folder();
    QTemporaryDir aside;
    prepareProgramRun(aside, folder);
    ttsini::setPath(aside.filePath(QStringLiteral("tts.ini")));
    LocalSite site;
    site.start(0);
    Suite suite;
    // A dialog a search opens (asking for a text) is closed again at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(50);

    QList<std::pair<QString, QString>> inputs = {
        {QStringLiteral("5000×墨"), QString(5000, QChar(0x58A8))},
        {QStringLiteral("2500×墨+2500×a"), QString(2500, QChar(0x58A8)) + QString(2500, QLatin1Char('a'))},
    };
    // MOZHI_BENCH_INPUT=墨 tries an ordinary text instead, to compare.
    if (qEnvironmentVariableIsSet("MOZHI_BENCH_INPUT"))
        inputs = {{QStringLiteral("ordinary"), qEnvironmentVariable("MOZHI_BENCH_INPUT")}};
    double longest = 0;
    QString longestWhere;
    int tried = 0;
    for (const WindowEntry& entry : windowTable()) {
        QWidget* window = suite.window(entry.id);
        if (!window || entry.id == WindowId::Main || entry.id == WindowId::Ticker)
            continue;
        window->show();
        QCoreApplication::processEvents();
        const auto boxes = window->findChildren<QLineEdit*>();
        for (const auto& [modeName, choose] : modesOf(window)) {
            if (choose)
                choose();
            for (QLineEdit* box : boxes) {
                if (!box->isVisibleTo(window) || box->isReadOnly())
                    continue;
                for (const auto& [inputName, input] : inputs) {
                    const double paste = longestFreeze([&] {
                        box->setText(input);
                        QCoreApplication::processEvents();
                    });
                    const double enter = longestFreeze([&] {
                        QTest::keyClick(box, Qt::Key_Return);
                        QCoreApplication::processEvents();
                    });
                    ++tried;
                    const QString where = QStringLiteral("%1 %2 [%3] %4")
                                              .arg(window->objectName(), box->objectName(), modeName, inputName);
                    for (const auto& [what, ms] : {std::pair{"paste", paste}, std::pair{"Enter", enter}}) {
                        if (ms > longest) {
                            longest = ms;
                            longestWhere = where + QLatin1Char(' ') + QLatin1String(what);
                        }
                        if (all || ms >= 100)
                            std::printf("%8.1f ms  %s, %s\n", ms, qPrintable(where), what);
                    }
                    box->clear();
                    QCoreApplication::processEvents();
                }
            }
        }
        window->hide();
    }
    std::printf("longest: %.1f ms (%s); %d box, mode and input cases\n", longest, qPrintable(longestWhere), tried);
    return 0;
}
