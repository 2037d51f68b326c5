#include "common/Windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

namespace mozhi::windows {

namespace {
std::array<QWidget*, std::size_t(WindowId::count)>& table() {
    static std::array<QWidget*, std::size_t(WindowId::count)> t{};
    return t;
}
} // namespace

QWidget* find(WindowId id) {
    return table()[std::size_t(id)];
}

void set(WindowId id, QWidget* window) {
    table()[std::size_t(id)] = window;
}

void clear() {
    table().fill(nullptr);
}

void restoreAndShow(QWidget* w) {
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    showInFront(w);
}

void centreOnDesktop(QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect g = screen->availableGeometry();
    w->move(g.x() + (g.width() - w->width()) / 2, g.y() + (g.height() - w->height()) / 2);
}

void showInFront(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

void showIfPresent(WindowId id) {
    if (QWidget* w = find(id))
        showInFront(w);
}

} // namespace mozhi::windows
