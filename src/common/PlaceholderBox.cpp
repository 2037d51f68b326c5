/*
 * Gives line edits a placeholder that is real text, remembered in a dynamic property of the box.
 * Whether it is showing is decided by comparing the box's text with that property, so no separate
 * flag has to be kept in step. An event filter clears it on a mouse press, and two small helpers
 * tie Enter to a button and limit the text's byte length.
 */
#include "common/PlaceholderBox.h"

#include "store/Gbk.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace mozhi {

namespace {

const char* kPlaceholder = "mozhiPlaceholder";
const QColor kPurple(128, 0, 128);

void setTextColour(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

class ClickFilter : public QObject {
public:
    // The box is also the filter's parent, so the filter is deleted together with it.
    ClickFilter(QLineEdit* box, PlaceholderClick behaviour) : QObject(box), m_box(box), m_behaviour(behaviour) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::MouseButtonPress)
            onClick();
        // The press is passed on, so the box still takes the focus and places its cursor.
        return false;
    }

private:
    void onClick() {
        const bool showing = showsPlaceholder(m_box);
        // Taken from the style, because the box's own palette was already changed to purple.
        const QColor normal = m_box->style() ? m_box->style()->standardPalette().color(QPalette::Text) : Qt::black;
        switch (m_behaviour) {
        case PlaceholderClick::A:
            if (showing) {
                m_box->selectAll();
                m_box->clear();
                setTextColour(m_box, normal);
            }
            break;
        case PlaceholderClick::B:
            if (showing)
                m_box->clear();
            break;
        case PlaceholderClick::C:
            if (showing)
                m_box->clear();
            setTextColour(m_box, normal);
            break;
        }
    }

    QLineEdit* m_box;
    PlaceholderClick m_behaviour;
};

} // namespace

void installPlaceholder(QLineEdit* box, const QString& placeholder, PlaceholderClick behaviour) {
    box->setProperty(kPlaceholder, placeholder);
    box->setText(placeholder);
    setTextColour(box, kPurple);
    box->installEventFilter(new ClickFilter(box, behaviour));
}

void restorePlaceholder(QLineEdit* box) {
    const QSignalBlocker quiet(box);
    box->setText(placeholderOf(box));
    setTextColour(box, kPurple);
}

QString placeholderOf(const QLineEdit* box) {
    return box->property(kPlaceholder).toString();
}

bool showsPlaceholder(const QLineEdit* box) {
    const QString p = placeholderOf(box);
    // Text typed by the user that equals the placeholder counts as the placeholder too.
    return !p.isEmpty() && box->text() == p;
}

void enterClicks(QLineEdit* box, QAbstractButton* button) {
    QObject::connect(box, &QLineEdit::returnPressed, button, &QAbstractButton::click);
}

void limitBytes(QLineEdit* box, int capacity) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box, capacity](const QString& text) {
        // setText() raises textChanged again; the shortened text then fits, which ends the
        // recursion. With a capacity of 4, three Chinese characters (6 bytes) are cut to two.
        if (gbk::byteLength(text) > capacity)
            box->setText(gbk::cutToBytes(text, capacity));
    });
}

} // namespace mozhi
