/*
 * Makes audio players through a replaceable factory; while the stored std::function is empty, the
 * caller gets a QtAudioPlayer.
 */
#include "speech/AudioPlayer.h"

#include "speech/QtAudioPlayer.h"

namespace mozhi::platform {

namespace {
AudioPlayerFactory& factory() {
    static AudioPlayerFactory f;
    return f;
}
} // namespace

std::unique_ptr<AudioPlayer> createAudioPlayer() {
    if (factory())
        return factory()();
    return std::make_unique<QtAudioPlayer>();
}

void setAudioPlayerFactory(AudioPlayerFactory f) {
    factory() = std::move(f);
}

} // namespace mozhi::platform
