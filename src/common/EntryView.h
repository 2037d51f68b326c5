#pragma once

#include <QString>
#include <functional>

class QAction;
class QIcon;
class QMenu;
class QObject;
class QPlainTextEdit;
class QTableView;
class QToolBar;
class QWidget;

namespace mozhi {

class ResultList;

// The read-only entry view of the dictionaries: 16-pixel Verdana on a very pale blue ground,
// with its vertical scroll bar always there ("Memo1").
QPlainTextEdit* makeEntryView(QWidget* parent);
// Its selection and its whole text, with CR LF line ends.
QString entrySelection(const QPlainTextEdit* view);
QString entryViewText(const QPlainTextEdit* view);

// The result list over a model: whole rows selected, no editing, no row numbers ("DBGridEh1").
QTableView* makeResultView(ResultList* model, QWidget* parent);

// A tool-bar button whose hint is its text; the icon, when given, is shown instead of the text.
QAction* addToolAction(QToolBar* bar, const QString& hint, const QString& name, QObject* context,
                       std::function<void()> slot, const QIcon* icon = nullptr);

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
