/*
 * Builds small pieces shared by dialogs and dictionary windows: named buttons, the confirm row,
 * the quick-search frame and a filter that swallows Enter. The widgets belong to the parent passed
 * in, and the returned structs only point at them.
 */
#include "common/Widgets.h"

#include "common/Action.h"
#include "common/PlaceholderBox.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mozhi {

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

OkCancel okCancelRow(QWidget* parent) {
    // The row has no parent yet: the caller must add it to a layout, which then owns it.
    OkCancel r{new QHBoxLayout, namedButton(QStringLiteral("确定"), QStringLiteral("okButton"), parent),
               namedButton(QStringLiteral("取消"), QStringLiteral("cancelButton"), parent)};
    r.row->addStretch(1);
    r.row->addWidget(r.ok);
    r.row->addWidget(r.cancel);
    return r;
}

namespace {

// Sees the Enter key presses that a child left unhandled on their way up to the dialog.
class EnterFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    // QDialog answers an Enter press that reaches it by clicking its default button. Returning
    // true here ends the event before that; other keys, such as Escape, go on to the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return false;
    }
};

} // namespace

// The filter is a child of the dialog, so it is destroyed with it, and eventFilter() recognises
// the dialog as its parent.
void enterOnlyWhereGiven(QDialog* dialog) {
    dialog->installEventFilter(new EnterFilter(dialog));
}

QuickSearch makeQuickSearch(QWidget* parent, const QString& buttonName, QObject* context,
                            std::function<void()> search) {
    QuickSearch q;
    q.frame = new QGroupBox(QStringLiteral("快速检索"), parent);
    q.column = new QVBoxLayout(q.frame);
    q.row = new QHBoxLayout;
    q.column->addLayout(q.row);
    q.box = new QLineEdit(q.frame);
    q.box->setObjectName(QStringLiteral("eso"));
    q.find = namedButton(QStringLiteral("查找"), buttonName, q.frame);
    onAction(q.find, &QPushButton::clicked, context, std::move(search));
    // The box is tied to the button rather than to search, which has already been moved into the
    // click connection.
    enterClicks(q.box, q.find);
    q.row->addWidget(new QLabel(QStringLiteral("请输入："), q.frame));
    q.row->addWidget(q.box, 1);
    q.row->addWidget(q.find);
    return q;
}

} // namespace mozhi
