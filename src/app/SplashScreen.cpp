/*
 * Shows a borderless picture in the middle of the screen, plays a sound if the file is there and
 * closes itself. The timeout and a mouse press both end in accept(), so the caller gets the same
 * result either way.
 */
#include "app/SplashScreen.h"

#include "common/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace mozhi {

SplashScreen::SplashScreen(const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(450, 300);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(0, 0, 450, 300);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    picture->setScaledContents(true);

    const QSize screen = platform::screen().size();
    // Centres the window: on a 1920×1080 screen the corner lands at (735, 390).
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);

    const QString sound = QDir(programFolder).filePath(QStringLiteral("mozhi.wav"));
    if (QFileInfo::exists(sound))
        platform::sound().play(sound);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(Duration);
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);
    // The time runs from construction, not from when the window appears, so work done between the
    // two shortens the picture's stay.
    m_timer->start();
}

void SplashScreen::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    accept();
}

} // namespace mozhi
