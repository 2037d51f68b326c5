#include "speech/QtSpeechEngine.h"

#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

#include <algorithm>
#include <thread>

namespace mozhi {

namespace {

// The one engine of the process and its voice list, made on a worker thread.
struct Backend {
    QMutex mutex;
    bool started = false;
    bool ready = false;
    QTextToSpeech* tts = nullptr; // lives on the main thread once ready
    QList<QVoice> voices;
    QList<QLocale> locales;
    const QtSpeechEngine* speaker = nullptr; // the voice that spoke last
};

Backend& backend()
{
    static Backend b;
    return b;
}

void start()
{
    Backend& b = backend();
    QMutexLocker lock(&b.mutex);
    if (b.started)
        return;
    b.started = true;
    QThread* mainThread = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    std::thread([mainThread] {
        auto* tts = new QTextToSpeech;
        // The engine lists the voices of its current locale only; walk every locale so that the
        // Chinese and the English voice can both be chosen from one list.
        QList<QVoice> voices;
        QList<QLocale> locales;
        const QLocale original = tts->locale();
        for (const QLocale& locale : tts->availableLocales()) {
            tts->setLocale(locale);
            for (const QVoice& v : tts->availableVoices()) {
                voices << v;
                locales << locale;
            }
        }
        tts->setLocale(original);
        if (mainThread)
            tts->moveToThread(mainThread);
        Backend& b = backend();
        QMutexLocker lock(&b.mutex);
        b.tts = tts;
        b.voices = std::move(voices);
        b.locales = std::move(locales);
        b.ready = true;
    }).detach();
}

QTextToSpeech* readyEngine()
{
    start();
    Backend& b = backend();
    QMutexLocker lock(&b.mutex);
    return b.ready ? b.tts : nullptr;
}

} // namespace

QtSpeechEngine::QtSpeechEngine() { start(); }

QtSpeechEngine::~QtSpeechEngine()
{
    Backend& b = backend();
    QMutexLocker lock(&b.mutex);
    if (b.speaker == this)
        b.speaker = nullptr;
}

bool QtSpeechEngine::isReady() { return readyEngine() != nullptr; }

QStringList QtSpeechEngine::voices()
{
    QStringList names;
    if (!readyEngine())
        return names;
    for (const QVoice& v : std::as_const(backend().voices))
        names << v.name();
    return names;
}

bool QtSpeechEngine::setVoice(int index)
{
    if (!readyEngine() || index < 0 || index >= backend().voices.size())
        return false;
    m_voice = index;
    return true;
}

void QtSpeechEngine::setVolume(int volume) { m_volume = std::clamp(volume, 0, 100); }

void QtSpeechEngine::setRate(int rate) { m_rate = std::clamp(rate, -10, 10); }

void QtSpeechEngine::speak(const QString& text)
{
    QTextToSpeech* tts = readyEngine();
    if (!tts)
        return;
    Backend& b = backend();
    if (m_voice < b.voices.size()) {
        // A voice is chosen within its own locale.
        if (tts->locale() != b.locales.at(m_voice))
            tts->setLocale(b.locales.at(m_voice));
        if (!(tts->voice() == b.voices.at(m_voice)))
            tts->setVoice(b.voices.at(m_voice));
    }
    tts->setVolume(m_volume / 100.0);
    tts->setRate(m_rate / 10.0);
    b.speaker = this;
    tts->say(text);
}

void QtSpeechEngine::stop()
{
    QTextToSpeech* tts = readyEngine();
    // One engine reads for every voice: a voice stops only its own reading.
    if (tts && backend().speaker == this)
        tts->stop();
}

} // namespace mozhi
