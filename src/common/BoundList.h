#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QObject;
class QTableView;
class QWidget;

namespace mozhi {

class BoundQuery;
class Database;

// The two kinds of result list: a direct-path window fills a ResultList (store/ResultList.h), in
// memory, from each search's rows; a window with a connection of its own reads a BoundQuery, live,
// in batches, through a BoundList. Both show in the one result grid (makeResultView).
//
// A result list bound to a live query on a window's own connection: the view, its model, the
// hidden key column and the widths of the display columns. Each search reopens it as a whole;
// rows arrive in batches as the view scrolls, so a list of every word opens at once.
//
// Declare it after the connection it reads: it must go before the connection does.
class BoundList {
public:
    BoundList(Database& db, QWidget* parent);
    ~BoundList();
    BoundList(const BoundList&) = delete;
    BoundList& operator=(const BoundList&) = delete;

    QTableView* view() const { return m_view; }
    BoundQuery& query() const { return *m_query; }

    // Replaces the statement and reopens the list: the id column hidden, the display columns at
    // the given widths, the first row current. Opening announces no row change (the window shows
    // the first entry itself where it wants one). Returns whether any row came.
    bool reopen(const QString& sql, const QList<int>& widths, const QVariantList& params = {});
    // Shows the key column as the first display column: the widths then start with it.
    void setKeyColumnShown(bool shown) { m_keyShown = shown; }
    // Closes the query, so that its file can be written.
    void close();

    // The id of a row; empty for none.
    QString key(int row) const;

    // Calls chosen with the row's id whenever a row is clicked and, when keyboardToo, whenever
    // the current row moves (keyboard, click); never while the list is being reopened. The call
    // runs as a user action.
    void onRowChosen(QObject* context, std::function<void(const QString& id)> chosen, bool keyboardToo);
    // The two apart, for a window that treats a click otherwise than a move of the current row.
    void onRowMoved(QObject* context, std::function<void(const QString& id)> moved);
    void onRowClicked(QObject* context, std::function<void(const QString& id)> clicked);

private:
    std::function<void(int row)> rowHandler(std::function<void(const QString& id)> chosen);

    std::unique_ptr<BoundQuery> m_query;
    QTableView* m_view;
    QList<QMetaObject::Connection> m_choices;
    bool m_reopening = false;
    bool m_keyShown = false;
};

// The lower pieces, for a window that drives a query's current row itself (the poetry collection's
// four lists, the collections' lists): a list grid over a live query whose current row and the
// query's current row stay one: a click or a key moves the query (which raises its afterScroll),
// and reopening the query puts the view back on its first row.
QTableView* makeBoundView(BoundQuery* model, const QString& name, QWidget* parent);
// After each reopening: the key column (the first) hidden when the list has one, and the display
// columns' widths in order.
void setListColumns(QTableView* view, bool hasKey, const QList<int>& widths);

} // namespace mozhi
