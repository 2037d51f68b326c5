#include "speech/SpeechHost.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>
#include <QThread>
#include <algorithm>

namespace mozhi {

namespace {

bool voiceOrder(const SpeechVoice& a, const SpeechVoice& b) {
    const QString la = a.locale.name(), lb = b.locale.name();
    if (la != lb)
        return la < lb;
    return a.name < b.name;
}

} // namespace

SpeechHost::SpeechHost(SpeechServiceFactory factory)
    : m_factory(std::move(factory)), m_thread(new QThread), m_context(new QObject), m_ui(new QObject) {
    m_thread->setObjectName(QStringLiteral("speech"));
    m_context->moveToThread(m_thread);
    // The context is deleted on its own thread once the loop ends.
    QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
}

void SpeechHost::start() {
    if (m_started || m_down)
        return;
    m_started = true;
    m_thread->start();
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_service = m_factory();
            QList<SpeechVoice> voices = m_service ? m_service->listVoices() : QList<SpeechVoice>();
            std::stable_sort(voices.begin(), voices.end(), voiceOrder);
            QMutexLocker lock(&m_mutex); // m_ui goes away under this lock at shutdown
            m_voices = std::move(voices);
            m_ready = true;
            if (!m_ui)
                return;
            QMetaObject::invokeMethod(
                m_ui,
                [this] {
                    const QList<std::function<void()>> waiting = std::exchange(m_whenReady, {});
                    for (const auto& done : waiting)
                        done();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SpeechHost::whenReady(std::function<void()> done) {
    if (isReady())
        done();
    else
        m_whenReady << std::move(done);
}

SpeechHost::~SpeechHost() {
    // The thread uses this object until it ends: a host that is destroyed waits for it. (The
    // program's shared host is not destroyed while its thread is stuck; see shutdownShared().)
    if (!shutdown())
        shutdown(-1);
}

bool SpeechHost::isReady() const {
    QMutexLocker lock(&m_mutex);
    return m_ready;
}

QList<SpeechVoice> SpeechHost::voices() const {
    QMutexLocker lock(&m_mutex);
    return m_voices;
}

void SpeechHost::post(std::function<void(SpeechService&)> job) {
    if (m_down || !m_started)
        return;
    QMetaObject::invokeMethod(
        m_context,
        [this, job = std::move(job)] {
            if (m_service)
                job(*m_service);
        },
        Qt::QueuedConnection);
}

void SpeechHost::say(const void* speaker, int voice, int volume, int rate, const QString& text) {
    SpeechVoice chosen;
    {
        QMutexLocker lock(&m_mutex);
        if (voice < 0 || voice >= m_voices.size())
            return;
        chosen = m_voices.at(voice);
    }
    m_speaker = speaker;
    const quint64 number = ++m_latest;
    post([this, number, chosen, volume, rate, text](SpeechService& service) {
        if (number == m_latest.load()) // nothing newer asked for meanwhile
            service.say(chosen, volume, rate, text);
    });
}

void SpeechHost::stop(const void* speaker) {
    // One engine reads for every voice: a voice stops only its own reading.
    if (!speaker || speaker != m_speaker)
        return;
    ++m_latest;
    post([](SpeechService& service) { service.stop(); });
}

bool SpeechHost::shutdown(int waitMs) {
    {
        QMutexLocker lock(&m_mutex);
        delete m_ui; // readiness that comes now reaches nobody
        m_ui = nullptr;
    }
    m_whenReady.clear();
    if (!m_thread)
        return true;
    if (!m_started) { // never started: nothing runs there
        m_down = true;
        delete m_context;
        m_context = nullptr;
        delete m_thread;
        m_thread = nullptr;
        return true;
    }
    if (!m_down) {
        m_down = true;
        ++m_latest;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                if (m_service)
                    m_service->stop();
                m_service.reset(); // on the thread that made it
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    }
    if (!m_thread->wait(waitMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(waitMs))) {
        qWarning("speech service still busy: its thread is left to the end of the program");
        return false;
    }
    delete m_thread;
    m_thread = nullptr;
    return true;
}

namespace {

std::unique_ptr<SpeechHost>& sharedHost() {
    static std::unique_ptr<SpeechHost> host;
    return host;
}

} // namespace

std::unique_ptr<SpeechService> createQtSpeechService(); // QtSpeechEngine.cpp

SpeechHost& SpeechHost::shared() {
    auto& host = sharedHost();
    if (!host)
        host = std::make_unique<SpeechHost>(&createQtSpeechService);
    return *host;
}

void SpeechHost::shutdownShared() {
    auto& host = sharedHost();
    if (!host)
        return;
    if (host->shutdown())
        host.reset();
    else
        (void)host.release(); // its thread is stuck in the service: destroying it would abort
}

} // namespace mozhi
