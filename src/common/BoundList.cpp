/*
 * Keeps a grid and a live query in step, and passes the id of a moved-to or clicked row to the
 * window. reopen replaces the statement and selects the first row with a flag raised, which
 * silences the row handlers meanwhile. The handlers find the id by column name, so a statement
 * whose rows are to be chosen needs a column called id. The free functions at the end do without
 * the flag and let the view drive the query's current row.
 */
#include "common/BoundList.h"

#include "common/Action.h"
#include "common/EntryView.h"
#include "store/BoundQuery.h"

#include <QHeaderView>
#include <QTableView>

namespace mozhi {

BoundList::BoundList(Database& db, QWidget* parent)
    : m_query(std::make_unique<BoundQuery>(db)), m_view(makeResultView(m_query.get(), parent)) {
    // The display columns keep the widths each search gives them.
    m_view->horizontalHeader()->setStretchLastSection(false);
}

BoundList::~BoundList() {
    // The handlers capture this object while their sender, the view, lives on, so they are
    // disconnected before anything else is taken down.
    for (const QMetaObject::Connection& c : std::as_const(m_choices))
        QObject::disconnect(c);
    // The view outlives the model by a moment (it is the window's child): let it forget the
    // model first, so that nothing reads a finalised statement.
    m_view->setModel(nullptr);
}

bool BoundList::reopen(const QString& sql, const QList<int>& widths, const QVariantList& params) {
    m_reopening = true;
    // Lowers the flag on each way out, the early return and an exception included; left up, it
    // would silence the list for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_reopening};
    m_query->setStatement(sql, params);
    // With the key hidden, widths {80, 200} go to columns 1 and 2; with it shown, to columns 0 and
    // 1.
    setListColumns(m_view, !m_keyShown, widths);
    const int first = m_keyShown ? 0 : 1;
    if (m_query->isEmpty())
        return false;
    m_view->setCurrentIndex(m_query->index(0, first));
    return true;
}

void BoundList::close() {
    m_query->close();
}

QString BoundList::key(int row) const {
    return m_query->valueAt(row, QStringLiteral("id"));
}

std::function<void(int)> BoundList::rowHandler(std::function<void(const QString& id)> chosen) {
    return [this, chosen](int row) {
        if (m_reopening)
            return;
        // No current row (-1) or a row not yet fetched gives an empty id, and then chosen is not
        // called.
        const QString id = row >= 0 && row < m_query->fetchedRowCount() ? key(row) : QString();
        if (!id.isEmpty())
            chosen(id);
    };
}

void BoundList::onRowMoved(QObject* context, std::function<void(const QString& id)> moved) {
    m_choices << onAction(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, context,
        [choose = rowHandler(std::move(moved))](const QModelIndex& current) { choose(current.row()); });
}

void BoundList::onRowClicked(QObject* context, std::function<void(const QString& id)> clicked) {
    m_choices << onAction(m_view, &QTableView::clicked, context,
                          [choose = rowHandler(std::move(clicked))](const QModelIndex& index) { choose(index.row()); });
}

void BoundList::onRowChosen(QObject* context, std::function<void(const QString& id)> chosen, bool keyboardToo) {
    // A click on another row then reports twice, as a move and as a click; a click on the row
    // already current reports once.
    if (keyboardToo)
        onRowMoved(context, chosen);
    onRowClicked(context, std::move(chosen));
}

QTableView* makeBoundView(BoundQuery* model, const QString& name, QWidget* parent) {
    QTableView* view = makeResultView(model, parent);
    view->setObjectName(name);
    // A reset leaves the view without a current row, so it is set again from the query. Column 1
    // is preferred because column 0 may be a hidden key, and a single-column list has just column
    // 0.
    QObject::connect(model, &BoundQuery::modelReset, view, [view, model] {
        if (model->currentRow() >= 0)
            view->setCurrentIndex(model->index(model->currentRow(), model->columnCount() > 1 ? 1 : 0));
    });
    // Moving the query may fetch rows and raises afterScroll: a user action like any other.
    onAction(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
             [model](const QModelIndex& current) {
                 // An invalid index has row -1; it leaves the query's row as it was.
                 if (current.isValid())
                     model->setCurrentRow(current.row());
             });
    return view;
}

void setListColumns(QTableView* view, bool hasKey, const QList<int>& widths) {
    const int first = hasKey ? 1 : 0;
    // Set in both directions, so a view reopened without a key shows its first column again.
    view->setColumnHidden(0, hasKey);
    for (int i = 0; i < widths.size(); ++i)
        view->setColumnWidth(first + i, widths.at(i));
}

} // namespace mozhi
