/*
 * Feeds a table view from one prepared statement that stays open while rows remain, copying each
 * row's text into memory as it is read. setStatement() loads the first batch; fetchMore(),
 * totalRowCount() and setCurrentRow() pull later ones through fetchBatch(), so the rows held are
 * an unbroken run from the start of the result. Once m_atEnd is set, the statement has been given
 * up and must not be stepped again.
 */
#include "store/BoundQuery.h"

#include "store/DatabaseError.h"

namespace mozhi {

BoundQuery::BoundQuery(Database& db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

BoundQuery::~BoundQuery() = default;

void BoundQuery::close() {
    beginResetModel();
    m_stmt = Statement();
    m_rows.clear();
    m_columns.clear();
    m_atEnd = true;
    m_current = -1;
    endResetModel();
}

void BoundQuery::setStatement(const QString& sql, const QVariantList& params) {
    close();
    beginResetModel();
    m_sql = sql;
    try {
        m_stmt = m_db.prepare(sql);
        m_stmt.bindAll(params);
        m_columns = m_stmt.columnNames();
        m_atEnd = false;
        m_rows = readBatch(BatchSize);
    } catch (...) {
        // The reset is ended even on failure, or attached views would never learn that it was
        // over. The row list is empty then, since readBatch() threw before its result was
        // assigned, and afterScroll() is not raised.
        m_stmt = Statement();
        m_atEnd = true;
        endResetModel();
        throw;
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    emit afterScroll();
}

QList<QStringList> BoundQuery::readBatch(int count) {
    QList<QStringList> batch;
    const int n = int(m_columns.size());
    while (!m_atEnd && batch.size() < count) {
        if (!m_stmt.step()) {
            m_atEnd = true;
            m_stmt = Statement(); // finalise early: no statement outlives its result
            break;
        }
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << m_stmt.text(i);
        batch << std::move(row);
    }
    return batch;
}

bool BoundQuery::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

void BoundQuery::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    // The view asks for more rows on its own, outside any user action: an error ends the list
    // where it is and goes to the error sink instead of unwinding through the view.
    try {
        fetchBatch();
    } catch (const DatabaseError& e) {
        m_atEnd = true;
        m_stmt = Statement();
        reportDatabaseError(e);
    }
}

void BoundQuery::fetchBatch() {
    if (m_atEnd)
        return;
    // Read before announcing: beginInsertRows() needs the exact range, and a throw between it and
    // endInsertRows() would leave the views waiting. With 256 rows held and 44 read, the range is
    // 256 to 299. A result of exactly 256 rows gives an empty batch here, as only the next step()
    // finds its end.
    QList<QStringList> batch = readBatch(BatchSize);
    if (batch.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(batch.size()) - 1);
    m_rows.append(std::move(batch));
    endInsertRows();
}

int BoundQuery::totalRowCount() {
    while (!m_atEnd)
        fetchBatch();
    return int(m_rows.size());
}

void BoundQuery::setCurrentRow(int row) {
    // Row 600 with 256 held takes two more batches, to 768 rows if the result has that many. A row
    // past the end, or a negative one, leaves the current row as it was.
    while (row >= m_rows.size() && !m_atEnd)
        fetchBatch();
    if (row < 0 || row >= m_rows.size() || row == m_current)
        return;
    m_current = row;
    emit afterScroll();
}

int BoundQuery::columnIndex(const QString& name) const {
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QString BoundQuery::value(const QString& column) const {
    // Looked up first, so that an unknown column throws even when there is no current row.
    const int c = columnIndex(column);
    return m_current < 0 ? QString() : m_rows.at(m_current).at(c);
}

QString BoundQuery::valueAt(int row, const QString& column) const {
    const int c = columnIndex(column);
    return (row < 0 || row >= m_rows.size()) ? QString() : m_rows.at(row).at(c);
}

int BoundQuery::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BoundQuery::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant BoundQuery::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return m_rows.at(index.row()).value(index.column());
}

QVariant BoundQuery::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace mozhi
