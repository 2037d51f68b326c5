#include "windows/english/EnglishDictionaryWindow.h"

#include "common/Action.h"
#include "common/BackgroundSearch.h"
#include "common/EntryView.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/WebView.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "lookup/InputForms.h"
#include "settings/ContentCounts.h"
#include "settings/UserFolders.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "store/ResultList.h"
#include "windows/english/TranslationAidWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace mozhi {

namespace {

const QList<ResultColumn> kColumns = {{QStringLiteral("id"), QStringLiteral("id"), 8},
                                      {QStringLiteral("word"), QStringLiteral("单词"), 25}};

RowTable listRows(const QList<english::ListRow>& rows) {
    QList<QStringList> values;
    values.reserve(rows.size());
    for (const english::ListRow& r : rows)
        values << QStringList{r.id, r.word};
    // The words are already cut to their capacity, a character never split.
    return RowTable({QStringLiteral("id"), QStringLiteral("word")}, std::move(values));
}

} // namespace

EnglishDictionaryWindow::EnglishDictionaryWindow(QWidget* parent) : ReferenceWindow(parent) {
    setObjectName(QStringLiteral("fendan"));
    setWindowTitle(counts::title(QStringLiteral("墨知英语词典 (英汉-汉英 双解词典)"), QStringLiteral("　"),
                                 {{counts::Count::EnglishEntries, "词条", "条"}}));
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
    onAction(m_edit1, &QLineEdit::textChanged, this, &EnglishDictionaryWindow::typeAhead);
    m_model = new ResultList(this);
    m_background = new BackgroundSearch(this);
    m_model->reset(kColumns);
    m_list = makeResultView(m_model, listFrame);
    m_list->setColumnHidden(0, true);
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
    addMemoryTools(tools);
    entryLayout->addWidget(tools);
    entryLayout->addWidget(m_web, 1);
    middle->addWidget(m_entryFrame, 1);
    buildEntryMenu();

    m_label2 = addLinkBar(root, this, QStringLiteral("Label2"), QStringLiteral("当前单词："),
                          QStringLiteral("官方主页"), [this] { openAddress(detailAddress()); })
                   .entry;

    setFixedSize(720, 547);
    windows::centreOnDesktop(this);

    // The start page: up to 800 headwords of the browsing list from a random number on.
    showxx2(english::startStatement(platform::clock().random(60000)), NotFound::Quiet);
}

EnglishDictionaryWindow::~EnglishDictionaryWindow() = default;

void EnglishDictionaryWindow::buildSearchFrames(QHBoxLayout* top) {
    QWidget* parent = this;
    auto* modeFrame = new QGroupBox(QStringLiteral("检索方式"), parent);
    modeFrame->setObjectName(QStringLiteral("modeFrame"));
    auto* modes = new QGridLayout(modeFrame);
    auto radio = [modeFrame](const QString& text, const char* name) {
        auto* b = new QRadioButton(text, modeFrame);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_start = radio(QStringLiteral("词首"), "modeStart");
    m_end = radio(QStringLiteral("词尾"), "modeEnd");
    m_exact = radio(QStringLiteral("精确"), "modeExact");
    m_fuzzy = radio(QStringLiteral("模糊"), "modeFuzzy");
    m_start->setChecked(true);
    modes->addWidget(m_start, 0, 0);
    modes->addWidget(m_end, 0, 1);
    modes->addWidget(m_exact, 1, 0);
    modes->addWidget(m_fuzzy, 1, 1);

    const QuickSearch quick = makeQuickSearch(parent, QStringLiteral("sobtn"), this, [this] { search(); });
    quick.frame->setObjectName(QStringLiteral("quickFrame"));
    m_eso = quick.box;
    m_eso->setToolTip(QStringLiteral("请输入英语或汉语"));
    QPushButton* translate = namedButton(QStringLiteral("翻译句子"), QStringLiteral("fybtn"), quick.frame);
    // The window takes the text typed here (or, with this box empty, in the list's box), as a
    // reader who pressed this button means it to.
    onAction(translate, &QPushButton::clicked, this, [this] {
        QString text = m_eso->text().trimmed();
        if (text.isEmpty() && !showsPlaceholder(m_edit1))
            text = m_edit1->text().trimmed();
        if (auto* aid = qobject_cast<TranslationAidWindow*>(windows::find(WindowId::TranslationAid)))
            aid->translate(text);
        windows::showIfPresent(WindowId::TranslationAid);
    });
    quick.column->insertWidget(0, helpLabel(QStringLiteral("soHelp"), english::kHelp, this), 0, Qt::AlignRight);
    quick.row->addWidget(translate);
    top->addWidget(modeFrame);
    top->addWidget(quick.frame, 1);
}

void EnglishDictionaryWindow::buildEntryMenu() {
    EntryMenuBuilder b(m_web, this);
    b.copy();
    b.selectAll();
    m_detailItem = b.add(QStringLiteral("查看详细词条"), [this] { openAddress(detailAddress()); });
    b.separator();
    b.add(QStringLiteral("选中查英语词典"), [this] { m_edit1->setText(m_web->selectedText().trimmed()); });
    b.lookup(QStringLiteral("选中查新华字典"), LookupDictionary::Character, LookupRule::Character);
    b.lookup(QStringLiteral("选中查汉语词典"), LookupDictionary::Word, LookupRule::Word);
    b.separator();
    b.about();
    b.install();
}

QString EnglishDictionaryWindow::detailAddress() const {
    return onlinePage(english::detailPath(currentWord()));
}

void EnglishDictionaryWindow::typeAhead(const QString& text) {
    const QString statement = english::typeAheadStatement(text);
    if (statement.isEmpty() || searchText(statement, text.trimmed(), NotFound::Quiet))
        return;
    // Full-width letters and traditional characters, in the forms the files hold.
    for (const QString& form : forms::alternatives(text)) {
        const QString s = english::typeAheadStatement(form);
        if (!s.isEmpty() && searchText(s, form.trimmed(), NotFound::Quiet))
            return;
    }
}

void EnglishDictionaryWindow::search() {
    const QString text = m_eso->text().trimmed();
    m_searchWord = text;
    if (text.isEmpty()) {
        warn(this, QStringLiteral("请输入要查询的内容?"));
        return;
    }
    english::QuickMode mode = english::QuickMode::Start;
    if (m_end->isChecked())
        mode = english::QuickMode::End;
    else if (m_fuzzy->isChecked())
        mode = english::QuickMode::Fuzzy;
    else if (m_exact->isChecked())
        mode = english::QuickMode::Exact;
    if (mode == english::QuickMode::Fuzzy) {
        // Through the text index where it answers, at once; else the scan below, on the worker.
        const std::optional<english::ListFill> found =
            english::fuzzyFill(&Catalogue::direct, text, !english::needsFullFile(text));
        if (found) {
            m_background->cancel();
            m_list->unsetCursor();
            showFound(*found, NotFound::Warn);
            return;
        }
    }
    const QString statement = english::quickStatement(mode, text);
    if (mode == english::QuickMode::End || mode == english::QuickMode::Fuzzy) {
        // A pattern that starts with "%" reads every headword of the file: on a worker, the
        // window answering meanwhile; a newer search overtakes it.
        const bool twoFiles = !english::needsFullFile(text);
        m_list->setCursor(Qt::BusyCursor);
        m_background->start(
            {english::kIndexFile, english::kFullFile},
            [statement, text, twoFiles, this](const BackgroundSearch::Query& query) -> BackgroundSearch::Deliver {
                english::ListFill found = english::fillList(query, statement, text, twoFiles);
                return [this, found = std::move(found)] {
                    m_list->unsetCursor();
                    runAction([&] { showFound(found, NotFound::Warn); });
                };
            },
            [this](const DatabaseError& e) {
                m_list->unsetCursor();
                reportActionError(e);
            });
        return;
    }
    searchText(statement, text, NotFound::Warn);
}

bool EnglishDictionaryWindow::searchText(const QString& statement, const QString& text, NotFound mode) {
    m_searchWord = text;
    return fill(statement, mode, !english::needsFullFile(text));
}

void EnglishDictionaryWindow::showxx(const QString& statement, NotFound mode) {
    fill(statement, mode, true);
}

void EnglishDictionaryWindow::showxx2(const QString& statement, NotFound mode) {
    fill(statement, mode, false);
}

bool EnglishDictionaryWindow::fill(const QString& statement, NotFound mode, bool twoFiles) {
    m_background->cancel(); // this search is the newest
    m_list->unsetCursor();
    const english::ListFill found = english::fillList(&Catalogue::query, statement, m_searchWord, twoFiles);
    showFound(found, mode);
    return !found.rows.isEmpty();
}

void EnglishDictionaryWindow::showFound(const english::ListFill& found, NotFound mode) {
    if (found.rows.isEmpty()) {
        showeno(mode);
        return;
    }
    // The entry first: the web engine draws it while the list fills. The first row becomes
    // current, but the entry shown is the fill's pick: one page per search, so the start-up entry
    // is page 1 and six entries in a row are six different files.
    shownr(english::entryStatement(found.pick));
    m_model->fill(kColumns, listRows(found.rows));
    m_filling = true;
    m_list->setCurrentIndex(m_model->index(0, 1));
    m_filling = false;
    m_list->setColumnHidden(0, true);
    m_list->setColumnWidth(1, 148);
}

void EnglishDictionaryWindow::showeno(NotFound mode) {
    if (mode == NotFound::Warn)
        warnNoResult(this);
}

void EnglishDictionaryWindow::showRow(int row, bool clicked) {
    const QString id = m_model->key(row);
    if (m_filling || id.isEmpty() || (clicked && id == m_number))
        return;
    shownr(english::entryStatement(id));
}

void EnglishDictionaryWindow::shownr(const QString& statement) {
    const RowTable index = Catalogue::query(english::kIndexFile, statement);
    const RowTable full = Catalogue::query(english::kFullFile, statement);
    if (full.isEmpty())
        return;
    const RowTable& named = index.isEmpty() ? full : index;
    const QString word = named.value(QStringLiteral("title"));
    m_entryFrame->setTitle(QStringLiteral("单词: ") + word);
    setCurrentHeadword(word);
    m_number = named.value(QStringLiteral("id"));
    m_detailItem->setText(QStringLiteral("超详细:") + word);

    m_counter = english::nextPage(m_counter);
    // Absolute: the folder is the working directory unless set, and the view needs a full path.
    // An installed folder is nobody's to write: its pages go to the user's cache folder, with the
    // style sheet they name beside them.
    if (m_pagesFolder.isEmpty())
        m_pagesFolder = userfolders::writtenPages(Catalogue::folder(), {QStringLiteral("html/encd.css")});
    const QString file = QDir(m_pagesFolder).absoluteFilePath(english::pageFile(m_counter));
    const QString body = full.value(QStringLiteral("a"));
    // The gloss the history keeps: the entry's first words, without their markup.
    setCurrentHeadword(word, {}, QString(body.left(2000)).remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    if (!writePage(file, english::pageText(word, body)))
        return;
    // The start entry waits for the first show; later entries replace the body of the page
    // on show, the file written all the same.
    m_web->showPage(QUrl::fromLocalFile(file), english::entryBody(word, body));

    showOnlineLabel(m_label2, word);
}

bool EnglishDictionaryWindow::writePage(const QString& file, const QString& text) {
    // The file is complete and closed before the view loads it.
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(english::pageBytes(text)) < 0 ||
        !out.flush()) {
        showError(this, QStringLiteral("无法创建文件“%1”。%2").arg(QDir::toNativeSeparators(file), out.errorString()));
        return false;
    }
    out.close();
    return true;
}

void EnglishDictionaryWindow::copyEntry() {
    m_web->selectAllAndCopy();
    inform(this, QStringLiteral("已经成功复制到剪贴板！发给你的好友吧"));
}

void EnglishDictionaryWindow::searchFromOutside(const QString& text) {
    m_eso->setText(text);
    m_edit1->setText(text);
}

} // namespace mozhi
