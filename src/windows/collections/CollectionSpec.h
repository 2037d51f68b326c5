#pragma once

#include "common/Windows.h"
#include "settings/ContentCounts.h"

#include <QList>
#include <QString>

namespace mozhi::collections {

// How a table's row becomes an entry text.
enum class EntryFormat {
    Saying,  // my, yanyu: the saying, a blank line, the dashed attribution
    TwoPart, // xhy: first part, dash, second part on one line
    Riddle,  // miyu: 谜面, 谜目, 谜底
    Dream,   // meng: "梦见" + what was dreamt, then the interpretation
    Teaser,  // naojin, rkouling: question or title, three line breaks, answer or text
    Joke,    // xiaohua: title, blank line, text
};
// How the entry's line ends and marks are finished after cleaning.
enum class LineEnds {
    Linefeeds,     // every line feed becomes a line break
    EscapedBreaks, // the escape text backslash-r-backslash-n first, then every line feed
    NoBars,        // every "|" removed
};

struct EntryFields {
    QString a, b, c;
};

// The entry text of one row: its format, the cleaning ("…" to "...", straight quotes, "—" to
// "- ") and its line ends. Line breaks are CR LF.
QString formatEntry(EntryFormat format, const EntryFields& fields);
QString finishEntry(const QString& text, LineEnds ends);

struct ListSpec {
    QString tab;       // the tab of a two-list window; empty in the others
    QString statement; // the list statement, run at creation and by "刷新全部"
    QList<int> widths; // of the display columns
    QString table;     // the entry statement's table
    EntryFormat format;
    LineEnds ends;
};

struct SearchSpec {
    QString button;
    QString dialogTitle;
    QString pattern;   // the search statement, "{t}" standing for the escaped text
    int list;          // index into the window's lists
    QList<int> widths; // of the list after the search
};

struct CollectionSpec {
    WindowId id;
    QString objectName;
    QString title;                  // without counts
    QList<counts::Counted> counted; // the counts the title states, those content-counts.ini gives
    QString listFrame;
    QString entryFrame;
    QString icon;
    QList<ListSpec> lists;
    QList<SearchSpec> searches;
    bool plainBackground = false; // the entry view keeps the window's colour
    bool dropsDreamWord = false;  // "梦见" is taken out of the search text
};

enum class Collection { Mingyan, Xhy, Miyu, Meng, Naojin, Xiaohua };
const CollectionSpec& spec(Collection collection);

// The statement of a search for an already escaped text.
QString searchStatement(const SearchSpec& search, const QString& text);
// The entry statement of a list's row.
QString entryStatement(const ListSpec& list, const QString& id);
// The text searched for, from what the dialog gave; empty starts no search.
QString searchText(const QString& typed, bool dropsDreamWord);

} // namespace mozhi::collections
