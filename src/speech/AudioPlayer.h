#pragma once

#include <QStringList>
#include <functional>
#include <memory>

namespace mozhi {

// Plays sound files of a human voice, one after another. Nothing of the platform's media
// framework is made before the first playback.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Stops what is playing and plays the files in order; returns at once. failed runs on this
    // thread, at most once, when a file of this queue cannot be played (the rest is dropped); a
    // queue overtaken by another play() or stop() never calls it.
    virtual void play(const QStringList& files, std::function<void()> failed) = 0;
    virtual void stop() = 0;
    virtual void setVolume(int volume) = 0; // 0 to 100
};

using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

namespace platform {
std::unique_ptr<AudioPlayer> createAudioPlayer();
void setAudioPlayerFactory(AudioPlayerFactory factory); // empty: the real player
} // namespace platform

} // namespace mozhi
