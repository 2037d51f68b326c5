/*
 * Shows a library of Chinese classics as a browse tree and a results tree beside one text view.
 * Each catalogue node carries a link number; a click turns it into a statement that shownr runs in
 * two forms, for the title in the catalogue database and for the text in the other. Searches leave
 * their books in the work table tmplb, from which loadsj2 rebuilds the results tree, also on each
 * activation outside a full-text search. Long steps process events in between, so handlers can run
 * nested, and m_searching holds back those that would disturb a running scan. m_highlight and
 * m_currentBook carry state between searches, texts and trees.
 */
#include "windows/literature/LiteratureLibraryWindow.h"

#include "common/Action.h"
#include "common/CrossLookup.h"
#include "common/EntryView.h"
#include "common/Fonts.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/RedMark.h"
#include "common/TextReader.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "settings/ContentCounts.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "store/WorkTable.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mozhi {

using namespace literature;

namespace {

const QString kCatalogue = QStringLiteral("zclb.db");
const QString kTexts = QStringLiteral("gdwx.dbf");
const QString kSource = QStringLiteral("墨知大辞典");
const QString kPlaceholder = QStringLiteral("loading..");

// Node data of a tree node; a "loading.." placeholder carries none.
enum Role { LinkRole = Qt::UserRole, CountRole, LoadedRole, KindRole };
// NoData has to stay 0, because that is what an item without a stored kind reads as.
enum NodeKind { NoData = 0, CatalogueNode = 1, MessageNode = 2 };

// An item without KindRole returns an invalid variant, whose toInt() is 0. A "loading.." child
// therefore reads as NoData, and the click and expand handlers ignore it without a test of its
// own.
NodeKind kindOf(const QTreeWidgetItem* item) {
    return NodeKind(item->data(0, KindRole).toInt());
}
qint64 linkOf(const QTreeWidgetItem* item) {
    return item->data(0, LinkRole).toLongLong();
}
qint64 countOf(const QTreeWidgetItem* item) {
    return item->data(0, CountRole).toLongLong();
}
// A missing LoadedRole reads as false, so a node counts as not loaded until markLoaded or
// addMessage says otherwise.
bool isLoaded(const QTreeWidgetItem* item) {
    return item->data(0, LoadedRole).toBool();
}
void markLoaded(QTreeWidgetItem* item) {
    item->setData(0, LoadedRole, true);
}

// Counts the ancestors, starting from 1 for a top-level item: a node with two ancestors is on
// level 3. browseExpanded picks its loading step by this number, so a change in the depth of the
// tree must be matched there.
int levelOf(const QTreeWidgetItem* item) {
    int level = 1;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

// A tree item gets an expand button by default only when it has a child. This dummy child supplies
// the button, and the expand handlers delete it before they add the real rows.
void addPlaceholder(QTreeWidgetItem* parent) {
    parent->addChild(new QTreeWidgetItem(QStringList{kPlaceholder}));
}

QTreeWidget* makeTree(const char* name, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

// The links a full-text search found, in the catalogue's work table.
WorkTableFill tmpidFill() {
    return {QStringLiteral("delete from tmpid"),
            QStringLiteral("replace INTO tmpid(id) VALUES ("),
            QStringLiteral(");"),
            true,
            QStringLiteral("begin;"),
            QStringLiteral("Commit;")};
}

// The window's one way of letting the window repaint and take input in the middle of an action.
void letEventsRun() {
    QCoreApplication::processEvents();
}

} // namespace

LiteratureLibraryWindow::LiteratureLibraryWindow(QWidget* parent) : ReferenceWindow(parent) {
    setObjectName(QStringLiteral("fgdwx"));
    setWindowTitle(counts::title(QStringLiteral("中国古典文学 四库全书"), QStringLiteral(" "),
                                 {{counts::Count::Books, "", "部"}, {counts::Count::Volumes, "", "卷"}}));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/literature.png")));

    m_catalogue = Catalogue::openBound(kCatalogue);
    m_texts = Catalogue::openBound(kTexts);
    // The full-text search reads every text: mapped, SQLite hands out the pages in place instead
    // of copying each one in through its own read call, which makes the scan several times faster.
    m_texts.execute(QStringLiteral("PRAGMA mmap_size=1073741824"));

    QStyle* s = style();
    m_folderIcon.addPixmap(s->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    // The open folder belongs to the Selected mode, so it marks the selected row and not an
    // expanded one.
    m_folderIcon.addPixmap(s->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
    m_documentIcon = s->standardIcon(QStyle::SP_FileIcon);

    auto* root = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    root->addWidget(top);
    buildTop(top);

    auto* split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split, 1);
    m_tabs = new QTabWidget(split);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_browse = makeTree("TreeView1", m_tabs);
    m_results = makeTree("TreeView2", m_tabs);
    m_tabs->addTab(m_browse, QStringLiteral("浏览全部"));
    // The results tree must remain the second tab, since search() brings it forward by index 1.
    m_tabs->addTab(m_results, QStringLiteral("检索结果"));
    onAction(m_browse, &QTreeWidget::itemExpanded, this, &LiteratureLibraryWindow::browseExpanded);
    onAction(m_browse, &QTreeWidget::itemClicked, this, &LiteratureLibraryWindow::browseClicked);
    onAction(m_results, &QTreeWidget::itemExpanded, this, &LiteratureLibraryWindow::resultExpanded);
    onAction(m_results, &QTreeWidget::itemClicked, this, &LiteratureLibraryWindow::resultClicked);

    auto* panel = new QWidget(split);
    buildEntry(panel);
    // The order of these two calls makes the tabs index 0 and the entry panel index 1, which the
    // stretch factors and sizes below rely on. The split starts near 260 to 640, and later changes
    // of width are shared 2 to 5.
    split->addWidget(m_tabs);
    split->addWidget(panel);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    split->setSizes({260, 640});

    resize(920, 640);
    windows::centreOnDesktop(this);
}

LiteratureLibraryWindow::~LiteratureLibraryWindow() = default;

void LiteratureLibraryWindow::buildTop(QWidget* top) {
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    auto* modes = new QGroupBox(QStringLiteral("检索方式"), top);
    modes->setObjectName(QStringLiteral("modeGroup"));
    auto* grid = new QGridLayout(modes);
    // The order of this table is the order of m_modes, and selectedMode() maps the positions 1, 2
    // and 3 to search modes by number. Moving a row here without changing that method would make a
    // button start another search.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } kModes[] = {{"modeBooks", "作品集名称", "搜索作品著作集名称"},
                  {"modeCompilers", "编纂者姓名", "按编纂作者姓名检索"},
                  {"modeTitles", "卷章节标题", "搜索章节卷标题"},
                  {"modeTexts", "卷章节内容", "搜索章节卷文章内容"}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kModes[i].caption), modes);
        b->setObjectName(QLatin1String(kModes[i].name));
        b->setToolTip(QString::fromUtf8(kModes[i].hint));
        // Fills the grid row by row: buttons 0 and 1 land in row 0, buttons 2 and 3 in row 1.
        grid->addWidget(b, i / 2, i % 2);
        m_modes[i] = b;
    }
    // Radio buttons with the same parent exclude each other, so checking one here is enough to
    // have exactly one chosen from the start.
    m_modes[0]->setChecked(true);

    const QuickSearch quick = makeQuickSearch(top, QStringLiteral("findButton"), this, [this] { search(); });
    quick.frame->setObjectName(QStringLiteral("searchGroup"));
    m_eso = quick.box;
    m_find = quick.find;

    row->addWidget(modes, 1);
    row->addWidget(quick.frame, 1);
}

// The tool actions look up m_rc when they are triggered, so they may be made before the view
// exists. The context menu is built on m_rc itself and has to come last.
void LiteratureLibraryWindow::buildEntry(QWidget* panel) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(panel);
    tools->setObjectName(QStringLiteral("entryTools"));
    addToolAction(tools, QStringLiteral("全文朗读"), QStringLiteral("readAll"), this, [this] { readFromCaret(); });
    addToolAction(tools, QStringLiteral("暂停朗读"), QStringLiteral("stopReading"), this, [] { readaloud::stop(); });
    addToolAction(tools, QStringLiteral("复制全文"), QStringLiteral("copyAll"), this, [this] { copyAll(true); });
    addMemoryTools(tools);

    m_rc = makeRichEntryView(panel, QStringLiteral("rc"));
    // The red marking edits the document once per occurrence; an undo history of that is waste.
    m_rc->setUndoRedoEnabled(false);
    layout->addWidget(tools);
    layout->addWidget(m_rc, 1);
    buildEntryMenu();
}

void LiteratureLibraryWindow::buildEntryMenu() {
    EntryMenuBuilder b(m_rc, this);
    b.copy(QStringLiteral("复制选中"));
    b.selectAll();
    b.separator();
    b.readSelection();
    b.stopReading(QStringLiteral("停止朗读"));
    b.separator();
    // The builder is captured by value because the action outlives this function's local b. The
    // entry just puts the trimmed selection into the search box; the search itself is left to the
    // user, who may want another mode first.
    b.add(QStringLiteral("选中查全库"), [this, b] { m_eso->setText(b.selection().trimmed()); });
    b.separator();
    b.lookup(QStringLiteral("选中查字典"), LookupDictionary::Character, LookupRule::Character);
    b.lookup(QStringLiteral("选中查词典"), LookupDictionary::Word, LookupRule::Word);
    b.lookup(QStringLiteral("选中查英语"), LookupDictionary::English, LookupRule::English);
    b.separator();
    b.add(QStringLiteral("复制全文"), [this] { copyAll(false); });
    b.add(QStringLiteral("在阅读器中打开"), [this] { readInReader(m_rc->toPlainText(), currentHeadword()); });
    b.separator();
    b.about();
    b.install();
}

QString LiteratureLibraryWindow::entryText() const {
    return withCrLf(m_rc->toPlainText());
}

// Takes the text from the caret to the end: with 10 characters and the caret at 4, the last 6 are
// passed on. The cut is made before the line breaks are widened, because each added carriage
// return would shift the positions after it by one.
void LiteratureLibraryWindow::readFromCaret() {
    // A position counts each line break as one character, as the view's plain text does.
    const QString text = m_rc->toPlainText().mid(m_rc->textCursor().position());
    readaloud::speakOrStop(withCrLf(text));
}

void LiteratureLibraryWindow::copyAll(bool tell) {
    copyWholeEntry(this, entryText(), kSource, tell);
}

void LiteratureLibraryWindow::changeEvent(QEvent* event) {
    ReferenceWindow::changeEvent(event);
    // ActivationChange arrives when the window gains activation and also when it loses it; the
    // second test keeps the first case. loadsj() does its work once, while loadsj2() reads tmplb
    // again each time, so nodes opened in the results tree are closed again afterwards.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        runOnActivation(this, [this] {
            loadsj();
            // While a full-text search runs the results tree is its progress display.
            if (!m_searching)
                loadsj2();
        });
    }
}

// ---- trees ----------------------------------------------------------------------------------

QTreeWidgetItem* LiteratureLibraryWindow::addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& title,
                                                  qint64 link, qint64 count, bool first) {
    auto* item = new QTreeWidgetItem(QStringList{title});
    item->setData(0, LinkRole, link);
    item->setData(0, CountRole, count);
    item->setData(0, LoadedRole, false);
    item->setData(0, KindRole, CatalogueNode);
    item->setIcon(0, count <= 0 ? m_documentIcon : m_folderIcon);
    if (parent)
        parent->addChild(item);
    else if (first)
        tree->insertTopLevelItem(0, item);
    else
        tree->addTopLevelItem(item);
    return item;
}

// Appends a line of plain information to the results tree. Its kind keeps it from being opened as
// a text, and no link is stored, so linkOf would give 0 for it. showBooks clears the tree, which
// means a message has to be added after it to stay visible.
void LiteratureLibraryWindow::addMessage(const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, CountRole, 0);
    item->setData(0, LoadedRole, true);
    item->setData(0, KindRole, MessageNode);
    item->setIcon(0, m_documentIcon);
    m_results->addTopLevelItem(item);
}

// Adds one level of rows and recurses into those whose id is not above kLastCategory, using the
// new node's own link as the next level's key. Called with 0 and no parent it builds the whole
// upper tree; called by browseExpanded with a book's link it adds that book's volumes.
void LiteratureLibraryWindow::TreeViewfill(qint64 link, QTreeWidgetItem* parent) {
    const RowTable rows = m_catalogue.query(browseLevelStatement(link));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QTreeWidgetItem* item = addNode(m_browse, parent, rows.valueAt(r, QStringLiteral("t")),
                                        rows.valueAt(r, QStringLiteral("yid")).toLongLong(),
                                        rows.valueAt(r, QStringLiteral("cnt")).toLongLong());
        // Categories and books load in this one pass; volumes wait for their book to open.
        if (rows.valueAt(r, QStringLiteral("id")).toLongLong() <= kLastCategory)
            TreeViewfill(linkOf(item), item);
    }
}

void LiteratureLibraryWindow::loadsj() {
    if (m_browseBuilt)
        return;
    // Painting is held back while the nodes are added, so the tree is drawn once at the end
    // instead of during the filling.
    m_browse->setUpdatesEnabled(false);
    m_browse->clear();
    TreeViewfill(0, nullptr);
    // Expanding a top-level node does emit itemExpanded, but browseExpanded acts on levels 2 and 3
    // only, so nothing further is loaded by this loop.
    for (int i = 0; i < m_browse->topLevelItemCount(); ++i)
        m_browse->topLevelItem(i)->setExpanded(true);
    m_browse->setUpdatesEnabled(true);
    // Set last, so that a database error thrown on the way leaves the flag false and the next
    // activation builds the tree again from an empty one.
    m_browseBuilt = true;
}

void LiteratureLibraryWindow::loadsj2() {
    showBooks(m_catalogue.query(resultBooksStatement()));
}

// Replaces the whole content of the tree, so item pointers kept from before are invalid
// afterwards. It serves both the final result and the partial lists shown during a scan. An empty
// table gives a single message line in place of books.
void LiteratureLibraryWindow::showBooks(const RowTable& books) {
    m_results->setUpdatesEnabled(false);
    m_results->clear();
    if (books.isEmpty())
        addMessage(QStringLiteral("无检索结果..."));
    for (int r = 0; r < books.rowCount(); ++r) {
        const qint64 link = books.valueAt(r, QStringLiteral("yid")).toLongLong();
        const qint64 count = books.valueAt(r, QStringLiteral("cnt")).toLongLong();
        QTreeWidgetItem* item =
            addNode(m_results, nullptr, books.valueAt(r, QStringLiteral("t")), link, count, link == m_currentBook);
        if (count < 1)
            item->setIcon(0, m_documentIcon);
        else
            addPlaceholder(item);
    }
    m_results->setUpdatesEnabled(true);
}

// Loads in two steps. Opening a level 2 node gives its children placeholders, and opening a level
// 3 node swaps the placeholder for the real volumes. Marking the node as loaded stops a second
// opening from adding the children again; other levels pass through unchanged and unmarked.
void LiteratureLibraryWindow::browseExpanded(QTreeWidgetItem* item) {
    if (kindOf(item) != CatalogueNode || isLoaded(item))
        return;
    const int level = levelOf(item);
    if (level == 2) {
        // Placeholders one level ahead: the books get their expand buttons without their volumes.
        for (int i = 0; i < item->childCount(); ++i)
            if (countOf(item->child(i)) > 0)
                addPlaceholder(item->child(i));
        markLoaded(item);
    } else if (level == 3) {
        // takeChildren() detaches the items without deleting them, so they have to be freed here.
        // Without this step the placeholder would remain above the volumes.
        qDeleteAll(item->takeChildren());
        TreeViewfill(linkOf(item), item);
        markLoaded(item);
    }
}

void LiteratureLibraryWindow::browseClicked(QTreeWidgetItem* item) {
    if (kindOf(item) != CatalogueNode)
        return;
    // A text opened from the browse tree is shown without red marks, so the word of an earlier
    // full-text search is dropped before shownr looks at it.
    m_highlight.clear();
    shownr(textStatement(linkOf(item)));
}

// Fetches a book's volumes on first opening. Volumes themselves have a parent and are turned away,
// as are messages. During a scan nothing is loaded, because the tree may be rebuilt at any hit and
// the work tables do not hold the new result yet.
void LiteratureLibraryWindow::resultExpanded(QTreeWidgetItem* item) {
    if (m_searching || item->parent() || kindOf(item) != CatalogueNode || isLoaded(item))
        return;
    qDeleteAll(item->takeChildren());
    if (countOf(item) > 0) {
        const RowTable volumes = m_catalogue.query(resultVolumesStatement(linkOf(item)));
        for (int r = 0; r < volumes.rowCount(); ++r) {
            QTreeWidgetItem* v = addNode(m_results, item, volumes.valueAt(r, QStringLiteral("t")),
                                         volumes.valueAt(r, QStringLiteral("yid")).toLongLong(), 0);
            v->setIcon(0, m_documentIcon);
        }
    }
    markLoaded(item);
}

// A node with children is a book still to be opened, and a click on it shows no text. A book
// without volumes has no children and opens its own text. m_highlight is left as the search set
// it, so a text found by its content opens with the word marked.
void LiteratureLibraryWindow::resultClicked(QTreeWidgetItem* item) {
    if (m_searching || item->childCount() > 0 || kindOf(item) != CatalogueNode)
        return;
    shownr(textStatement(linkOf(item)));
}

// ---- entry ----------------------------------------------------------------------------------

void LiteratureLibraryWindow::shownr(const QString& statement) {
    // The one statement serves both databases: a catalogue query is derived from it for title and
    // author line, and further down it runs unchanged on the texts.
    const RowTable node = m_catalogue.query(catalogueStatementFor(statement));
    QString head;
    if (!node.isEmpty()) {
        head = heading(node.value(QStringLiteral("t")), node.value(QStringLiteral("zz")));
        const qint64 id = node.value(QStringLiteral("id")).toLongLong();
        // The two tests build on each other: a row past the first bound stores its own yid, and
        // one that is also past the second has that overwritten by its pid. showBooks compares the
        // result with each book's link.
        if (id > kLastCategory)
            m_currentBook = node.value(QStringLiteral("yid")).toLongLong();
        if (id > 1450)
            m_currentBook = node.value(QStringLiteral("pid")).toLongLong();
    }
    const RowTable text = m_texts.query(statement);
    // With no text the view and the current entry stay as they were, and showEntryByRef relies on
    // this to notice the failure. m_currentBook has already been updated at this point.
    if (text.isEmpty())
        return;
    // The view inserts new text in the format at its caret, which may be the red of the last word.
    m_rc->setTextCursor(QTextCursor(m_rc->document()));
    m_rc->setCurrentCharFormat(QTextCharFormat());
    m_rc->setPlainText(forView(literature::entryText(head, text.value(QStringLiteral("nr")))));
    // The marking works on the document's contents, so it has to follow setPlainText. It also
    // moves the caret to the first occurrence and scrolls to it.
    if (!m_highlight.isEmpty())
        RearchAndReplace(m_highlight, m_highlight);
    // Remembered by its title, and found again by its text's number (titles such as "卷一" repeat).
    const QString title = node.isEmpty() ? QString() : node.value(QStringLiteral("t")).trimmed();
    setCurrentEntry({title.isEmpty() ? head : title,
                     {},
                     text.value(QStringLiteral("nr")).left(300),
                     text.value(QStringLiteral("id"))});
}

bool LiteratureLibraryWindow::showEntryByRef(const QString& ref) {
    bool number = false;
    const qint64 link = ref.toLongLong(&number);
    if (!number)
        return false;
    shownr(textStatement(link));
    // shownr reports nothing back, so success is read from the current entry: if no text was
    // found, it still has its former ref. The comparison is between strings, so ref has to be
    // written just as the text's id column gives it.
    return currentEntry().ref == ref;
}

void LiteratureLibraryWindow::RearchAndReplace(const QString& word, const QString& replacement) {
    const QList<int> found = mozhi::RearchAndReplace(m_rc, word, replacement);
    if (!found.isEmpty()) {
        QTextCursor first(m_rc->document());
        first.setPosition(found.first());
        // The selection spans the length of the replacement, as that is the text now standing at
        // the found position. Shownr passes the same word twice, so there the two lengths agree.
        first.setPosition(found.first() + int(replacement.size()), QTextCursor::KeepAnchor);
        m_rc->setTextCursor(first);
        m_rc->ensureCursorVisible();
    }
    // The view takes the focus even when the word does not occur.
    m_rc->setFocus();
}

// ---- searches -------------------------------------------------------------------------------

SearchMode LiteratureLibraryWindow::selectedMode() const {
    if (m_modes[1]->isChecked())
        return SearchMode::Compilers;
    if (m_modes[2]->isChecked())
        return SearchMode::VolumeTitles;
    if (m_modes[3]->isChecked())
        return SearchMode::FullText;
    return SearchMode::Books;
}

void LiteratureLibraryWindow::search() {
    if (m_searching) // the controls are disabled meanwhile; a queued request is dropped
        return;
    const QString text = m_eso->text().trimmed();
    // The text is checked before the tab changes, so a rejected search leaves the present results
    // and tab in place.
    if (const std::optional<QString> problem = searchTextProblem(text)) {
        warn(this, *problem);
        return;
    }
    m_tabs->setCurrentIndex(1);
    const SearchMode mode = selectedMode();
    if (mode == SearchMode::FullText)
        fullTextSearch(text);
    else
        catalogueSearch(mode, text);
    // Setting the current item does not emit itemClicked, so the first result is selected without
    // opening its text. With the focus on the tree, the arrow keys work at once.
    if (QTreeWidgetItem* first = m_results->topLevelItem(0))
        m_results->setCurrentItem(first);
    m_results->setFocus();
}

// Runs the statements for the mode in their given order and then shows what tmplb holds. The
// highlight is cleared first, because these modes do not search the text itself. Events are
// processed before the statements for volume titles and after them for the other modes.
void LiteratureLibraryWindow::catalogueSearch(SearchMode mode, const QString& text) {
    m_highlight.clear();
    if (mode == SearchMode::VolumeTitles)
        letEventsRun();
    for (const QString& statement : catalogueStatements(mode, text))
        m_catalogue.execute(statement);
    if (mode != SearchMode::VolumeTitles)
        letEventsRun();
    loadsj2();
}

void LiteratureLibraryWindow::setSearchControlsEnabled(bool enabled) {
    m_eso->setEnabled(enabled);
    m_find->setEnabled(enabled);
    for (QRadioButton* b : m_modes)
        b->setEnabled(enabled);
}

void LiteratureLibraryWindow::fullTextSearch(const QString& text) {
    // Kept for later clicks: texts opened from the result are marked with this word until another
    // search or the browse tree changes it.
    m_highlight = text;
    m_results->clear();
    // Must be set before the first letEventsRun(), or a handler running there could start a second
    // search or refill the tree from the old tmplb.
    m_searching = true;
    setSearchControlsEnabled(false);
    // A database error ends the search in the middle: the window must not stay locked in it.
    struct Running {
        LiteratureLibraryWindow* w;
        ~Running() {
            w->m_searching = false;
            w->setSearchControlsEnabled(true);
        }
    } running{this};

    const ByteNeedle needle(text);
    ScanHooks hooks;
    hooks.started = [this] {
        addMessage(QStringLiteral("正在检索稍等..."));
        letEventsRun();
    };
    hooks.onHit = [](qint64) { letEventsRun(); };
    // The books found so far are shown while the scan goes on, from the catalogue alone (the work
    // tables take the whole result at the end): at the first hit, then each time the books found
    // have doubled, so the first screen stands long before a common word's last hit and the tree
    // is made again a few times only.
    std::size_t shownBooks = 0;
    hooks.onFound = [&](const ScanResult& soFar) {
        // With books coming in one at a time the tree is rebuilt at 1, 2, 4 and 8 books. If the
        // first call already brings 3, the next rebuild waits for 6. The lower bound of 1 keeps an
        // empty result from being shown while shownBooks is still 0.
        if (soFar.books.size() < std::max<std::size_t>(1, 2 * shownBooks))
            return;
        shownBooks = soFar.books.size();
        showBooks(m_catalogue.query(foundBooksStatement(soFar.books)));
        // showBooks has just cleared the tree, including the earlier waiting line, so it is added
        // again below the books.
        addMessage(QStringLiteral("正在检索稍等..."));
    };
    hooks.breathe = [] { letEventsRun(); }; // a long needle or a slow disk: the window still answers
    hooks.onProgress = [this](qint64 id) {
        addMessage(QStringLiteral("已经检索") + QString::number(id) + QStringLiteral("卷..."));
        letEventsRun();
    };
    const ScanResult found = scanTexts(m_texts, needle, hooks);

    // The events are processed once here so that this line gets painted before the table work
    // blocks the window.
    addMessage(QStringLiteral("正在生成数据..."));
    letEventsRun();
    const QList<qint64> links(found.links.begin(), found.links.end());
    if (links.isEmpty()) {
        // tmpid is refilled even with an empty list, so that it does not keep the links of an
        // earlier search.
        fillWorkTable(m_catalogue, tmpidFill(), links);
        // tmplb keeps the previous result: the next activation shows it again.
        m_results->clear();
        addMessage(QStringLiteral("无检索结果..."));
        return;
    }
    showFullTextResult(links);
}

// Order matters here: tmpid receives the links first, then tmplb is emptied and written by the
// result statement, and the tree is read from tmplb last. Skipping the delete would leave the
// former search's books in the list.
void LiteratureLibraryWindow::showFullTextResult(const QList<qint64>& links) {
    fillWorkTable(m_catalogue, tmpidFill(), links);
    letEventsRun();
    m_catalogue.execute(QStringLiteral("delete from tmplb"));
    m_catalogue.execute(fullTextResultStatement());
    loadsj2();
}

} // namespace mozhi
