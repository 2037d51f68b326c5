#pragma once

#include "common/CrossLookup.h"
#include "common/Platform.h"
#include "common/SearchText.h"
#include "speech/AudioPlayer.h"
#include "speech/SpeechEngine.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QWidget>

namespace mozhi::test {

struct RecordedMessage {
    MessageKind kind;
    QString title;
    QString text;
};

// Records every box and answers from a queue of answers (then the default answer), so one
// action that asks twice can be driven without a modal loop.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    QMessageBox::StandardButton show(MessageKind kind, QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons) override;
    QList<RecordedMessage> shown;
    QQueue<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::Ok;
    QStringList texts() const;
};

class RecordingBrowser final : public Browser {
public:
    bool open(const QUrl& address) override {
        opened << address.toString();
        return takes;
    }
    QStringList opened;
    bool takes = true; // false: as a desktop with no browser
};

class RecordingSound final : public Sound {
public:
    void play(const QString& file) override { played << file; }
    QStringList played;
};

class FixedClock final : public Clock {
public:
    QDateTime now() override { return time; }
    // Answers from the queue (modulo the bound), then 0.
    int random(int bound) override;
    QDateTime time = QDateTime(QDate(2026, 12, 15), QTime(9, 30));
    QQueue<int> randoms;
};

class FixedScreen final : public Screen {
public:
    QSize size() override { return screenSize; }
    QRect available() override { return availableArea.isNull() ? QRect(QPoint(), screenSize) : availableArea; }
    bool hasTray() override { return tray; }
    QSize screenSize = QSize(1920, 1080);
    QRect availableArea; // null: the whole screen
    bool tray = true;
};

// Records what each voice was asked to do, in one shared log ("voice:speak:text", "voice:stop").
class RecordingSpeech final : public SpeechEngine {
public:
    RecordingSpeech(QStringList* log, int number, QStringList voiceNames)
        : m_log(log), m_number(number), m_voices(std::move(voiceNames)) {}
    QStringList voices() override { return m_voices; }
    bool setVoice(int index) override;
    void setVolume(int volume) override;
    void setRate(int rate) override;
    void speak(const QString& text) override;
    void stop() override;

private:
    void record(const QString& what);
    QStringList* m_log;
    int m_number;
    QStringList m_voices;
};

struct Doubles;

// Records what the player of recordings is asked ("play:a.mp3|b.mp3", "stop", "volume=80") in a
// log of its own, and keeps the current queue's failure call, which a test makes to play a file
// that cannot be played.
class RecordingPlayer final : public AudioPlayer {
public:
    explicit RecordingPlayer(Doubles* d) : m_d(d) {}
    void play(const QStringList& files, std::function<void()> failed) override;
    void stop() override;
    void setVolume(int volume) override;

private:
    Doubles* m_d;
};

// A dictionary window standing in for a target of cross-lookups: records what it is handed.
class RecordingDictionary : public QWidget, public LookupTarget {
public:
    void searchFromOutside(const QString& text) override { received << text; }
    QStringList received;
};

// All seam doubles, installed together; the platform owns them, this keeps pointers to look at.
// Stands in for the search-text dialog: records the captions and prompts it was given and answers
// from a queue (nothing: cancelled). Like the real one, it keeps the last text it was given.
class ScriptedSearchDialog : public QWidget, public SearchTextDialog {
public:
    void setCaption(const QString& caption) override { captions << caption; }
    void setPrompt(const QString& prompt) override { prompts << prompt; }
    bool ask() override {
        const std::optional<QString> answer = answers.isEmpty() ? std::nullopt : answers.dequeue();
        if (!answer)
            return false;
        m_text = *answer;
        return true;
    }
    QString text() const override { return m_text; }
    QStringList captions;
    QStringList prompts;
    QQueue<std::optional<QString>> answers;

private:
    QString m_text;
};

struct Doubles {
    RecordingMessageBoxes* messages = nullptr;
    RecordingBrowser* browser = nullptr;
    RecordingSound* sound = nullptr;
    FixedClock* clock = nullptr;
    FixedScreen* screen = nullptr;
    QStringList speechLog;
    QStringList voiceNames = {QStringLiteral("Chinese"), QStringLiteral("English")};
    // The player of recordings: its log (file names without their folder) and the failure call
    // of the queue playing, empty when none plays.
    QStringList playerLog;
    std::function<void()> playerFailed;
    int playersMade = 0;
    // Fails the queue playing, as a file the media framework cannot play would.
    void failPlayback();
};

// Installs fresh doubles for every seam and returns them.
Doubles& installDoubles();

} // namespace mozhi::test
