/*
 * Stores the user's saved words, the named lists and the links between the two through SQL on the
 * user database. Headwords are trimmed both when stored and when looked up, so surrounding blanks
 * make no difference. Reading builds one query from an optional text filter, an optional list and
 * a sort order, then attaches the names of each word's lists.
 */
#include "user/Notebook.h"

#include "store/Database.h"
#include "user/UserDatabase.h"

#include <QHash>

namespace mozhi::user {

namespace {

QString orderOf(Notebook::Sort sort) {
    switch (sort) {
    case Notebook::Sort::Oldest:
        return QStringLiteral("n.added ASC, n.id ASC");
    case Notebook::Sort::Headword:
        return QStringLiteral("n.headword ASC");
    case Notebook::Sort::Pinyin:
        // The comparison gives 0 for a word with pinyin and 1 for one where it is empty, so the
        // latter come last instead of first.
        return QStringLiteral("n.pinyin = '' ASC, n.pinyin ASC, n.headword ASC");
    case Notebook::Sort::Dictionary:
        return QStringLiteral("n.dictionary ASC, n.added DESC");
    case Notebook::Sort::Newest:
        break;
    }
    return QStringLiteral("n.added DESC, n.id DESC");
}

} // namespace

qint64 Notebook::add(const NotebookWord& word, qint64 atMs) {
    const QString headword = word.headword.trimmed();
    if (headword.isEmpty())
        return 0;
    // OR IGNORE skips a row that breaks a uniqueness rule of the table without an error, and the
    // stored one keeps its meaning, note and time.
    m_db.execute(QStringLiteral(
                     "INSERT OR IGNORE INTO notebook(headword, dictionary, pinyin, meaning, note, ref, example, added) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {headword, word.dictionary, word.pinyin, word.meaning, word.note, word.ref, word.example, atMs});
    // Looked up by headword because a skipped insert yields no new row id; a word already present
    // returns its existing id.
    return m_db.query(QStringLiteral("SELECT id FROM notebook WHERE headword = ?"), {headword}).value(0).toLongLong();
}

bool Notebook::contains(const QString& headword) const {
    return !m_db.query(QStringLiteral("SELECT 1 FROM notebook WHERE headword = ?"), {headword.trimmed()}).isEmpty();
}

void Notebook::remove(const QString& headword) {
    m_db.execute(QStringLiteral("DELETE FROM notebook WHERE headword = ?"), {headword.trimmed()});
}

void Notebook::removeId(qint64 id) {
    m_db.execute(QStringLiteral("DELETE FROM notebook WHERE id = ?"), {id});
}

void Notebook::setNote(qint64 id, const QString& note) {
    m_db.execute(QStringLiteral("UPDATE notebook SET note = ? WHERE id = ?"), {note, id});
}

QList<NotebookWord> Notebook::words(const QString& text, const QString& list, Sort sort) const {
    QString sql =
        QStringLiteral("SELECT n.id, n.headword, n.dictionary, n.pinyin, n.meaning, n.note, n.added, n.ref, n.example "
                       "FROM notebook n");
    QStringList where;
    QVariantList params;
    if (const QString t = text.trimmed(); !t.isEmpty()) {
        where << QStringLiteral("(n.headword LIKE ?1 ESCAPE '\\' OR n.pinyin LIKE ?1 ESCAPE '\\' OR "
                                "n.meaning LIKE ?1 ESCAPE '\\' OR n.note LIKE ?1 ESCAPE '\\')");
        params << containsPattern(t);
    }
    // The placeholder's number follows from what is bound so far: ?2 after a text filter, ?1
    // without one. The clause must therefore be built before the name is added to params.
    if (!list.isEmpty()) {
        where << QStringLiteral("n.id IN (SELECT nl.word FROM notebook_lists nl JOIN lists l ON l.id = nl.list "
                                "WHERE l.name = ?%1)")
                     .arg(params.size() + 1);
        params << list;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // A sort column cannot be a bound parameter, so the order goes in as one of orderOf()'s fixed
    // strings, which rely on the alias n.
    sql += QStringLiteral(" ORDER BY ") + orderOf(sort);
    // The lists of every word at once, in name order.
    QHash<qint64, QStringList> listsOf;
    Statement l = m_db.prepare(
        QStringLiteral("SELECT nl.word, l.name FROM notebook_lists nl JOIN lists l ON l.id = nl.list ORDER BY l.name"));
    while (l.step())
        listsOf[l.integer(0)] << l.text(1);
    QList<NotebookWord> out;
    Statement s = m_db.prepare(sql);
    s.bindAll(params);
    while (s.step())
        out.append({s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4), s.text(5),
                    QDateTime::fromMSecsSinceEpoch(s.integer(6), Qt::UTC), listsOf.value(s.integer(0)), s.text(7),
                    s.text(8)});
    return out;
}

qint64 Notebook::count() const {
    return m_db.query(QStringLiteral("SELECT count(*) FROM notebook")).value(0).toLongLong();
}

QStringList Notebook::lists() const {
    QStringList names;
    Statement s = m_db.prepare(QStringLiteral("SELECT name FROM lists ORDER BY name"));
    while (s.step())
        names << s.text(0);
    return names;
}

void Notebook::putOnList(qint64 id, const QString& list) {
    const QString name = list.trimmed();
    if (name.isEmpty())
        return;
    // No transaction of its own: an import puts many words on a list inside its own. A list left
    // without the word by a kill in between is only an empty list.
    m_db.execute(QStringLiteral("INSERT OR IGNORE INTO lists(name) VALUES (?)"), {name});
    // The list's id is fetched by name, so its row must exist by now; otherwise the SELECT yields
    // nothing and no link is written.
    m_db.execute(QStringLiteral("INSERT OR IGNORE INTO notebook_lists(word, list) "
                                "SELECT ?, id FROM lists WHERE name = ?"),
                 {id, name});
}

void Notebook::takeOffList(qint64 id, const QString& list) {
    // For an unknown name the subquery is NULL, which equals nothing, so no link is deleted. The
    // list itself stays even when its last word leaves.
    m_db.execute(QStringLiteral("DELETE FROM notebook_lists WHERE word = ? AND list = "
                                "(SELECT id FROM lists WHERE name = ?)"),
                 {id, list});
}

void Notebook::removeList(const QString& list) {
    // words() reaches the links through a join with lists, so once this row is gone the name is
    // neither shown with a word nor matched as a filter.
    m_db.execute(QStringLiteral("DELETE FROM lists WHERE name = ?"), {list});
}

} // namespace mozhi::user
