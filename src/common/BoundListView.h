#pragma once

#include <QList>
#include <QString>

class QTableView;
class QWidget;

namespace mozhi {

class BoundQuery;

// A list grid over a live query: whole rows, no editing, no row numbers. The view's current row
// and the query's current row stay one: a click or a key moves the query (which raises its
// afterScroll), and reopening the query puts the view back on its first row.
QTableView* makeBoundView(BoundQuery* model, const QString& name, QWidget* parent);

// After each reopening: the key column (the first) hidden when the list has one, and the display
// columns' widths in order.
void setListColumns(QTableView* view, bool hasKey, const QList<int>& widths);

} // namespace mozhi
