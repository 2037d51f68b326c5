/*
 * Joins the ways to a Kangxi character, namely typed text, a radical and the full index, to one
 * list, one heading and one web view. A search reopens m_list with a statement; when that finds
 * rows, the first row's key goes to showEntry, which sets the heading from m_db and loads the
 * entry's page. Moving or clicking in the list reaches showEntry through callbacks set in the
 * constructor. The list, the table checks and the heading queries all share m_db.
 */
#include "windows/kangxi/KangxiDictionaryWindow.h"

#include "common/Action.h"
#include "common/BoundList.h"
#include "common/EntryView.h"
#include "common/Fonts.h"
#include "common/LinkLabel.h"
#include "common/Platform.h"
#include "common/WebView.h"
#include "lookup/KangxiSearch.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace mozhi {

namespace {

// radicalBoxChanged appends a where clause to this text, so it has to end where one can follow.
const QString kList = kangxi::listStatement();
const QList<int> kWidths = {50, 50, 42};

const QString kFontHelp =
    QStringLiteral("温馨提示：\r\n\r\n遇到个别超级生僻字或繁体字显示为方框“□”,“??”或空白，\r\n\r\n"
                   "请自行下载超大字符集安装unicode字体，可显示7万多汉字。");

} // namespace

// Members are initialised in the order of their declaration, so m_db has to stay declared before
// the two flags, whose hasTable calls use it. The flags are read once here and tell
// characterSearches later which of the optional tables it may use.
KangxiDictionaryWindow::KangxiDictionaryWindow(QWidget* parent)
    : ReferenceWindow(parent), m_db(Catalogue::openBound(QStringLiteral("kangxi.db"))),
      m_withFacts(kangxi::hasTable(m_db, QStringLiteral("kxzi"))),
      m_withForms(kangxi::hasTable(m_db, QStringLiteral("kxty"))) {
    setObjectName(QStringLiteral("fkangxi"));
    setWindowTitle(QStringLiteral("墨知康熙字典"));
    addCompanion(WindowId::KangxiRadicalIndex);
    // The index holds characters of the extension blocks: the window's face is followed by the
    // faces that have them.
    QFont face = font();
    face.setFamilies(QStringList{face.family(), chineseUiFamily()} + rareCharacterFamilies());
    setFont(face);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 4);
    auto* columns = new QHBoxLayout;
    root->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    columns->addLayout(left, 0);
    auto* searchFrame = new QGroupBox(QStringLiteral("汉字检索"), this);
    auto* searchLayout = new QGridLayout(searchFrame);
    searchLayout->addWidget(new QLabel(QStringLiteral("请输入汉字："), searchFrame), 0, 0, 1, 3);
    m_search = new QLineEdit(searchFrame);
    m_search->setObjectName(QStringLiteral("Edit1"));
    searchLayout->addWidget(m_search, 1, 0, 1, 3);
    auto button = [&](const char* caption, const char* name, int column, void (KangxiDictionaryWindow::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), searchFrame);
        b->setObjectName(QString::fromLatin1(name));
        searchLayout->addWidget(b, 2, column);
        onAction(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button("查找汉字", "findButton", 0, &KangxiDictionaryWindow::searchCharacter)->setDefault(true);
    button("部首检索", "radicalButton", 1, &KangxiDictionaryWindow::showRadicalPicker);
    button("刷新全部", "refreshButton", 2, &KangxiDictionaryWindow::refreshAll);
    m_radical = new QLineEdit(searchFrame);
    m_radical->setObjectName(QStringLiteral("Edit2"));
    // The hidden box is a relay and not an input: handOverRadical writes the radical into it, and
    // the textChanged signal starts the search.
    m_radical->hide();
    onAction(m_radical, &QLineEdit::textChanged, this, &KangxiDictionaryWindow::radicalBoxChanged);
    onAction(m_search, &QLineEdit::returnPressed, this, &KangxiDictionaryWindow::searchCharacter);
    left->addWidget(searchFrame);

    auto* listFrame = new QGroupBox(QStringLiteral("检索结果"), this);
    auto* listLayout = new QVBoxLayout(listFrame);
    m_list = std::make_unique<BoundList>(m_db, listFrame);
    m_list->setKeyColumnShown(true);
    m_list->view()->setObjectName(QStringLiteral("DBGrid1"));
    listLayout->addWidget(m_list->view());
    left->addWidget(listFrame, 1);
    // Both callbacks load the same page; the flag only selects the form of the heading in
    // showHeading.
    m_list->onRowMoved(this, [this](const QString& id) { showEntry(id, false); });
    m_list->onRowClicked(this, [this](const QString& id) { showEntry(id, true); });

    auto* pageFrame = new QGroupBox(QStringLiteral("墨知康熙字典"), this);
    auto* pageLayout = new QVBoxLayout(pageFrame);
    m_heading = new QLineEdit(pageFrame);
    m_heading->setObjectName(QStringLiteral("DBEdit1"));
    m_heading->setReadOnly(true);
    pageLayout->addWidget(m_heading);
    m_web = new WebView(pageFrame);
    m_web->setObjectName(QStringLiteral("WebBrowser1"));
    EntryMenuBuilder menu(m_web, this);
    menu.copy();
    menu.selectAll();
    menu.install();
    pageLayout->addWidget(m_web, 1);
    columns->addWidget(pageFrame, 1);

    auto* bottom = new QHBoxLayout;
    // Both labels open the same message, the one about characters shown as boxes or blanks.
    for (const auto& [caption, name] : {std::pair{"温馨提示", "tipLabel"}, std::pair{"显示乱码问题", "fontLabel"}}) {
        auto* tip = new LinkLabel(QString::fromUtf8(caption), this);
        tip->setObjectName(QString::fromLatin1(name));
        onAction(tip, &LinkLabel::clicked, this, [this] { plainMessage(this, kFontHelp); });
        bottom->addWidget(tip);
    }
    bottom->addStretch(1);
    bottom->addWidget(tickerLabel(this));
    auto* about = new LinkLabel(QStringLiteral("关于墨知大辞典"), this);
    about->setObjectName(QStringLiteral("aboutLabel"));
    onAction(about, &LinkLabel::clicked, this, [] { showIntro(); });
    bottom->addWidget(about);
    bottom->addWidget(homePageLabel(QStringLiteral("官方主页"), this));
    root->addLayout(bottom);

    setFixedSize(800, 590);
    windows::centreOnDesktop(this);

    // The first row's heading, under the start page: the start page is what the view shows first.
    if (m_list->reopen(kList, kWidths))
        showHeading(m_list->key(0), false);
    m_web->loadWhenShown(programPage(QStringLiteral("html/kangxi.html")));
}

KangxiDictionaryWindow::~KangxiDictionaryWindow() = default;

QString KangxiDictionaryWindow::entryPage(const QString& id) {
    return onlinePage(QStringLiteral("/kangxi2.php?id=") + id);
}

// Shared by the radical search and the full refresh. key(0) is asked for only after the list
// reports rows; when it finds none, the heading and page stay on the previous entry and no warning
// appears.
void KangxiDictionaryWindow::reopen(const QString& sql, const QVariantList& params) {
    if (m_list->reopen(sql, kWidths, params))
        showEntry(m_list->key(0), false);
}

void KangxiDictionaryWindow::searchCharacter() {
    if (m_search->text().trimmed().isEmpty()) {
        warn(this, QStringLiteral("请输入要查询的内容?"));
        return;
    }
    // The text as typed, then the traditional headwords of a simplified character, then the
    // characters it is another form of.
    for (const kangxi::Search& search : kangxi::characterSearches(m_search->text(), m_withFacts, m_withForms)) {
        if (m_list->reopen(search.sql, kWidths, search.params)) {
            showEntry(m_list->key(0), false);
            return;
        }
    }
    warnNoResult(this);
}

void KangxiDictionaryWindow::searchFromOutside(const QString& text) {
    m_search->setText(text);
    // Blank text handed over just empties the box or leaves blanks in it; searching it would raise
    // the warning meant for a user who pressed the button.
    if (!text.trimmed().isEmpty())
        searchCharacter();
}

void KangxiDictionaryWindow::showRadicalPicker() {
    windows::showIfPresent(WindowId::KangxiRadicalIndex);
}

void KangxiDictionaryWindow::refreshAll() {
    // The added space makes the text differ from the statement opened in the constructor without
    // changing what it selects. The first entry of the full index is then shown.
    reopen(kList + QLatin1Char(' '));
}

void KangxiDictionaryWindow::handOverRadical(const QString& radical) {
    m_radical->setText(radical);
}

void KangxiDictionaryWindow::radicalBoxChanged(const QString& radical) {
    // Clearing the box at the end fires textChanged again with an empty string. This check ends
    // that second call, which would otherwise search for an empty radical and replace the list
    // just filled.
    if (radical.isEmpty())
        return;
    // The radical is bound to :B instead of being joined into the text, so it needs no escaping.
    reopen(kList + QStringLiteral(" where bs=:B"), {radical});
    // Emptied after each use, so that the same radical can be chosen again.
    m_radical->clear();
}

void KangxiDictionaryWindow::showEntry(const QString& id, bool clicked) {
    showHeading(id, clicked);
    const QString page = entryPage(id);
    // Without an address the view keeps its page, although the heading has already moved to the
    // new entry.
    if (!page.isEmpty())
        m_web->loadNow(QUrl(page));
}

void KangxiDictionaryWindow::showHeading(const QString& id, bool clicked) {
    // The id comes from the index's integer key column.
    const QString heading = clicked ? QStringLiteral("select id ,' 【汉字】：'||zi as zi  from kangxi where id=")
                                    : QStringLiteral("select id ,zi as zi  from kangxi where id=");
    const RowTable row = m_db.query(heading + id);
    // An id without a row leaves both the heading and the current headword unchanged.
    if (!row.isEmpty()) {
        const QString zi = row.value(QStringLiteral("zi"));
        m_heading->setText(clicked ? zi : QStringLiteral(" 【汉字】:") + zi);
        // Takes what follows the last full-width colon (U+FF1A), so " 【汉字】：清" gives 清. The bare
        // form has no such colon and section returns it whole. The label in the click statement
        // must therefore keep ending in that colon, or it would become part of the headword.
        setCurrentHeadword(row.value(QStringLiteral("zi")).section(QChar(0xFF1A), -1));
    }
}

} // namespace mozhi
