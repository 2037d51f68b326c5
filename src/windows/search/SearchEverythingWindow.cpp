/*
 * Searches all the dictionaries as the user types and lists the hits in a tree, grouped under
 * headings. Typing and calls from outside both end in search, which rebuilds the tree and stores
 * in each row what open needs later to reach the entry or hand the text to a dictionary's own
 * window. The keyboard focus can stay in the edit box: steerSearchWindow turns arrow, page, Enter
 * and Escape keys into moves and actions on the list, and takes the window as a parameter so that
 * another box can drive it too.
 */
#include "windows/search/SearchEverythingWindow.h"

#include "common/Action.h"
#include "common/Memory.h"
#include "common/Windows.h"
#include "lookup/Language.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mozhi {

namespace {

// Data kept in column 0 of a row. Kind tells which of the others are filled: Key, Headword and Ref
// for a hit, Key and Text for a row that leads on to a dictionary. Headings carry none of them.
enum Role { Kind = Qt::UserRole, Key, Headword, Ref, Text };
// Starts at 1 because missing data reads as 0 through toInt, so a heading is taken for neither
// kind.
enum RowKind { HitRow = 1, MoreRow = 2 };

const QString kHint = QStringLiteral("输入汉字、拼音（zhong1guo2、zhōngguó、zg）或英文，查所有词典");

} // namespace

SearchEverythingWindow::SearchEverythingWindow(QWidget* parent)
    : QWidget(parent), m_searcher(std::make_unique<everything::Searcher>()) {
    setObjectName(QStringLiteral("fSearchAll"));
    setWindowTitle(QStringLiteral("查全部 － 墨知大辞典"));
    setWindowIcon(QIcon(QStringLiteral(":/images/mozhi.png")));
    resize(560, 600);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查全部："), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setPlaceholderText(QStringLiteral("汉字、拼音或英文"));
    m_edit->setClearButtonEnabled(true);
    m_edit->installEventFilter(this);
    top->addWidget(m_edit, 1);
    root->addLayout(top);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("resultList"));
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setIndentation(12);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->resizeSection(0, 170);
    m_list->installEventFilter(this);
    root->addWidget(m_list, 1);

    m_status = new QLabel(kHint, this);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->setWordWrap(true);
    root->addWidget(m_status);

    onAction(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) { search(text); });
    onAction(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { open(item); });
}

SearchEverythingWindow::~SearchEverythingWindow() = default;

// The zero timer lets the show event finish before the titles are read on the interface thread.
// The flag keeps later showings from doing this again.
void SearchEverythingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The titles without an index are read as the window first opens, not at the first key; so is
    // the language engine, which cuts a sentence typed, on a worker.
    if (!m_prepared) {
        m_prepared = true;
        QTimer::singleShot(0, this, [this] { m_searcher->prepare(); });
        QThreadPool::globalInstance()->start([] { language::shared(); });
    }
}

// Setting the same text again would send no textChanged signal and so no search; in that case the
// search is called directly. Otherwise the signal starts it, and calling it here too would run it
// twice.
void SearchEverythingWindow::searchFromOutside(const QString& text) {
    if (m_edit->text() == text)
        search(text);
    else
        m_edit->setText(text);
}

void SearchEverythingWindow::search(const QString& text) {
    m_text = text;
    // The box shows what the list is for, typed here or in the main window's box.
    if (m_edit->text() != text) {
        // Without the blocker, setText would signal a change and start this same search a second
        // time from within.
        const QSignalBlocker quiet(m_edit);
        m_edit->setText(text);
    }
    m_list->clear();
    const QList<everything::GroupHits> groups = m_searcher->search(text);
    const everything::Query query = everything::read(text);
    // A dictionary's own search takes the text in the form the search read it.
    const QString handed = !query.chinese.isEmpty() ? query.chinese : query.text;
    QFont heading = m_list->font();
    heading.setBold(true);
    for (const everything::GroupHits& g : groups) {
        auto* group = new QTreeWidgetItem(m_list, {everything::label(g.group)});
        // Enabled but not selectable, so a heading can't be picked as a result.
        group->setFlags(Qt::ItemIsEnabled);
        group->setFont(0, heading);
        group->setFirstColumnSpanned(true);
        for (const everything::Hit& hit : g.hits) {
            auto* row = new QTreeWidgetItem(group, {hit.headword, hit.gloss});
            row->setData(0, Kind, HitRow);
            row->setData(0, Key, hit.key);
            row->setData(0, Headword, hit.headword);
            row->setData(0, Ref, hit.ref);
            row->setToolTip(1, hit.gloss);
        }
        if (g.more) {
            auto* more = new QTreeWidgetItem(
                group,
                {QStringLiteral("更多…"), QStringLiteral("在%1词典中查“%2”").arg(everything::label(g.group), handed)});
            more->setData(0, Kind, MoreRow);
            // The row has no key of its own; the first hit's key serves, as open needs it just to
            // find the dictionary's window.
            more->setData(0, Key, g.hits.isEmpty() ? QString() : g.hits.first().key);
            more->setData(0, Text, handed);
            more->setForeground(0, palette().brush(QPalette::Link));
        }
    }
    m_list->expandAll();
    // Making the first row current lets Enter open it straight after typing, with no arrow key.
    if (QTreeWidgetItem* first = firstHit())
        m_list->setCurrentItem(first);
    if (query.text.isEmpty())
        m_status->setText(kHint);
    else if (groups.isEmpty())
        m_status->setText(QStringLiteral("没有找到“%1”").arg(query.text));
    else
        m_status->setText(QStringLiteral("回车打开所选词条，双击亦可"));
}

// Headings without rows are skipped. In a group that has no hits but has more to offer, the row
// returned is the one that leads to the dictionary.
QTreeWidgetItem* SearchEverythingWindow::firstHit() const {
    for (int g = 0; g < m_list->topLevelItemCount(); ++g)
        if (m_list->topLevelItem(g)->childCount() > 0)
            return m_list->topLevelItem(g)->child(0);
    return nullptr;
}

// Moves through the rows of all groups as one list, leaving out the headings, and stops at both
// ends: with 10 rows, 8 down from index 7 gives 9. If no row is current, either direction goes to
// the first.
void SearchEverythingWindow::moveCurrent(int step) {
    QList<QTreeWidgetItem*> rows;
    for (int g = 0; g < m_list->topLevelItemCount(); ++g)
        for (int r = 0; r < m_list->topLevelItem(g)->childCount(); ++r)
            rows << m_list->topLevelItem(g)->child(r);
    if (rows.isEmpty())
        return;
    const qsizetype at = rows.indexOf(m_list->currentItem());
    const qsizetype to = at < 0 ? 0 : std::clamp<qsizetype>(at + step, 0, rows.size() - 1);
    m_list->setCurrentItem(rows[to]);
    m_list->scrollToItem(rows[to]);
}

bool SearchEverythingWindow::openCurrent() {
    QTreeWidgetItem* item = m_list->currentItem();
    // A heading has no Kind, so when one is current, or nothing is, the first row is opened
    // instead. An empty list gives false.
    if (!item || !item->data(0, Kind).isValid())
        item = firstHit();
    return item && open(item);
}

// Whether something was opened. A hit goes back to its entry through its key, headword and
// reference; a heading falls through both tests and gives false.
bool SearchEverythingWindow::open(QTreeWidgetItem* item) {
    const int kind = item->data(0, Kind).toInt();
    const QString key = item->data(0, Key).toString();
    if (kind == HitRow)
        return memory::reopen(key, item->data(0, Headword).toString(), item->data(0, Ref).toString());
    if (kind != MoreRow)
        return false;
    const std::optional<WindowId> id = memory::windowOfKey(key);
    QWidget* window = id ? windows::find(*id) : nullptr;
    if (!window)
        return false;
    // The text is handed over before the window is brought forward. A window that is no
    // LookupTarget is still shown, without a search.
    if (auto* target = dynamic_cast<LookupTarget*>(window))
        target->searchFromOutside(item->data(0, Text).toString());
    windows::restoreAndShow(window);
    return true;
}

// The list as plain lines: headings as they are, rows indented by two spaces, with a tab and the
// gloss after a hit but just the label for a row that leads on.
QStringList SearchEverythingWindow::rows() const {
    QStringList out;
    for (int g = 0; g < m_list->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = m_list->topLevelItem(g);
        out << group->text(0);
        for (int r = 0; r < group->childCount(); ++r)
            out << QStringLiteral("  ") + group->child(r)->text(0) +
                       (group->child(r)->data(0, Kind).toInt() == HitRow ? QLatin1Char('\t') + group->child(r)->text(1)
                                                                         : QString());
    }
    return out;
}

bool SearchEverythingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && steerSearchWindow(this, event))
        return true;
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            hide();
            return true;
        }
        // Handled here and not passed on to the tree, so that moving by keys in the list passes
        // over the headings just as it does from the edit box.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveCurrent(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// True means the key has been used up and the caller's box must not see it; other keys, such as
// left and right, stay with the box for editing. A null window leaves all events alone. The page
// keys move by a fixed 8 rows, whatever the height of the list.
bool steerSearchWindow(SearchEverythingWindow* window, QEvent* event) {
    if (!window || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Down:
        window->moveCurrent(1);
        return true;
    case Qt::Key_Up:
        window->moveCurrent(-1);
        return true;
    case Qt::Key_PageDown:
        window->moveCurrent(8);
        return true;
    case Qt::Key_PageUp:
        window->moveCurrent(-8);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runAction([window] { window->openCurrent(); });
        return true;
    case Qt::Key_Escape:
        window->hide();
        return true;
    default:
        return false;
    }
}

} // namespace mozhi
