#include "common/Windows.h"

#include "common/Platform.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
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

QRect fittedGeometry(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum) {
    const int roomW = available.width() - frame.left() - frame.right();
    const int roomH = available.height() - frame.top() - frame.bottom();
    const int w = std::max(std::min(client.width(), roomW), std::min(minimum.width(), client.width()));
    const int h = std::max(std::min(client.height(), roomH), std::min(minimum.height(), client.height()));
    // The frame's corner: pushed back inside from the right and bottom first, then from the left
    // and top, so that where the window is still too large its title bar is what stays visible.
    int x = client.x() - frame.left();
    int y = client.y() - frame.top();
    const int frameW = w + frame.left() + frame.right();
    const int frameH = h + frame.top() + frame.bottom();
    x = std::max(std::min(x, available.right() + 1 - frameW), available.left());
    y = std::max(std::min(y, available.bottom() + 1 - frameH), available.top());
    return {x + frame.left(), y + frame.top(), w, h};
}

namespace {

bool isFitted(const QWidget* w) {
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QMargins frameOf(const QWidget* w) {
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    const QMargins known(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    if (!known.isNull() || w->windowFlags().testFlag(Qt::FramelessWindowHint) ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return known;
    // Not told yet: a title bar of the style's height and thin borders.
    const int border = 4;
    return {border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

class ScreenFitter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (isFitted(w)) {
                fitIntoScreen(w);
                // Once the window manager has framed it, the frame is known: fit again.
                QTimer::singleShot(250, w, [p = QPointer<QWidget>(w)] {
                    if (p && p->isVisible())
                        fitIntoScreen(p);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fitIntoScreen(QWidget* w) {
    const QRect available = platform::screen().available();
    if (available.isEmpty())
        return;
    const QRect now = w->geometry();
    // A window of fixed size may still be made smaller, as far as its layout allows.
    const bool fixed = w->minimumSize() == w->maximumSize();
    QSize minimum = w->minimumSizeHint();
    if (!minimum.isValid())
        minimum = now.size();
    if (!fixed)
        minimum = minimum.expandedTo(w->minimumSize());
    const QRect fitted = fittedGeometry(now, frameOf(w), available, minimum);
    if (fitted == now)
        return;
    if (fixed && fitted.size() != now.size())
        w->setFixedSize(fitted.size());
    // The window's own geometry, which every platform reads the same way (a move may be taken as
    // the frame's position or as the window's).
    w->setGeometry(fitted);
}

QObject* fitWindowsAsShown(QObject* application) {
    auto* fitter = new ScreenFitter(application);
    application->installEventFilter(fitter);
    return fitter;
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
