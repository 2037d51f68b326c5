/*
 * Shows a list of characters and a list of words, both read from riched.dll, with one entry box
 * shared between them. Choosing a row turns its id into a statement, which shownr runs and writes
 * to the box as formatted text. Searching and refreshing replace a list's rows through reopen,
 * which also shows the first row's entry. As both lists write to the same box, the one that wrote
 * last decides what it holds.
 */
#include "windows/words/ClassicalChineseWindow.h"

#include "common/Action.h"
#include "common/BoundList.h"
#include "common/Platform.h"
#include "common/SearchText.h"
#include "common/SuiteWindow.h"
#include "common/TabbedLists.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "settings/ContentCounts.h"
#include "store/Catalogue.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace mozhi {

namespace {

// The character column is a little narrower after a search than at creation or after a refresh.
const QList<int> kCharacterWidths = {168};
const QList<int> kFoundCharacterWidths = {164};
// The two word columns together take 168, the same as the single character column.
const QList<int> kWordWidths = {84, 84};

// The page of the pinyin and Wubi window that lays classical text out in columns.
constexpr int kVerticalLayoutPage = 4;

} // namespace

ClassicalChineseWindow::ClassicalChineseWindow(QWidget* parent)
    : QWidget(parent), m_riched(Catalogue::openBound(QStringLiteral("riched.dll"))) {
    setObjectName(QStringLiteral("fguyu"));
    setWindowTitle(counts::title(
        QStringLiteral("文言文字典词典"), QStringLiteral("　"),
        {{counts::Count::ClassicalCharacters, "古汉字", "个"}, {counts::Count::ClassicalWords, "古汉语词", "条"}}));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/guyu.png")));

    // Both lists work on m_riched, opened in the initializer list, and their views must exist
    // before buildTabbedLists places them in the tabs.
    m_characters = std::make_unique<BoundList>(m_riched, this);
    m_words = std::make_unique<BoundList>(m_riched, this);
    m_words->view()->setObjectName(QStringLiteral("DBGridEh2"));
    // The order of these lists carries meaning: the captions fix which button each index below
    // refers to, and the views fix that tab 0 holds the characters and tab 1 the words, as the
    // searches expect.
    const TabbedLists t =
        buildTabbedLists(this,
                         {QStringLiteral("搜文言字"), QStringLiteral("搜文言词"), QStringLiteral("刷新全部"),
                          QStringLiteral("古书排版")},
                         QStringLiteral("文言文"), {QStringLiteral("古文字典"), QStringLiteral("古文词典")},
                         {m_characters->view(), m_words->view()});
    m_tabs = t.tabs;
    m_memo = t.memo;
    onAction(t.buttons.at(0), &QPushButton::clicked, this, &ClassicalChineseWindow::searchCharacters);
    onAction(t.buttons.at(1), &QPushButton::clicked, this, &ClassicalChineseWindow::searchWords);
    onAction(t.buttons.at(2), &QPushButton::clicked, this, &ClassicalChineseWindow::refreshAll);
    onAction(t.buttons.at(3), &QPushButton::clicked, this, &ClassicalChineseWindow::openVerticalLayout);
    // The kind is given twice and must agree: in the statement it selects what is read, in shownr
    // how the row is formatted.
    m_characters->onRowChosen(
        this,
        [this](const QString& id) {
            shownr(words::classicalEntryStatement(words::Classical::Characters, id), words::Classical::Characters);
        },
        true);
    m_words->onRowChosen(
        this,
        [this](const QString& id) {
            shownr(words::classicalEntryStatement(words::Classical::Words, id), words::Classical::Words);
        },
        true);

    setFixedSize(617, 499);
    windows::centreOnDesktop(this);

    // reopen writes to m_memo, so the box has to be assigned before this. The results are ignored:
    // a list that does not open brings no warning here, unlike in a search.
    reopen(*m_characters, words::Classical::Characters, words::guziListStatement(), kCharacterWidths);
    reopen(*m_words, words::Classical::Words, words::guciListStatement(), kWordWidths);
    m_tabs->setCurrentIndex(0);
    // Opening the lists showed their first rows; the window still starts without an entry.
    m_memo->clear();
}

// Defined here, where BoundList is a complete type, as deleting the lists requires.
ClassicalChineseWindow::~ClassicalChineseWindow() = default;

bool ClassicalChineseWindow::reopen(BoundList& list, words::Classical kind, const QString& statement,
                                    const QList<int>& widths) {
    // Opening a list is a change of its current row: its first row is shown.
    if (!list.reopen(statement, widths))
        return false;
    // Row 0 is asked for only after the list has reopened successfully. On failure the entry box
    // is not touched, and clearing it is left to the caller.
    shownr(words::classicalEntryStatement(kind, list.key(0)), kind);
    return true;
}

void ClassicalChineseWindow::noResult() {
    // The empty list and the entry agree: no entry is left from before the search.
    m_memo->clear();
    warnNoResult(this);
}

void ClassicalChineseWindow::searchCharacters() {
    // Cancelling and blank input both give an empty text and return before anything changes, so
    // the tab, the list and the entry stay as they were.
    const QString text = askSearchText(QStringLiteral("文言文")).value_or(QString()).trimmed();
    if (text.isEmpty())
        return;
    // The tab changes before the search runs, so the characters are in front even when nothing is
    // found.
    m_tabs->setCurrentIndex(0);
    if (!reopen(*m_characters, words::Classical::Characters, words::guziSearchStatement(text), kFoundCharacterWidths))
        noResult();
}

void ClassicalChineseWindow::searchWords() {
    const QString text = askSearchText(QStringLiteral("文言文")).value_or(QString()).trimmed();
    if (text.isEmpty())
        return;
    m_tabs->setCurrentIndex(1);
    // A false result means there is no first row to show, so noResult clears the entry left from
    // before.
    if (!reopen(*m_words, words::Classical::Words, words::guciSearchStatement(text), kWordWidths))
        noResult();
}

void ClassicalChineseWindow::refreshAll() {
    // The order decides the entry shown: each reopen writes its first row to the shared box, so
    // after both succeed it holds the first character's entry, not the first word's. The current
    // tab is not changed.
    reopen(*m_words, words::Classical::Words, words::guciRefreshStatement(), kWordWidths);
    reopen(*m_characters, words::Classical::Characters, words::guziRefreshStatement(), kCharacterWidths);
}

void ClassicalChineseWindow::openVerticalLayout() {
    // The layout tool is a page of the pinyin and Wubi window; without that window, nothing.
    QWidget* window = windows::find(WindowId::LanguageTools);
    // dynamic_cast gives null for a null pointer as well as for a window that is not a
    // PagedWindow, so one test covers both.
    auto* paged = dynamic_cast<PagedWindow*>(window);
    if (!paged)
        return;
    // The page is selected first, so the window comes to the front already on the right tab.
    paged->selectPage(kVerticalLayoutPage);
    windows::showInFront(window);
}

void ClassicalChineseWindow::shownr(const QString& statement, words::Classical kind) {
    // A statement without a row leaves the box as it was.
    const RowTable row = m_riched.query(statement);
    if (row.isEmpty())
        return;
    // Entries of both kinds are read from columns named a and b, so the statement for either kind
    // has to supply them.
    m_memo->setPlainText(
        forView(words::classicalEntry(kind, row.value(QStringLiteral("a")), row.value(QStringLiteral("b")))));
}

} // namespace mozhi
