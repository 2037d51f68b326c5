#include "common/ReferenceWindow.h"

#include "common/Action.h"

#include <QCloseEvent>

namespace mozhi {

ReferenceWindow::ReferenceWindow(QWidget* parent) : QWidget(parent) {}

void ReferenceWindow::closeEvent(QCloseEvent* event) {
    for (WindowId id : std::as_const(m_companions))
        if (QWidget* w = windows::find(id); w && w->isVisible())
            w->close();
    QWidget::closeEvent(event);
}

void ReferenceWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        runOnActivation(this, [this] { firstActivation(); });
    }
}

} // namespace mozhi
