/*
 * Builds a read-only grid that selects whole rows and ties its current row to that of a live
 * query. The tie runs both ways: a model reset moves the view to the query's row, and a move in
 * the view sets the query's row.
 */
#include "common/BoundListView.h"

#include "common/Action.h"
#include "store/BoundQuery.h"

#include <QHeaderView>
#include <QTableView>

namespace mozhi {

QTableView* makeBoundView(BoundQuery* model, const QString& name, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(true);
    // Connected after setModel, so the view's own handling of the reset, which clears its current
    // index, runs first and does not undo this.
    QObject::connect(model, &BoundQuery::modelReset, view, [view, model] {
        if (model->currentRow() >= 0)
            view->setCurrentIndex(model->index(model->currentRow(), model->columnCount() > 1 ? 1 : 0));
    });
    // Moving the query may fetch rows and raises afterScroll: a user action like any other.
    onAction(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
             [model](const QModelIndex& current) {
                 if (current.isValid())
                     model->setCurrentRow(current.row());
             });
    return view;
}

void setListColumns(QTableView* view, bool hasKey, const QList<int>& widths) {
    // Widths {60, 120} go to columns 1 and 2 when there is a key, and to columns 0 and 1 when
    // there is none.
    const int first = hasKey ? 1 : 0;
    if (hasKey)
        view->setColumnHidden(0, true);
    for (int i = 0; i < widths.size(); ++i)
        view->setColumnWidth(first + i, widths.at(i));
}

} // namespace mozhi
