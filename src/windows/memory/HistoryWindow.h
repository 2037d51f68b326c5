#pragma once

#include "user/History.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QWidget>

class QLineEdit;
class QTreeView;
class QTimer;

namespace mozhi {

// The history grouped by day, newest first: a day row ("今天", "昨天", "12月14日 星期一") holds
// that day's lookups (time, dictionary, headword, gloss; a star on starred ones).
class HistoryModel : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    void setRows(const QList<user::HistoryRow>& rows, const QDate& today);
    // The lookup behind an index; null for a day row.
    const user::HistoryRow* rowAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Day {
        QString label;
        QList<user::HistoryRow> rows;
    };
    QList<Day> m_days;
};

// 查询历史: every entry looked up in the dictionaries, newest first, by day; a search over
// headwords and glosses; a double click (or Enter) opens the entry again in its dictionary.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(QWidget* parent = nullptr);

    // Reads the history again (the search box's text applies).
    void refresh();
    // The selected lookups.
    QList<qint64> selectedIds() const;
    void removeSelected();
    void starSelected();
    void clearAll();
    // Writes the history as a tab-separated file; false (and a message) when it cannot.
    bool exportTo(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openIndex(const QModelIndex& index);

    QLineEdit* m_search = nullptr;
    QTreeView* m_view = nullptr;
    HistoryModel* m_model = nullptr;
    QTimer* m_later = nullptr; // a refresh while the history keeps changing
};

} // namespace mozhi
