#include "speech/ReadAloud.h"

#include "speech/SpeechEngine.h"

#include <memory>

namespace mozhi::readaloud {

namespace {

struct Voices {
    SpeechEngine* chinese = nullptr;
    SpeechEngine* english = nullptr;
    std::unique_ptr<SpeechEngine> ownChinese;
    std::unique_ptr<SpeechEngine> ownEnglish;
};

Voices& voices() {
    static Voices v;
    return v;
}

} // namespace

SpeechEngine& voice(Voice which) {
    Voices& v = voices();
    if (which == Voice::Chinese) {
        if (!v.chinese) {
            v.ownChinese = platform::createSpeechEngine();
            v.chinese = v.ownChinese.get();
        }
        return *v.chinese;
    }
    if (!v.english) {
        v.ownEnglish = platform::createSpeechEngine();
        v.english = v.ownEnglish.get();
    }
    return *v.english;
}

void stop() {
    voice(Voice::Chinese).stop();
}

void speak(const QString& text, Voice which) {
    // Every request cuts off the one before it.
    SpeechEngine& v = voice(which);
    v.stop();
    v.speak(text);
}

void speakOrStop(const QString& text, Voice which) {
    if (text.isEmpty())
        voice(which).stop();
    else
        speak(text, which);
}

void setVoices(SpeechEngine* chinese, SpeechEngine* english) {
    Voices& v = voices();
    v.chinese = chinese;
    v.english = english;
    v.ownChinese.reset();
    v.ownEnglish.reset();
}

void reset() {
    voices() = Voices{};
}

} // namespace mozhi::readaloud
