#pragma once

#include "common/WindowTable.h"
#include "user/History.h"
#include "user/Notebook.h"

#include <QObject>
#include <QString>
#include <optional>

namespace mozhi {

// What a dictionary window says of the entry it shows.
struct EntryFacts {
    QString headword;
    QString pinyin;
    QString gloss;   // its meaning; the history keeps the first line that says something
    QString ref;     // the window's own reference to the entry, where a headword is not enough
    QString example; // a use of the word, where the dictionary gives one (the notebook keeps it)
};

// The program's memory of what the user looked up and starred (stamped by the platform clock): the user database opened
// at start, the history and the notebook in it, and the way back and forward through this run's lookups. Every window
// reaches it through here. Without a database (none opened, or it could not be), lookups still work: nothing is kept,
// and back and forward still go through this run.
namespace memory {

// Opens the user database at path (UserDatabase::defaultPath() when empty); what the user is to
// be told about it once, empty when all went well. Opening again closes the one before.
QString open(const QString& path = {});
void close();
bool isOpen();

user::History* history(); // null without a database
// How many lookups the history keeps (tts.ini [history] Limit, History::kDefaultLimit unless set).
int historyLimit();
void setHistoryLimit(int rows);
user::Notebook* notebook(); // null without a database
user::Trail& trail();

// The key a window's entries are kept under ("characters", "words" …), empty for a window
// whose entries are not remembered; the dictionary's short name for lists ("汉字", "词语" …);
// the window that shows a key's entries.
QString keyOf(WindowId window);
QString nameOf(const QString& key);
std::optional<WindowId> windowOfKey(const QString& key);

// A window showed an entry to the user: it goes into the history and onto the trail.
void shown(WindowId window, const EntryFacts& entry);

// Reopens the dictionary window at the entry before or after on the trail, as if the user had
// looked it up there again; false at either end.
bool goBack();
bool goForward();
// Opens a window at an entry (the history and notebook windows' double click): by its reference
// where the window takes one, else by handing the headword over as a search.
bool reopen(const QString& key, const QString& headword, const QString& ref = {});

// What the notebook keeps of an entry's meaning: its first lines that say something (a heading
// alone on its line, "【英文释义】（据 CC-CEDICT）", says nothing).
QString meaningOf(const QString& text);

bool isStarred(const QString& headword);
// Adds the entry to the notebook, or takes it out when it is there; whether it is there now.
bool toggleStar(WindowId window, const EntryFacts& entry);

// Tells of changes: the windows' stars and the history and notebook windows follow it.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void historyChanged();
    void notebookChanged();
    void trailMoved();
};
Notifier& notifier();

} // namespace memory
} // namespace mozhi
