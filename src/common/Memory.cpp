/*
 * Keeps the user's lookups and starred words for the dictionary windows. A window that shows an
 * entry passes it to shown(), which puts it on the trail and, with a database open, into the
 * history; going back or forward takes a step from the trail and hands it to reopen(), which leads
 * the window to that entry again. All functions share one State, filled by open() and emptied by
 * close(), and the Notifier tells the windows to redraw after a change. Database work here runs
 * through guarded(), except for opening the database and building the history and notebook on it.
 */
#include "common/Memory.h"

#include "common/CrossLookup.h"
#include "common/Platform.h"
#include "common/ReferenceWindow.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "settings/TtsIni.h"
#include "store/DatabaseError.h"
#include "user/UserDatabase.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <memory>

namespace mozhi::memory {

namespace {

Q_LOGGING_CATEGORY(lcMemory, "mozhi.memory")

struct State {
    // Declared ahead of the history and notebook that are built on its connection: members are
    // destroyed in reverse order, so the database goes last.
    std::unique_ptr<user::UserDatabase> database;
    std::unique_ptr<user::History> history;
    std::unique_ptr<user::Notebook> notebook;
    // Going back or forward looks the entry up again: it moves up in the history, and the trail
    // takes it as the step it already stands on.
    user::Trail trail;
};

State& state() {
    // Created on the first call, so it does not depend on the initialisation order of other
    // globals.
    static State s;
    return s;
}

qint64 now() {
    // Read through the platform seam, so an installed test clock also stamps the history and the
    // notebook.
    return platform::clock().now().toMSecsSinceEpoch();
}

// The key is what gets stored with an entry and the name is only for display. Changing a key would
// leave entries stored under the old one without a window: windowOfKey() finds nothing and
// reopen() returns false.
struct Key {
    WindowId window;
    const char* key;
    const char* name;
};

// The dictionaries whose entries are remembered.
constexpr Key kKeys[] = {
    {WindowId::CharacterDictionary, "characters", "汉字"},
    {WindowId::WordDictionary, "words", "词语"},
    {WindowId::IdiomDictionary, "idioms", "成语"},
    {WindowId::EnglishDictionary, "english", "英语"},
    {WindowId::Poetry, "poetry", "诗词"},
    {WindowId::KangxiDictionary, "kangxi", "康熙"},
    {WindowId::LiteratureLibrary, "literature", "古籍"},
    {WindowId::Sayings, "sayings", "名言谚语"},
    {WindowId::TwoPartSayings, "xiehouyu", "歇后语"},
    {WindowId::Riddles, "riddles", "谜语"},
    {WindowId::DreamInterpretation, "dreams", "解梦"},
    {WindowId::BrainTeasers, "teasers", "急转弯"},
    {WindowId::Jokes, "jokes", "笑话"},
};

// A database error in the memory never ends a lookup: it is logged and the lookup goes on.
template <typename Work> void guarded(Work&& work) {
    // Only DatabaseError is caught. The work stops at the call that threw, so a result assigned
    // after that call keeps the value it had before.
    try {
        work();
    } catch (const DatabaseError& e) {
        qCWarning(lcMemory) << "user database:" << e.message();
    }
}

// What the history shows of an entry: its first line of meaning, short.
QString glossOf(const QString& text) {
    // value(0) gives an empty string when no line says anything, so the history row then has no
    // gloss.
    return meaningLines(text, 1).value(0).left(80);
}

} // namespace

QString open(const QString& path) {
    // The old history and notebook must be gone before another database takes the place of theirs;
    // this also empties the trail.
    close();
    user::UserDatabase::Opened o = user::UserDatabase::open(path.isEmpty() ? user::UserDatabase::defaultPath() : path);
    State& s = state();
    s.database = std::move(o.database);
    if (s.database) {
        s.history = std::make_unique<user::History>(s.database->db());
        guarded([&] { s.history->setLimit(historyLimit()); });
        s.notebook = std::make_unique<user::Notebook>(s.database->db());
    }
    return o.problem;
}

void close() {
    State& s = state();
    // The users of the connection go first, the database after them.
    s.history.reset();
    s.notebook.reset();
    s.database.reset();
    s.trail = {};
}

bool isOpen() {
    return state().database != nullptr;
}

user::History* history() {
    return state().history.get();
}

QString meaningOf(const QString& text) {
    return meaningLines(text, 12).join(QLatin1Char('\n')).left(600);
}

int historyLimit() {
    // A limit of 0 or less in the file is read as 1.
    return qMax(1, ttsini::readInt(QStringLiteral("history"), QStringLiteral("Limit"), user::History::kDefaultLimit));
}

void setHistoryLimit(int rows) {
    // Written even without a database, so that the next open() applies it.
    ttsini::writeInt(QStringLiteral("history"), QStringLiteral("Limit"), rows);
    if (user::History* h = history()) {
        guarded([&] { h->setLimit(rows); });
        emit notifier().historyChanged();
    }
}

user::Notebook* notebook() {
    return state().notebook.get();
}

user::Trail& trail() {
    return state().trail;
}

QString keyOf(WindowId window) {
    for (const Key& k : kKeys)
        if (k.window == window)
            return QString::fromLatin1(k.key);
    return {};
}

QString nameOf(const QString& key) {
    for (const Key& k : kKeys)
        if (key == QLatin1String(k.key))
            return QString::fromUtf8(k.name);
    return key;
}

std::optional<WindowId> windowOfKey(const QString& key) {
    for (const Key& k : kKeys)
        if (key == QLatin1String(k.key))
            return k.window;
    return std::nullopt;
}

void shown(WindowId window, const EntryFacts& entry) {
    const QString key = keyOf(window);
    // An empty key means a window whose entries are not remembered.
    if (key.isEmpty() || entry.headword.trimmed().isEmpty())
        return;
    State& s = state();
    const user::Lookup lookup{key, entry.headword.trimmed(), glossOf(entry.gloss), entry.ref};
    const qint64 at = now();
    // The trail is kept in memory and moves with or without a database.
    s.trail.visit(lookup, at);
    emit notifier().trailMoved();
    if (s.history) {
        guarded([&] { s.history->record(lookup, at); });
        emit notifier().historyChanged();
    }
}

bool reopen(const QString& key, const QString& headword, const QString& ref) {
    const std::optional<WindowId> id = windowOfKey(key);
    QWidget* window = id ? windows::find(*id) : nullptr;
    auto* reference = dynamic_cast<ReferenceWindow*>(window);
    if (!reference)
        return false;
    reference->entryAskedFor();
    // The reference is tried first because a headword may not be enough to tell entries apart; if
    // the window does not take it, the headword search below is the fallback.
    if (!ref.isEmpty() && reference->showEntryByRef(ref)) {
        windows::restoreAndShow(window);
        return true;
    }
    auto* target = dynamic_cast<LookupTarget*>(window);
    if (!target)
        return false;
    // Taken before any search: it decides both whether to search and whether the entry must be
    // reported by hand at the end.
    const bool showing = reference->currentHeadword() == headword;
    if (!showing) {
        target->searchFromOutside(headword);
        // The boxes held that text already (the user had chosen another row since): once more
        // from empty, so that the search runs.
        if (reference->currentHeadword() != headword) {
            target->searchFromOutside(QString());
            target->searchFromOutside(headword);
        }
    }
    windows::restoreAndShow(window);
    if (showing) // the window had it: it is looked up again all the same
        shown(*id, reference->currentEntry());
    return true;
}

namespace {

bool go(std::optional<user::Lookup> step) {
    if (!step)
        return false;
    const bool done = reopen(step->dictionary, step->headword, step->ref);
    // Sent even when the window could not be reopened, since the trail was already asked for its
    // step and the back and forward buttons must match it.
    emit notifier().trailMoved();
    return done;
}

} // namespace

bool goBack() {
    return go(state().trail.back());
}

bool goForward() {
    return go(state().trail.forward());
}

bool isStarred(const QString& headword) {
    // Stays false without a notebook or when the query fails.
    bool starred = false;
    if (user::Notebook* n = notebook())
        guarded([&] { starred = n->contains(headword); });
    return starred;
}

bool toggleStar(WindowId window, const EntryFacts& entry) {
    user::Notebook* n = notebook();
    const QString key = keyOf(window);
    if (!n || key.isEmpty() || entry.headword.trimmed().isEmpty())
        return false;
    bool starred = false;
    guarded([&] {
        if (n->contains(entry.headword)) {
            n->remove(entry.headword);
        } else {
            user::NotebookWord word{0, entry.headword, key, entry.pinyin.trimmed(), meaningOf(entry.gloss)};
            word.ref = entry.ref;
            word.example = entry.example.simplified().left(300);
            n->add(word, now());
            // Set only after add() has returned, so a failed add reports the word as not starred.
            starred = true;
        }
    });
    emit notifier().notebookChanged();
    return starred;
}

Notifier& notifier() {
    static Notifier n;
    return n;
}

} // namespace mozhi::memory
