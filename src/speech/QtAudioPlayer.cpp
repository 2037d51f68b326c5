#include "speech/QtAudioPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace mozhi {

QtAudioPlayer::QtAudioPlayer() = default;

QtAudioPlayer::~QtAudioPlayer() {
    m_failed = nullptr;
    m_playing = false;
    if (m_player)
        m_player->disconnect(this);
}

void QtAudioPlayer::make() {
    // The default output. A machine without an audio device or sound server still gets an output
    // object and the file plays to nothing (as on the build machines); whatever the player cannot
    // do it reports through errorOccurred, which fails the queue.
    m_output = new QAudioOutput(this);
    m_output->setVolume(float(m_volume) / 100.0f);
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (!m_playing)
            return;
        if (status == QMediaPlayer::BufferedMedia && m_player->playbackState() == QMediaPlayer::PlayingState)
            sounded();
        if (status == QMediaPlayer::EndOfMedia) {
            sounded(); // a short file can end before the position is first reported
            next();
        } else if (status == QMediaPlayer::InvalidMedia)
            fail();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (m_playing && error != QMediaPlayer::NoError)
            fail();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (m_playing && position > 0)
            sounded();
    });
}

void QtAudioPlayer::play(const QStringList& files, std::function<void()> failed) {
    stop();
    if (files.isEmpty())
        return;
    if (!m_player)
        make();
    m_queue = files;
    m_failed = std::move(failed);
    m_playing = true;
    next();
}

void QtAudioPlayer::next() {
    if (m_queue.isEmpty()) {
        m_playing = false;
        m_failed = nullptr;
        emit finished();
        return;
    }
    const QString file = m_queue.takeFirst();
    m_current = file;
    m_player->setSource(QUrl::fromLocalFile(file));
    m_player->play();
}

void QtAudioPlayer::fail() {
    m_playing = false;
    m_queue.clear();
    m_current.clear();
    std::function<void()> failed = std::move(m_failed);
    m_failed = nullptr;
    // After an error GStreamer's pipeline may stay stuck short of playing: the next queue gets
    // fresh media objects.
    discard();
    if (failed)
        failed();
}

void QtAudioPlayer::sounded() {
    if (m_current.isEmpty())
        return; // once per file
    const QString file = m_current;
    m_current.clear();
    emit started(file);
}

void QtAudioPlayer::discard() {
    if (!m_player)
        return;
    m_player->disconnect(this);
    m_player->stop();
    m_player->deleteLater();
    m_output->deleteLater();
    m_player = nullptr;
    m_output = nullptr;
}

void QtAudioPlayer::stop() {
    // An overtaken queue says nothing more: no failure, no next file.
    m_playing = false;
    m_failed = nullptr;
    m_queue.clear();
    m_current.clear();
    if (m_player)
        m_player->stop();
}

void QtAudioPlayer::setVolume(int volume) {
    m_volume = qBound(0, volume, 100);
    if (m_output)
        m_output->setVolume(float(m_volume) / 100.0f);
}

} // namespace mozhi
