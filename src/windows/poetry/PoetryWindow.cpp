/*
 * Finds poems in a bound index and shows the chosen one with its notes. Four queries on m_index
 * feed the list views: searches put their statement into m_uq4 through showxx(), the dynasty tab
 * leads from authors in m_uq2 to works in m_uq3, and m_uq1 lists all. A row change or click in a
 * poem list goes by id through showRowOf() to shownr(), which reads the index record and then the
 * text from m_texts. m_highlight carries the searched text to shownr(), so the searches settle it
 * before they change the results.
 */
#include "windows/poetry/PoetryWindow.h"

#include "common/Action.h"
#include "common/BoundList.h"
#include "common/EntryView.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/RedMark.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "lookup/InputForms.h"
#include "lookup/PoetrySearch.h"
#include "settings/ContentCounts.h"
#include "speech/ReadAloud.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "store/Gbk.h"
#include "store/WorkTable.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace mozhi {

namespace {

const QString kSource = QStringLiteral("墨知诗词大全");
const QString kIntroFile = QStringLiteral("shici.txt");

// These are tab indexes and must follow the order of the addTab() calls in buildLists().
enum Tab { ResultsTab = 0, DynastyTab = 1, BrowseTab = 2 };

// first takes index 0, which chosen() reads as no condition; the real choices start at index 1.
QComboBox* fixedList(const QString& name, const QString& first, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->addItem(first);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

// The chosen item of a fixed list; empty for its first item ("…不限": no condition).
QString chosen(const QComboBox* box) {
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

// The introduction may be saved as UTF-8 or, like the content, as GBK.
QString readIntro(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The decoder does its work when the result is converted to QString, so text has to be built
    // before hasError() is asked. On an invalid sequence that text is dropped and the same bytes
    // are decoded as GBK.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? gbk::decode(bytes) : text;
}

} // namespace

// The order matters: the connections open first, then the queries that run on them, then the views
// bound to those queries. The start statements follow, and row changes are wired last.
PoetryWindow::PoetryWindow(QWidget* parent) : ReferenceWindow(parent) {
    setObjectName(QStringLiteral("fsici"));
    setWindowTitle(
        counts::title(QStringLiteral("墨知诗词大全"), QStringLiteral("　"), {{counts::Count::Poems, "诗词", "首"}}));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/poetry.png")));

    m_index = Catalogue::openBound(QStringLiteral("sici.idb"));
    m_texts = Catalogue::openBound(QStringLiteral("sici.dbf"));
    // Must exist before buildLists(), which hands these pointers to the views.
    m_uq1 = std::make_unique<BoundQuery>(m_index);
    m_uq2 = std::make_unique<BoundQuery>(m_index);
    m_uq3 = std::make_unique<BoundQuery>(m_index);
    m_uq4 = std::make_unique<BoundQuery>(m_index);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildQuickSearch(), 2);
    top->addWidget(buildAdvancedSearch(), 5);
    root->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildLists());
    middle->addWidget(buildEntry(), 1);
    root->addLayout(middle, 1);

    // The link does nothing until shownr() has set m_poemId. The label is kept, because shownr()
    // writes the poem's name into it.
    m_poemLabel = addLinkBar(root, this, QStringLiteral("poemLabel"), QString(), QStringLiteral("官方主页"), [this] {
                      if (!m_poemId.isEmpty())
                          openAddress(onlinePage(QStringLiteral("/shici/") + m_poemId + QStringLiteral(".html")));
                  }).entry;

    // The start lists, before any row change is wired: creation shows no poem.
    m_uq1->setStatement(QStringLiteral("select id,tm as 作品,zz as 作者 from sici"));
    // The flag is true for the lists whose statement selects id first, and false for the authors,
    // who have no id column.
    setListColumns(m_list1, true, {155, 55});
    m_uq4->setStatement(QStringLiteral("select id,tm as 作品 from sici"));
    setListColumns(m_list4, true, {210});
    // Fills the dynasty tab before any click, with the Tang authors here and the works of 李白
    // below.
    m_uq2->setStatement(QStringLiteral("select zz as 作者 from poet where nd like '%唐%'"));
    setListColumns(m_list2, false, {155});
    m_uq3->setStatement(QStringLiteral("select id,tm as 作品 from sici where zz ='李白'"));
    setListColumns(m_list3, true, {155});

    // A click also shows the row it lands on: the first row is current from the start without a
    // poem shown, and a click on it would otherwise do nothing.
    const std::pair<BoundQuery*, QTableView*> poemLists[] = {
        {m_uq1.get(), m_list1}, {m_uq3.get(), m_list3}, {m_uq4.get(), m_list4}};
    for (const auto& [list, view] : poemLists) {
        onAction(list, &BoundQuery::afterScroll, this, [this, list] { showRowOf(list); });
        onAction(view, &QTableView::clicked, this, [this, list] { showRowOf(list); });
    }
    auto currentAuthor = [this] {
        const int row = m_uq2->currentRow();
        // Takes the author from the first column, whatever the statement calls it. The start list
        // names it 作者, and a statement from poetry::authorsStatement() need not do the same.
        if (row >= 0)
            showWorks(m_uq2->valueAt(row, m_uq2->columnNames().value(0)));
    };
    onAction(m_uq2.get(), &BoundQuery::afterScroll, this, currentAuthor);
    onAction(m_list2, &QTableView::clicked, this, currentAuthor);

    m_rc->clear();
    // Chosen before the tab signal is connected, so this first switch does not run the handler
    // below.
    m_tabs->setCurrentIndex(DynastyTab);
    // Column 0 holds the id, which is there for showRowOf() and not for the reader.
    onAction(m_tabs, &QTabWidget::currentChanged, this, [this] { m_list1->setColumnHidden(0, true); });

    resize(860, 620);
    windows::centreOnDesktop(this);
}

// Members would otherwise be destroyed in the reverse of their declaration order; resetting the
// queries here makes the outcome independent of how the header arranges them.
PoetryWindow::~PoetryWindow() {
    // The lists' statements go before the connections they run on.
    m_uq1.reset();
    m_uq2.reset();
    m_uq3.reset();
    m_uq4.reset();
}

QWidget* PoetryWindow::buildQuickSearch() {
    const QuickSearch quick = makeQuickSearch(this, QStringLiteral("findButton"), this, [this] { quickSearch(); });
    QGroupBox* box = quick.frame;
    QVBoxLayout* layout = quick.column;
    m_eso = quick.box;
    auto* fields = new QHBoxLayout;
    m_byTitle = new QRadioButton(QStringLiteral("标题"), box);
    m_byTitle->setObjectName(QStringLiteral("byTitle"));
    m_byTitle->setChecked(true);
    m_byAuthor = new QRadioButton(QStringLiteral("作者"), box);
    m_byAuthor->setObjectName(QStringLiteral("byAuthor"));
    // Not kept as a member: the three buttons share one parent and so exclude each other, and
    // quickSearch() takes content as the case where neither of the other two is checked.
    auto* byContent = new QRadioButton(QStringLiteral("内容"), box);
    byContent->setObjectName(QStringLiteral("byContent"));
    fields->addWidget(m_byTitle);
    fields->addWidget(m_byAuthor);
    fields->addWidget(byContent);
    fields->addStretch(1);
    layout->addLayout(fields);
    return box;
}

// Builds the controls that advancedSearch() reads together: three fixed lists, whose first items
// set no condition, and two text boxes for author and title.
QWidget* PoetryWindow::buildAdvancedSearch() {
    auto* box = new QGroupBox(QStringLiteral("高级搜索"), this);
    auto* layout = new QVBoxLayout(box);
    auto* lists = new QHBoxLayout;
    m_cd = fixedList(QStringLiteral("cd"), QStringLiteral("朝代不限"), poetry::dynasties(), box);
    m_tc = fixedList(QStringLiteral("tc"), QStringLiteral("体裁不限"), poetry::genres(), box);
    m_lb = fixedList(QStringLiteral("lb"), QStringLiteral("类别不限"), poetry::categories(), box);
    lists->addWidget(m_cd);
    lists->addWidget(m_tc);
    lists->addWidget(m_lb);
    auto* boxes = new QHBoxLayout;
    m_zz = new QLineEdit(box);
    m_zz->setObjectName(QStringLiteral("zz"));
    installPlaceholder(m_zz, poetry::kContainsPlaceholder, PlaceholderClick::B);
    m_bt = new QLineEdit(box);
    m_bt->setObjectName(QStringLiteral("bt"));
    installPlaceholder(m_bt, poetry::kContainsPlaceholder, PlaceholderClick::B);
    QPushButton* search = namedButton(QStringLiteral("搜索"), QStringLiteral("searchButton"), box);
    onAction(search, &QPushButton::clicked, this, &PoetryWindow::advancedSearch);
    boxes->addWidget(new QLabel(QStringLiteral("作者："), box));
    boxes->addWidget(m_zz, 1);
    boxes->addWidget(new QLabel(QStringLiteral("标题："), box));
    boxes->addWidget(m_bt, 1);
    boxes->addWidget(search);
    layout->addLayout(lists);
    layout->addLayout(boxes);
    return box;
}

// Each tab holds views bound to the queries made in the constructor. Typing in m_edit1 filters
// m_list4 below it, the same list the searches fill, while the dynasty tab narrows from dynasty to
// author to work.
QWidget* PoetryWindow::buildLists() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setFixedWidth(250);

    auto* results = new QWidget(m_tabs);
    auto* resultsLayout = new QVBoxLayout(results);
    m_edit1 = new QLineEdit(results);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    installPlaceholder(m_edit1, QStringLiteral("请输入作品名称"), PlaceholderClick::B);
    onAction(m_edit1, &QLineEdit::textChanged, this, &PoetryWindow::typeAhead);
    m_list4 = makeBoundView(m_uq4.get(), QStringLiteral("uq4"), results);
    resultsLayout->addWidget(m_edit1);
    resultsLayout->addWidget(m_list4, 1);

    auto* byDynasty = new QWidget(m_tabs);
    auto* dynastyLayout = new QHBoxLayout(byDynasty);
    m_dynasties = new QListWidget(byDynasty);
    m_dynasties->setObjectName(QStringLiteral("ListBox1"));
    m_dynasties->addItems(poetry::dynasties());
    m_dynasties->setFixedWidth(52);
    // itemClicked also comes for the item already selected, so a second click on a dynasty loads
    // its authors again.
    onAction(m_dynasties, &QListWidget::itemClicked, this,
             [this](QListWidgetItem* item) { showDynasty(item->text()); });
    auto* authorsAndWorks = new QVBoxLayout;
    m_list2 = makeBoundView(m_uq2.get(), QStringLiteral("uq2"), byDynasty);
    m_list3 = makeBoundView(m_uq3.get(), QStringLiteral("uq3"), byDynasty);
    authorsAndWorks->addWidget(m_list2, 1);
    authorsAndWorks->addWidget(m_list3, 1);
    dynastyLayout->addWidget(m_dynasties);
    dynastyLayout->addLayout(authorsAndWorks, 1);

    auto* browse = new QWidget(m_tabs);
    auto* browseLayout = new QVBoxLayout(browse);
    m_list1 = makeBoundView(m_uq1.get(), QStringLiteral("uq1"), browse);
    browseLayout->addWidget(m_list1);

    // The order gives the indexes that enum Tab relies on.
    m_tabs->addTab(results, QStringLiteral("检索结果"));
    m_tabs->addTab(byDynasty, QStringLiteral("按朝代检索"));
    m_tabs->addTab(browse, QStringLiteral("浏览全部"));
    return m_tabs;
}

QWidget* PoetryWindow::buildEntry() {
    m_entryFrame = new QGroupBox(kSource, this);
    m_entryFrame->setObjectName(QStringLiteral("rcFrame"));
    auto* layout = new QVBoxLayout(m_entryFrame);
    m_rc = makeRichEntryView(m_entryFrame, QStringLiteral("rc"));
    layout->addWidget(m_rc);
    // Needs m_rc, which the menu is built for.
    buildEntryMenu();
    return m_entryFrame;
}

void PoetryWindow::buildEntryMenu() {
    EntryMenuBuilder b(m_rc, this);
    b.copy();
    b.selectAll();
    // The item is kept so that shownr() can put the author's name in its text. m_author is read at
    // the click, so the page matches the poem shown last.
    m_webItem = b.add(QStringLiteral("联网查看诗词"), [this] {
        // The server's search page takes the name as UTF-8, percent-encoded.
        const QString name = QString::fromLatin1(QUrl::toPercentEncoding(m_author));
        openAddress(onlinePage(QStringLiteral("/shici/so.php?tid=2&wd=") + name + QStringLiteral("&f=")));
    });
    b.separator();
    b.readSelection();
    b.stopReading(QStringLiteral("暂停朗读"));
    b.separator();
    // Fills the quick search box from the selection; quickSearch() is not called here.
    b.add(QStringLiteral("选中查诗词"), [this] { m_eso->setText(selection()); });
    b.lookup(QStringLiteral("选中查字典"), LookupDictionary::Character, LookupRule::Character);
    b.lookup(QStringLiteral("选中查词典"), LookupDictionary::Word, LookupRule::Word);
    b.lookup(QStringLiteral("选中查英语"), LookupDictionary::English, LookupRule::English);
    b.lookup(QStringLiteral("选中查成语"), LookupDictionary::Idiom, LookupRule::Word);
    b.separator();
    b.add(QStringLiteral("复制全诗词"), [this] { copyWholeEntry(this, entryText(), kSource); });
    b.separator();
    b.about(QStringLiteral("关于..."));
    b.install();
}

// selectedText() marks paragraph breaks with U+2029 where toPlainText(), used for the whole entry,
// gives newlines.
QString PoetryWindow::selection() const {
    return withCrLf(m_rc->textCursor().selectedText());
}

QString PoetryWindow::entryText() const {
    return withCrLf(m_rc->toPlainText());
}

// Titles and authors are searched by one statement on the index. Content takes the longer way
// through searchContent(), because the poems' texts are in the other database.
void PoetryWindow::quickSearch() {
    const QString text = m_eso->text().trimmed();
    if (text.isEmpty()) {
        warn(this, QStringLiteral("请输入要查询的内容?"));
        return;
    }
    if (m_byTitle->isChecked() || m_byAuthor->isChecked()) {
        // Cleared before showxx(), since a new statement can move the current row and show a poem
        // at once, which would then be marked with the text of an earlier content search.
        m_highlight.clear();
        showxx(poetry::quickStatement(m_byTitle->isChecked() ? poetry::Field::Title : poetry::Field::Author, text),
               NotFound::Warn);
        return;
    }
    searchContent(text);
}

// Searches the texts in m_texts, but the list has to come from m_index, where titles and authors
// are. The ids found are therefore carried over in the work table tmpid, which the list statement
// then reads. Text that is too short or finds nothing ends with a message and leaves the list as
// it is.
void PoetryWindow::searchContent(const QString& text) {
    if (!poetry::contentLongEnough(text)) {
        warn(this, QStringLiteral("查内容至少要输入两个汉字！"));
        return;
    }
    // Set before the results change, so that a poem opened from them has the searched words
    // marked.
    m_highlight = text;
    const QList<qint64> ids =
        textsearch::find(m_texts, poetry::contentSearch(text), poetry::contentStatement(text)).ids;
    if (ids.isEmpty()) {
        warnNoResult(this);
        return;
    }
    // The results list may still be reading the work table it is about to lose.
    m_uq4->close();
    // One transaction for the whole fill: committed row by row, a common word's thousands of
    // rows took seconds. The rows and their order are the same.
    fillWorkTable(m_index,
                  {QStringLiteral("delete from tmpid;"), QStringLiteral("replace INTO tmpid(id) VALUES ("),
                   QStringLiteral(");"), true},
                  ids);
    // The statement takes no search text, as the ids in tmpid already say which poems to list.
    showxx(poetry::contentListStatement(), NotFound::Warn);
}

// Setting the text starts the search through textChanged and typeAhead(). Text equal to what the
// box already holds emits no signal and so starts nothing.
void PoetryWindow::searchFromOutside(const QString& text) {
    m_edit1->setText(text);
}

// Runs at each change of the box. An empty statement leaves the list alone, and finding nothing is
// kept quiet because a half-typed title often matches no poem and a message box would interrupt
// the typing.
void PoetryWindow::typeAhead(const QString& text) {
    m_highlight.clear();
    const QString statement = poetry::typeAheadStatement(text);
    if (statement.isEmpty())
        return;
    showxx(statement, NotFound::Quiet);
    // Traditional characters and full-width letters, in the forms the file holds.
    const QStringList tries = m_uq4->isEmpty() ? forms::alternatives(text) : QStringList();
    // Reached with forms to try only when the text as typed found nothing. The first form that
    // gives rows wins, and later ones are not tried.
    for (const QString& form : tries) {
        const QString s = poetry::typeAheadStatement(form);
        if (s.isEmpty())
            continue;
        showxx(s, NotFound::Quiet);
        if (!m_uq4->isEmpty())
            return;
    }
}

// The fixed lists give an empty string for no condition, while the two boxes are passed as they
// stand. An empty statement means that nothing was set, and the user is told so.
void PoetryWindow::advancedSearch() {
    poetry::AdvancedQuery q;
    q.dynasty = chosen(m_cd);
    q.genre = chosen(m_tc);
    q.category = chosen(m_lb);
    q.author = m_zz->text();
    q.title = m_bt->text();
    const QString statement = poetry::advancedStatement(q);
    if (statement.isEmpty()) {
        warn(this, QStringLiteral("请设置要搜索的内容?"));
        return;
    }
    if (poetry::boxIsSet(q.author))
        m_highlight = q.author.trimmed();
    // Comes second, so the title wins when both boxes are set: with author 李白 and title 静夜思, 静夜思
    // is marked.
    if (poetry::boxIsSet(q.title))
        m_highlight = q.title.trimmed();
    showxx(statement, NotFound::Warn);
}

// The common end of the searches. The results tab comes forward only when there are rows, so a
// search without result leaves the user on the tab they were on; mode decides whether they are
// told.
void PoetryWindow::showxx(const QString& statement, NotFound mode) {
    m_uq4->setStatement(statement);
    // Set again after the statement because the columns can differ: the start list shows titles
    // alone at 210, the results show title and author at 155 and 55.
    setListColumns(m_list4, true, {155, 55});
    if (!m_uq4->isEmpty())
        m_tabs->setCurrentIndex(ResultsTab);
    else if (mode == NotFound::Warn)
        warnNoResult(this);
}

// Changes the authors only. The works follow through the connection on m_uq2 when its current row
// changes.
void PoetryWindow::showDynasty(const QString& dynasty) {
    m_uq2->setStatement(poetry::authorsStatement(dynasty));
    setListColumns(m_list2, false, {155});
}

void PoetryWindow::showWorks(const QString& author) {
    m_uq3->setStatement(poetry::worksStatement(author));
    setListColumns(m_list3, true, {155});
}

// Shared by the three poem lists. It finds the id by column name, so a statement given to one of
// them must select a column called id. An empty list has no current row and shows nothing.
void PoetryWindow::showRowOf(BoundQuery* list) {
    if (list->currentRow() < 0)
        return;
    const QString id = list->value(QStringLiteral("id"));
    if (!id.isEmpty())
        shownr(poetry::poemStatement(id));
}

// Shows one poem from two databases: title, author and the other short fields from the index, the
// long texts from m_texts by the same id. When the index has no such record, it returns before
// changing anything on screen.
void PoetryWindow::shownr(const QString& statement) {
    const RowTable index = m_index.query(statement);
    if (index.isEmpty())
        return;
    poetry::Poem poem;
    const QString id = index.value(QStringLiteral("id"));
    poem.tm = index.value(QStringLiteral("tm"));
    poem.zz = index.value(QStringLiteral("zz"));
    poem.nd = index.value(QStringLiteral("nd"));
    poem.tc = index.value(QStringLiteral("tc"));
    poem.lb = index.value(QStringLiteral("lb"));
    m_entryFrame->setTitle(poem.zz + QStringLiteral(" : ") + poem.tm);
    m_poemId = id;
    m_author = poem.zz;
    // The dynasty is added when known: 李白 with 唐 gives 李白〔唐〕, and without it just 李白.
    setCurrentHeadword(poem.tm, {}, poem.zz + (poem.nd.isEmpty() ? QString() : QStringLiteral("〔%1〕").arg(poem.nd)));
    m_webItem->setText(QStringLiteral("查看[") + poem.zz + QStringLiteral("]诗词"));

    // The same statement text runs on this second database, so it has to be valid for the tables
    // of both.
    const RowTable texts = m_texts.query(poetry::poemStatement(id));
    if (!texts.isEmpty()) {
        poem.nr = texts.value(QStringLiteral("nr"));
        poem.yw = texts.value(QStringLiteral("yw"));
        poem.zs = texts.value(QStringLiteral("zs"));
        poem.jx = texts.value(QStringLiteral("jx"));
        // The poet is looked up by name, not by id. An author without a record leaves js empty and
        // the poem is still shown.
        const RowTable poet = m_index.query(poetry::poetStatement(poem.zz));
        if (!poet.isEmpty())
            poem.js = poet.value(QStringLiteral("js"));
        m_rc->setPlainText(forView(poetry::formatPoem(poem)));
    }
    m_poemLabel->setText(poem.zz + QStringLiteral(":") + poem.tm);
    flipNavyRed(m_poemLabel);
    // Has to follow setPlainText(), which replaces the document along with its formatting. Passing
    // the text as its own replacement keeps the wording unchanged.
    if (!m_highlight.isEmpty())
        RearchAndReplace(m_rc, m_highlight, m_highlight);
}

// Puts the introduction where poems are later shown. A file that is missing or cannot be opened
// leaves the view empty, without a message.
void PoetryWindow::firstActivation() {
    m_rc->clear();
    if (QFile::exists(Catalogue::path(kIntroFile)))
        m_rc->setPlainText(forView(readIntro(Catalogue::path(kIntroFile))));
    m_entryFrame->setTitle(kSource);
}

} // namespace mozhi
