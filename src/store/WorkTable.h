#pragma once

#include <QList>
#include <QString>

namespace mozhi {

class Database;

// How a window empties and fills one of the work tables (yy, tmpid, ...) that list the
// headwords a long-text search found. Each window gives its own statements.
struct WorkTableFill {
    QString emptying;           // "delete from yy"
    QString insertPrefix;       // "replace INTO yy(id) VALUES ("
    QString insertSuffix;       // ");"
    bool inTransaction = false; // wrap the rows in "begin;" ... "commit;"
    QString begin = QStringLiteral("begin;");
    QString commit = QStringLiteral("commit;");
    bool emptyingInTransaction = false; // "begin;" comes before the emptying statement
};

// Runs the fill as separate statements: the emptying statement, then one insert per id (inside
// one transaction where asked, which may take in the emptying too). An empty id list still
// empties the table. A failure rolls the transaction back.
void fillWorkTable(Database& db, const WorkTableFill& fill, const QList<qint64>& ids);

} // namespace mozhi
