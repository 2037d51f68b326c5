#include "speech/QtSpeechEngine.h"

#include "speech/SpeechHost.h"

#include <QTextToSpeech>
#include <QVoice>
#include <algorithm>

namespace mozhi {

namespace {

// The platform's engine, living on the host's thread.
class QtSpeechService final : public SpeechService {
public:
    QList<SpeechVoice> listVoices() override {
        // The engine lists the voices of its current locale only; walk every locale so that the
        // Chinese and the English voice can both be chosen from one list.
        QList<SpeechVoice> out;
        const QLocale original = m_tts.locale();
        for (const QLocale& locale : m_tts.availableLocales()) {
            m_tts.setLocale(locale);
            for (const QVoice& v : m_tts.availableVoices()) {
                out << SpeechVoice{v.name(), locale, int(m_voices.size())};
                m_voices << v;
                m_locales << locale;
            }
        }
        m_tts.setLocale(original);
        return out;
    }

    void say(const SpeechVoice& voice, int volume, int rate, const QString& text) override {
        if (voice.id >= 0 && voice.id < m_voices.size()) {
            // A voice is chosen within its own locale.
            if (m_tts.locale() != m_locales.at(voice.id))
                m_tts.setLocale(m_locales.at(voice.id));
            if (!(m_tts.voice() == m_voices.at(voice.id)))
                m_tts.setVoice(m_voices.at(voice.id));
        }
        m_tts.setVolume(volume / 100.0);
        m_tts.setRate(rate / 10.0);
        m_tts.say(text);
    }

    void stop() override { m_tts.stop(); }

private:
    QTextToSpeech m_tts;
    QList<QVoice> m_voices;
    QList<QLocale> m_locales;
};

} // namespace

std::unique_ptr<SpeechService> createQtSpeechService() {
    return std::make_unique<QtSpeechService>();
}

QtSpeechEngine::QtSpeechEngine() : QtSpeechEngine(SpeechHost::shared()) {}

QtSpeechEngine::QtSpeechEngine(SpeechHost& host) : m_host(host) {}

// Nothing to do with the host here: the voices of the read-aloud helpers may outlive it at exit.
QtSpeechEngine::~QtSpeechEngine() = default;

bool QtSpeechEngine::isReady() {
    return m_host.isReady();
}

void QtSpeechEngine::start() {
    m_host.start();
}

void QtSpeechEngine::whenReady(std::function<void()> done) {
    // The host may outlive this voice.
    m_host.whenReady([alive = std::weak_ptr<int>(m_alive), done = std::move(done)] {
        if (alive.lock())
            done();
    });
}

QStringList QtSpeechEngine::voices() {
    QStringList names;
    for (const SpeechVoice& v : m_host.voices())
        names << v.name;
    return names;
}

QList<QLocale> QtSpeechEngine::voiceLocales() {
    QList<QLocale> locales;
    for (const SpeechVoice& v : m_host.voices())
        locales << v.locale;
    return locales;
}

bool QtSpeechEngine::setVoice(int index) {
    if (!m_host.isReady() || index < 0 || index >= m_host.voices().size())
        return false;
    m_voice = index;
    return true;
}

void QtSpeechEngine::setVolume(int volume) {
    m_volume = std::clamp(volume, 0, 100);
}

void QtSpeechEngine::setRate(int rate) {
    m_rate = std::clamp(rate, -10, 10);
}

void QtSpeechEngine::speak(const QString& text) {
    if (m_host.isReady()) {
        m_host.say(this, m_voice, m_volume, m_rate, text);
        return;
    }
    m_pending = text;
    if (!m_waiting) {
        m_waiting = true;
        // Whoever waits for the voices first (the settings window, which chooses this voice's
        // voice) is served first; then this reading.
        whenReady([this] {
            m_waiting = false;
            const QString text = std::exchange(m_pending, QString());
            if (!text.isEmpty())
                m_host.say(this, m_voice, m_volume, m_rate, text);
        });
    }
    m_host.start();
}

void QtSpeechEngine::stop() {
    m_pending.clear();
    m_host.stop(this);
}

} // namespace mozhi
