/*
 * Builds a browsing window from one CollectionSpec and runs it. Every list has a BoundQuery in
 * m_lists and its view in m_views at the same index, which also selects the ListSpec and the tab.
 * openList() is the one way a list gets a statement, whether at the start, from a search or on
 * refresh. Row moves and clicks go through showRow() to showEntry(), which reads the full row,
 * writes the shared entry view and records the entry; showEntryByRef() enters there from a
 * recorded reference.
 */
#include "windows/collections/CollectionWindow.h"

#include "common/Action.h"
#include "common/BoundList.h"
#include "common/EntryView.h"
#include "common/SearchText.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "store/Sql.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace mozhi {

using namespace collections;

CollectionWindow::CollectionWindow(Collection which, QWidget* parent)
    : ReferenceWindow(parent), m_spec(collections::spec(which)),
      m_db(Catalogue::openBound(QStringLiteral("riched.dll"))) {
    setObjectName(m_spec.objectName);
    setWindowTitle(counts::title(m_spec.title, QStringLiteral("　"), m_spec.counted));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/%1.png").arg(m_spec.icon)));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < m_spec.searches.size(); ++i) {
        QPushButton* b = namedButton(m_spec.searches.at(i).button, QStringLiteral("search%1").arg(i), this);
        onAction(b, &QPushButton::clicked, this, [this, i] { search(i); });
        buttons->addWidget(b);
    }
    QPushButton* refresh = namedButton(QStringLiteral("刷新全部"), QStringLiteral("refresh"), this);
    onAction(refresh, &QPushButton::clicked, this, &CollectionWindow::refreshAll);
    buttons->addWidget(refresh);
    buttons->addStretch(1);
    root->addLayout(buttons);

    auto* middle = new QHBoxLayout;
    auto* listFrame = new QGroupBox(m_spec.listFrame, this);
    listFrame->setObjectName(QStringLiteral("listFrame"));
    listFrame->setFixedWidth(220);
    auto* listLayout = new QVBoxLayout(listFrame);
    if (m_spec.lists.size() > 1) {
        m_tabs = new QTabWidget(listFrame);
        m_tabs->setObjectName(QStringLiteral("tabs"));
        listLayout->addWidget(m_tabs);
    }
    for (int i = 0; i < m_spec.lists.size(); ++i) {
        m_lists.push_back(std::make_unique<BoundQuery>(m_db));
        // With one list there are no tabs and the view sits straight in the group box, so m_tabs
        // stays null; later code tests it before switching tabs.
        QWidget* page = m_tabs ? new QWidget(m_tabs) : listFrame;
        QTableView* view = makeBoundView(m_lists.back().get(), QStringLiteral("DBGridEh%1").arg(i + 1), page);
        m_views << view;
        if (m_tabs) {
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            pageLayout->addWidget(view);
            m_tabs->addTab(page, m_spec.lists.at(i).tab);
        } else {
            listLayout->addWidget(view);
        }
    }
    middle->addWidget(listFrame);

    auto* entryFrame = new QGroupBox(m_spec.entryFrame, this);
    entryFrame->setObjectName(QStringLiteral("entryFrame"));
    auto* entryLayout = new QVBoxLayout(entryFrame);
    m_memo = makeEntryView(entryFrame);
    if (m_spec.plainBackground)
        m_memo->setPalette(QPalette());
    entryLayout->addWidget(m_memo);
    middle->addWidget(entryFrame, 1);
    root->addLayout(middle, 1);

    for (int i = 0; i < m_spec.lists.size(); ++i)
        openList(i, m_spec.lists.at(i).statement, m_spec.lists.at(i).widths);
    // Wired after the first opening: a window starts with an empty entry view.
    // A click also shows its row: the first row is current from the start with the entry view
    // empty, and a click on it would otherwise show nothing.
    for (int i = 0; i < int(m_lists.size()); ++i) {
        onAction(m_lists.at(i).get(), &BoundQuery::afterScroll, this, [this, i] { showRow(i); });
        onAction(m_views.at(i), &QTableView::clicked, this, [this, i] { showRow(i); });
    }
    m_memo->clear();
    if (m_tabs)
        m_tabs->setCurrentIndex(0);

    setFixedSize(640, 440);
    windows::centreOnDesktop(this);
}

CollectionWindow::~CollectionWindow() {
    // Runs before any member is destroyed, so the queries go while m_db is still open; the views,
    // being child widgets, are deleted later by the base class.
    m_lists.clear();
}

void CollectionWindow::openList(int index, const QString& statement, const QList<int>& widths) {
    m_lists.at(index)->setStatement(statement);
    setListColumns(m_views.at(index), true, widths);
}

void CollectionWindow::showRow(int index) {
    const BoundQuery& list = *m_lists.at(index);
    // No current row, as in a list without hits, or a row without an id leaves the entry on show
    // as it is.
    if (list.currentRow() < 0)
        return;
    const QString id = list.value(QStringLiteral("id"));
    if (id.isEmpty())
        return;
    showEntry(index, id);
}

bool CollectionWindow::showEntry(int index, const QString& id) {
    const ListSpec& l = m_spec.lists.at(index);
    const RowTable row = m_db.query(entryStatement(l, id));
    if (row.isEmpty())
        return false;
    // Column c is read just for riddles, the one format that prints it.
    const EntryFields fields{row.value(QStringLiteral("a")), row.value(QStringLiteral("b")),
                             l.format == EntryFormat::Riddle ? row.value(QStringLiteral("c")) : QString()};
    m_memo->setPlainText(forView(finishEntry(formatEntry(l.format, fields), l.ends)));
    // Remembered by its first field and found again by its list and number.
    setCurrentEntry({fields.a.simplified().left(60), {}, fields.b, QStringLiteral("%1:%2").arg(index).arg(id)});
    return true;
}

bool CollectionWindow::showEntryByRef(const QString& ref) {
    // Reads back what showEntry() recorded: "1:42" is list 1, id 42. The part after the first
    // colon must be a whole number, so "1:" and "1:4x" are refused. The list's current row is not
    // touched.
    const int list = ref.section(QLatin1Char(':'), 0, 0).toInt();
    bool number = false;
    const qint64 id = ref.section(QLatin1Char(':'), 1).toLongLong(&number);
    if (!number || list < 0 || list >= int(m_lists.size()))
        return false;
    if (m_tabs)
        m_tabs->setCurrentIndex(list);
    return showEntry(list, QString::number(id));
}

void CollectionWindow::search(int index) {
    const SearchSpec& s = m_spec.searches.at(index);
    const std::optional<QString> typed = askSearchText(s.dialogTitle);
    if (!typed)
        return;
    const QString text = searchText(*typed, m_spec.dropsDreamWord);
    if (text.isEmpty())
        return;
    // Replaces the list's statement until refreshAll() or another search of that list; the tab
    // then follows so that the hits are on view.
    openList(s.list, searchStatement(s, text), s.widths);
    if (m_tabs)
        m_tabs->setCurrentIndex(s.list);
}

void CollectionWindow::refreshAll() {
    // Puts back the full statements and the widths a search may have changed, 120 to 118 after
    // 搜谜面. The last list goes first: two lists share m_memo, so whatever reopening list 0 shows is
    // what stays.
    for (int i = int(m_lists.size()) - 1; i >= 0; --i)
        openList(i, m_spec.lists.at(i).statement, m_spec.lists.at(i).widths);
}

void CollectionWindow::selectPage(int page) {
    // A page out of range is ignored, as is any page in a window with one list.
    if (m_tabs && page >= 0 && page < m_tabs->count())
        m_tabs->setCurrentIndex(page);
}

QString CollectionWindow::entryText() const {
    return entryViewText(m_memo);
}

} // namespace mozhi
