#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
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

// In a dialog, Enter in a text box would also press the dialog's default button. Our dialogs give
// Enter to named boxes only (enterClicks); this stops the rest of them. Enter on a focused button
// still presses that button.
void enterOnlyWhereGiven(QDialog* dialog);

} // namespace mozhi
