#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace mozhi {

class RowTable;

struct ResultColumn {
    QString name;     // result column copied into this list column
    QString header;   // caption shown above the column
    int capacity = 0; // GBK bytes; longer values are cut (0: no limit, the key column)
};

// The in-memory result list of the direct-path windows: a hidden key column (id, or ucode in the
// character dictionary) and one to three display columns, replaced as a whole by each search.
class ResultList : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultList(QObject* parent = nullptr);

    // Empties the list and redefines its columns; the key column comes first.
    void reset(const QList<ResultColumn>& columns);
    void append(const QStringList& values);
    // Replaces the rows by the rows of a result, copying the named result columns.
    void fill(const QList<ResultColumn>& columns, const RowTable& rows);
    // Replaces the rows by these, in column order: one reset, however many rows (a row appended
    // at a time makes the view lay itself out for each).
    void fill(const QList<ResultColumn>& columns, QList<QStringList> rows);
    // The single placeholder row of a quiet search that found nothing: key "0" and a text in the
    // first display column.
    void setPlaceholder(const QString& text);

    QString key(int row) const;
    QString value(int row, int column) const;
    QString value(int row, const QString& columnName) const;
    const QList<ResultColumn>& definedColumns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ResultColumn> m_columns;
    QList<QStringList> m_rows;
};

} // namespace mozhi
