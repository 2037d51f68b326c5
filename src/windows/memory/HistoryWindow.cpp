/*
 * Lists past lookups grouped by day, with a search box, starring, deletion and export. The model
 * holds a copy of the rows as days with their lookups and is replaced as a whole by refresh(),
 * which reads the history again with the current search text. The buttons change the history
 * itself and then refresh, so the model is never edited directly. Changes announced from elsewhere
 * go through a short timer while the window is visible, and showing the window refreshes it
 * anyway. The history may be absent, in which case the list is empty.
 */
#include "windows/memory/HistoryWindow.h"

#include "common/Action.h"
#include "common/Memory.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "user/WordList.h"
#include "windows/memory/MemoryWindowFrame.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <limits>

namespace mozhi {

namespace {

// This count has to match the header captions and the column cases in data().
constexpr int kColumns = 4;
constexpr int kSearchRows = 1000;

// Today and yesterday are tested before the year, so on 1 January the day before is still called
// yesterday although its year differs. Other days of the current year get month, day and weekday;
// older ones have the year in front.
QString dayLabel(const QDate& day, const QDate& today) {
    if (day == today)
        return QStringLiteral("今天");
    if (day == today.addDays(-1))
        return QStringLiteral("昨天");
    const QString weekday = QLocale(QLocale::Chinese, QLocale::China).dayName(day.dayOfWeek(), QLocale::LongFormat);
    if (day.year() == today.year())
        return QStringLiteral("%1月%2日 %3").arg(day.month()).arg(day.day()).arg(weekday);
    return QStringLiteral("%1年%2月%3日 %4").arg(day.year()).arg(day.month()).arg(day.day()).arg(weekday);
}

// Day rows carry no internal id; a lookup row carries its day's number plus one.
constexpr quintptr kDayRow = 0;

} // namespace

// Expects the rows newest first; in another order one day could appear as several groups. The
// reset invalidates the view's indexes and its expanded state, which is why refresh() opens the
// days again. Pointers from rowAt() end here too.
void HistoryModel::setRows(const QList<user::HistoryRow>& rows, const QDate& today) {
    beginResetModel();
    m_days.clear();
    // Newest first: a day's rows end where its local midnight is passed, found once per day
    // rather than once per row.
    qint64 dayStarts = std::numeric_limits<qint64>::max();
    for (const user::HistoryRow& r : rows) {
        // A lookup at 00:10 sets the limit to that day's midnight; the next one, at 23:50 the
        // evening before, lies below it and starts a new group. A lookup exactly at midnight still
        // belongs to the day that begins there.
        if (m_days.isEmpty() || r.at.toMSecsSinceEpoch() < dayStarts) {
            const QDate day = r.at.toLocalTime().date();
            dayStarts = day.startOfDay().toMSecsSinceEpoch();
            m_days.append({dayLabel(day, today), {}});
        }
        m_days.last().rows.append(r);
    }
    endResetModel();
}

// Returns null for an invalid index and for a day row, so callers can pass a mixed selection and
// skip what is null. The pointer leads into the model's own list and holds until the next setRows.
const user::HistoryRow* HistoryModel::rowAt(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kDayRow)
        return nullptr;
    const Day& day = m_days.at(int(index.internalId() - 1));
    return &day.rows.at(index.row());
}

// Stores in each index what parent() needs to find the way back. The third lookup of the second
// day has row 2 and internal id 2, that is day number 1 plus one. Adding one keeps the first day's
// lookups apart from kDayRow, which is 0.
QModelIndex HistoryModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= kColumns || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_days.size() ? createIndex(row, column, kDayRow) : QModelIndex();
    // The id is tested first because a lookup's row counts within its day: used as a day number it
    // could be out of range. Lookups have no children.
    if (parent.internalId() != kDayRow || row >= m_days.at(parent.row()).rows.size())
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex HistoryModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kDayRow)
        return {};
    // The day's number is the id minus one, and it is also the day's row. The parent index is
    // given in column 0, the column under which rowCount() reports children.
    return createIndex(int(child.internalId() - 1), 0, kDayRow);
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(m_days.size());
    if (parent.internalId() == kDayRow && parent.column() == 0)
        return int(m_days.at(parent.row()).rows.size());
    return 0;
}

int HistoryModel::columnCount(const QModelIndex&) const {
    return kColumns;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() == kDayRow) {
        const Day& day = m_days.at(index.row());
        if (role == Qt::DisplayRole && index.column() == 0)
            return QStringLiteral("%1（%2）").arg(day.label).arg(day.rows.size());
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    // The index is valid and is not a day row, so rowAt() cannot return null here.
    const user::HistoryRow& r = *rowAt(index);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return (r.starred ? QStringLiteral("★ ") : QString()) +
                   r.at.toLocalTime().toString(QStringLiteral("HH:mm"));
        case 1:
            return memory::nameOf(r.lookup.dictionary);
        case 2:
            return r.lookup.headword;
        default:
            return r.lookup.gloss;
        }
    }
    // The last column is often too narrow for the gloss, so the tooltip gives it in full.
    if (role == Qt::ToolTipRole && index.column() == 3)
        return r.lookup.gloss;
    return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kHeaders[kColumns] = {"时间", "词典", "词条", "释义"};
    // The section is used directly as an array index and must lie below kColumns, as the sections
    // the view asks for do.
    return QString::fromUtf8(kHeaders[section]);
}

HistoryWindow::HistoryWindow(QWidget* parent) : QWidget(parent) {
    MemoryWindowFrame frame = frameMemoryWindow(this, QStringLiteral("fHistory"), QStringLiteral("查询历史"),
                                                QStringLiteral("historySearch"), QStringLiteral("搜索词条或释义"));
    QVBoxLayout* root = frame.root;
    m_search = frame.search;

    m_model = new HistoryModel(this);
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("historyList"));
    m_view->setModel(m_model);
    // Lets the view measure one row instead of all of them, which counts when the list has many
    // thousands.
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->resizeSection(0, 110);
    m_view->header()->resizeSection(1, 60);
    m_view->header()->resizeSection(2, 150);
    m_view->header()->setStretchLastSection(true);
    root->addWidget(m_view, 1);

    QHBoxLayout* buttons = frame.buttons;
    auto button = [this, &frame](const QString& text, const QString& name, auto slot) {
        return frame.button(this, text, name, slot);
    };
    button(QStringLiteral("打开"), QStringLiteral("openEntry"), [this] { openIndex(m_view->currentIndex()); });
    button(QStringLiteral("加星/去星"), QStringLiteral("starEntry"), [this] { starSelected(); });
    button(QStringLiteral("删除"), QStringLiteral("removeEntry"), [this] { removeSelected(); });
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(QStringLiteral("最多保留"), this));
    auto* limit = new QSpinBox(this);
    limit->setObjectName(QStringLiteral("historyLimit"));
    limit->setRange(100, 100'000);
    limit->setSingleStep(500);
    limit->setSuffix(QStringLiteral(" 条"));
    limit->setValue(memory::historyLimit());
    limit->setToolTip(QStringLiteral("更早的记录自动删除，加星的记录不删"));
    // The limit is applied when editing ends and not on each change of value. While 5000 is being
    // typed the box passes through 500, and applying that would cost the user older records.
    onAction(limit, &QSpinBox::editingFinished, this, [limit] { memory::setHistoryLimit(limit->value()); });
    buttons->addWidget(limit);
    button(QStringLiteral("导出…"), QStringLiteral("exportHistory"), [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("导出查询历史"), QStringLiteral("查询历史.tsv"),
                                         QStringLiteral("制表符分隔的文本 (*.tsv *.txt)"));
        if (!path.isEmpty())
            exportTo(path);
    });
    button(QStringLiteral("清空"), QStringLiteral("clearHistory"), [this] { clearAll(); });
    root->addLayout(buttons);

    // The timer must exist before the first refresh(), which stops it. Each start() begins the 200
    // ms again, so a burst of changes leads to one rebuild after the last of them.
    m_later = new QTimer(this);
    m_later->setSingleShot(true);
    m_later->setInterval(200);
    onAction(m_later, &QTimer::timeout, this, &HistoryWindow::refresh);
    onAction(m_search, &QLineEdit::textChanged, this, &HistoryWindow::refresh);
    onAction(m_view, &QTreeView::doubleClicked, this, &HistoryWindow::openIndex);
    onAction(m_view, &QTreeView::activated, this, &HistoryWindow::openIndex);
    onAction(&memory::notifier(), &memory::Notifier::historyChanged, this, [this] {
        // A hidden window skips the work, since showEvent reads the history afresh.
        if (isVisible())
            m_later->start();
    });
    resize(640, 520);
    windows::centreOnDesktop(this);
}

void HistoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    runAction([this] { refresh(); });
}

void HistoryWindow::refresh() {
    // A delayed refresh still waiting would only repeat what is read now.
    m_later->stop();
    user::History* h = memory::history();
    // A search lists its newest matches; a few words more find the older ones.
    const QString text = m_search->text();
    // A search box with nothing but spaces counts as empty and sets no row limit (-1); otherwise
    // at most kSearchRows rows are asked for. The current day is taken at each refresh, so the
    // labels move on after midnight.
    m_model->setRows(h ? h->rows(text, text.trimmed().isEmpty() ? -1 : kSearchRows) : QList<user::HistoryRow>{},
                     platform::clock().now().toLocalTime().date());
    // The newest days open, up to a few hundred lookups; the older ones open when asked (opening
    // all of ten thousand at once would cost more than reading them).
    int open = 0;
    // With days of 120, 250 and 40 lookups, the first two open and bring the total to 370, and the
    // third stays closed. The newest day opens whatever its size.
    for (int d = 0; d < m_model->rowCount() && (d == 0 || open < 300); ++d) {
        const QModelIndex day = m_model->index(d, 0);
        m_view->expand(day);
        open += m_model->rowCount(day);
    }
}

// Gathers the ids of the selected lookups. Day rows are passed over, so selecting a day's heading
// does not include the lookups under it.
QList<qint64> HistoryWindow::selectedIds() const {
    QList<qint64> ids;
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows())
        if (const user::HistoryRow* r = m_model->rowAt(i))
            ids << r->id;
    return ids;
}

void HistoryWindow::removeSelected() {
    if (user::History* h = memory::history()) {
        // The ids are collected in full before the first removal, so the loop does not depend on
        // the selection or the model while the history changes.
        for (qint64 id : selectedIds())
            h->remove(id);
        refresh();
    }
}

// Flips each selected lookup by itself, so a mixed selection comes out with its stars exchanged.
// The pointers stay valid through the loop because a change notice just starts the timer; the
// model is replaced by the refresh() at the end.
void HistoryWindow::starSelected() {
    user::History* h = memory::history();
    if (!h)
        return;
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows())
        if (const user::HistoryRow* r = m_model->rowAt(i))
            h->setStarred(r->id, !r->starred);
    refresh();
}

void HistoryWindow::clearAll() {
    user::History* h = memory::history();
    // Without a history the question is not asked at all.
    if (!h || !askYesNo(this, QStringLiteral("查询历史"), QStringLiteral("清空全部查询历史吗？加星的记录会保留。")))
        return;
    h->clear();
    refresh();
}

// Writes the history without regard to the search text in the window. When there is no history,
// the file is still written, from an empty list of rows.
bool HistoryWindow::exportTo(const QString& path) {
    QList<wordlist::HistoryRow> rows;
    if (user::History* h = memory::history())
        for (const user::HistoryRow& r : h->rows())
            rows.append({r.at.toLocalTime(), memory::nameOf(r.lookup.dictionary), r.lookup.headword, r.lookup.gloss});
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place at commit(). If any of the three
    // steps fails, a file already at that path keeps its old contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(wordlist::historyTsv(rows)) < 0 || !file.commit()) {
        warn(this, QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

// A day row gives null and is ignored, as is the invalid current index when nothing is selected.
void HistoryWindow::openIndex(const QModelIndex& index) {
    if (const user::HistoryRow* r = m_model->rowAt(index))
        memory::reopen(r->lookup.dictionary, r->lookup.headword, r->lookup.ref);
}

} // namespace mozhi
