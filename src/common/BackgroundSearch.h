#pragma once

#include "store/Catalogue.h"
#include "store/DatabaseError.h"
#include "store/RowTable.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace mozhi {

// Runs a window's slow searches (a scan of a whole file) on a worker thread with connections of
// its own, so the window keeps answering: one search at a time, a new one interrupts the one
// running, and only the newest one's result comes back, on the interface thread.
class BackgroundSearch : public QObject {
public:
    // The worker's query: a statement on one of the files named at start(), on the worker's own
    // connection to it.
    using Query = std::function<RowTable(const QString& fileName, const QString& sql)>;
    // What the worker hands back: run on the interface thread if no newer search has started.
    using Deliver = std::function<void()>;
    using Work = std::function<Deliver(const Query& query)>;

    explicit BackgroundSearch(QObject* parent = nullptr);
    ~BackgroundSearch() override; // interrupts the search running and waits for it

    // Starts work over the given files; failed runs on the interface thread with the error of a
    // search that was not overtaken.
    void start(const QStringList& files, Work work, std::function<void(const DatabaseError&)> failed);
    // Interrupts the search running, if any; its result is dropped.
    void cancel();
    bool running() const { return m_running > 0; }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QThreadPool m_pool;
    int m_running = 0;
};

} // namespace mozhi
