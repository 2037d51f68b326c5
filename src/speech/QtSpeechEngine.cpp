#include "speech/QtSpeechEngine.h"

#include <QTextToSpeech>

#include <algorithm>

namespace mozhi {

QtSpeechEngine::QtSpeechEngine() : m_tts(std::make_unique<QTextToSpeech>()) {}

QtSpeechEngine::~QtSpeechEngine() = default;

QList<QVoice> QtSpeechEngine::allVoices()
{
    if (m_listed)
        return m_voices;
    m_listed = true;
    // The engine lists the voices of its current locale only; walk every locale so that the
    // Chinese and the English voice can both be chosen from one list.
    const QLocale original = m_tts->locale();
    for (const QLocale& locale : m_tts->availableLocales()) {
        m_tts->setLocale(locale);
        for (const QVoice& v : m_tts->availableVoices())
            if (std::none_of(m_voices.cbegin(), m_voices.cend(), [&](const QVoice& o) { return o == v; }))
                m_voices << v;
    }
    m_tts->setLocale(original);
    return m_voices;
}

QStringList QtSpeechEngine::voices()
{
    QStringList names;
    for (const QVoice& v : allVoices())
        names << v.name();
    return names;
}

bool QtSpeechEngine::setVoice(int index)
{
    const QList<QVoice> list = allVoices();
    if (index < 0 || index >= list.size())
        return false;
    m_tts->setVoice(list.at(index));
    return true;
}

void QtSpeechEngine::setVolume(int volume) { m_tts->setVolume(std::clamp(volume, 0, 100) / 100.0); }

void QtSpeechEngine::setRate(int rate) { m_tts->setRate(std::clamp(rate, -10, 10) / 10.0); }

void QtSpeechEngine::speak(const QString& text) { m_tts->say(text); }

void QtSpeechEngine::stop() { m_tts->stop(); }

namespace platform {

namespace {
SpeechEngineFactory& factory()
{
    static SpeechEngineFactory f;
    return f;
}
} // namespace

std::unique_ptr<SpeechEngine> createSpeechEngine()
{
    if (factory())
        return factory()();
    return std::make_unique<QtSpeechEngine>();
}

void setSpeechEngineFactory(SpeechEngineFactory f) { factory() = std::move(f); }

} // namespace platform

} // namespace mozhi
