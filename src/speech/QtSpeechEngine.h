#pragma once

#include "speech/SpeechEngine.h"

namespace mozhi {

class SpeechHost;

// A reading voice over the process's one speech host (QTextToSpeech with speech-dispatcher and
// the espeak-ng voices on Linux, on a thread of its own). Every voice object keeps its own voice,
// volume and rate and hands them over with each reading. Until the host has listed the voices,
// isReady() is false, the list is empty and speaking does nothing.
class QtSpeechEngine final : public SpeechEngine {
public:
    QtSpeechEngine();
    explicit QtSpeechEngine(SpeechHost& host);
    ~QtSpeechEngine() override;

    bool isReady() override;
    QStringList voices() override;
    QList<QLocale> voiceLocales() override;
    bool setVoice(int index) override;
    void setVolume(int volume) override;
    void setRate(int rate) override;
    void speak(const QString& text) override;
    void stop() override;

private:
    SpeechHost& m_host;
    int m_voice = 0;
    int m_volume = 80;
    int m_rate = 0;
};

} // namespace mozhi
