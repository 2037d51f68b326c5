#pragma once

#include "speech/SpeechEngine.h"

#include <memory>

namespace mozhi {

class SpeechHost;

// A reading voice over the process's one speech host (QTextToSpeech with speech-dispatcher and
// the espeak-ng voices on Linux, on a thread of its own). Every voice object keeps its own voice,
// volume and rate and hands them over with each reading. Until the host has listed the voices,
// isReady() is false and the list is empty; the host starts at the first reading (or start()),
// and that reading is spoken once the voices are in.
class QtSpeechEngine final : public SpeechEngine {
public:
    QtSpeechEngine();
    explicit QtSpeechEngine(SpeechHost& host);
    ~QtSpeechEngine() override;

    bool isReady() override;
    void start() override;
    void whenReady(std::function<void()> done) override;
    QStringList voices() override;
    QList<QLocale> voiceLocales() override;
    bool setVoice(int index) override;
    void setVolume(int volume) override;
    void setRate(int rate) override;
    void speak(const QString& text) override;
    void stop() override;

private:
    SpeechHost& m_host;
    // The engine starts at the first reading; the reading waits for the voices here, without
    // holding up the user. Only the newest one is kept.
    QString m_pending;
    bool m_waiting = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    int m_voice = 0;
    int m_volume = 80;
    int m_rate = 0;
};

} // namespace mozhi
