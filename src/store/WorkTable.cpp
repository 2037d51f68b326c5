#include "store/WorkTable.h"

#include "store/Database.h"
#include "store/DatabaseError.h"

namespace mozhi {

namespace {

// One insert statement for every id, with the id bound instead of spelled into the text: the
// same statement each time, prepared once (a meaning search may list ten thousand words).
void insertAll(Database& db, const WorkTableFill& fill, const QList<qint64>& ids) {
    Statement insert = db.prepare(fill.insertPrefix + QLatin1Char('?') + fill.insertSuffix);
    for (qint64 id : ids) {
        insert.bind(1, id);
        while (insert.step()) {
        }
        insert.reset();
    }
}

void fillInTransaction(Database& db, const WorkTableFill& fill, const QList<qint64>& ids) {
    db.execute(fill.begin);
    try {
        if (fill.emptyingInTransaction)
            db.execute(fill.emptying);
        insertAll(db, fill, ids);
        db.execute(fill.commit);
    } catch (const DatabaseError&) {
        if (db.inTransaction())
            db.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace

void fillWorkTable(Database& db, const WorkTableFill& fill, const QList<qint64>& ids) {
    if (fill.inTransaction && fill.emptyingInTransaction)
        return fillInTransaction(db, fill, ids);
    db.execute(fill.emptying);
    if (ids.isEmpty())
        return;
    if (!fill.inTransaction) {
        insertAll(db, fill, ids);
        return;
    }
    fillInTransaction(db, fill, ids);
}

} // namespace mozhi
