#pragma once

#include "windows/characters/HandwritingRecogniser.h"

#include <QWidget>

namespace mozhi {

// A square to write one character on: strokes follow the mouse, the pen or a finger (Qt turns the
// latter two into mouse events for a widget that does not take them itself), drawn smoothly in the
// skin's ink colour (the palette's text colour) over a light guide grid.
class HandwritingPad : public QWidget {
    Q_OBJECT
public:
    explicit HandwritingPad(QWidget* parent = nullptr);

    const Ink& ink() const { return m_ink; }
    // Drops every stroke ("重写").
    void clear();
    // Drops the last stroke ("退一笔").
    void undo();

signals:
    // A stroke was finished, dropped, or all were cleared.
    void inkChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void extend(const QPointF& point);

    Ink m_ink;
    Stroke m_current;
    bool m_writing = false;
};

} // namespace mozhi
