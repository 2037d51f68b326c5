#include "Doubles.h"

#include "speech/ReadAloud.h"

#include <memory>

namespace mozhi::test {

QMessageBox::StandardButton RecordingMessageBoxes::show(MessageKind kind, QWidget*, const QString& title,
                                                        const QString& text, QMessageBox::StandardButtons) {
    shown << RecordedMessage{kind, title, text};
    return answers.isEmpty() ? defaultAnswer : answers.dequeue();
}

QStringList RecordingMessageBoxes::texts() const {
    QStringList t;
    for (const RecordedMessage& m : shown)
        t << m.text;
    return t;
}

// A bound of zero or less gives 0 and uses up no queued value. Otherwise a queued 7 with bound 5
// gives 2.
int FixedClock::random(int bound) {
    if (randoms.isEmpty() || bound <= 0)
        return 0;
    return randoms.dequeue() % bound;
}

bool RecordingSpeech::setVoice(int index) {
    // A refused index leaves no entry in the log.
    if (index < 0 || index >= m_voices.size())
        return false;
    record(QStringLiteral("voice=%1").arg(index));
    return true;
}

void RecordingSpeech::setVolume(int volume) {
    record(QStringLiteral("volume=%1").arg(volume));
}
void RecordingSpeech::setRate(int rate) {
    record(QStringLiteral("rate=%1").arg(rate));
}
void RecordingSpeech::speak(const QString& text) {
    record(QStringLiteral("speak:") + text);
}
void RecordingSpeech::stop() {
    record(QStringLiteral("stop"));
}

void RecordingSpeech::record(const QString& what) {
    // Gives entries such as "0:rate=2". The text is put in last, so a "%1" within spoken text
    // stays as it is.
    m_log->append(QStringLiteral("%1:%2").arg(m_number).arg(what));
}

void RecordingPlayer::play(const QStringList& files, std::function<void()> failed) {
    m_d->playerFailed = nullptr;
    QStringList names;
    for (const QString& f : files)
        names << f.section(QLatin1Char('/'), -2); // "syllables/cmn-mo4.mp3"
    m_d->playerLog << QStringLiteral("play:") + names.join(QLatin1Char('|'));
    m_d->playerFailed = std::move(failed);
}

void RecordingPlayer::stop() {
    m_d->playerFailed = nullptr;
    m_d->playerLog << QStringLiteral("stop");
}

void RecordingPlayer::setVolume(int volume) {
    m_d->playerLog << QStringLiteral("volume=%1").arg(volume);
}

void Doubles::failPlayback() {
    // Taken out and cleared before the call: the callback may start another queue, whose own
    // failure call must not be wiped afterwards.
    std::function<void()> failed = std::move(playerFailed);
    playerFailed = nullptr;
    if (failed)
        failed();
}

Doubles& installDoubles() {
    static Doubles d;
    // The object is reused, so a reference from an earlier call sees the fresh state too.
    d = Doubles{};
    auto messages = std::make_unique<RecordingMessageBoxes>();
    auto browser = std::make_unique<RecordingBrowser>();
    auto sound = std::make_unique<RecordingSound>();
    auto clock = std::make_unique<FixedClock>();
    auto screen = std::make_unique<FixedScreen>();
    // The pointers are taken before the moves below, which leave these unique_ptrs null.
    d.messages = messages.get();
    d.browser = browser.get();
    d.sound = sound.get();
    d.clock = clock.get();
    d.screen = screen.get();
    platform::setMessages(std::move(messages));
    platform::setBrowser(std::move(browser));
    platform::setSound(std::move(sound));
    platform::setClock(std::move(clock));
    platform::setScreen(std::move(screen));
    static int engines = 0;
    engines = 0;
    // Engines are numbered from 0 after each install. Each copies voiceNames when it is made, so a
    // test changes the names before that.
    platform::setSpeechEngineFactory(
        [] { return std::make_unique<RecordingSpeech>(&d.speechLog, engines++, d.voiceNames); });
    // The reading service keeps its player for the run: a fresh one for each test's doubles.
    readaloud::reset();
    platform::setAudioPlayerFactory([] {
        ++d.playersMade;
        return std::make_unique<RecordingPlayer>(&d);
    });
    return d;
}

} // namespace mozhi::test
