#pragma once

#include <QString>
#include <QStringList>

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

// A reading in the Chinese voice that prefers a human voice: stops whatever the Chinese voice and
// the recordings are reading; with an empty text that is all. Then, when real voices are on and
// recordings of the text are beside the program (speech/Recordings.h; pinyin: a character's
// readings as its entry shows them), plays them; otherwise, or when one cannot be played, the
// Chinese voice reads the text.
void read(const QString& text, const QString& pinyin = {});
// What read() would play, as full paths; empty when the speech voice would read.
QStringList recordingsFor(const QString& text, const QString& pinyin = {});

// Where the recordings are: "audio" beside the executable unless set (an empty folder goes back
// to that).
void setRecordingFolder(const QString& folder);
QString recordingFolder();
// Whether readings prefer the recordings (on until told otherwise), and how loud they play.
void setRealVoices(bool on);
bool realVoices();
void setRecordingVolume(int volume); // 0 to 100

// The voices are owned by the speech settings window; until one is registered, the service makes
// its own from the speech engine factory with the engine's defaults.
void setVoices(SpeechEngine* chinese, SpeechEngine* english);
SpeechEngine& voice(Voice voice);
void reset(); // forgets every voice, the player and the real-voice choice (tests, and the end of the program)

} // namespace readaloud
} // namespace mozhi
