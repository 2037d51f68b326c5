/*
 * Shows word groups in two lists on separate tabs and, for a clicked group, a text with its
 * partners and the meanings of words. Both lists and the group text read through one connection,
 * m_riched, while meanings come from two further databases: the word finds an id in the first, and
 * the id finds the explanation in the second. The constructor builds the widgets, fills both lists
 * and leaves the text empty. A search narrows only the list it belongs to; refreshing puts both
 * full lists back.
 */
#include "windows/words/SynonymsAntonymsWindow.h"

#include "common/Action.h"
#include "common/BoundList.h"
#include "common/CrossLookup.h"
#include "common/EntryView.h"
#include "common/Platform.h"
#include "common/SearchText.h"
#include "common/TabbedLists.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "settings/ContentCounts.h"
#include "store/Catalogue.h"
#include "store/Sql.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace mozhi {

namespace {
const QList<int> kWidths = {70, 96};
}

SynonymsAntonymsWindow::SynonymsAntonymsWindow(QWidget* parent)
    : QWidget(parent), m_riched(Catalogue::openBound(QStringLiteral("riched.dll"))),
      m_index(Catalogue::openBound(QStringLiteral("ciyu.edt"))),
      m_detail(Catalogue::openBound(QStringLiteral("ciyu.dbf"))) {
    setObjectName(QStringLiteral("fjinyi"));
    setWindowTitle(counts::title(
        QStringLiteral("近义词+反义词"), QStringLiteral("　"),
        {{counts::Count::SynonymGroups, "近义词", "组"}, {counts::Count::AntonymGroups, "反义词", "组"}}));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/jinyi.png")));

    // Both lists keep reading through m_riched, as shownr does. The header declares it before the
    // lists, so they are destroyed first; keep that order.
    m_synonyms = std::make_unique<BoundList>(m_riched, this);
    m_antonyms = std::make_unique<BoundList>(m_riched, this);
    m_antonyms->view()->setObjectName(QStringLiteral("DBGridEh2"));
    const TabbedLists t =
        buildTabbedLists(this, {QStringLiteral("搜近义词"), QStringLiteral("搜反义词"), QStringLiteral("刷新全部")},
                         QStringLiteral("近义词+反义词"), {QStringLiteral("近义词"), QStringLiteral("反义词")},
                         {m_synonyms->view(), m_antonyms->view()});
    m_tabs = t.tabs;
    m_memo = t.memo;
    // The indexes rely on the order of the captions passed to buildTabbedLists, so a new caption
    // in the middle shifts those after it.
    onAction(t.buttons.at(0), &QPushButton::clicked, this, &SynonymsAntonymsWindow::searchSynonyms);
    onAction(t.buttons.at(1), &QPushButton::clicked, this, &SynonymsAntonymsWindow::searchAntonyms);
    onAction(t.buttons.at(2), &QPushButton::clicked, this, &SynonymsAntonymsWindow::refreshAll);
    // Only a click shows an entry: moving through a list with the keyboard shows nothing.
    m_synonyms->onRowChosen(
        this, [this](const QString& id) { shownr(words::fanyiEntryStatement(id), words::Partners::Synonyms); }, false);
    m_antonyms->onRowChosen(
        this, [this](const QString& id) { shownr(words::fanyiEntryStatement(id), words::Partners::Antonyms); }, false);
    buildEntryMenu();

    setFixedSize(617, 499);
    windows::centreOnDesktop(this);

    // The results are ignored here, so a list without rows opens quietly; only the two searches
    // warn.
    reopen(*m_synonyms, words::synonymListStatement());
    reopen(*m_antonyms, words::antonymListStatement());
    m_tabs->setCurrentIndex(0);
    m_memo->clear();
}

// Defined here because the header only forward-declares BoundList, and unique_ptr needs the
// complete type to delete it.
SynonymsAntonymsWindow::~SynonymsAntonymsWindow() = default;

void SynonymsAntonymsWindow::buildEntryMenu() {
    EntryMenuBuilder b(m_memo, this);
    b.copy();
    b.separator();
    b.lookup(QStringLiteral("选中查词典"), LookupDictionary::Word, LookupRule::Word);
    b.lookup(QStringLiteral("选中查字典"), LookupDictionary::Character, LookupRule::Character);
    b.lookup(QStringLiteral("选中查成语"), LookupDictionary::Idiom, LookupRule::Word);
    b.separator();
    b.about();
    b.install();
}

void SynonymsAntonymsWindow::selectPage(int page) {
    m_tabs->setCurrentIndex(page);
}

// Returns false when the statement gives the list no rows, which the searches turn into a warning.
bool SynonymsAntonymsWindow::reopen(BoundList& list, const QString& statement) {
    return list.reopen(statement, kWidths);
}

void SynonymsAntonymsWindow::searchSynonyms() {
    // A prompt that returns nothing and one that returns only blanks both become an empty text
    // here, and then neither tab nor list changes.
    const std::optional<QString> typed = askSearchText(QStringLiteral("近义词"));
    const QString text = typed.value_or(QString()).trimmed();
    if (text.isEmpty())
        return;
    // The tab is switched before the query, so the hits or the warning appear over the list that
    // was searched.
    m_tabs->setCurrentIndex(0);
    if (!reopen(*m_synonyms, words::synonymSearchStatement(text)))
        warnNoResult(this);
}

void SynonymsAntonymsWindow::searchAntonyms() {
    const std::optional<QString> typed = askSearchText(QStringLiteral("反义词"));
    const QString text = typed.value_or(QString()).trimmed();
    if (text.isEmpty())
        return;
    // Page 1 holds the antonyms; otherwise this follows searchSynonyms step by step.
    m_tabs->setCurrentIndex(1);
    if (!reopen(*m_antonyms, words::antonymSearchStatement(text)))
        warnNoResult(this);
}

// Leaves the current tab and the entry text as they are.
void SynonymsAntonymsWindow::refreshAll() {
    reopen(*m_synonyms, words::synonymListStatement());
    reopen(*m_antonyms, words::antonymListStatement());
}

// Returns nothing if either row is missing, so a word that is in the index but has no detail row
// counts as having no meaning.
std::optional<words::Meaning> SynonymsAntonymsWindow::meaningOf(const QString& item) {
    // The word stands inside a quoted SQL literal, so a quote in it must be escaped.
    const RowTable word =
        m_index.query(QStringLiteral("select * from ciyu where ci='") + sqlEscape(item) + QStringLiteral("'"));
    if (word.isEmpty())
        return std::nullopt;
    // The two tables sit in different databases on different connections, so the id is carried
    // over by hand instead of by a join.
    const RowTable detail = m_detail.query(words::wordEntryStatement(word.value(QStringLiteral("id"))));
    if (detail.isEmpty())
        return std::nullopt;
    return words::Meaning{word.value(QStringLiteral("ci")), detail.value(QStringLiteral("nr"))};
}

// Runs in stages that overwrite each other in the text box: a loading line, progress texts, then
// the entry. If the group is not found, text stays empty and the last line clears the loading
// line.
void SynonymsAntonymsWindow::shownr(const QString& statement, words::Partners kind) {
    m_memo->setPlainText(QStringLiteral("数据正在载入"));
    const RowTable group = m_riched.query(statement);
    QString text;
    if (!group.isEmpty()) {
        m_memo->setPlainText(QStringLiteral("数据正在载入..."));
        // The first callback fetches the meaning of a word when partnersEntry asks for one; the
        // second shows its progress texts in the box until the finished entry replaces them.
        text = words::partnersEntry(
            group.value(QStringLiteral("a")), group.value(QStringLiteral("b")), group.value(QStringLiteral("c")), kind,
            [this](const QString& item) { return meaningOf(item); },
            [this](const QString& progress) { m_memo->setPlainText(progress); });
    }
    m_memo->setPlainText(forView(text));
}

} // namespace mozhi
