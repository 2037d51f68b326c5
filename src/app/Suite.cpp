/*
 * Creates the program's windows in table order, registers them in the windows lookup and owns them
 * until it is destroyed. The constructor skips windows whose content files fail the check and
 * leaves out those that hit a database error, collecting a reason per window and messages for the
 * user. Connections between windows are made after the whole table has been walked. Later
 * additions go through adopt() or replace(), and release() tears everything down, also when
 * construction fails.
 */
#include "app/Suite.h"

#include "app/ExitDialog.h"
#include "app/IntroDialog.h"
#include "app/MainWindow.h"
#include "app/PictureDialog.h"
#include "app/SearchWordDialog.h"
#include "app/TickerWindow.h"
#include "common/Action.h"
#include "store/ContentCheck.h"
#include "store/DatabaseError.h"
#include "windows/characters/CharacterDictionaryWindow.h"
#include "windows/characters/HandwritingInputWindow.h"
#include "windows/characters/PinyinIndexWindow.h"
#include "windows/characters/RadicalIndexWindow.h"
#include "windows/characters/StrokeCountIndexWindow.h"
#include "windows/characters/StrokeOrderWindow.h"
#include "windows/characters/StrokeSequenceSearchWindow.h"
#include "windows/characters/WubiSearchWindow.h"
#include "windows/collections/CollectionWindow.h"
#include "windows/english/EnglishDictionaryWindow.h"
#include "windows/english/TranslationAidWindow.h"
#include "windows/idioms/IdiomDictionaryWindow.h"
#include "windows/idioms/IdiomPuzzlesWindow.h"
#include "windows/kangxi/KangxiDictionaryWindow.h"
#include "windows/kangxi/KangxiRadicalIndexWindow.h"
#include "windows/literature/LiteratureLibraryWindow.h"
#include "windows/memory/HistoryWindow.h"
#include "windows/memory/NotebookWindow.h"
#include "windows/poetry/PoetryWindow.h"
#include "windows/reader/ReaderWindow.h"
#include "windows/search/SearchEverythingWindow.h"
#include "windows/settings/SpeechSettingsWindow.h"
#include "windows/tools/LanguageToolsWindow.h"
#include "windows/words/ClassicalChineseWindow.h"
#include "windows/words/SynonymsAntonymsWindow.h"
#include "windows/words/WordDictionaryWindow.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>

namespace mozhi {

namespace {

// Each window of the table, made by its class.
QWidget* make(WindowId id) {
    // The table macro expands to one case per window, so an entry added there is made here without
    // further code. The value count is not a window and falls through to the fatal error.
    switch (id) {
#define MOZHI_MAKE_WINDOW(id, cls)                                                                                     \
    case WindowId::id:                                                                                                 \
        return new cls;
        MOZHI_WINDOWS(MOZHI_MAKE_WINDOW)
#undef MOZHI_MAKE_WINDOW
    case WindowId::count:
        break;
    }
    // qFatal() ends the program, which is why no return follows.
    qFatal("Suite: no window %d", int(id));
}

Suite* g_instance = nullptr;
// How long each window takes to create: "mozhi.startup.debug=true" in QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcStartup, "mozhi.startup", QtWarningMsg)
QElapsedTimer g_sinceLast;
} // namespace

Suite::Suite(const std::function<void(MainWindow*)>& mainMade) {
    // Set before any window is made, so code that runs during their construction can already reach
    // the suite through instance().
    g_instance = this;
    windows::clear();
    g_sinceLast.start();
    try {
        content::forget();
        for (const WindowEntry& entry : windowTable()) {
            if (!contentUsable(entry.id))
                continue;
            try {
                add(entry.id, make(entry.id));
                // The callback runs as soon as the main window is registered, while the windows
                // after it in the table do not exist yet.
                if (entry.id == WindowId::Main && mainMade)
                    mainMade(mainWindow());
            } catch (const DatabaseError& e) {
                // Content that passed the check and still failed (cut short inside, say): this
                // window is left out, the others go on.
                if (entry.id == WindowId::Main)
                    throw;
                const QString why = QStringLiteral("打开内容时出错：%1").arg(e.message());
                m_unavailable.insert(entry.id, why);
                m_problems
                    << QStringLiteral("%1\n（不能使用：%2）").arg(why, QString::fromUtf8(contentNeeds(entry.id).name));
            }
        }
        auto* main = mainWindow();
        auto* intro = get<IntroDialog>(WindowId::Intro);
        auto* queren = get<ExitDialog>(WindowId::Exit);
        // Called once the loop is over, when both the created and the left-out windows are known.
        main->updateAvailable();
        onAction(intro, &IntroDialog::checkUpdate, main, &MainWindow::checkVersion);
        QObject::connect(queren, &ExitDialog::endProgram, main, &MainWindow::quitRequested);
    } catch (...) {
        // C++ does not run the destructor of an object whose constructor throws, so the windows
        // made so far must be deleted here.
        release();
        g_instance = nullptr;
        throw;
    }
}

// Checks the window's files in order and stops at the first that cannot be used, so a window gets
// one reason even if several of its files are bad. As a side effect it records that reason and
// extends the message list.
bool Suite::contentUsable(WindowId id) {
    const ContentNeeds needs = contentNeeds(id);
    for (const char* file : needs.files) {
        // A null entry ends a list shorter than the array.
        if (!file)
            break;
        const content::FileState& state = content::checked(QString::fromLatin1(file));
        if (state.usable())
            continue;
        const QString why = content::describe(state);
        m_unavailable.insert(id, why);
        // One text per file, the windows it takes with it added as they come.
        const QString name = QString::fromUtf8(needs.name);
        // The head holds the reason as well as the fixed words, so it serves as the key by which
        // windows stopped by the same problem find their shared message.
        const QString head = why + QStringLiteral("\n（不能使用：");
        auto it =
            std::find_if(m_problems.begin(), m_problems.end(), [&](const QString& p) { return p.startsWith(head); });
        if (it == m_problems.end())
            m_problems << head + name + QStringLiteral("）");
        else
            it->insert(it->size() - 1, QStringLiteral("、") + name);
        return false;
    }
    return true;
}

Suite::~Suite() {
    release();
    // Another suite may have taken the place since; its pointer must not be cleared.
    if (g_instance == this)
        g_instance = nullptr;
}

void Suite::release() {
    // Deleted in reverse order of creation, so a window goes before those that existed when it was
    // made.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        delete *it;
    m_created.clear();
    windows::clear();
}

Suite* Suite::instance() {
    return g_instance;
}

MainWindow* Suite::mainWindow() const {
    return get<MainWindow>(WindowId::Main);
}

// Adds a window made elsewhere to a place that is still empty, and hands its ownership to the
// suite. For a place already taken, replace() is the call to use.
void Suite::adopt(WindowId id, QWidget* window) {
    // The same in every build: a second window for one place is a fault of the caller.
    if (windows::find(id))
        qFatal("Suite::adopt: window %d is already part of the suite", int(id));
    add(id, window);
    if (MainWindow* main = mainWindow())
        main->updateAvailable();
}

void Suite::replace(WindowId id, QWidget* standIn) {
    // The old window is only hidden. It stays in m_created and is deleted by release(), so
    // pointers to it held elsewhere remain valid until then.
    if (QWidget* old = windows::find(id))
        old->hide();
    add(id, standIn);
    if (MainWindow* main = mainWindow())
        main->updateAvailable();
}

// The common end of creation, adoption and replacement: the window becomes findable by its id and
// is noted for deletion.
void Suite::add(WindowId id, QWidget* window) {
    // The time logged runs from the previous add(), or from the start of the constructor for the
    // first window, so it includes the content check before the window as well as its creation.
    qCDebug(lcStartup, "%-12s %7.1f ms", qPrintable(window->objectName()), double(g_sinceLast.nsecsElapsed()) / 1e6);
    g_sinceLast.start();
    windows::set(id, window);
    m_created << window;
}

} // namespace mozhi
