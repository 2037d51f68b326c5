/*
 * Passes errors to one process-wide sink, or logs them when none is set; the pointer is atomic, so
 * threads may share it.
 */
#include "store/DatabaseError.h"

#include <QDebug>
#include <atomic>

namespace mozhi {

namespace {
std::atomic<DatabaseErrorSink> g_sink{nullptr};
}

void setDatabaseErrorSink(DatabaseErrorSink sink) {
    g_sink = sink;
}

void reportDatabaseError(const DatabaseError& error) noexcept {
    if (DatabaseErrorSink sink = g_sink.load())
        sink(error);
    else
        qWarning("%s", qPrintable(error.message()));
}

} // namespace mozhi
