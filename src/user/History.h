#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace mozhi {
class Database;
}

namespace mozhi::user {

// One entry a user looked at: which dictionary (a stable key the windows give, "words",
// "idioms" …), its headword or title, a short gloss, and where the dictionary has a title twice
// (a chapter of a book, a saying), the dictionary's own reference to the entry.
struct Lookup {
    QString dictionary;
    QString headword;
    QString gloss;
    QString ref;
    bool operator==(const Lookup& o) const {
        return dictionary == o.dictionary && headword == o.headword && ref == o.ref;
    }
};

struct HistoryRow {
    qint64 id = 0;
    Lookup lookup;
    QDateTime at; // in UTC: a list of thousands converts to local time only what it shows
    bool starred = false;
};

// The lookup history in the user database: every change is committed at once.
class History {
public:
    static constexpr int kDefaultLimit = 5000;
    // The same entry looked up again within this time moves up rather than being recorded twice.
    static constexpr qint64 kRepeatMs = 10 * 60 * 1000;
    // Another entry of the same dictionary within this time is a step of typing: it takes the
    // place of the one before.
    static constexpr qint64 kTypingMs = 1500;

    explicit History(Database& db) : m_db(db) {}

    // Records a lookup shown at a time (ms since the epoch). Empty headwords are not recorded.
    void record(const Lookup& lookup, qint64 atMs);
    // At most this many rows are kept (starred ones are never dropped); the oldest go first.
    void setLimit(int rows);
    int limit() const { return m_limit; }

    // Newest first: all rows, or those whose headword or gloss contains text; at most limit rows
    // (all when negative).
    QList<HistoryRow> rows(const QString& text = {}, int limit = -1) const;
    qint64 count() const;
    void remove(qint64 id);
    void setStarred(qint64 id, bool starred);
    // Forgets every row that is not starred.
    void clear();

private:
    void trim();

    // The row the last lookup went to, and whether this run added it.
    struct Last {
        qint64 id = 0;
        Lookup lookup;
        qint64 atMs = 0;
        bool added = false;
    };

    Database& m_db;
    int m_limit = kDefaultLimit;
    int m_sinceTrim = 0;
    Last m_last;
};

// The way back and forward through this run's lookups, across every window, as a browser keeps
// it: a lookup after going back drops what lay ahead. The same rules as the history keep typing
// steps and repeats out.
class Trail {
public:
    void visit(const Lookup& lookup, qint64 atMs);
    bool canGoBack() const { return m_at > 0; }
    bool canGoForward() const { return m_at + 1 < m_steps.size(); }
    // The lookup to reopen, moving the place; nothing at either end.
    std::optional<Lookup> back();
    std::optional<Lookup> forward();
    // Where the trail stands (tests, the buttons' hints).
    std::optional<Lookup> current() const;

private:
    QList<Lookup> m_steps;
    qsizetype m_at = -1;
    qint64 m_lastMs = 0;
};

} // namespace mozhi::user
