/*
 * Makes the dictionaries' entry views, result lists and tool-bar buttons, and builds the pop-up
 * menus of the entry views. The menu builder reduces a plain view, a rich view and a web page to
 * three functions (selection, copy, select all), so the items are written once for all three.
 * Items are added in the order of the calls, and install then ties the finished menu to the view.
 * The builder itself may be gone by the time an item is clicked, so items hold copies of what they
 * need.
 */
#include "common/EntryView.h"

#include "common/Action.h"
#include "common/CrossLookup.h"
#include "common/Fonts.h"
#include "common/LinkLabel.h"
#include "common/Platform.h"
#include "common/WebView.h"
#include "lookup/EntryText.h"
#include "speech/ReadAloud.h"
#include "store/ResultList.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>

namespace mozhi {

namespace {

// 16-pixel Verdana (the Chinese face for what Verdana lacks) on a very pale blue ground.
void styleEntryView(QAbstractScrollArea* view) {
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, QColor(240, 251, 255));
    view->setPalette(pal);
    QFont font;
    // The order matters: Qt takes each character from the first family that has it, so Latin text
    // and pinyin use Verdana where it can, and the rare-character faces come last.
    font.setFamilies(QStringList{QStringLiteral("Verdana"), chineseUiFamily()} + rareCharacterFamilies());
    font.setPixelSize(16);
    view->setFont(font);
}

} // namespace

QPlainTextEdit* makeEntryView(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QStringLiteral("Memo1"));
    view->setReadOnly(true);
    styleEntryView(view);
    return view;
}

QTextEdit* makeRichEntryView(QWidget* parent, const QString& name) {
    auto* view = new QTextEdit(parent);
    view->setObjectName(name);
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    styleEntryView(view);
    return view;
}

QString entrySelection(const QPlainTextEdit* view) {
    // Qt separates the paragraphs of a selection with U+2029 instead of a line feed, unlike
    // toPlainText, so withCrLf is given different separators here and in entryViewText.
    return withCrLf(view->textCursor().selectedText());
}

QString entryViewText(const QPlainTextEdit* view) {
    return withCrLf(view->toPlainText());
}

QString entrySelection(const QTextEdit* view) {
    return withCrLf(view->textCursor().selectedText());
}

QString entryViewText(const QTextEdit* view) {
    return withCrLf(view->toPlainText());
}

void copyWholeEntry(QWidget* parent, const QString& entryText, const QString& sourceName, bool tell) {
    // The clipboard is filled before the message, so the text is already there when the box says
    // so.
    QGuiApplication::clipboard()->setText(entryWithSource(entryText, sourceName));
    if (tell)
        inform(parent, QStringLiteral("已经成功复制到剪贴板！发给你的好友吧"));
}

// A Qt view does not take ownership of its model: the caller keeps it alive for as long as the
// list uses it.
QTableView* makeResultView(QAbstractItemModel* model, QWidget* parent) {
    auto* list = new QTableView(parent);
    list->setObjectName(QStringLiteral("DBGridEh1"));
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(22);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

QAction* addToolAction(QToolBar* bar, const QString& hint, const QString& name, QObject* context,
                       std::function<void()> slot, const QIcon* icon) {
    // The bar creates the action and owns it. The icon pointer is used only during this call, so
    // it may point to a temporary.
    QAction* a = icon ? bar->addAction(*icon, hint) : bar->addAction(hint);
    a->setObjectName(name);
    a->setToolTip(hint);
    onAction(a, &QAction::triggered, context, std::move(slot));
    return a;
}

// The functions hold the view's pointer and ask it at the moment of the click, so the view must
// live as long as the menu can be used.
EntryMenuBuilder::EntryMenuBuilder(QPlainTextEdit* view, QWidget* window)
    : EntryMenuBuilder(
          view, window, [view] { return entrySelection(view); }, [view] { view->copy(); },
          [view] { view->selectAll(); }) {}

EntryMenuBuilder::EntryMenuBuilder(QTextEdit* view, QWidget* window)
    : EntryMenuBuilder(
          view, window, [view] { return entrySelection(view); }, [view] { view->copy(); },
          [view] { view->selectAll(); }) {}

EntryMenuBuilder::EntryMenuBuilder(WebView* view, QWidget* window)
    : EntryMenuBuilder(
          view, window, [view] { return view->selectedText(); },
          [view] { view->runDocumentCommand(QStringLiteral("Copy")); },
          [view] { view->runDocumentCommand(QStringLiteral("selectall")); }) {
    // Set after the shared constructor has run; install takes the page's route when it is not
    // null. The menu's object name is replaced here as well.
    m_page = view;
    m_menu->setObjectName(QStringLiteral("webMenu"));
}

// The public constructors all end here. The menu is a child of the window, which deletes it, so it
// outlives the builder.
EntryMenuBuilder::EntryMenuBuilder(QWidget* view, QWidget* window, std::function<QString()> selection,
                                   std::function<void()> copy, std::function<void()> selectAll)
    : m_view(view), m_window(window), m_menu(new QMenu(window)), m_selection(std::move(selection)),
      m_copy(std::move(copy)), m_selectAll(std::move(selectAll)) {
    m_menu->setObjectName(QStringLiteral("entryMenu"));
}

// The action is returned so that a caller can disable or rename it later, as installEntryMenu does
// with its online item.
QAction* EntryMenuBuilder::add(const QString& text, std::function<void()> slot) {
    QAction* a = m_menu->addAction(text);
    onAction(a, &QAction::triggered, m_window, std::move(slot));
    return a;
}

void EntryMenuBuilder::separator() {
    m_menu->addSeparator();
}

void EntryMenuBuilder::copy(const QString& caption) {
    // Passes a copy of the function, so the builder keeps its own and the item could be added
    // again under another caption.
    add(caption, m_copy);
}

void EntryMenuBuilder::selectAll() {
    add(QStringLiteral("全选"), m_selectAll);
}

void EntryMenuBuilder::readSelection() {
    // A selection that is a word with a recording of its own is heard in that human voice.
    add(QStringLiteral("朗读所选内容"), [selection = m_selection] { readaloud::read(selection()); });
}

void EntryMenuBuilder::stopReading(const QString& caption) {
    add(caption, [] { readaloud::stop(); });
}

void EntryMenuBuilder::lookup(const QString& caption, LookupDictionary target, LookupRule rule) {
    // The window, target and rule are captured by value for the same reason, and the selection is
    // again fetched at the click.
    add(caption,
        [selection = m_selection, window = m_window, target, rule] { crossLookup(target, rule, selection(), window); });
}

void EntryMenuBuilder::about(const QString& caption) {
    add(caption, [] { showIntro(); });
}

// Meant to be called once, since another call would connect the request again. Items added later
// still appear, because the view refers to the same menu.
QMenu* EntryMenuBuilder::install() {
    // A web page handles its context menu itself and is handed the whole menu; the code below is
    // for widgets.
    if (m_page) {
        m_page->replaceContextMenu(m_menu);
        return m_menu;
    }
    // Without this policy a Qt widget does not emit customContextMenuRequested, and a text view
    // would show its own standard menu.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* menu = m_menu;
    // A text view reports the request's position in its viewport, inside the frame.
    auto* area = qobject_cast<QAbstractScrollArea*>(m_view);
    QWidget* surface = area ? area->viewport() : m_view;
    // popup returns at once instead of waiting for a choice. The slot captures only the two
    // pointers, not the builder.
    onAction(m_view, &QWidget::customContextMenuRequested, m_window,
             [surface, menu](const QPoint& pos) { menu->popup(surface->mapToGlobal(pos)); });
    return menu;
}

EntryMenu installEntryMenu(QPlainTextEdit* view, QWidget* window, const EntryMenuItems& items) {
    EntryMenuBuilder b(view, window);
    EntryMenu m;
    b.copy();
    b.selectAll();
    // Kept for the caller, which can then enable or disable this item on its own.
    m.online = b.add(items.onlineCaption, items.openOnline);
    b.separator();
    b.readSelection();
    b.stopReading(QStringLiteral("暂停朗读"));
    b.add(items.copyCaption, items.copyEntry);
    b.separator();
    b.lookup(QStringLiteral("选中查字典"), LookupDictionary::Character, LookupRule::Character);
    b.lookup(QStringLiteral("选中查词典"), LookupDictionary::Word, LookupRule::Word);
    // Idioms are looked up under the word rule; only the target differs from the item above.
    b.lookup(QStringLiteral("选中查成语"), LookupDictionary::Idiom, LookupRule::Word);
    b.lookup(QStringLiteral("选中查英语"), LookupDictionary::English, LookupRule::English);
    b.separator();
    b.about();
    m.menu = b.install();
    return m;
}

} // namespace mozhi
