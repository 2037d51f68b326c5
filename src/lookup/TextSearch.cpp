#include "lookup/TextSearch.h"

#include "store/Database.h"
#include "store/Sql.h"
#include "store/TextIndex.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace mozhi::textsearch {

namespace {

// The characters the pattern's literal holds: the text as the escape rule leaves it (control
// characters dropped), its doubled quotes read back as SQLite reads them.
QString literal(const QString& text) {
    return sqlEscape(text).replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace

QString condition(const Contains& search) {
    const LikeText l = likeText(search.text);
    QStringList each;
    for (const QString& column : search.columns)
        each << column + QStringLiteral(" like '%") + l.text + QStringLiteral("%'") + l.escape;
    return QLatin1Char('(') + each.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

namespace {

// Deciding a row the index named costs about as much as reading eight rows in a scan (a lookup
// from the root of the table against the next row of the same page): where the index leaves more
// than one row in eight, the scan is the quicker of the two. Measured on the word meanings (14 to
// 1), the idiom explanations (7 to 1) and the poems (8 to 1), bench_textindex.
constexpr qint64 kLookupsPerScannedRow = 8;

std::optional<QList<qint64>> confirmed(Database& db, const Contains& search, int limit, bool orScan) {
    // One read transaction for the lot: on its own, every lookup below would take and drop the
    // file's lock and check the file again (three system calls and a read), which cost more than
    // the lookup itself.
    std::optional<Transaction> reading;
    if (!db.inTransaction())
        reading.emplace(db);
    const QByteArray bytes = db.encode(literal(search.text));
    std::vector<qint64> rows;
    for (const QString& column : search.columns) {
        std::optional<std::vector<qint64>> some = textindex::candidates(db, search.table, column, bytes);
        if (!some)
            return std::nullopt;
        std::vector<qint64> joined;
        joined.reserve(rows.size() + some->size());
        std::set_union(rows.begin(), rows.end(), some->begin(), some->end(), std::back_inserter(joined));
        rows.swap(joined);
    }
    QList<qint64> ids;
    if (rows.empty())
        return ids;
    if (orScan && limit <= 0) {
        qint64 covered = 0;
        for (const QString& column : search.columns)
            covered = std::max(covered, textindex::indexedRows(db, search.table, column));
        if (qint64(rows.size()) * kLookupsPerScannedRow > covered)
            return std::nullopt;
    }
    Statement confirm = db.prepare(QStringLiteral("SELECT id FROM ") + search.table +
                                   QStringLiteral(" WHERE id=? AND ") + condition(search));
    for (const qint64 row : rows) {
        confirm.bind(1, row);
        if (confirm.step()) {
            ids << confirm.integer(0);
            if (limit > 0 && ids.size() >= limit)
                break;
        }
        confirm.reset();
    }
    return ids;
}

} // namespace

std::optional<QList<qint64>> throughIndex(Database& db, const Contains& search, int limit) {
    return confirmed(db, search, limit, false);
}

QList<qint64> byScan(Database& db, const QString& scan, int limit) {
    Statement found = db.prepare(limit > 0 ? scan + QStringLiteral(" limit ") + QString::number(limit) : scan);
    const int id = int(found.columnNames().indexOf(QStringLiteral("id")));
    QList<qint64> ids;
    while (found.step())
        ids << found.integer(id);
    return ids;
}

Found find(Database& db, const Contains& search, const QString& scan, int limit) {
    if (std::optional<QList<qint64>> ids = confirmed(db, search, limit, true))
        return {std::move(*ids), Path::Index};
    return {byScan(db, scan, limit), Path::Scan};
}

} // namespace mozhi::textsearch
