#pragma once

#include "speech/SpeechEngine.h"

namespace mozhi {

// A reading voice over QTextToSpeech (speech-dispatcher with the espeak-ng voices on Linux).
//
// Starting the engine and listing its voices takes seconds (speech-dispatcher offers thousands
// of voices with their variants), and a broken speech service can block it for good. So the
// process starts one engine on a worker thread at the first use and shares it: every voice
// object keeps its own voice, volume and rate and applies them before it speaks. Until the
// engine is up, isReady() is false, the list is empty and speaking does nothing.
class QtSpeechEngine final : public SpeechEngine {
public:
    QtSpeechEngine();
    ~QtSpeechEngine() override;

    bool isReady() override;
    QStringList voices() override;
    bool setVoice(int index) override;
    void setVolume(int volume) override;
    void setRate(int rate) override;
    void speak(const QString& text) override;
    void stop() override;

private:
    int m_voice = 0;
    int m_volume = 80;
    int m_rate = 0;
};

} // namespace mozhi
