/*
 * Reads cells of an in-memory query result, by cursor row or explicit row and by column number or
 * name. The other lookups end in valueAt(int, int), whose bounds checks turn an empty table or a
 * cursor past the end into a DatabaseError.
 */
#include "store/RowTable.h"

#include "store/DatabaseError.h"

namespace mozhi {

RowTable::RowTable(QStringList columns, QList<QStringList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

int RowTable::columnIndex(const QString& name) const {
    // When two columns share a name, the first one wins.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QString RowTable::value(const QString& column) const {
    return valueAt(int(m_pos), columnIndex(column));
}

QString RowTable::value(int column) const {
    return valueAt(int(m_pos), column);
}

QString RowTable::valueAt(int row, const QString& column) const {
    return valueAt(row, columnIndex(column));
}

QString RowTable::valueAt(int row, int column) const {
    if (row < 0 || row >= m_rows.size())
        throw DatabaseError(QStringLiteral("No current row"));
    const QStringList& r = m_rows.at(row);
    if (column < 0 || column >= r.size())
        throw DatabaseError(QStringLiteral("Field index %1 out of range").arg(column));
    return r.at(column);
}

} // namespace mozhi
