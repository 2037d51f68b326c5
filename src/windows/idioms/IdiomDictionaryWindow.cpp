/*
 * Drives an idiom dictionary window with three ways in: type-ahead, a search by mode, and an idiom
 * chain game. Both searches end in fill, which lists rows from the index file and shows the first;
 * a row chosen in the list goes through showRow and shownr. The two paths meet in showEntry, which
 * joins the index and detail rows into one entry, stores headword and pinyin for reading aloud,
 * and writes the text view. shownr also renews the online address that the label and the menu item
 * open. The chain game writes into the same text view without touching the list.
 */
#include "windows/idioms/IdiomDictionaryWindow.h"

#include "common/Action.h"
#include "common/EntrySpeaker.h"
#include "common/EntryView.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "lookup/IdiomSearch.h"
#include "lookup/InputForms.h"
#include "settings/ContentCounts.h"
#include "settings/SiteSettings.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "store/Gbk.h"
#include "store/ResultList.h"
#include "store/Sql.h"
#include "store/WorkTable.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace mozhi {

namespace {

// The index file answers the list and chain queries and holds the work table yy. The detail file
// is read beside it for single entries and for the detail modes of search.
const QString kIndex = QStringLiteral("chengyu.edt");
const QString kDetail = QStringLiteral("chengyu.dbf");
const QString kSource = QStringLiteral("墨知成语词典");

// A statement passed to fill has to deliver these columns by name, as the start statement in the
// constructor does. The id is hidden in the view and serves to open the row's entry.
const QList<ResultColumn> kColumns = {{QStringLiteral("id"), QStringLiteral("ID"), 8},
                                      {QStringLiteral("chengyu"), QStringLiteral("成语"), 18},
                                      {QStringLiteral("py2"), QStringLiteral("拼音"), 7}};
// Has no pinyin column: it carries the notice that showno puts in place of hits.
const QList<ResultColumn> kPlaceholderColumns = {{QStringLiteral("id"), QStringLiteral("ID"), 8},
                                                 {QStringLiteral("chengyu"), QStringLiteral("成语"), 28}};

} // namespace

// The last step is a real fill, which uses the list, the text view, the speaker, the menu item and
// the online label, so they have to be built by then. buildChainFrame creates m_count and
// therefore runs before its index is set.
IdiomDictionaryWindow::IdiomDictionaryWindow(QWidget* parent) : ReferenceWindow(parent) {
    setObjectName(QStringLiteral("fchengyu"));
    setWindowTitle(
        counts::title(QStringLiteral("墨知成语词典"), QStringLiteral("　"), {{counts::Count::Idioms, "成语", "条"}}));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/chengyu.png")));
    addCompanion(WindowId::IdiomPuzzles);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* searchFrame = new QGroupBox(QStringLiteral("成语速查"), this);
    auto* chainFrame = new QGroupBox(QStringLiteral("成语接龙游戏"), this);
    top->addWidget(searchFrame, 1);
    top->addWidget(chainFrame, 1);
    buildSearchFrame(searchFrame);
    buildChainFrame(chainFrame);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    auto* listFrame = new QGroupBox(QStringLiteral("成语检索"), this);
    auto* listLayout = new QVBoxLayout(listFrame);
    m_edit1 = new QLineEdit(listFrame);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    installPlaceholder(m_edit1, QStringLiteral("请输入拼音或汉字"), PlaceholderClick::A);
    // Connected after installPlaceholder, so text set by that call cannot reach typeAhead while
    // m_model is null.
    onAction(m_edit1, &QLineEdit::textChanged, this, &IdiomDictionaryWindow::typeAhead);
    m_model = new ResultList(this);
    m_list = makeResultView(m_model, listFrame);
    onAction(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
             [this](const QModelIndex& current) { showRow(current.row(), false); });
    onAction(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) { showRow(index.row(), true); });
    listLayout->addWidget(m_edit1);
    listLayout->addWidget(m_list, 1);
    middle->addWidget(listFrame, 2);

    m_entryFrame = new QGroupBox(QStringLiteral("成语释义"), this);
    m_entryFrame->setObjectName(QStringLiteral("entryFrame"));
    auto* entryLayout = new QVBoxLayout(m_entryFrame);
    auto* tools = new QToolBar(m_entryFrame);
    addToolAction(tools, QStringLiteral("朗读成语"), QStringLiteral("readHeadword"), this,
                  [this] { readaloud::read(currentHeadword().trimmed(), m_pinyin); });
    addToolAction(tools, QStringLiteral("复制整个词条"), QStringLiteral("copyEntry"), this,
                  [this] { copyWholeEntry(this, entryText(), kSource); });
    m_memo = makeEntryView(m_entryFrame);
    m_speaker =
        new EntrySpeaker(m_memo, QStringLiteral("pySpeaker"), QStringLiteral("成语"), QStringLiteral("朗读成语"));
    m_speaker->rideOn(m_memo);
    addMemoryTools(tools);
    entryLayout->addWidget(tools);
    entryLayout->addWidget(m_memo, 1);
    middle->addWidget(m_entryFrame, 3);
    buildEntryMenu();

    m_onlineLabel =
        addLinkBar(root, this, QStringLiteral("onlineLabel"), QString(), QStringLiteral("官方网站"), [this] {
            // Read at the click instead of being captured, so the link follows the entry that
            // shownr handled last.
            openAddress(m_onlineAddress);
        }).entry;
    m_onlineLabel->hide(); // until the first entry

    setFixedSize(780, 560);
    windows::centreOnDesktop(this);

    // The start page: a random stretch of the list.
    m_count->setCurrentIndex(8);
    // Holds until shownr builds the address of an entry. If the start fill finds no rows, the menu
    // item leads to the home page.
    m_onlineAddress = SiteSettings::current().homePage;
    // Say n is 1200: the list gets up to 1000 idioms with ids above 1200. The quiet mode keeps an
    // empty result from opening a message box while the window is being built.
    const int n = platform::clock().random(4500);
    showxx(QStringLiteral("select id,chengyu,py2 from chengyu where id>") + QString::number(n) +
               QStringLiteral(" limit 1000"),
           NotFound::Quiet);
}

IdiomDictionaryWindow::~IdiomDictionaryWindow() = default;

void IdiomDictionaryWindow::buildSearchFrame(QWidget* frame) {
    auto* layout = new QHBoxLayout(frame);
    m_soedit = new QLineEdit(frame);
    m_soedit->setObjectName(QStringLiteral("soedit"));
    installPlaceholder(m_soedit, QStringLiteral("请输入搜索内容"), PlaceholderClick::A);
    m_mode = new QComboBox(frame);
    m_mode->setObjectName(QStringLiteral("somode"));
    // The position of an item is the mode number search passes on, from 0 for 模糊 to 7 for 示例, so
    // the order here has to agree with the modes in idioms.
    m_mode->addItems({QStringLiteral("模糊"), QStringLiteral("精确"), QStringLiteral("词首"), QStringLiteral("词尾"),
                      QStringLiteral("拼音"), QStringLiteral("解释"), QStringLiteral("出处"), QStringLiteral("示例")});
    QPushButton* find = namedButton(QStringLiteral("查找"), QStringLiteral("sobtn"), frame);
    onAction(find, &QPushButton::clicked, this, &IdiomDictionaryWindow::search);
    enterClicks(m_soedit, find);
    LinkLabel* help = helpLabel(QStringLiteral("soHelp"), idioms::kModeHelp, this);
    layout->addWidget(m_soedit, 1);
    layout->addWidget(m_mode);
    layout->addWidget(find);
    layout->addWidget(help);
}

void IdiomDictionaryWindow::buildChainFrame(QWidget* frame) {
    auto* layout = new QHBoxLayout(frame);
    m_jl = new QLineEdit(frame);
    m_jl->setObjectName(QStringLiteral("jl"));
    installPlaceholder(m_jl, QStringLiteral("请输入成语"), PlaceholderClick::A);
    m_jl->setMinimumWidth(110);
    m_count = new QComboBox(frame);
    m_count->setObjectName(QStringLiteral("jlcount"));
    // The item's text is the number itself, read back with toInt in startChain. The constructor
    // selects by position: index 8 is 10, so a number inserted before it would change the preset.
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 40, 50})
        m_count->addItem(QString::number(n));
    QPushButton* go = namedButton(QStringLiteral("接龙"), QStringLiteral("jlbtn"), frame);
    onAction(go, &QPushButton::clicked, this, &IdiomDictionaryWindow::startChain);
    QPushButton* puzzles = namedButton(QStringLiteral("趣味成语"), QStringLiteral("tikbtn"), frame);
    onAction(puzzles, &QPushButton::clicked, this, [] { windows::showIfPresent(WindowId::IdiomPuzzles); });
    LinkLabel* help = helpLabel(QStringLiteral("jlHelp"), idioms::kChainHelp, this);
    layout->addWidget(m_jl, 1);
    layout->addWidget(m_count);
    layout->addWidget(new QLabel(QStringLiteral("条"), frame));
    layout->addWidget(go);
    layout->addWidget(puzzles);
    layout->addWidget(help);
}

void IdiomDictionaryWindow::buildEntryMenu() {
    // The online item is kept because shownr writes the current idiom into its text.
    m_onlineItem =
        installEntryMenu(m_memo, this,
                         {QStringLiteral("联网查此成语"), [this] { openAddress(m_onlineAddress); },
                          QStringLiteral("复制整个词条"), [this] { copyWholeEntry(this, entryText(), kSource); }})
            .online;
}

// Reads the view and not the stored entry, so what stands there is copied, a chain included.
QString IdiomDictionaryWindow::entryText() const {
    return entryViewText(m_memo);
}

// Tries the text as typed, then other forms of it, then its pinyin, and stops at the first
// statement with hits. A miss puts showno's notice into the list, and a later hit replaces it.
// Text that gives no statement ends the search before the other forms are tried.
void IdiomDictionaryWindow::typeAhead(const QString& text) {
    const QString statement = idioms::typeAheadStatement(text);
    if (statement.isEmpty())
        return;
    if (fill(statement, NotFound::Quiet))
        return;
    // Input in another form: traditional characters, full-width letters, pinyin with tones, then
    // an idiom's whole pinyin.
    for (const QString& form : forms::alternatives(text))
        if (const QString s = idioms::typeAheadStatement(form); !s.isEmpty() && fill(s, NotFound::Quiet))
            return;
    // Two ways to end without a search: the text is not pinyin, or keyStatement has no statement
    // for it. In both cases the notice from the first miss stays in the list.
    const std::optional<forms::Pinyin> pinyin = forms::pinyin(text);
    const std::optional<QString> whole = pinyin ? idioms::keyStatement(*pinyin) : std::nullopt;
    if (!whole)
        return;
    // The first miss has already put the notice into the list, so a database error here looks like
    // any other miss.
    try {
        fill(*whole, NotFound::Quiet);
    } catch (const DatabaseError&) {
        // an idiom file from before the pinyin table
    }
}

void IdiomDictionaryWindow::search() {
    const QString typed = m_soedit->text().trimmed();
    // Tested on the escaped text, so input of which escaping leaves nothing is refused like an
    // empty box.
    if (sqlEscape(typed).isEmpty()) {
        warn(this, QStringLiteral("请输入要搜索的内容！"));
        return;
    }
    // The box gives the wish, effectiveMode the mode that counts. It gets the text untrimmed,
    // while the statement is made from the trimmed text.
    const int mode = idioms::effectiveMode(m_mode->currentIndex(), m_soedit->text());
    QString statement = idioms::modeStatement(mode, typed);
    if (idioms::isDetailMode(mode)) {
        // A detail mode takes two steps: the ids are collected from the detail file, then stored
        // in table yy of the index file. detailListStatement takes no ids, so the table is how the
        // result reaches the list query.
        const QList<qint64> ids =
            textsearch::find(Catalogue::direct(kDetail), idioms::detailSearch(mode, typed), statement).ids;
        // Without the delete, ids of the previous search would count as hits. replace lets an id
        // come twice without breaking a unique key, and within one transaction SQLite need not
        // commit for each id.
        fillWorkTable(Catalogue::direct(kIndex),
                      {QStringLiteral("delete from yy"), QStringLiteral("replace INTO yy(id) VALUES ("),
                       QStringLiteral(");"), true, QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("COMMIT")},
                      ids);
        statement = idioms::detailListStatement();
    }
    showxx(statement, NotFound::Warn);
}

void IdiomDictionaryWindow::showxx(const QString& statement, NotFound mode) {
    fill(statement, mode);
}

// Returns whether there were hits, which typeAhead uses to decide on its next attempt. On a miss
// showno decides what the user sees, and the entry text stays as it was.
bool IdiomDictionaryWindow::fill(const QString& statement, NotFound mode) {
    const RowTable rows = Catalogue::query(kIndex, statement);
    if (rows.isEmpty()) {
        showno(mode);
        return false;
    }
    const QString firstId = rows.valueAt(0, QStringLiteral("id"));
    m_model->fill(kColumns, rows);
    m_list->setColumnHidden(0, true);
    // A row change made here runs showRow and shownr, which set the online address and write the
    // Short text. showFull has to come after it, or the Short text would replace the Full one.
    m_list->setCurrentIndex(m_model->index(0, 1));
    showFull(firstId);
    return true;
}

// The id goes into the statement unquoted, so it has to be a number; fill passes the id column of
// its first row.
void IdiomDictionaryWindow::showFull(const QString& id) {
    showEntry(QStringLiteral("SELECT * FROM chengyu where id=") + id, idioms::EntryFormat::Full);
}

// Runs one statement on both files, so both need a table chengyu with matching ids. A miss in the
// index returns before anything on screen changes, while an empty detail result is still handed to
// entryOf. The index row is returned so that shownr can build its address without another query.
RowTable IdiomDictionaryWindow::showEntry(const QString& statement, idioms::EntryFormat format) {
    RowTable index = Catalogue::query(kIndex, statement);
    if (index.isEmpty())
        return index;
    const RowTable detail = Catalogue::query(kDetail, statement);
    const idioms::IdiomEntry e = idioms::entryOf(index, detail);
    m_entryFrame->setTitle(QStringLiteral("成语: ") + e.chengyu);
    setCurrentEntry({e.chengyu, e.pingyin, e.diangu, {}, e.lizi});
    m_pinyin = e.pingyin;
    m_memo->setPlainText(forView(idioms::formatEntry(e, format)));
    m_speaker->setEntry(e.chengyu, m_pinyin);
    return index;
}

// The quiet form replaces the list with a notice; the other form leaves the list alone and opens a
// message box.
void IdiomDictionaryWindow::showno(NotFound mode) {
    if (mode == NotFound::Quiet) {
        m_model->reset(kPlaceholderColumns);
        m_model->setPlaceholder(QStringLiteral("无此开头成语"));
        m_list->setColumnHidden(0, true);
        return;
    }
    warn(this, QStringLiteral("没有搜索结果,请检查输入内容是否有误?"));
}

// A click is not checked against the entry in view, so clicking the first row after a fill turns
// its Full text into the Short one. The two statements differ in the quotes: on a column of
// integer affinity SQLite converts '25' to 25, and both find the same row.
void IdiomDictionaryWindow::showRow(int row, bool clicked) {
    const QString id = m_model->key(row);
    if (id.isEmpty())
        return;
    shownr(clicked ? QStringLiteral("SELECT * FROM chengyu where id=") + id + QStringLiteral(" limit 1")
                   : QStringLiteral("SELECT * FROM chengyu where id='") + id + QStringLiteral("' limit 1"));
}

void IdiomDictionaryWindow::shownr(const QString& statement) {
    if (statement.isEmpty())
        return;
    const RowTable index = showEntry(statement, idioms::EntryFormat::Short);
    if (index.isEmpty())
        return;
    const QString idiom = currentHeadword();
    // For id 25 and py2 abcd the path is /chengyu/25_abcd.html. It is set before the label is
    // shown, so a click finds the address of this idiom.
    m_onlineAddress = onlinePage(QStringLiteral("/chengyu/") + index.value(QStringLiteral("id")) + QLatin1Char('_') +
                                 index.value(QStringLiteral("py2")) + QStringLiteral(".html"));
    showOnlineLabel(m_onlineLabel, idiom);
    m_onlineItem->setText(QStringLiteral("网上:") + idiom);
}

// The second line starts the search, through textChanged and typeAhead; the first prepares the box
// that 查找 reads.
void IdiomDictionaryWindow::searchFromOutside(const QString& text) {
    m_soedit->setText(text);
    m_edit1->setText(text);
}

void IdiomDictionaryWindow::startChain() {
    const QString typed = m_jl->text().trimmed();
    // The literal has to stay equal to the placeholder given to m_jl in buildChainFrame, or the
    // hint itself would be taken for an idiom.
    if (typed.isEmpty() || typed == QStringLiteral("请输入成语")) {
        warn(this, QStringLiteral("请输入要接龙的成语！"));
        return;
    }
    const QString last = idioms::lastChar(typed);
    // A chain needs a last character that takes two bytes in GBK. 一心一意 goes on with 意, while input
    // ending in a Latin letter or an ASCII full stop gets the warning.
    if (!gbk::containsDoubleByte(last)) {
        warn(this, QStringLiteral("请输入要接龙的成语！"));
        return;
    }
    m_entryFrame->setTitle(QStringLiteral("成语接龙: ") + typed);
    m_memo->clear();
    jlxx(last, m_count->currentText().toInt());
}

// idioms::chain calls the function below with a character whenever it needs candidates, and gets
// up to two idioms that begin with it. An empty list tells it that none does. The random order
// lets the same start give different chains.
void IdiomDictionaryWindow::jlxx(const QString& startChar, int count) {
    // SQLite's random() takes no argument: "ORDER BY RANDOM()" is the same random pick of at
    // most two idioms.
    const QStringList idioms = idioms::chain(startChar, count, [](const QString& c) {
        // The escaped text and its escape clause belong together: the clause has to follow the
        // pattern, or a wildcard character in the text would not be matched literally.
        const LikeText l = likeText(c);
        const RowTable rows = Catalogue::query(
            kIndex, QStringLiteral("SELECT id,chengyu FROM chengyu where chengyu like '") + l.text +
                        QStringLiteral("%'") + l.escape + QStringLiteral(" ORDER BY RANDOM() limit 2"));
        QStringList names;
        for (int r = 0; r < rows.rowCount(); ++r)
            names << rows.valueAt(r, QStringLiteral("chengyu"));
        return names;
    });
    // In front of :: C++ looks up only namespaces, types and templates, so idioms::chainText
    // reaches the namespace although the local list has the same name.
    m_memo->setPlainText(forView(idioms::chainText(idioms)));
}

} // namespace mozhi
