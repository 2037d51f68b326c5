#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mozhi {

// All rows of one direct-path query, read into memory when the query ran. A cursor walks them
// (rowCount, eof, next); values come as text, SQL NULL as the empty text. Column names compare
// without regard to case; asking for a column the result lacks is a DatabaseError.
class RowTable {
public:
    RowTable() = default;
    RowTable(QStringList columns, QList<QStringList> rows);

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_pos >= m_rows.size(); }
    void next() { ++m_pos; }
    void first() { m_pos = 0; }
    int position() const { return int(m_pos); }

    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;
    QString value(const QString& column) const;
    QString value(int column) const;
    QString valueAt(int row, const QString& column) const;
    QString valueAt(int row, int column) const;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
    qsizetype m_pos = 0;
};

} // namespace mozhi
