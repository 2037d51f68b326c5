#pragma once

#include "speech/SpeechEngine.h"

#include <QList>
#include <QVoice>

class QTextToSpeech;

namespace mozhi {

// A voice over QTextToSpeech (speech-dispatcher with the espeak-ng voices on Linux).
class QtSpeechEngine final : public SpeechEngine {
public:
    QtSpeechEngine();
    ~QtSpeechEngine() override;

    QStringList voices() override;
    bool setVoice(int index) override;
    void setVolume(int volume) override;
    void setRate(int rate) override;
    void speak(const QString& text) override;
    void stop() override;

private:
    QList<QVoice> allVoices();

    std::unique_ptr<QTextToSpeech> m_tts;
    QList<QVoice> m_voices;
    bool m_listed = false;
};

} // namespace mozhi
