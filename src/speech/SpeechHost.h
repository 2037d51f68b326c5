#pragma once

#include <QList>
#include <QLocale>
#include <QMutex>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace mozhi {

// One voice of the platform's engine, as listed.
struct SpeechVoice {
    QString name;
    QLocale locale;
    int id = 0; // the service's own number for it
};

// The platform's text-to-speech engine, driven from the host's thread only. Its calls may take
// seconds or never return (speech-dispatcher with no audio device), so none of them is ever made
// from the user-interface thread.
class SpeechService {
public:
    virtual ~SpeechService() = default;
    virtual QList<SpeechVoice> listVoices() = 0;
    virtual void say(const SpeechVoice& voice, int volume, int rate, const QString& text) = 0;
    virtual void stop() = 0;
};

using SpeechServiceFactory = std::function<std::unique_ptr<SpeechService>()>;

// Runs one speech service on a thread of its own. Every request is posted and returns at once;
// a reading that a newer request has overtaken while the service was busy is dropped, so a stuck
// service that comes back does not read out a backlog. The voice list is kept in one stable order
// (language, then name), so that a stored index names the same voice on every start.
class SpeechHost {
public:
    explicit SpeechHost(SpeechServiceFactory factory);
    // Stops the service and joins the thread; see shutdown().
    ~SpeechHost();
    SpeechHost(const SpeechHost&) = delete;
    SpeechHost& operator=(const SpeechHost&) = delete;

    // Nothing runs until start(): then the thread starts, the service is made and lists its
    // voices. Later calls do nothing.
    void start();
    bool isStarted() const { return m_started; }
    // False until the service has listed its voices.
    bool isReady() const;
    // Runs done on the user-interface thread once the voices are listed (at once when they are),
    // in the order the calls came. Dropped when the host goes first.
    void whenReady(std::function<void()> done);
    QList<SpeechVoice> voices() const;

    // `speaker` is the reading voice asking; stop() only ends the reading of the voice that spoke last.
    void say(const void* speaker, int voice, int volume, int rate, const QString& text);
    void stop(const void* speaker);

    // Ends the service and waits up to `waitMs` (-1: for good) for its thread. A thread stuck inside the service
    // is left to the end of the process (false); it holds nothing the program still uses.
    bool shutdown(int waitMs = 2000);

    // The host of the program's real engine, started at first use; shutdownShared() before the
    // application object goes away.
    static SpeechHost& shared();
    static void shutdownShared();

private:
    void post(std::function<void(SpeechService&)> job);

    SpeechServiceFactory m_factory;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;             // lives on m_thread; jobs run in its event loop
    QObject* m_ui = nullptr;                  // lives on the user-interface thread: readiness lands here
    QList<std::function<void()>> m_whenReady; // user-interface thread only
    bool m_started = false;
    std::unique_ptr<SpeechService> m_service; // created, used and destroyed on m_thread

    mutable QMutex m_mutex;
    QList<SpeechVoice> m_voices;
    bool m_ready = false;

    std::atomic<quint64> m_latest{0}; // number of the newest request
    const void* m_speaker = nullptr;  // user-interface thread only
    bool m_down = false;
};

} // namespace mozhi
