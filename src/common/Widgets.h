#pragma once

#include <QString>
#include <functional>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QVBoxLayout;
class QPushButton;
class QWidget;

namespace mozhi {

// A push button with an object name, so that tests and callers find it.
QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent);

// The "确定"/"取消" row at the bottom right of a dialog ("okButton", "cancelButton").
struct OkCancel {
    QHBoxLayout* row;
    QPushButton* ok;
    QPushButton* cancel;
};
OkCancel okCancelRow(QWidget* parent);

// The quick-search frame of the dictionaries, "快速检索": a row of "请输入：", the search box "eso"
// and its "查找" button (named buttonName), which runs search, as Enter in the box does. A window
// adds what else it needs to the frame's column or to the row.
struct QuickSearch {
    QGroupBox* frame;
    QVBoxLayout* column;
    QHBoxLayout* row;
    QLineEdit* box;
    QPushButton* find;
};
QuickSearch makeQuickSearch(QWidget* parent, const QString& buttonName, QObject* context, std::function<void()> search);

// In a dialog, Enter in a text box would also press the dialog's default button. Our dialogs give
// Enter to named boxes only (enterClicks); this stops the rest of them. Enter on a focused button
// still presses that button.
void enterOnlyWhereGiven(QDialog* dialog);

} // namespace mozhi
