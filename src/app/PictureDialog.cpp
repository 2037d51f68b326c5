/*
 * Shows one picture in a frameless dialog that closes on a click; its label is found again by
 * object name and sized by hand, as no layout does it.
 */
#include "app/PictureDialog.h"

#include "common/Windows.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace mozhi {

PictureDialog::PictureDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fshowpic"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setScaledContents(true);
    picture->setCursor(Qt::PointingHandCursor);
    resize(400, 200);
    picture->setGeometry(rect());
}

void PictureDialog::setPicture(const QString& file, const QSize& size) {
    resize(size);
    auto* picture = findChild<QLabel*>(QStringLiteral("Image1"));
    // With scaled contents on, the picture is stretched to exactly this size, whatever its own
    // proportions.
    picture->setGeometry(0, 0, size.width(), size.height());
    picture->setPixmap(QPixmap(file));
}

void PictureDialog::centre() {
    windows::centreOnDesktop(this);
}

void PictureDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre();
}

void PictureDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event also comes when the window loses activation; only gaining it centres the dialog
    // again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        centre();
}

void PictureDialog::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    close();
}

} // namespace mozhi
