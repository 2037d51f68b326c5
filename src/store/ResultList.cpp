/*
 * Holds query results as rows of strings under named columns and serves them to Qt views as a
 * flat, read-only table. Rows arrive one at a time through append() or all at once through fill(),
 * and either way are first cut to the byte capacities of their columns. Column 0 serves as the
 * row's key. Changes are wrapped in the model's begin and end calls, which attached views rely on
 * to stay in step.
 */
#include "store/ResultList.h"

#include "store/Gbk.h"
#include "store/RowTable.h"

namespace mozhi {

ResultList::ResultList(QObject* parent) : QAbstractTableModel(parent) {}

void ResultList::reset(const QList<ResultColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    endResetModel();
}

namespace {

// A row's values cut to their columns' capacities (GBK bytes), in place; missing values are
// empty. A value that fits stays the same shared string.
void cutRow(const QList<ResultColumn>& columns, QStringList& row) {
    // Pads a short row with empty strings and drops surplus values, so the row.at(i) below stays
    // in range. A capacity of zero or less means no limit.
    row.resize(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (const int cap = columns.at(i).capacity; cap > 0)
            row[i] = gbk::cutToBytes(row.at(i), cap);
}

} // namespace

void ResultList::append(const QStringList& values) {
    QStringList row = values;
    cutRow(m_columns, row);
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows << std::move(row);
    endInsertRows();
}

void ResultList::fill(const QList<ResultColumn>& columns, const RowTable& rows) {
    QList<int> source; // looked up first: a missing column leaves the list as it was
    for (const ResultColumn& c : columns)
        source << rows.columnIndex(c.name);
    QList<QStringList> values;
    values.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList row;
        row.reserve(columns.size());
        for (const int i : source)
            row << rows.valueAt(r, i);
        values << std::move(row);
    }
    fill(columns, std::move(values));
}

void ResultList::fill(const QList<ResultColumn>& columns, QList<QStringList> rows) {
    // Cut before the reset begins, so views see only the finished rows.
    for (QStringList& row : rows)
        cutRow(columns, row);
    beginResetModel();
    m_columns = columns;
    m_rows = std::move(rows);
    endResetModel();
}

void ResultList::setPlaceholder(const QString& text) {
    beginResetModel();
    m_rows.clear();
    // The columns stay, and the row gets one empty string for each. "0" becomes its key and the
    // text goes into the second column; with a single column the text is not shown.
    QStringList row(m_columns.size());
    if (!row.isEmpty())
        row[0] = QStringLiteral("0");
    if (row.size() > 1)
        row[1] = text;
    m_rows << row;
    endResetModel();
}

QString ResultList::key(int row) const {
    return value(row, 0);
}

QString ResultList::value(int row, int column) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    // QList::value() gives an empty string for a column out of range, so only the row needs a
    // check.
    return m_rows.at(row).value(column);
}

QString ResultList::value(int row, const QString& columnName) const {
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(columnName, Qt::CaseInsensitive) == 0)
            return value(row, int(i));
    return {};
}

int ResultList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultList::data(const QModelIndex& index, int role) const {
    // The tooltip repeats the cell's text, so a value too long for its column can still be read.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return value(index.row(), index.column());
}

QVariant ResultList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).header;
}

} // namespace mozhi
