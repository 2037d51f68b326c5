/*
 * Lists words, finds them by typing or by a quick search, and shows the chosen word's entry with
 * its pinyin and meaning. Searches end in a statement for the list, whose first row is then shown;
 * choosing a row takes the same way through shownr. The list and the headwords come from m_index,
 * the pinyin and meanings from m_detail, and the id links the two. A meaning search finds its ids
 * in the detail database and hands them to the list through the table tmpid. The flag m_highlight
 * tells shownr whether to mark the searched text, so each search sets it before an entry is shown.
 */
#include "windows/words/WordDictionaryWindow.h"

#include "common/Action.h"
#include "common/BoundList.h"
#include "common/EntrySpeaker.h"
#include "common/EntryView.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/RedMark.h"
#include "common/Widgets.h"
#include "lookup/EntryText.h"
#include "lookup/InputForms.h"
#include "settings/ContentCounts.h"
#include "speech/ReadAloud.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "store/WorkTable.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace mozhi {

namespace {

const QString kSource = QStringLiteral("墨知汉语词典");
const QList<int> kWidths = {148};

// The words the content holds are counted; the reading is the system's speech synthesizer.
QString intro() {
    const QString words = counts::phrase({counts::Count::Words, "收录词语", "条，"});
    return QStringLiteral("\r\n墨知汉语词典\r\n\r\n墨知汉语词典是绿色免费软件，") + words +
           QStringLiteral("每个词条都有拼音和解释（一部分只有英文释义）；可按词首、词尾、词中、词义检索。程序可用本机的"
                          "语音合成朗读，"
                          "词语及解释可以进行全文朗读，是一个优秀的学习工具。\r\n\r\n"
                          "墨知牌辞典系列现已全面上市，包括墨知新华字典、墨知成语词典、墨知汉语词典。");
}

} // namespace

WordDictionaryWindow::WordDictionaryWindow(QWidget* parent)
    : ReferenceWindow(parent), m_index(Catalogue::openBound(QStringLiteral("ciyu.edt"))),
      m_detail(Catalogue::openBound(QStringLiteral("ciyu.dbf"))) {
    // The meaning search reads every meaning (21 MB, no index can narrow '%...%'). Mapped into
    // memory, later searches read the pages in place instead of copying them through SQLite's
    // small page cache each time: about a third faster, and no memory of our own.
    m_detail.execute(QStringLiteral("PRAGMA mmap_size=268435456"));
    setObjectName(QStringLiteral("fcidan"));
    setWindowTitle(counts::title(QStringLiteral("墨知汉语词典辞海"), QStringLiteral("　"),
                                 {{counts::Count::Words, "词语", "条"}}));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/cidian.png")));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* topWidget = new QWidget(this);
    top->addWidget(topWidget, 1);
    buildSearchFrames(topWidget);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    auto* listFrame = new QGroupBox(QStringLiteral("检索结果"), this);
    auto* listLayout = new QVBoxLayout(listFrame);
    m_edit1 = new QLineEdit(listFrame);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    installPlaceholder(m_edit1, QStringLiteral("请输入汉字"), PlaceholderClick::B);
    m_edit1->setToolTip(QStringLiteral("请输入汉字"));
    onAction(m_edit1, &QLineEdit::textChanged, this, &WordDictionaryWindow::typeAhead);
    m_list = std::make_unique<BoundList>(m_index, listFrame);
    // The last argument is true here, unlike in the synonym window: moving through the list with
    // the keyboard shows entries as well as a click.
    m_list->onRowChosen(
        this, [this](const QString& id) { shownr(words::wordEntryStatement(id)); }, true);
    listLayout->addWidget(m_edit1);
    listLayout->addWidget(m_list->view(), 1);
    middle->addWidget(listFrame, 0);
    listFrame->setFixedWidth(190);

    m_entryFrame = new QGroupBox(QStringLiteral("墨知汉语词典"), this);
    m_entryFrame->setObjectName(QStringLiteral("entryFrame"));
    auto* entryLayout = new QVBoxLayout(m_entryFrame);
    auto* tools = new QToolBar(m_entryFrame);
    // Headword and pinyin are read when the button is pressed, so the button follows whatever
    // entry is current then.
    addToolAction(tools, QStringLiteral("朗读词语"), QStringLiteral("readWord"), this,
                  [this] { readaloud::read(currentHeadword(), m_pinyin); });
    addToolAction(tools, QStringLiteral("复制整个词条"), QStringLiteral("copyEntry"), this,
                  [this] { copyWholeEntry(this, entryText(), kSource); });
    m_rc = makeRichEntryView(m_entryFrame, QStringLiteral("rc"));
    m_speaker = new EntrySpeaker(m_rc, QStringLiteral("pySpeaker"), QStringLiteral("词"), QStringLiteral("朗读词语"));
    m_speaker->rideOn(m_rc);
    addMemoryTools(tools);
    entryLayout->addWidget(tools);
    entryLayout->addWidget(m_rc, 1);
    middle->addWidget(m_entryFrame, 1);
    buildEntryMenu();

    const LinkBar links = addLinkBar(root, this, QStringLiteral("Label2"), QStringLiteral("当前词语："),
                                     QStringLiteral("官方主页"), [this] { openPage(); });
    m_label2 = links.entry;
    links.ticker->setObjectName(QStringLiteral("Label15"));

    setFixedSize(650, 546);
    windows::centreOnDesktop(this);

    // This must stay last: showing the first word writes to the entry frame, the text view, the
    // speaker, the link label and the online menu item, which all have to exist by now.
    showxx(words::allWordsStatement(), NotFound::Quiet);
}

// Defined here, where BoundList is a complete type that unique_ptr can delete.
WordDictionaryWindow::~WordDictionaryWindow() = default;

void WordDictionaryWindow::buildSearchFrames(QWidget* top) {
    auto* layout = new QHBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* modeFrame = new QGroupBox(QStringLiteral("检索方式"), top);
    auto* modes = new QGridLayout(modeFrame);
    // The captions must keep the order of words::QuickMode, because mode() casts the index of the
    // checked button to that type.
    const QString captions[4] = {QStringLiteral("词首"), QStringLiteral("词尾"), QStringLiteral("词中"),
                                 QStringLiteral("词义")};
    for (int i = 0; i < 4; ++i) {
        m_modes[i] = new QRadioButton(captions[i], modeFrame);
        m_modes[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // Fills a grid of two by two: index 2 goes to row 1, column 0, under index 0.
        modes->addWidget(m_modes[i], i / 2, i % 2);
    }
    // Radio buttons with the same parent exclude each other, so from here on one mode is checked.
    m_modes[0]->setChecked(true);

    const QuickSearch quick = makeQuickSearch(top, QStringLiteral("Button1"), this, [this] { search(); });
    m_eso = quick.box;

    layout->addWidget(modeFrame, 0);
    layout->addWidget(quick.frame, 1);
}

void WordDictionaryWindow::buildEntryMenu() {
    EntryMenuBuilder b(m_rc, this);
    b.copy();
    b.selectAll();
    // The item is kept because shownr puts the current word into its caption.
    m_onlineItem = b.add(QStringLiteral("联网查看词条"), [this] { openPage(); });
    b.separator();
    b.readSelection();
    b.stopReading(QStringLiteral("停止朗读"));
    b.add(QStringLiteral("复制整个词条"), [this] { copyWholeEntry(this, entryText(), kSource); });
    b.separator();
    b.lookup(QStringLiteral("选中查词典"), LookupDictionary::Word, LookupRule::Word);
    b.lookup(QStringLiteral("选中查字典"), LookupDictionary::Character, LookupRule::Character);
    // This window sends no English text to the English dictionary: the word rule.
    b.lookup(QStringLiteral("选中查英语"), LookupDictionary::English, LookupRule::Word);
    b.lookup(QStringLiteral("选中查成语"), LookupDictionary::Idiom, LookupRule::Word);
    b.separator();
    b.about();
    b.install();
}

QString WordDictionaryWindow::entryText() const {
    return entryViewText(m_rc);
}

// The key is set in shownr once the detail row has been found, so the page belongs to the last
// entry that could be shown in full.
void WordDictionaryWindow::openPage() {
    // Before the first entry there is no word to show a page of.
    if (!m_pageKey.isEmpty())
        openAddress(onlinePage(QStringLiteral("/cidian/") + m_pageKey + QStringLiteral(".html")));
}

// The constructor has already loaded the first word. Its text, title and pinyin give way to the
// introduction here, and the speaker is emptied with them; the list keeps its rows.
void WordDictionaryWindow::firstActivation() {
    m_rc->setPlainText(forView(intro()));
    m_entryFrame->setTitle(QStringLiteral("墨知汉语词典"));
    m_pinyin.clear();
    m_speaker->setEntry({}, {});
}

// Tries the text as typed, then its other forms, then its pinyin, and stops at the first that
// finds rows. If none does, the entry on the right stays.
void WordDictionaryWindow::typeAhead(const QString& text) {
    // These hits come from the word itself. The quick search box may still hold an older text,
    // which shownr would mark if the flag stayed on.
    m_highlight = false;
    // Opens the list and shows its first word. key(0) may be asked for only after reopen has
    // reported rows, hence the early return.
    const auto shown = [this](const QString& statement) {
        if (!m_list->reopen(statement, kWidths))
            return false;
        shownr(words::wordEntryStatement(m_list->key(0)));
        return true;
    };
    // No statement means there is nothing to try in this form; the && then skips shown and leaves
    // the list alone.
    if (const std::optional<QString> statement = words::typeAheadStatement(text); statement && shown(*statement))
        return;
    // Input in another form: traditional characters, full-width letters, pinyin of any kind.
    for (const QString& form : forms::alternatives(text))
        if (const std::optional<QString> statement = words::typeAheadStatement(form); statement && shown(*statement))
            return;
    const std::optional<forms::Pinyin> pinyin = forms::pinyin(text);
    // Either step can give up: the text may be no pinyin, or the pinyin may yield no statement.
    // Both cases end at the check below.
    const std::optional<QString> statement = pinyin ? words::pinyinStatement(*pinyin) : std::nullopt;
    if (!statement)
        return;
    try {
        // Letters that are no word's pinyin leave the list as it is, as letters always did.
        if (!m_index.query(*statement).isEmpty())
            shown(*statement);
    } catch (const DatabaseError&) {
        // a word file from before the pinyin table: pinyin finds nothing
    }
}

// The button index is the mode, so checking the fourth button gives QuickMode(3). Start is the
// answer if no button is checked.
words::QuickMode WordDictionaryWindow::mode() const {
    for (int i = 0; i < 4; ++i)
        if (m_modes[i]->isChecked())
            return words::QuickMode(i);
    return words::QuickMode::Start;
}

void WordDictionaryWindow::search() {
    const QString text = m_eso->text().trimmed();
    const words::QuickMode m = mode();
    // The check comes before anything is changed, so a refused text leaves the list, the entry and
    // the highlighting as they were.
    if (const QString problem = words::quickSearchProblem(m, text); !problem.isEmpty()) {
        warn(this, problem);
        return;
    }
    if (m == words::QuickMode::Meaning) {
        meaningSearch(text);
        return;
    }
    // Has to be cleared before showxx, which shows the first hit at once and would still mark the
    // text.
    m_highlight = false;
    showxx(words::quickStatement(m, text), NotFound::Warn);
}

// The meanings are in the detail database but the list runs on the index. meaningListStatement
// takes no search text, so the hits reach it only through tmpid.
void WordDictionaryWindow::meaningSearch(const QString& text) {
    // Stays set after the search, so entries picked from the list later are marked too, until
    // typing or another kind of quick search clears it.
    m_highlight = true;
    const QList<qint64> ids = textsearch::find(m_detail, words::meaningSearch(text), words::meaningStatement(text)).ids;
    // Returning before the list is closed keeps the earlier rows on screen when nothing is found.
    if (ids.isEmpty()) {
        warnNoResult(this);
        return;
    }
    // The list reads through m_index as well, so its query is closed before tmpid is emptied and
    // refilled on that connection; showxx opens it again.
    m_list->close();
    // Deleting first keeps the hits of an earlier search out of the list. The begin and commit put
    // the inserts into one transaction, which spares SQLite a commit for each id.
    fillWorkTable(m_index,
                  {QStringLiteral("delete from tmpid;"), QStringLiteral("replace INTO tmpid(id) VALUES ("),
                   QStringLiteral(");"), true, QStringLiteral("begin;"), QStringLiteral("commit;"), true},
                  ids);
    showxx(words::meaningListStatement(), NotFound::Warn);
}

// Without rows only showeno runs and the entry on the right is left alone; key(0) is valid only
// past that check.
void WordDictionaryWindow::showxx(const QString& statement, NotFound mode) {
    if (!m_list->reopen(statement, kWidths)) {
        showeno(mode);
        return;
    }
    shownr(words::wordEntryStatement(m_list->key(0)));
}

// Quiet is for filling the list at startup, where an empty result needs no message.
void WordDictionaryWindow::showeno(NotFound mode) {
    if (mode == NotFound::Warn)
        warnNoResult(this);
}

// The statement picks the row in the index; its id then picks the detail row. If the word itself
// is not found, nothing on screen changes.
void WordDictionaryWindow::shownr(const QString& statement) {
    const RowTable word = m_index.query(statement);
    if (word.isEmpty())
        return;
    const QString id = word.value(QStringLiteral("id"));
    const QString ci = word.value(QStringLiteral("ci"));
    m_entryFrame->setTitle(QStringLiteral("词语: ") + ci);
    setCurrentHeadword(ci);
    const RowTable detail = m_detail.query(words::wordEntryStatement(id));
    if (detail.isEmpty())
        return;
    m_pageKey = words::wordPageKey(id, detail.value(QStringLiteral("py1")));
    m_pinyin = detail.value(QStringLiteral("py"));
    m_rc->setPlainText(forView(words::wordEntry(ci, m_pinyin, detail.value(QStringLiteral("nr")))));
    m_speaker->setEntry(ci, m_pinyin);
    // Second call for the same word: the first, above, had only the headword, and this one adds
    // the pinyin and meaning now that the detail row is known.
    setCurrentHeadword(ci, m_pinyin, detail.value(QStringLiteral("nr")));
    // Runs after the text is set, since it works on what the view holds. Search word and
    // replacement are the same, so the wording stays and only the colour changes. The word is read
    // from the box now, not kept from the time of the search.
    if (m_highlight) {
        const QString word = m_eso->text().trimmed();
        RearchAndReplace(m_rc, word, word);
    }
    showOnlineLabel(m_label2, ci);
    m_onlineItem->setText(QStringLiteral("网上:") + ci);
}

void WordDictionaryWindow::searchFromOutside(const QString& text) {
    // Setting the text fires textChanged and so runs typeAhead, which does the lookup. QLineEdit
    // sends no signal when the text is the same as before.
    m_edit1->setText(text);
    // Only fills the box, ready for a quick search; search() is not called here.
    m_eso->setText(text);
}

} // namespace mozhi
