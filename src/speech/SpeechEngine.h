#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace mozhi {

// One reading voice of the platform's text-to-speech engine.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // False while the engine is still starting: no voices yet.
    virtual bool isReady() { return true; }
    // Every voice the engine offers, in the engine's order.
    virtual QStringList voices() = 0;
    // False when the index is not in the list.
    virtual bool setVoice(int index) = 0;
    virtual void setVolume(int volume) = 0; // 0 to 100
    virtual void setRate(int rate) = 0;     // -10 to 10
    // Starts speaking and returns at once.
    virtual void speak(const QString& text) = 0;
    // Discards whatever is being spoken.
    virtual void stop() = 0;
};

using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

namespace platform {
std::unique_ptr<SpeechEngine> createSpeechEngine();
void setSpeechEngineFactory(SpeechEngineFactory factory); // empty: the real engine
} // namespace platform

} // namespace mozhi
