#pragma once

#include <QString>

namespace mozhi {

class SpeechEngine;

// The two reading voices every window speaks through.
enum class Voice { Chinese, English };

namespace readaloud {

// Discards whatever the Chinese voice is speaking.
void stop();
// Stops that voice, then speaks without waiting for the end.
void speak(const QString& text, Voice voice = Voice::Chinese);

// The read-aloud items: stop; then, when there is something to read, read it.
void speakOrStop(const QString& text, Voice voice = Voice::Chinese);

// The voices are owned by the speech settings window; until one is registered, the service makes
// its own from the speech engine factory with the engine's defaults.
void setVoices(SpeechEngine* chinese, SpeechEngine* english);
SpeechEngine& voice(Voice voice);
void reset(); // forgets every voice (tests, and the end of the program)

} // namespace readaloud
} // namespace mozhi
