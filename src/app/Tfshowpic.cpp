/*
 * Shows one picture in a frameless dialog that centres itself whenever it is shown or activated
 * and closes at a mouse press.
 */
#include "app/Tfshowpic.h"

#include "common/Windows.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace mozhi {

Tfshowpic::Tfshowpic(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fshowpic"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setScaledContents(true);
    picture->setCursor(Qt::PointingHandCursor);
    resize(400, 200);
    picture->setGeometry(rect());
}

void Tfshowpic::setPicture(const QString& file, const QSize& size)
{
    resize(size);
    // Found by the object name given in the constructor; the two must stay equal.
    auto* picture = findChild<QLabel*>(QStringLiteral("Image1"));
    picture->setGeometry(0, 0, size.width(), size.height());
    picture->setPixmap(QPixmap(file));
}

void Tfshowpic::centre() { windows::centreOnDesktop(this); }

void Tfshowpic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centre();
}

void Tfshowpic::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        centre();
}

// The label covers the whole dialog, but QLabel passes on presses it does not use, so they arrive
// here.
void Tfshowpic::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    close();
}

} // namespace mozhi
