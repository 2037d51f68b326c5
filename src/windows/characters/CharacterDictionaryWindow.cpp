/*
 * Builds the character dictionary window and moves data from two databases into it: one gives the
 * result list and the values of a character, the other its explanation. Searches take one of two
 * routes: a statement fills the list, whose current row then shows its entry, or a character is
 * shown directly and the list is brought into line afterwards. The labels of the entry frame
 * double as the store of the current entry, read back for copying, reading aloud and matching the
 * list. The widgets are built before the first search, because showing an entry writes to nearly
 * all parts of the frame.
 */
#include "windows/characters/CharacterDictionaryWindow.h"

#include "common/Action.h"
#include "common/DesktopShortcut.h"
#include "common/EntrySpeaker.h"
#include "common/EntryView.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "lookup/InputForms.h"
#include "settings/ContentCounts.h"
#include "settings/SiteSettings.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "store/DatabaseError.h"
#include "store/ResultList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace mozhi {

using namespace characters;

namespace {

const QString kIndex = QStringLiteral("hanzi.edt");
const QString kDetail = QStringLiteral("hanzi.dbf");
const QString kQuickPlaceholder = QStringLiteral("请输入拼音部首或数字");

// The third column follows the kind of search, pinyin, Wubi or, for other modes, the radical.
// fillList() relies on the order: it hides column 0, sets the widths of 1 and 2, and reads the
// cells by position.
QList<ResultColumn> listColumns(int columnMode) {
    ResultColumn third = columnMode == PinyinColumn ? ResultColumn{QStringLiteral("py"), QStringLiteral("拼音"), 10}
                         : columnMode == WubiColumn ? ResultColumn{QStringLiteral("wu86"), QStringLiteral("五笔"), 10}
                                                    : ResultColumn{QStringLiteral("bs"), QStringLiteral("部首"), 10};
    return {{QStringLiteral("ucode"), QStringLiteral("ucode"), 6},
            {QStringLiteral("zi"), QStringLiteral("汉字"), 6},
            third,
            {QStringLiteral("bhs"), QStringLiteral("笔画数"), 6}};
}

// Used when a quiet search finds nothing. showeno() hides the first column, which leaves the wide
// second one.
const QList<ResultColumn> kPlaceholderColumns = {{QStringLiteral("ucode"), QStringLiteral("ucode"), 8},
                                                 {QStringLiteral("zi"), QStringLiteral("汉字"), 28}};

// The entry frame's tool buttons show a character on a coloured tile; their hints say what they do.
QIcon glyphIcon(const QString& glyph, const QColor& colour) {
    // Drawn at 48 pixels for a tool bar that shows icons at 24, so there is detail to spare when
    // it is scaled.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    // No pen while the tile is drawn, so it gets no outline; the text is drawn with the pen and
    // therefore needs the white one set below.
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The name becomes the object name. The labels made here also hold the current entry's values,
// which facts() reads back, so their text must stay the plain value without a caption.
QLabel* valueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The skin's link colour: navy on the light skins, a light tone on the dark one.
    label->setStyleSheet(QStringLiteral("color: palette(link)"));
    return label;
}

} // namespace

CharacterDictionaryWindow::CharacterDictionaryWindow(QWidget* parent) : ReferenceWindow(parent) {
    setObjectName(QStringLiteral("fzid"));
    // The ideographic space before the parenthesis is part of the title.
    setWindowTitle(counts::title(QStringLiteral("墨知大辞典  新华字典"), QStringLiteral("　"),
                                 {{counts::Count::Characters, "汉字", "个"}}));
    setWindowIcon(QIcon(QStringLiteral(":/images/bar/zi.png")));
    // The same seven windows that buildIndexFrame() gives a button each.
    for (WindowId id : {WindowId::StrokeCountIndex, WindowId::StrokeSequenceSearch, WindowId::RadicalIndex,
                        WindowId::PinyinIndex, WindowId::WubiSearch, WindowId::StrokeOrder, WindowId::HandwritingInput})
        addCompanion(id);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(buildSearchFrame(), 3);
    top->addWidget(buildIndexFrame(), 2);
    root->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildListFrame(), 0);
    middle->addWidget(buildEntryFrame(), 1);
    root->addLayout(middle, 1);
    // Must come after the frames: it attaches menus to m_memo and the value labels and looks up
    // the value panel, all made by buildEntryFrame().
    buildMenus();

    // The lambda reads m_onlineAddress when the link is used, so shownr() only has to change the
    // member for the link to follow the entry.
    m_label14 = addLinkBar(root, this, QStringLiteral("Label14"), QString(), QStringLiteral("官方主页"), [this] {
                    openAddress(m_onlineAddress);
                }).entry;
    m_label14->hide(); // until the first entry

    setFixedSize(800, 590);
    windows::centreOnDesktop(this);

    // The order decides what is seen at the start. Filling the list shows the entry of its first
    // row, the next call replaces that with 墨, and the introduction then takes the place of the
    // explanation while the labels keep the values of 墨.
    showxx(startList());
    shownr(entryByCode(QStringLiteral("58A8")), 1); // 墨
    m_memo->setPlainText(forView(intro(counts::contentCount(counts::Count::Characters))));
}

CharacterDictionaryWindow::~CharacterDictionaryWindow() = default;

QWidget* CharacterDictionaryWindow::buildSearchFrame() {
    auto* frame = new QGroupBox(QStringLiteral("快速查字"), this);
    auto* layout = new QVBoxLayout(frame);
    auto* row = new QHBoxLayout;
    m_edit1 = new QLineEdit(frame);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    QPushButton* find = namedButton(QStringLiteral("查找"), QStringLiteral("Button1"), frame);
    onAction(find, &QPushButton::clicked, this, &CharacterDictionaryWindow::search);
    enterClicks(m_edit1, find);
    row->addWidget(new QLabel(QStringLiteral("请输入:"), frame));
    row->addWidget(m_edit1, 1);
    row->addWidget(find);
    row->addWidget(helpLabel(QStringLiteral("helpLabel"), kHelp, this));
    layout->addLayout(row);

    auto* radios = new QHBoxLayout;
    // search() turns the position of the checked button into a Field by a cast, so the rows here
    // must stay in the order of that enum. The first, searching by character, is checked at the
    // start.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } fields[] = {{"rbZi", "汉字", "输入汉字直接查找"},
                  {"rbPy", "拼音", "根据拼音查找汉字"},
                  {"rbWb", "五笔编码", "根据五笔编码查找汉字"},
                  {"rbBishun", "笔顺", "根据书写笔顺查找汉字"},
                  {"rbUcode", "unicode", "根据Unicode编码查找汉字"}};
    for (const auto& f : fields) {
        auto* radio = new QRadioButton(QString::fromUtf8(f.caption), frame);
        radio->setObjectName(QString::fromLatin1(f.name));
        radio->setToolTip(QString::fromUtf8(f.hint));
        radios->addWidget(radio);
        m_fields << radio;
    }
    m_fields.first()->setChecked(true);
    radios->addStretch(1);
    layout->addLayout(radios);
    return frame;
}

QWidget* CharacterDictionaryWindow::buildIndexFrame() {
    auto* frame = new QGroupBox(QStringLiteral("字典检索"), this);
    auto* grid = new QGridLayout(frame);
    const struct {
        const char* caption;
        const char* name;
        WindowId window;
    } buttons[] = {{"拼音索引", "pyButton", WindowId::PinyinIndex},
                   {"部首检字", "bsButton", WindowId::RadicalIndex},
                   {"总笔画检字", "bhButton", WindowId::StrokeCountIndex},
                   {"五笔检字", "wbButton", WindowId::WubiSearch},
                   {"笔顺检字", "bshunButton", WindowId::StrokeSequenceSearch},
                   {"笔顺学习", "xuexiButton", WindowId::StrokeOrder},
                   {"手写输入", "shouxieButton", WindowId::HandwritingInput}};
    int i = 0;
    for (const auto& b : buttons) {
        QPushButton* button = namedButton(QString::fromUtf8(b.caption), QString::fromLatin1(b.name), frame);
        // A copy for the lambda to keep: b refers to an element of a local array that is gone by
        // the time the button is clicked.
        const WindowId window = b.window;
        onAction(button, &QPushButton::clicked, this, [window] { windows::showIfPresent(window); });
        // Three buttons to a row: the seventh, i = 6, lands in row 2, column 0.
        grid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    return frame;
}

QWidget* CharacterDictionaryWindow::buildListFrame() {
    auto* frame = new QGroupBox(QStringLiteral("检索结果"), this);
    frame->setFixedWidth(250);
    auto* layout = new QVBoxLayout(frame);
    m_editsc = new QLineEdit(frame);
    m_editsc->setObjectName(QStringLiteral("editsc"));
    m_editsc->setToolTip(kQuickPlaceholder);
    installPlaceholder(m_editsc, kQuickPlaceholder, PlaceholderClick::C);
    onAction(m_editsc, &QLineEdit::textChanged, this, &CharacterDictionaryWindow::quickSearch);
    m_model = new ResultList(this);
    m_list = makeResultView(m_model, frame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The usual way to an entry: whatever changes the current row, be it keys, mouse or
    // setCurrentIndex(), ends in showRow().
    onAction(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
             [this](const QModelIndex& current) { showRow(current.row()); });
    // Clicking the row that is already current changes no row, so the click is handled as well. At
    // the start, for example, the first row is current while the entry shown is 墨, and a click on
    // that row must still show its character.
    onAction(m_list, &QTableView::clicked, this, [this](const QModelIndex& index) { showRow(index.row()); });
    layout->addWidget(m_editsc);
    layout->addWidget(m_list, 1);
    return frame;
}

QWidget* CharacterDictionaryWindow::buildEntryFrame() {
    m_entryFrame = new QGroupBox(QStringLiteral("墨知字典"), this);
    m_entryFrame->setObjectName(QStringLiteral("GroupBox3"));
    auto* layout = new QVBoxLayout(m_entryFrame);
    auto* upper = new QHBoxLayout;

    auto* picture = new QFrame(m_entryFrame);
    picture->setObjectName(QStringLiteral("pictureFrame"));
    picture->setFrameShape(QFrame::Box);
    picture->setFixedSize(126, 126);
    // Fixed colours for the frame and the character in it, so the black glyph keeps its white
    // ground on a dark skin too. The selectors go by object name.
    picture->setStyleSheet(
        QStringLiteral("#pictureFrame { background: white; border: 1px solid #c8a060; } #hztu { color: black; }"));
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_hztu = new QLabel(picture);
    m_hztu->setObjectName(QStringLiteral("hztu"));
    m_hztu->setAlignment(Qt::AlignCenter);
    // A Kai face for the large character; any CJK face where it is missing.
    QFont kai;
    kai.setFamilies({QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW"), QStringLiteral("KaiTi"),
                     QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    kai.setPixelSize(80);
    m_hztu->setFont(kai);
    // A QLabel has no clicked signal; eventFilter() picks the mouse release out of the label's
    // events.
    m_hztu->installEventFilter(this);
    pictureLayout->addWidget(m_hztu);
    upper->addWidget(picture);

    auto* side = new QVBoxLayout;
    auto* tools = new QToolBar(m_entryFrame);
    tools->setIconSize(QSize(24, 24));
    const QIcon read = glyphIcon(QStringLiteral("读"), QColor(0x29, 0x80, 0xb9));
    const QIcon strokes = glyphIcon(QStringLiteral("笔"), QColor(0x27, 0xae, 0x60));
    const QIcon basic = glyphIcon(QStringLiteral("基"), QColor(0xd3, 0x54, 0x00));
    const QIcon detail = glyphIcon(QStringLiteral("详"), QColor(0x8e, 0x44, 0xad));
    // Headword and pinyin are fetched when the action runs, so the button follows the entry
    // without being set up anew.
    addToolAction(
        tools, QStringLiteral("朗读汉字"), QStringLiteral("readCharacter"), this,
        [this] { readaloud::read(currentHeadword().trimmed(), m_zipy->text()); }, &read);
    addToolAction(
        tools, QStringLiteral("书写笔顺"), QStringLiteral("strokeOrder"), this, [this] { showStrokeOrder(true); },
        &strokes);
    addToolAction(
        tools, QStringLiteral("复制基本信息"), QStringLiteral("copyBasic"), this, [this] { copyBasic(); }, &basic);
    addToolAction(
        tools, QStringLiteral("复制详细解释"), QStringLiteral("copyDetail"), this, [this] { copyEntry(); }, &detail);
    addMemoryTools(tools);
    side->addWidget(tools);

    auto* values = new QWidget(m_entryFrame);
    values->setObjectName(QStringLiteral("valuePanel"));
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    m_zibs = valueLabel("zibs", values);
    m_zipy = valueLabel("zipy", values);
    m_ziwb86 = valueLabel("ziwb86", values);
    m_ziwb98 = valueLabel("ziwb98", values);
    m_zicode = valueLabel("zicode", values);
    m_zibhs = valueLabel("zibhs", values);
    m_zibishun = valueLabel("zibishun", values);
    // Order is layout: the list fills the grid in pairs from left to right, and the last item is
    // the one that gets a row to itself. A value added after the stroke sequence would take over
    // that role.
    const QList<QPair<QString, QLabel*>> captioned = {
        {QStringLiteral("汉字部首："), m_zibs},    {QStringLiteral("汉字拼音："), m_zipy},
        {QStringLiteral("86版五笔："), m_ziwb86},  {QStringLiteral("98版五笔："), m_ziwb98},
        {QStringLiteral("Unicode："), m_zicode},   {QStringLiteral("总笔画数："), m_zibhs},
        {QStringLiteral("书写笔顺："), m_zibishun}};
    // Beside the pinyin, a speaker that plays the readings in a human voice.
    m_speaker =
        new EntrySpeaker(values, QStringLiteral("zipySpeaker"), QStringLiteral("字"), QStringLiteral("朗读汉字"));
    auto* pinyin = new QHBoxLayout;
    pinyin->setContentsMargins(0, 0, 0, 0);
    pinyin->setSpacing(2);
    pinyin->addWidget(m_zipy);
    pinyin->addWidget(m_speaker);
    pinyin->addStretch(1);
    for (int i = 0; i < captioned.size(); ++i) {
        // Two columns of pairs; the stroke sequence, the longest value, gets a whole row.
        const int row = i / 2;
        const int col = (i % 2) * 2;
        // Even columns hold captions, odd ones values. Item 3 goes to row 1, columns 2 and 3; the
        // last, item 6, goes to row 3 with its value spanning columns 1 to 3.
        grid->addWidget(new QLabel(captioned[i].first, values), row, col);
        if (captioned[i].second == m_zipy)
            grid->addLayout(pinyin, row, col + 1);
        else
            grid->addWidget(captioned[i].second, row, col + 1, 1, i == captioned.size() - 1 ? 3 : 1);
    }
    // The value columns share the spare width, so the captions keep to the width they need.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    side->addWidget(values);
    side->addStretch(1);
    upper->addLayout(side, 1);
    layout->addLayout(upper);

    m_memo = makeEntryView(m_entryFrame);
    layout->addWidget(m_memo, 1);
    return m_entryFrame;
}

void CharacterDictionaryWindow::buildMenus() {
    // The returned item is kept because shownr() puts the current character into its text.
    m_onlineItem = installEntryMenu(m_memo, this,
                                    {QStringLiteral("联网查看该字"), [this] { openAddress(m_onlineAddress); },
                                     QStringLiteral("复制当前词条"), [this] { copyEntry(); }})
                       .online;

    // The value labels' menu; its item appears with the first entry.
    auto* info = new QMenu(this);
    info->setObjectName(QStringLiteral("infoMenu"));
    m_copyBasicItem = info->addAction(QStringLiteral("复制基本信息"));
    m_copyBasicItem->setObjectName(QStringLiteral("copyBasicItem"));
    m_copyBasicItem->setVisible(false);
    onAction(m_copyBasicItem, &QAction::triggered, this, [this] { copyBasic(); });
    // Found by its object name, so the name given in buildEntryFrame() must stay the same; the
    // pointer is used below without a test.
    QWidget* values = findChild<QWidget*>(QStringLiteral("valuePanel"));
    for (QLabel* label : {m_zibs, m_zipy, m_ziwb86, m_ziwb98, m_zicode, m_zibhs, m_zibishun})
        label->setContextMenuPolicy(Qt::NoContextMenu); // the panel's menu, not the label's own
    values->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the panel's coordinates, while a menu is placed in screen
    // coordinates.
    onAction(values, &QWidget::customContextMenuRequested, this,
             [values, info](const QPoint& pos) { info->popup(values->mapToGlobal(pos)); });
}

// Runs on each change of the filter box's text. The text is tried as typed, and other spellings of
// it only after a quiet miss.
void CharacterDictionaryWindow::quickSearch(const QString& text) {
    // Qualified because the member of the same name hides the free function that turns text into a
    // search.
    const std::optional<ListSearch> s = characters::quickSearch(text);
    // Three reasons to stop: the text gives no search, the list was filled, or the miss was one
    // that fillList() has already answered with a warning or a retry. What is left is a quiet
    // miss, with the placeholder row now in the list.
    if (!s || fillList(s->statement, s->columnMode, s->notFound) || s->notFound != NotFound::Quiet)
        return;
    // Pinyin with tones or ü, full-width letters and digits: the forms the list searches take.
    for (const QString& form : forms::alternatives(text)) {
        const std::optional<ListSearch> f = characters::quickSearch(form);
        // Only forms whose miss is quiet are tried, so a spelling the user did not type cannot
        // raise a warning. The first form with results wins.
        if (f && f->notFound == NotFound::Quiet && fillList(f->statement, f->columnMode, f->notFound))
            return;
    }
}

// QLineEdit sends textChanged only when the text differs, and quickSearch() hangs on that signal.
// Equal text is therefore searched by a direct call and different text through the signal, so
// either way it is searched once.
void CharacterDictionaryWindow::setQuickSearch(const QString& text) {
    // The same text again (a picker's choice after another picker filled the list) still searches.
    if (m_editsc->text() == text)
        quickSearch(text);
    else
        m_editsc->setText(text);
}

// The route for searches that do not come from the filter box. When nothing is found the box keeps
// its text.
void CharacterDictionaryWindow::showxx(const QString& statement, int columnMode, NotFound notFound) {
    // A list filled from a picker is no longer the filter box's: the box lets go of its text.
    if (fillList(statement, columnMode, notFound))
        restorePlaceholder(m_editsc);
}

void CharacterDictionaryWindow::searchFromOutside(const QString& text) {
    // Setting this box starts a quick search through textChanged if the text is new. The main box
    // below is merely filled in; its search waits for the button or Enter.
    m_editsc->setText(text);
    m_edit1->setText(text);
}

// Searches by the field chosen with the radio buttons. Pinyin, Wubi, strokes and code lead to a
// list, whose first row then shows its entry; a character is shown directly and the list is
// matched to it afterwards.
void CharacterDictionaryWindow::search() {
    const QString t = m_edit1->text().trimmed();
    if (t.isEmpty()) {
        warn(this, QStringLiteral("请输入要查询的内容?"));
        return;
    }
    Field field = Field::Character;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->isChecked())
            field = Field(i);
    const MainSearch s = mainSearch(field, t);
    if (field != Field::Character) {
        showxx(s.list);
        return;
    }
    // A traditional or variant form without an entry of its own shows the entry that lists it.
    if (!shownr(s.entryStatement, 1)) {
        // The first attempt was silent (mode 1); this one warns when it fails (mode 2). Without a
        // standard form the typed text itself is looked up again, so that the user gets the
        // warning.
        const QString standard = standardForm(t);
        if (!shownr(entryByCharacter(standard.isEmpty() ? t : standard), 2))
            return;
    }
    // The list shows the character found, as the entry does, unless it already lists it.
    const QString shown = m_zicode->text().trimmed();
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->key(r) == shown) {
            m_list->setCurrentIndex(m_model->index(r, 1));
            return;
        }
    }
    showxx(characterRetry(currentHeadword()));
}

// Runs a statement and puts its rows into the list; true when rows are shown. On a miss it either
// retries with the filter box's text as a character, returning that outcome, or leaves the
// response to showeno().
bool CharacterDictionaryWindow::fillList(const QString& statement, int columnMode, NotFound notFound) {
    const RowTable rows = Catalogue::query(kIndex, statement);
    if (rows.isEmpty()) {
        if (notFound == NotFound::RetryAsCharacter) {
            // The retry takes the text of the filter box, not anything from the statement, so
            // RetryAsCharacter makes sense only for searches typed there. The search that
            // characterRetry() returns must carry another NotFound, or a character without an
            // entry would come back here without end.
            const QString standard = standardForm(m_editsc->text());
            const ListSearch retry = characterRetry(standard.isEmpty() ? m_editsc->text() : standard);
            return fillList(retry.statement, retry.columnMode, retry.notFound);
        }
        showeno(notFound);
        return false;
    }
    const QList<ResultColumn> columns = listColumns(columnMode);
    // Column positions are looked up by name once, before the loop, so the rows can be read by
    // index whatever order the statement selects them in.
    QList<int> source;
    for (const ResultColumn& c : columns)
        source << rows.columnIndex(c.name);
    QList<QStringList> values;
    values.reserve(rows.rowCount());
    // The cells follow the order of listColumns(), the code first and the character second, the
    // latter with a space in front of it.
    for (int r = 0; r < rows.rowCount(); ++r)
        values << QStringList{rows.valueAt(r, source[0]), QLatin1Char(' ') + rows.valueAt(r, source[1]),
                              rows.valueAt(r, source[2]), rows.valueAt(r, source[3])};
    m_model->fill(columns, std::move(values));
    m_list->setColumnHidden(0, true);
    m_list->setColumnWidth(1, 56);
    m_list->setColumnWidth(2, 96);
    // Moving to the first row shows its entry (the row change), so a single result needs no
    // second display.
    m_list->setCurrentIndex(m_model->index(0, 1));
    return true;
}

// The form under which a traditional or variant character is listed. Empty means there is none to
// offer, be it that the text gives no statement, no row matches or the query fails; callers then
// go on with the text they had.
QString CharacterDictionaryWindow::standardForm(const QString& text) const {
    const std::optional<QString> statement = formStatement(text);
    if (!statement)
        return {};
    try {
        const RowTable rows = Catalogue::query(kIndex, *statement);
        return rows.isEmpty() ? QString() : rows.value(QStringLiteral("zi"));
    } catch (const DatabaseError&) {
        return {}; // a character file from before the table of forms
    }
}

// A loud miss warns and leaves the list as it was; a quiet one, as happens while typing, replaces
// the list with a placeholder row and no dialog.
void CharacterDictionaryWindow::showeno(NotFound notFound) {
    if (notFound != NotFound::Quiet) {
        warn(this, QStringLiteral("没有搜索结果,请检查输入内容或查询方式是否有误?"));
        return;
    }
    m_model->reset(kPlaceholderColumns);
    m_model->setPlaceholder(kPlaceholderText);
    m_list->setColumnHidden(0, true);
}

void CharacterDictionaryWindow::showRow(int row) {
    // Qt reports row -1 when there is no current row, for instance after the model has been reset.
    if (row < 0)
        return;
    // A row without a code, having no character to look up, leaves the entry frame unchanged.
    const QString ucode = m_model->key(row);
    if (!ucode.isEmpty())
        shownr(entryByCode(ucode), 1);
}

// Shows the entry a statement finds and returns whether there was one. On a miss the frame keeps
// the entry it had, and a warning appears in mode 2 alone. On success the labels are set first,
// because the explanation, the tooltip and the web address below are built from them.
bool CharacterDictionaryWindow::shownr(const QString& statement, int reportMode) {
    const RowTable azi = Catalogue::query(kIndex, statement);
    if (azi.isEmpty()) {
        if (reportMode == 2)
            warn(this, QStringLiteral("没有搜索结果,请检查输入内容是否有误?"));
        return false;
    }
    const QString zi = azi.value(QStringLiteral("zi"));
    m_entryFrame->setTitle(QStringLiteral("汉字: ") + zi);
    setCurrentHeadword(zi);
    m_zibs->setText(azi.value(QStringLiteral("bs")));
    m_zipy->setText(azi.value(QStringLiteral("py")));
    m_ziwb86->setText(azi.value(QStringLiteral("wu86")));
    m_ziwb98->setText(azi.value(QStringLiteral("wu98")));
    m_zicode->setText(azi.value(QStringLiteral("ucode")));
    m_zibhs->setText(azi.value(QStringLiteral("bhs")));
    m_zibishun->setText(azi.value(QStringLiteral("bishun")));
    m_zibishun->setToolTip(zhuanbishun(m_zibishun->text()));
    m_speaker->setEntry(zi, m_zipy->text());

    // The pointing hand is more than decoration: hasAnimation() reads the cursor to learn whether
    // this character has a stroke animation. Setting another cursor on the label elsewhere would
    // switch the stroke order on or off.
    const bool animated = !azi.value(QStringLiteral("swf")).trimmed().isEmpty();
    m_hztu->setCursor(animated ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_hztu->setToolTip(animated ? QStringLiteral("点击查看汉字书写笔顺") : QString());

    // The second database is joined by id, taken from the row just read.
    const RowTable detail = Catalogue::query(kDetail, explanationById(azi.value(QStringLiteral("id"))));
    if (!detail.isEmpty()) {
        m_memo->setPlainText(
            forView(entryText(detail.value(QStringLiteral("jbjs")), detail.value(QStringLiteral("xxjs")), facts())));
    }
    // Repeats the headword set above, now with the pinyin and the basic explanation, the latter
    // known only after the second query; it is empty when that query has no row.
    setCurrentHeadword(zi, m_zipy->text(), detail.isEmpty() ? QString() : detail.value(QStringLiteral("jbjs")));

    downcode(zi);
    m_copyBasicItem->setVisible(true);
    showOnlineLabel(m_label14, zi);
    m_onlineItem->setText(QStringLiteral("网上查[") + zi + QLatin1Char(']'));
    // The page is named after the code, so for 墨 the path is /zidian/58A8.html. It is trimmed
    // because a stray space would become part of the address.
    m_onlineAddress = onlinePage(QStringLiteral("/zidian/") + m_zicode->text().trimmed() + QStringLiteral(".html"));
    return true;
}

void CharacterDictionaryWindow::downcode(const QString& character) {
    m_hztu->setText(character);
}

// The cursor set by shownr() is the only record of this; there is no separate flag to keep in
// step.
bool CharacterDictionaryWindow::hasAnimation() const {
    return m_hztu->cursor().shape() == Qt::PointingHandCursor;
}

// Collects the entry from the widgets in the order of CharacterFacts' members, which are filled by
// position. The first value is the frame's title, so it carries the prefix "汉字: " before the
// character.
CharacterFacts CharacterDictionaryWindow::facts() const {
    return {m_entryFrame->title(), m_zibs->text(),   m_zipy->text(),  m_ziwb86->text(),
            m_ziwb98->text(),      m_zicode->text(), m_zibhs->text(), m_zibishun->text()};
}

void CharacterDictionaryWindow::copyBasic() {
    QGuiApplication::clipboard()->setText(basicCopy(facts()));
    inform(this, QStringLiteral("已经成功复制到剪贴板！发给你的好友吧"));
}

void CharacterDictionaryWindow::copyEntry() {
    QGuiApplication::clipboard()->setText(entryCopy(facts(), entryViewText(m_memo)));
    inform(this, QStringLiteral("已经成功复制到剪贴板！发给你的好友吧"));
}

// Opens the stroke order window for the current character, if it has an animation. The tool button
// looks the character up before the window comes to the front, a click on the large character
// afterwards.
void CharacterDictionaryWindow::showStrokeOrder(bool searchFirst) {
    if (!hasAnimation())
        return;
    QWidget* window = windows::find(WindowId::StrokeOrder);
    // The cast gives null both when no such window was found and when it does not offer the viewer
    // interface, so one test covers the two cases.
    auto* viewer = dynamic_cast<StrokeOrderViewer*>(window);
    if (!viewer)
        return;
    if (searchFirst)
        viewer->lookUpStrokeOrder(currentHeadword());
    windows::showInFront(window);
    if (!searchFirst)
        viewer->lookUpStrokeOrder(currentHeadword());
}

// Turns a left button release on the large character into a click. That event is consumed; other
// buttons and other events go on to the base class.
bool CharacterDictionaryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_hztu && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // There is no signal here to hand to onAction(), so the work is passed to runAction()
        // directly.
        runAction([this] { showStrokeOrder(false); });
        return true;
    }
    return ReferenceWindow::eventFilter(watched, event);
}

bool CharacterDictionaryWindow::CreateShortcut(const QString& target, const QString& linkName, int folderNumber,
                                               const QString& folder) {
    return shortcut::create(target, linkName, folderNumber, folder);
}

} // namespace mozhi
