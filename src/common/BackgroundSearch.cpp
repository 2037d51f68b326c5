/*
 * Runs searches one after another on a single-thread pool and posts each outcome back through the
 * event queue. A generation counter decides what still counts: start and cancel raise it, and a
 * task whose number no longer matches gets no further queries and has its outcome dropped. The
 * worker's connections are listed under a mutex, so that the interface thread can interrupt a
 * statement in progress.
 */
#include "common/BackgroundSearch.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <map>
#include <optional>

namespace mozhi {

struct BackgroundSearch::Shared {
    std::atomic<int> generation{0};
    QMutex mutex;
    QList<Database*> open; // the worker's connections while it runs, for interrupt()

    void interruptAll() {
        QMutexLocker lock(&mutex);
        for (Database* db : std::as_const(open))
            db->interrupt();
    }
};

BackgroundSearch::BackgroundSearch(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(30000);
}

BackgroundSearch::~BackgroundSearch() {
    cancel();
    m_pool.waitForDone();
}

void BackgroundSearch::cancel() {
    // The counter rises before the interrupts. A worker that is just opening a connection lists it
    // first and checks the counter afterwards, so either this loop or the worker itself interrupts
    // it.
    ++m_shared->generation;
    m_shared->interruptAll();
}

void BackgroundSearch::start(const QStringList& files, Work work, std::function<void(const DatabaseError&)> failed) {
    cancel();
    const int generation = m_shared->generation;
    QHash<QString, Catalogue::OwnConnection> specs;
    // The specs are gathered on the calling thread. An error here reaches failed directly, before
    // start returns, and no task is queued.
    try {
        for (const QString& file : files)
            specs.insert(file, Catalogue::ownConnection(file));
    } catch (const DatabaseError& e) {
        failed(e);
        return;
    }
    // Raised here and lowered in the posted call, so an overtaken task still counts as running
    // until its call arrives.
    ++m_running;
    // The destructor waits for the worker, so the search object outlives every task; what the task
    // posts back is dropped with it.
    BackgroundSearch* self = this;
    m_pool.start([self, shared = m_shared, generation, specs, work = std::move(work), failed = std::move(failed)] {
        std::map<QString, std::unique_ptr<Database>> connections;
        const auto current = [&] { return shared->generation == generation; };
        const Query query = [&](const QString& file, const QString& sql) {
            if (!current())
                throw DatabaseError(QStringLiteral("interrupted"));
            auto it = connections.find(file);
            // A connection is opened at the first query on its file and reused for the rest of the
            // task.
            if (it == connections.end()) {
                auto db = std::make_unique<Database>(specs.value(file).open());
                QMutexLocker lock(&shared->mutex);
                shared->open << db.get();
                it = connections.emplace(file, std::move(db)).first;
                if (!current()) // overtaken while opening: the interrupt missed this one
                    it->second->interrupt();
            }
            return it->second->query(sql);
        };
        Deliver deliver;
        std::optional<DatabaseError> error;
        try {
            deliver = work(query);
        } catch (const DatabaseError& e) {
            // Carried over to the posted call, because failed must not run on the worker thread.
            error = e;
        }
        {
            // Taken off the list before the connections are destroyed, so that interruptAll cannot
            // reach a deleted Database.
            QMutexLocker lock(&shared->mutex);
            for (const auto& [file, db] : connections)
                shared->open.removeAll(db.get());
        }
        connections.clear();
        QMetaObject::invokeMethod(
            self,
            [self, shared, generation, deliver = std::move(deliver), error, failed] {
                --self->m_running;
                if (shared->generation != generation)
                    return; // a newer search has started: this result is nobody's
                if (error)
                    failed(*error);
                else if (deliver)
                    deliver();
            },
            Qt::QueuedConnection);
    });
}

} // namespace mozhi
