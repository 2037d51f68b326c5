#include "windows/characters/HandwritingPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace mozhi {

namespace {

// A stroke as a curve through the midpoints of its samples, so that the corners of a fast
// mouse's sparse points do not show.
QPainterPath smoothPath(const Stroke& stroke) {
    QPainterPath path(stroke.first());
    if (stroke.size() == 1) {
        path.lineTo(stroke.first() + QPointF(0.1, 0.1)); // a dot still shows
        return path;
    }
    for (qsizetype i = 1; i + 1 < stroke.size(); ++i)
        path.quadTo(stroke[i], (stroke[i] + stroke[i + 1]) / 2);
    path.lineTo(stroke.last());
    return path;
}

// Mouse samples closer than this add nothing to the shape but points to recognise.
constexpr qreal kMinStep = 2.0;

} // namespace

HandwritingPad::HandwritingPad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pad"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("在此书写汉字"));
}

void HandwritingPad::clear() {
    m_ink.clear();
    m_current.clear();
    m_writing = false;
    update();
    emit inkChanged();
}

void HandwritingPad::undo() {
    if (m_ink.isEmpty())
        return;
    m_ink.removeLast();
    update();
    emit inkChanged();
}

void HandwritingPad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPen guide(palette().color(QPalette::Mid), 1, Qt::DashLine);
    p.setPen(guide);
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    guide.setStyle(Qt::SolidLine);
    p.setPen(guide);
    p.drawRect(box);

    p.setRenderHint(QPainter::Antialiasing);
    QPen ink(palette().color(QPalette::WindowText), std::max(3.0, width() / 60.0), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    for (const Stroke& s : std::as_const(m_ink))
        p.drawPath(smoothPath(s));
    if (m_writing && !m_current.isEmpty())
        p.drawPath(smoothPath(m_current));
}

void HandwritingPad::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_writing = true;
    m_current = {event->position()};
    update();
}

void HandwritingPad::mouseMoveEvent(QMouseEvent* event) {
    // Whether a stroke is on comes from the press, not the event's button state, which not every
    // input device reports on moves.
    if (m_writing)
        extend(event->position());
}

void HandwritingPad::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_writing || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    extend(event->position());
    m_writing = false;
    m_ink << m_current;
    m_current.clear();
    update();
    emit inkChanged();
}

void HandwritingPad::extend(const QPointF& point) {
    // A pen leaving the pad keeps drawing at its edge rather than outside the character's box.
    const QPointF p(std::clamp(point.x(), 0.0, qreal(width() - 1)), std::clamp(point.y(), 0.0, qreal(height() - 1)));
    const QPointF step = p - m_current.last();
    if (std::hypot(step.x(), step.y()) < kMinStep)
        return;
    m_current << p;
    update();
}

} // namespace mozhi
