#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mozhi {

class Database;

// The searches that look inside texts ("… where nr like '%text%'"), answered through the text
// index (store/TextIndex) where the file has one: the index names the rows that may hold the
// text, and the same LIKE as the designed statement's, on the same connection, decides each of
// them. The rows found and their order are those of the designed statement's scan, which runs
// instead wherever the index cannot answer (no index, a text of one character).
namespace textsearch {

// Rows of table whose columns (any of them) hold text as typed, matched as likeText() matches it.
// The table's id is its rowid.
struct Contains {
    QString table;
    QStringList columns;
    QString text; // as typed (the caller trims it where the design does)
};

enum class Path { Index, Scan };
struct Found {
    QList<qint64> ids;
    Path path = Path::Scan;
};

// The ids the designed statement scan finds (its column "id", in its order), up to limit when
// limit > 0, as that statement with " limit n" would give them. scan must be the table scan in
// id order of the same condition. The scan also runs where the index leaves so many rows that
// deciding each of them would take longer than reading them all.
Found find(Database& db, const Contains& search, const QString& scan, int limit = 0);

// Through the index alone: the ids in id order, or none where the index cannot answer.
std::optional<QList<qint64>> throughIndex(Database& db, const Contains& search, int limit = 0);
// By the designed statement alone.
QList<qint64> byScan(Database& db, const QString& scan, int limit = 0);

// The condition the rows are confirmed with: "(a like '%t%' or b like '%t%')", with the escape
// clause where the text needs one.
QString condition(const Contains& search);

} // namespace textsearch
} // namespace mozhi
