#pragma once

#include "store/Database.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace mozhi {

// A list bound to a live statement on a window's own connection. Rows are fetched in batches as
// the view scrolls (canFetchMore/fetchMore), so a list of hundreds of thousands of rows opens at
// once; headers are the statement's column aliases. Its current row is the one the window shows;
// afterScroll() is raised whenever it changes (on opening, by keyboard, by a click).
class BoundQuery : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BoundQuery(Database& db, QObject* parent = nullptr);
    ~BoundQuery() override;

    // Closes the query, replaces its statement and opens it again; the current row is the first.
    void setStatement(const QString& sql, const QVariantList& params = {});
    void close();
    const QString& statement() const { return m_sql; }
    bool isOpen() const { return m_stmt.isValid() || !m_rows.isEmpty(); }

    bool isEmpty() const { return m_rows.isEmpty(); }
    // Rows of the whole result (fetches what is still pending).
    int totalRowCount();
    int fetchedRowCount() const { return int(m_rows.size()); }

    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    int columnIndex(const QString& name) const; // throws DatabaseError when missing
    QString value(const QString& column) const; // of the current row; empty without one
    QString valueAt(int row, const QString& column) const;
    const QStringList& columnNames() const { return m_columns; }

    static constexpr int BatchSize = 256;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void afterScroll();

private:
    QList<QStringList> readBatch(int count);
    void fetchBatch(); // throws DatabaseError

    Database& m_db;
    Statement m_stmt;
    QString m_sql;
    QStringList m_columns;
    QList<QStringList> m_rows;
    bool m_atEnd = true;
    int m_current = -1;
};

} // namespace mozhi
