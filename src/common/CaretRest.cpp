/*
 * Stops the caret's blinking after a spell without input and restores it at the next. An event
 * filter restarts a single-shot timer at each key, mouse press, wheel, input method or focus
 * event, and the timeout puts the caret to rest. The saved blink period doubles as the state.
 */
#include "common/CaretRest.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>

namespace mozhi {

namespace {

class CaretRest : public QObject {
public:
    CaretRest(QObject* application, int idleMs) : QObject(application) {
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleMs);
        connect(&m_idle, &QTimer::timeout, this, &CaretRest::rest);
        m_idle.start();
    }
    ~CaretRest() override { wake(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            wake();
            m_idle.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void rest() {
        // Resting twice would save the 0 set below and lose the period to restore.
        if (m_flashTime != 0)
            return;
        m_flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        if (m_flashTime > 0)
            QApplication::setCursorFlashTime(0); // the caret stays, shown, without blinking
    }
    void wake() {
        // Where the blink period was 0 to begin with, nothing was changed and nothing is put back.
        if (m_flashTime > 0)
            QApplication::setCursorFlashTime(m_flashTime);
        m_flashTime = 0;
    }

    QTimer m_idle;
    int m_flashTime = 0; // the blink period while resting; 0 while awake
};

} // namespace

QObject* restCaretWhenIdle(QObject* application, int idleMs) {
    auto* rest = new CaretRest(application, idleMs);
    application->installEventFilter(rest);
    return rest;
}

} // namespace mozhi
