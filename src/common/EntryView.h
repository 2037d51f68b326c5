#pragma once

#include <QString>
#include <functional>

class QAbstractItemModel;
class QAction;
class QIcon;
class QMenu;
class QObject;
class QPlainTextEdit;
class QTableView;
class QTextEdit;
class QToolBar;
class QWidget;

namespace mozhi {

class ResultList;
class WebView;
enum class LookupDictionary;
enum class LookupRule;

// The read-only entry view of the dictionaries: 16-pixel Verdana on a very pale blue ground,
// with its vertical scroll bar always there ("Memo1").
QPlainTextEdit* makeEntryView(QWidget* parent);
// The rich-text entry view of the windows that colour words in their entries, with the same look.
QTextEdit* makeRichEntryView(QWidget* parent, const QString& name);
// Its selection and its whole text, with CR LF line ends.
QString entrySelection(const QPlainTextEdit* view);
QString entryViewText(const QPlainTextEdit* view);
// The same for the rich-text entry view of the windows that colour words.
QString entrySelection(const QTextEdit* view);
QString entryViewText(const QTextEdit* view);

// The result list over a model: whole rows selected, no editing, no row numbers ("DBGridEh1").
QTableView* makeResultView(QAbstractItemModel* model, QWidget* parent);

// Copies a whole entry (entryWithSource) to the clipboard; then, if asked, the information box
// says so.
void copyWholeEntry(QWidget* parent, const QString& entryText, const QString& sourceName, bool tell = true);

// A tool-bar button whose hint is its text; the icon, when given, is shown instead of the text.
QAction* addToolAction(QToolBar* bar, const QString& hint, const QString& name, QObject* context,
                       std::function<void()> slot, const QIcon* icon = nullptr);

// Builds the pop-up menu of an entry view, plain or rich text, item by item: the windows share the
// items but not their order. The window is the context of every item and the sender of its
// cross-lookups.
class EntryMenuBuilder {
public:
    EntryMenuBuilder(QPlainTextEdit* view, QWidget* window);
    EntryMenuBuilder(QTextEdit* view, QWidget* window);
    // A page's menu ("webMenu"): copy and select all are the page's document commands.
    EntryMenuBuilder(WebView* view, QWidget* window);

    QAction* add(const QString& text, std::function<void()> slot);
    void separator();
    // "复制" (or another caption) and "全选" of the view.
    void copy(const QString& caption = QStringLiteral("复制"));
    void selectAll();
    // "朗读所选内容"; the stop item under its window's caption.
    void readSelection();
    void stopReading(const QString& caption);
    // A "选中查..." item: the selection, by the rule, to the target's search from outside.
    void lookup(const QString& caption, LookupDictionary target, LookupRule rule);
    // "关于墨知..." (or another caption).
    void about(const QString& caption = QStringLiteral("关于墨知..."));
    // The view's selection with CR LF line ends, as the items read it.
    QString selection() const { return m_selection(); }
    // Shows the menu on the view's context-menu request, where the mouse is.
    QMenu* install();

private:
    EntryMenuBuilder(QWidget* view, QWidget* window, std::function<QString()> selection, std::function<void()> copy,
                     std::function<void()> selectAll);
    QWidget* m_view;
    WebView* m_page = nullptr;
    QWidget* m_window;
    QMenu* m_menu;
    std::function<QString()> m_selection;
    std::function<void()> m_copy;
    std::function<void()> m_selectAll;
};

// The pop-up menu of an entry view, in the order the dictionaries share: copy, select all, the
// online page; read the selection, stop reading, copy the whole entry; the four cross-lookups;
// about. The window is the sender of its cross-lookups.
struct EntryMenuItems {
    QString onlineCaption;
    std::function<void()> openOnline;
    QString copyCaption;
    std::function<void()> copyEntry;
};
struct EntryMenu {
    QMenu* menu = nullptr;
    QAction* online = nullptr;
};
EntryMenu installEntryMenu(QPlainTextEdit* view, QWidget* window, const EntryMenuItems& items);

} // namespace mozhi
