#pragma once

#include "speech/AudioPlayer.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

namespace mozhi {

// QMediaPlayer with a QAudioOutput on the default device, both made at the first play(). A
// machine without an audio device is no error of ours: the media framework plays to nothing, or
// reports an error, which is the queue's failure.
class QtAudioPlayer final : public QObject, public AudioPlayer {
    Q_OBJECT
public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;

    void play(const QStringList& files, std::function<void()> failed) override;
    void stop() override;
    void setVolume(int volume) override;

    // For the bench and tests: whether the media objects exist (made at the first play(), made
    // again after a failure).
    bool isMade() const { return m_player != nullptr; }

signals:
    // The queue played to its end.
    void finished();
    // The current file started to sound: playing with its data buffered, its position moving, or
    // (a very short file) at its end, whichever comes first.
    void started(const QString& file);

private:
    void make();
    void next();
    void fail();
    void discard();
    void sounded();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QStringList m_queue;
    QString m_current;
    std::function<void()> m_failed;
    int m_volume = 80;
    bool m_playing = false;
};

} // namespace mozhi
