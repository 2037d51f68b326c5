/*
 * Sends each reading either to recorded sound files or to a speech voice, over static state that
 * the functions here share. A reading first silences the Chinese side, then looks for recordings,
 * and goes to the Chinese voice when there are none or when playback fails. Engines and the player
 * are made on first use, so a call that only stops the Chinese voice can create its engine.
 */
#include "speech/ReadAloud.h"

#include "speech/AudioPlayer.h"
#include "speech/Recordings.h"
#include "speech/SpeechEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace mozhi::readaloud {

namespace {

// Readings go through the plain pointers. An own engine is filled only when voice() had to make
// one, so an engine registered from outside is not deleted here.
struct Voices {
    SpeechEngine* chinese = nullptr;
    SpeechEngine* english = nullptr;
    std::unique_ptr<SpeechEngine> ownChinese;
    std::unique_ptr<SpeechEngine> ownEnglish;
    std::unique_ptr<AudioPlayer> player; // made at the first recording played
    bool realVoices = true;
    int volume = 80;
};

Voices& voices() {
    static Voices v;
    return v;
}

QString& folderSetting() {
    static QString folder;
    return folder;
}

void stopRecordings() {
    if (AudioPlayer* p = voices().player.get())
        p->stop();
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
    stopRecordings();
    voice(Voice::Chinese).stop();
}

void speak(const QString& text, Voice which) {
    // Every request cuts off the one before it; a Chinese one also the recordings playing.
    if (which == Voice::Chinese)
        stopRecordings();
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

QString recordingFolder() {
    const QString& set = folderSetting();
    return set.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("audio")) : set;
}

void setRecordingFolder(const QString& folder) {
    folderSetting() = folder;
}

QStringList recordingsFor(const QString& text, const QString& pinyin) {
    if (!voices().realVoices)
        return {};
    const QDir folder(recordingFolder());
    QStringList files = recordings::forReading(
        text, pinyin, [&folder](const QString& name) { return QFileInfo(folder.filePath(name)).isFile(); });
    // The names come back relative to the recording folder; the player is given full paths.
    for (QString& f : files)
        f = folder.filePath(f);
    return files;
}

void read(const QString& text, const QString& pinyin) {
    stop();
    if (text.isEmpty())
        return;
    const QStringList files = recordingsFor(text, pinyin);
    if (files.isEmpty()) {
        voice(Voice::Chinese).speak(text);
        return;
    }
    Voices& v = voices();
    if (!v.player)
        v.player = platform::createAudioPlayer();
    v.player->setVolume(v.volume);
    // The text is captured by value because a failure can come after this call has returned. The
    // voice is looked up only then, so an engine registered in the meantime does the reading.
    v.player->play(files, [text] { voice(Voice::Chinese).speak(text); });
}

void setRealVoices(bool on) {
    voices().realVoices = on;
    if (!on)
        stopRecordings();
}

bool realVoices() {
    return voices().realVoices;
}

void setRecordingVolume(int volume) {
    voices().volume = qBound(0, volume, 100);
    if (AudioPlayer* p = voices().player.get())
        p->setVolume(voices().volume);
}

void setVoices(SpeechEngine* chinese, SpeechEngine* english) {
    Voices& v = voices();
    // The pointers are replaced before the own engines are destroyed. A null argument makes
    // voice() create an engine again at its next call. A reference taken from voice() must not be
    // kept across this call, since its engine may be destroyed here.
    v.chinese = chinese;
    v.english = english;
    v.ownChinese.reset();
    v.ownEnglish.reset();
}

void reset() {
    // Assigning a fresh value destroys the own engines and the player. The recording folder is
    // held separately and stays as it was set.
    voices() = Voices{};
}

} // namespace mozhi::readaloud
