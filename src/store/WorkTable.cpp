#include "store/WorkTable.h"

#include "store/Database.h"
#include "store/DatabaseError.h"

namespace mozhi {

namespace {

void fillInTransaction(Database& db, const WorkTableFill& fill, const QList<qint64>& ids)
{
    db.execute(fill.begin);
    try {
        if (fill.emptyingInTransaction)
            db.execute(fill.emptying);
        for (qint64 id : ids)
            db.execute(fill.insertPrefix + QString::number(id) + fill.insertSuffix);
        db.execute(fill.commit);
    } catch (const DatabaseError&) {
        if (db.inTransaction())
            db.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace

void fillWorkTable(Database& db, const WorkTableFill& fill, const QList<qint64>& ids)
{
    if (fill.inTransaction && fill.emptyingInTransaction)
        return fillInTransaction(db, fill, ids);
    db.execute(fill.emptying);
    if (ids.isEmpty())
        return;
    if (!fill.inTransaction) {
        for (qint64 id : ids)
            db.execute(fill.insertPrefix + QString::number(id) + fill.insertSuffix);
        return;
    }
    fillInTransaction(db, fill, ids);
}

} // namespace mozhi
