/*
 * Keeps the entries a user views in two forms: rows of the history table in the user database, and
 * an in-memory path for stepping back and forward. In both, an entry that quickly follows another
 * of the same dictionary can replace it, and blank headwords are skipped. Recording depends on
 * remembering the row written last, and surplus unstarred rows are dropped in batches rather than
 * at each insert.
 */
#include "user/History.h"

#include "store/Database.h"
#include "user/UserDatabase.h"

namespace mozhi::user {

void History::record(const Lookup& lookup, qint64 atMs) {
    if (lookup.headword.trimmed().isEmpty())
        return;
    // A step of typing: the newer entry takes the place of the one this run has just added (a
    // row that was only moved up stays where it was moved).
    if (m_last.added && m_last.lookup.dictionary == lookup.dictionary && !(m_last.lookup == lookup) &&
        atMs - m_last.atMs < kTypingMs)
        m_db.execute(QStringLiteral("DELETE FROM history WHERE id = ? AND starred = 0"), {m_last.id});
    // With kRepeatMs at 600000, an entry recorded at 1000000 is found again up to and including
    // 1600000; a later lookup gets a row of its own.
    const RowTable same =
        m_db.query(QStringLiteral("SELECT id FROM history WHERE dictionary = ? AND headword = ? AND ref = ? "
                                  "AND at >= ? ORDER BY at DESC LIMIT 1"),
                   {lookup.dictionary, lookup.headword, lookup.ref, atMs - kRepeatMs});
    if (!same.isEmpty()) {
        const qint64 id = same.value(0).toLongLong();
        m_db.execute(QStringLiteral("UPDATE history SET at = ?, gloss = ? WHERE id = ?"), {atMs, lookup.gloss, id});
        // The flag stays true only if this is the row the last lookup added; moving up an older
        // row clears it, so the next typing step does not delete that row.
        m_last = {id, lookup, atMs, m_last.id == id && m_last.added};
        return;
    }
    m_db.execute(QStringLiteral("INSERT INTO history(dictionary, headword, gloss, ref, at) VALUES (?, ?, ?, ?, ?)"),
                 {lookup.dictionary, lookup.headword, lookup.gloss, lookup.ref, atMs});
    m_last = {m_db.lastInsertRowId(), lookup, atMs, true};
    if (++m_sinceTrim >= 100) // trimming every time would cost each lookup a count
        trim();
}

void History::setLimit(int rows) {
    m_limit = qMax(1, rows);
    trim();
}

void History::trim() {
    m_sinceTrim = 0;
    // In SQLite LIMIT -1 means no limit, so the subquery skips the newest m_limit unstarred rows
    // and yields the rest: with a limit of 5000 and 5003 such rows, the three oldest go. Starred
    // rows do not count towards the limit.
    m_db.execute(QStringLiteral("DELETE FROM history WHERE id IN (SELECT id FROM history WHERE starred = 0 "
                                "ORDER BY at DESC, id DESC LIMIT -1 OFFSET ?)"),
                 {m_limit});
}

QList<HistoryRow> History::rows(const QString& text, int limit) const {
    const QString t = text.trimmed();
    QString sql = QStringLiteral("SELECT id, dictionary, headword, gloss, at, starred, ref FROM history");
    QVariantList params;
    if (!t.isEmpty()) {
        // Both conditions read the same bound value through ?1, so params holds one entry, not
        // two.
        sql += QStringLiteral(" WHERE headword LIKE ?1 ESCAPE '\\' OR gloss LIKE ?1 ESCAPE '\\'");
        params << containsPattern(t);
    }
    sql += QStringLiteral(" ORDER BY at DESC, id DESC LIMIT %1").arg(limit < 0 ? -1 : limit);
    QList<HistoryRow> out;
    Statement s = m_db.prepare(sql);
    s.bindAll(params);
    while (s.step())
        out.append({s.integer(0),
                    {s.text(1), s.text(2), s.text(3), s.text(6)},
                    QDateTime::fromMSecsSinceEpoch(s.integer(4), Qt::UTC),
                    s.integer(5) != 0});
    return out;
}

qint64 History::count() const {
    return m_db.query(QStringLiteral("SELECT count(*) FROM history")).value(0).toLongLong();
}

void History::remove(qint64 id) {
    m_db.execute(QStringLiteral("DELETE FROM history WHERE id = ?"), {id});
}

void History::setStarred(qint64 id, bool starred) {
    m_db.execute(QStringLiteral("UPDATE history SET starred = ? WHERE id = ?"), {starred ? 1 : 0, id});
}

void History::clear() {
    m_db.execute(QStringLiteral("DELETE FROM history WHERE starred = 0"));
}

void Trail::visit(const Lookup& lookup, qint64 atMs) {
    if (lookup.headword.trimmed().isEmpty())
        return;
    const bool typing =
        m_at >= 0 && m_steps.at(m_at).dictionary == lookup.dictionary && atMs - m_lastMs < History::kTypingMs;
    m_lastMs = atMs;
    // Compares with the current step, not the newest, so reopening what back() or forward()
    // returned keeps the steps ahead.
    if (m_at >= 0 && m_steps.at(m_at) == lookup)
        return;
    m_steps.resize(m_at + 1); // what lay ahead goes
    // With the steps A, B, typing from B back to A gives A, A, which the check below cuts to A.
    if (typing)
        m_steps.last() = lookup;
    else
        m_steps.append(lookup);
    // A step back to the entry before a typing step ends where it began.
    if (m_steps.size() >= 2 && m_steps.at(m_steps.size() - 2) == m_steps.last())
        m_steps.removeLast();
    m_at = m_steps.size() - 1;
}

std::optional<Lookup> Trail::back() {
    if (!canGoBack())
        return std::nullopt;
    return m_steps.at(--m_at);
}

std::optional<Lookup> Trail::forward() {
    if (!canGoForward())
        return std::nullopt;
    return m_steps.at(++m_at);
}

std::optional<Lookup> Trail::current() const {
    if (m_at < 0)
        return std::nullopt;
    return m_steps.at(m_at);
}

} // namespace mozhi::user
