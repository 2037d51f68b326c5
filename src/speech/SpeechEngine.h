#pragma once

#include <QList>
#include <QLocale>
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
    // Starts the engine if it has not started yet; its voices come later (isReady()). Nothing
    // starts it before a voice is needed: listing thousands of voices costs seconds of work.
    virtual void start() {}
    // Runs done on this thread once the engine is ready: at once when it already is.
    virtual void whenReady(std::function<void()> done) { done(); }
    // Every voice the engine offers, in one order that is the same on every start.
    virtual QStringList voices() = 0;
    // The language of each voice of voices(), where the engine tells it.
    virtual QList<QLocale> voiceLocales() { return {}; }
    // False when the index is not in the list.
    virtual bool setVoice(int index) = 0;
    virtual void setVolume(int volume) = 0; // 0 to 100
    virtual void setRate(int rate) = 0;     // -10 to 10
    // Starts speaking and returns at once.
    virtual void speak(const QString& text) = 0;
    // Discards whatever is being spoken.
    virtual void stop() = 0;
};

// The voice a role reads with when the settings file names none: the first plain voice (not a
// variant "name+variant") of the language, by its locale or, where the engine tells no locale
// (espeak-ng's Mandarin comes as "cmn", which has no locale), by its name; for Chinese, Mandarin
// before the other Chinese languages. 0 when no voice fits.
int preferredVoice(const QStringList& names, const QList<QLocale>& locales, QLocale::Language language);

using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

namespace platform {
std::unique_ptr<SpeechEngine> createSpeechEngine();
void setSpeechEngineFactory(SpeechEngineFactory factory); // empty: the real engine
} // namespace platform

} // namespace mozhi
