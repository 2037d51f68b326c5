#include "common/Widgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace mozhi {

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

OkCancel okCancelRow(QWidget* parent)
{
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
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return false;
    }
};

} // namespace

void enterOnlyWhereGiven(QDialog* dialog) { dialog->installEventFilter(new EnterFilter(dialog)); }

} // namespace mozhi
