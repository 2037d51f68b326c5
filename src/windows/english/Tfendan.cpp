/*
 * Runs an English and Chinese dictionary window: a text box or a quick-search form yields a
 * statement, the hits fill a list, and one entry is written to a local page file and loaded into a
 * web view. searchText chooses between two fills, and both end in fill, which lists the rows and
 * hands one entry statement to shownr. shownr sets the state the rest reads: the headword for
 * speech and the online address, and m_number for telling a click on the shown entry from a new
 * one. m_searchWord has to be set before a search's fill.
 */
#include "windows/english/Tfendan.h"

#include "common/Action.h"
#include "common/EntryView.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/ReadAloud.h"
#include "common/WebView.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "store/Catalogue.h"
#include "store/ResultList.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace mozhi {

namespace {

// The keys id and word have to match the column names listRows gives its table. Column 0, the id,
// is hidden in the view but stays in the model, where showRow looks up the entry to open.
const QList<ResultColumn> kColumns = {{QStringLiteral("id"), QStringLiteral("id"), 8},
                                      {QStringLiteral("word"), QStringLiteral("单词"), 25}};

// One row of id and word per hit, in the order of the hits, so row 0 of the list is the first hit.
RowTable listRows(const QList<english::ListRow>& rows) {
    QList<QStringList> values;
    values.reserve(rows.size());
    for (const english::ListRow& r : rows)
        values << QStringList{r.id, r.word};
    // The words are already cut to their capacity, a character never split.
    return RowTable({QStringLiteral("id"), QStringLiteral("word")}, std::move(values));
}

} // namespace

// Ends with a real search. That search runs through shownr, which touches m_entryFrame,
// m_detailItem, m_web and m_label2, so code that creates a widget has to stay above it.
Tfendan::Tfendan(QWidget* parent) : ReferenceWindow(parent) {
    setObjectName(QStringLiteral("fendan"));
    setWindowTitle(QStringLiteral("墨知英语词典 (英汉-汉英 双解词典)　(词条55万)"));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/english.png")));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    buildSearchFrames(top);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    auto* listFrame = new QGroupBox(QStringLiteral("检索结果"), this);
    auto* listLayout = new QVBoxLayout(listFrame);
    m_edit1 = new QLineEdit(listFrame);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setToolTip(QStringLiteral("请输入英语或汉字"));
    installPlaceholder(m_edit1, QStringLiteral("请输入英语或汉字"), PlaceholderClick::B);
    // Connected after the placeholder is installed, so text set during that step cannot start a
    // search while m_model is still null.
    onAction(m_edit1, &QLineEdit::textChanged, this, &Tfendan::typeAhead);
    m_model = new ResultList(this);
    m_model->reset(kColumns);
    m_list = makeResultView(m_model, listFrame);
    m_list->setColumnHidden(0, true);
    // The selection model goes with the model the view has now; QTableView::setModel would put a
    // new one in its place and this connection would no longer report rows.
    onAction(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
             [this](const QModelIndex& current) { showRow(current.row(), false); });
    onAction(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) { showRow(index.row(), true); });
    listLayout->addWidget(m_edit1);
    listLayout->addWidget(m_list, 1);
    listFrame->setFixedWidth(190);
    middle->addWidget(listFrame);

    m_entryFrame = new QGroupBox(QStringLiteral("英语单词"), this);
    m_entryFrame->setObjectName(QStringLiteral("entryFrame"));
    auto* entryLayout = new QVBoxLayout(m_entryFrame);
    auto* tools = new QToolBar(m_entryFrame);
    tools->setObjectName(QStringLiteral("tools"));
    // The English voice; a failing engine is simply not heard.
    addToolAction(tools, QStringLiteral("朗读单词"), QStringLiteral("readWord"), this,
                  [this] { readaloud::speakOrStop(currentWord(), Voice::English); });
    addToolAction(tools, QStringLiteral("复制整个词条"), QStringLiteral("copyEntry"), this, [this] { copyEntry(); });
    m_web = new WebView(m_entryFrame);
    m_web->setObjectName(QStringLiteral("WebBrowser1"));
    entryLayout->addWidget(tools);
    entryLayout->addWidget(m_web, 1);
    middle->addWidget(m_entryFrame, 1);
    buildEntryMenu();

    auto* bottom = new QHBoxLayout;
    root->addLayout(bottom);
    m_label2 = new LinkLabel(QStringLiteral("当前单词："), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    // The address is worked out at the click from the headword then current, so shownr needs to
    // change no more than the label's text.
    onAction(m_label2, &LinkLabel::clicked, this, [this] { openAddress(detailAddress()); });
    bottom->addWidget(m_label2);
    bottom->addStretch(1);
    bottom->addWidget(tickerLabel(this));
    bottom->addWidget(homePageLabel(QStringLiteral("官方主页"), this));

    setFixedSize(720, 547);
    windows::centreOnDesktop(this);

    // The start page: up to 800 headwords of the browsing list from a random number on.
    showxx2(english::startStatement(platform::clock().random(60000)), QuietMode);
}

Tfendan::~Tfendan() = default;

void Tfendan::buildSearchFrames(QHBoxLayout* top) {
    QWidget* parent = this;
    auto* modeFrame = new QGroupBox(QStringLiteral("检索方式"), parent);
    modeFrame->setObjectName(QStringLiteral("modeFrame"));
    auto* modes = new QGridLayout(modeFrame);
    // The buttons get modeFrame as their common parent, and Qt makes radio buttons with one parent
    // exclusive. A button under another parent would stay checked beside these.
    auto radio = [modeFrame](const QString& text, const char* name) {
        auto* b = new QRadioButton(text, modeFrame);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_start = radio(QStringLiteral("词首"), "modeStart");
    m_end = radio(QStringLiteral("词尾"), "modeEnd");
    m_exact = radio(QStringLiteral("精确"), "modeExact");
    m_fuzzy = radio(QStringLiteral("模糊"), "modeFuzzy");
    // One mode is checked from the start, and a click cannot uncheck an exclusive button, so
    // search can count on a choice.
    m_start->setChecked(true);
    modes->addWidget(m_start, 0, 0);
    modes->addWidget(m_end, 0, 1);
    modes->addWidget(m_exact, 1, 0);
    modes->addWidget(m_fuzzy, 1, 1);

    auto* quickFrame = new QGroupBox(QStringLiteral("快速检索"), parent);
    quickFrame->setObjectName(QStringLiteral("quickFrame"));
    auto* quick = new QGridLayout(quickFrame);
    m_eso = new QLineEdit(quickFrame);
    m_eso->setObjectName(QStringLiteral("eso"));
    m_eso->setToolTip(QStringLiteral("请输入英语或汉语"));
    QPushButton* find = namedButton(QStringLiteral("查找"), QStringLiteral("sobtn"), quickFrame);
    onAction(find, &QPushButton::clicked, this, &Tfendan::search);
    enterClicks(m_eso, find);
    QPushButton* translate = namedButton(QStringLiteral("翻译句子"), QStringLiteral("fybtn"), quickFrame);
    onAction(translate, &QPushButton::clicked, this, [] { windows::showIfPresent(WindowId::fanyi); });
    quick->addWidget(helpLabel(QStringLiteral("soHelp"), english::kHelp, this), 0, 3, Qt::AlignRight);
    quick->addWidget(new QLabel(QStringLiteral("请输入："), quickFrame), 1, 0);
    quick->addWidget(m_eso, 1, 1);
    quick->addWidget(find, 1, 2);
    quick->addWidget(translate, 1, 3);
    quick->setColumnStretch(1, 1);
    top->addWidget(modeFrame);
    top->addWidget(quickFrame, 1);
}

void Tfendan::buildEntryMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("webMenu"));
    addCopySelectAll(menu, m_web, this);
    m_detailItem = menu->addAction(QStringLiteral("查看详细词条"));
    onAction(m_detailItem, &QAction::triggered, this, [this] { openAddress(detailAddress()); });
    menu->addSeparator();
    auto add = [this, menu](const QString& text, std::function<void()> slot) {
        onAction(menu->addAction(text), &QAction::triggered, this, std::move(slot));
    };
    // Goes through the type-ahead box: the new text fires textChanged and so typeAhead. If the box
    // already holds the same text, Qt sends no signal and the list stays as it is.
    add(QStringLiteral("选中查英语词典"), [this] { m_edit1->setText(m_web->selectedText().trimmed()); });
    add(QStringLiteral("选中查新华字典"),
        [this] { crossLookup(LookupDictionary::Character, LookupRule::Character, m_web->selectedText(), this); });
    add(QStringLiteral("选中查汉语词典"),
        [this] { crossLookup(LookupDictionary::Word, LookupRule::Word, m_web->selectedText(), this); });
    menu->addSeparator();
    add(QStringLiteral("关于墨知..."), [] { showIntro(); });
    m_web->replaceContextMenu(menu);
}

QString Tfendan::detailAddress() const {
    return onlinePage(english::detailPath(currentWord()));
}

// An empty statement means nothing to search, and list and entry stay as they are. A miss is quiet
// here, since a message box at a keystroke would interrupt the typing.
void Tfendan::typeAhead(const QString& text) {
    const QString statement = english::typeAheadStatement(text);
    if (statement.isEmpty())
        return;
    searchText(statement, text.trimmed(), QuietMode);
}

void Tfendan::search() {
    const QString text = m_eso->text().trimmed();
    m_searchWord = text;
    if (text.isEmpty()) {
        warn(this, QStringLiteral("请输入要查询的内容?"));
        return;
    }
    // Start has no test of its own: with 词首 checked, none of the branches applies and this value
    // stands.
    english::QuickMode mode = english::QuickMode::Start;
    if (m_end->isChecked())
        mode = english::QuickMode::End;
    else if (m_fuzzy->isChecked())
        mode = english::QuickMode::Fuzzy;
    else if (m_exact->isChecked())
        mode = english::QuickMode::Exact;
    searchText(english::quickStatement(mode, text), text, WarningMode);
}

// The joint path of typed and quick searches. The word is stored first because fill passes
// m_searchWord to fillList beside the statement. Text that needsFullFile accepts is searched with
// twoFiles false, other text with twoFiles true.
void Tfendan::searchText(const QString& statement, const QString& text, int mode) {
    m_searchWord = text;
    if (english::needsFullFile(text))
        showxx2(statement, mode);
    else
        showxx(statement, mode);
}

void Tfendan::showxx(const QString& statement, int mode) {
    fill(statement, mode, true);
}

void Tfendan::showxx2(const QString& statement, int mode) {
    fill(statement, mode, false);
}

// Lists the hits and opens the entry fillList picked. Without hits it returns before touching the
// model, so the previous list and entry stay in view.
void Tfendan::fill(const QString& statement, int mode, bool twoFiles) {
    const english::ListFill found = english::fillList(&Catalogue::query, statement, m_searchWord, twoFiles);
    if (found.rows.isEmpty()) {
        showeno(mode);
        return;
    }
    m_model->fill(kColumns, listRows(found.rows));
    // The first row becomes current, but the entry shown is the fill's pick: one page per search,
    // so the start-up entry is page 1 and six entries in a row are six different files.
    m_filling = true;
    // Column 1, because column 0 is hidden. The row change calls showRow while this line is still
    // running; m_filling makes that call return, or the first row's entry would be written as a
    // page just before the pick's.
    m_list->setCurrentIndex(m_model->index(0, 1));
    m_filling = false;
    m_list->setColumnHidden(0, true);
    m_list->setColumnWidth(1, 148);
    shownr(english::entryStatement(found.pick));
}

void Tfendan::showeno(int mode) {
    if (mode == WarningMode)
        warn(this, QStringLiteral("没有检索结果,请检查输入内容是否有误?"));
}

// A click on another row arrives twice, first as the row change and then as clicked; by the second
// call m_number equals the id, so no second page is written. A click on the current row arrives as
// clicked alone. Say a fill highlights id 800 but picks 812: m_number is 812, so a click on the
// first row still opens 800.
void Tfendan::showRow(int row, bool clicked) {
    const QString id = m_model->key(row);
    if (m_filling || id.isEmpty() || (clicked && id == m_number))
        return;
    shownr(english::entryStatement(id));
}

// Asks both files with the same statement, so an id has to mean the same entry in each. The entry
// text, column a, comes from the full file, and a miss there ends the call before anything on
// screen changes.
void Tfendan::shownr(const QString& statement) {
    const RowTable index = Catalogue::query(english::kIndexFile, statement);
    const RowTable full = Catalogue::query(english::kFullFile, statement);
    if (full.isEmpty())
        return;
    // Title and number come from the index row if there is one, else from the full row, so both
    // tables need the columns title and id.
    const RowTable& named = index.isEmpty() ? full : index;
    const QString word = named.value(QStringLiteral("title"));
    m_entryFrame->setTitle(QStringLiteral("单词: ") + word);
    setCurrentHeadword(word);
    m_number = named.value(QStringLiteral("id"));
    m_detailItem->setText(QStringLiteral("超详细:") + word);

    // The counter moves on before the write, so the new entry does not overwrite the page the view
    // has just been showing.
    m_counter = english::nextPage(m_counter);
    // Absolute: the folder is the working directory unless set, and the view needs a full path.
    const QString file = QDir(Catalogue::folder()).absoluteFilePath(english::pageFile(m_counter));
    // A failed write ends here, so the view is not sent to a file that may be missing, cut short
    // or left from an older entry.
    if (!writePage(file, english::pageText(word, full.value(QStringLiteral("a")))))
        return;
    m_web->loadWhenShown(QUrl::fromLocalFile(file)); // the start entry waits for the first show

    m_label2->show();
    flipNavyRed(m_label2);
    m_label2->setText(QStringLiteral("联网查看:") + word);
}

bool Tfendan::writePage(const QString& file, const QString& text) {
    // The file is complete and closed before the view loads it.
    QFile out(file);
    // The page names are reused, so the old content has to go: after a page of 9000 bytes, one of
    // 2000 would otherwise be followed by 7000 old bytes. The tests stop at the first failure.
    // flush is tested too, because QFile buffers what is written and a full disk may show up only
    // there.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(english::pageBytes(text)) < 0 ||
        !out.flush()) {
        showError(this, QStringLiteral("无法创建文件“%1”。%2").arg(QDir::toNativeSeparators(file), out.errorString()));
        return false;
    }
    out.close();
    return true;
}

void Tfendan::copyEntry() {
    m_web->selectAllAndCopy();
    inform(this, QStringLiteral("已经成功复制到剪贴板！发给你的好友吧"));
}

// Setting m_edit1 is what starts the search, through textChanged and typeAhead. m_eso is filled so
// that 查找 can run the same text again in the chosen mode.
void Tfendan::searchFromOutside(const QString& text) {
    m_eso->setText(text);
    m_edit1->setText(text);
}

} // namespace mozhi
