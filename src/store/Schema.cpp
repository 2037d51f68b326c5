/*
 * Loads a content file's CREATE script from the Qt resources and reports the tables and columns it
 * declares. The lists come from running the script in an in-memory database and reading SQLite's
 * catalogue back, which happens once per file name because parsed() caches the result. A name
 * without a script throws DatabaseError from script(), and the other functions pass it on.
 */
#include "store/Schema.h"

#include "store/Database.h"
#include "store/DatabaseError.h"

#include <QFile>
#include <QHash>

namespace mozhi::schema {

namespace {

// Column and table lists are read back from an in-memory database built from the script, so
// they are exactly what SQLite understood.
struct Parsed {
    QStringList tables;
    QHash<QString, QStringList> columns;
};

const Parsed& parsed(const QString& fileName) {
    static QHash<QString, Parsed> cache;
    auto it = cache.find(fileName);
    if (it != cache.end())
        return *it;
    Database db = Database::open(QStringLiteral(":memory:"), fileName, {}, TextEncoding::Utf8, Database::Mode::Create);
    db.executeScript(script(fileName));
    Parsed p;
    const RowTable t = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
    for (int r = 0; r < t.rowCount(); ++r) {
        const QString table = t.valueAt(r, 0);
        p.tables << table;
        const RowTable c = db.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
        QStringList cols;
        for (int i = 0; i < c.rowCount(); ++i)
            cols << c.valueAt(i, QStringLiteral("name"));
        p.columns.insert(table.toLower(), cols);
    }
    // The reference points into the cache, where a later insert may move entries, so callers copy
    // what they need at once.
    return *cache.insert(fileName, std::move(p));
}

} // namespace

QString script(const QString& fileName) {
    QFile f(QStringLiteral(":/schema/%1.sql").arg(fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("No schema for \"%1\"").arg(fileName));
    return QString::fromUtf8(f.readAll());
}

void create(Database& db, const QString& fileName) {
    db.executeScript(script(fileName));
}

QStringList tables(const QString& fileName) {
    return parsed(fileName).tables;
}

QStringList columns(const QString& fileName, const QString& table) {
    // Keys are in lower case, so the table name matches in any case; an unknown table gives an
    // empty list, not an error.
    return parsed(fileName).columns.value(table.toLower());
}

QStringList requiredTables(const QString& fileName) {
    static const QHash<QString, QStringList> added = {
        {QStringLiteral("kangxi.db"),
         {QStringLiteral("kxzi"), QStringLiteral("kxwen"), QStringLiteral("kxzw"), QStringLiteral("kxty")}},
        {QStringLiteral("hanzi.edt"), {QStringLiteral("ziti"), QStringLiteral("zifr")}},
        {QStringLiteral("ciyu.edt"), {QStringLiteral("cipy")}},
        {QStringLiteral("chengyu.edt"), {QStringLiteral("cypy")}},
    };
    // A file name without an entry in the list above keeps its full table list.
    QStringList out = tables(fileName);
    for (const QString& table : added.value(fileName))
        out.removeAll(table);
    return out;
}

} // namespace mozhi::schema
