#pragma once

// CPU and memory of a process and every process below it (the web engine's helpers), read from
// /proc.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>
#include <unistd.h>

namespace mozhi::bench {

struct ProcessFigures {
    double cpuSeconds = 0; // user + system, in clock ticks (10 ms here), with threads that ended
    double rssMb = 0;
    double runSeconds = 0; // time on a CPU to the nanosecond, of the threads alive now
};

// Time on a CPU of a process's live threads, from the scheduler's own counters: the tick counts
// of /proc/PID/stat are too coarse to tell a quiet 100 ms from a busy one.
inline double runSecondsOf(const QString& dir) {
    double total = 0;
    QDirIterator tasks(dir + QStringLiteral("/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile schedstat(tasks.next() + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            total += double(schedstat.readAll().split(' ').value(0).toLongLong()) / 1e9;
    }
    return total;
}

// A process and every process below it (the web engine's helpers), from /proc.
inline ProcessFigures processTree(qint64 root, bool withRoot = true, bool withMemory = true) {
    ProcessFigures total;
    const long ticks = sysconf(_SC_CLK_TCK);
    const long page = sysconf(_SC_PAGESIZE);
    QHash<qint64, qint64> parents;
    QHash<qint64, ProcessFigures> own;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString dir = it.next();
        bool ok = false;
        const qint64 pid = QFileInfo(dir).fileName().toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(dir + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() < 22)
            continue;
        parents.insert(pid, f.at(1).toLongLong());
        // Memory as the proportional set size: pages shared between the helpers (the web
        // engine's zygote forks) count once in all, not once per process.
        double mb = double(f.at(21).toLongLong() * page) / 1048576.0;
        QFile rollup(dir + QStringLiteral("/smaps_rollup"));
        if (withMemory && rollup.open(QIODevice::ReadOnly)) {
            for (const QByteArray& l : rollup.readAll().split('\n'))
                if (l.startsWith("Pss:")) {
                    mb = l.mid(4).trimmed().split(' ').first().toDouble() / 1024.0;
                    break;
                }
        }
        own.insert(pid, {double(f.at(11).toLongLong() + f.at(12).toLongLong()) / double(ticks), mb, 0});
    }
    for (auto p = own.cbegin(); p != own.cend(); ++p) {
        qint64 up = p.key();
        bool below = false;
        for (int depth = 0; depth < 16 && up > 1; ++depth) {
            if (up == root) {
                below = withRoot || p.key() != root;
                break;
            }
            up = parents.value(up, 0);
        }
        if (below) {
            total.cpuSeconds += p.value().cpuSeconds;
            total.rssMb += p.value().rssMb;
            total.runSeconds += runSecondsOf(QStringLiteral("/proc/%1").arg(p.key()));
        }
    }
    return total;
}

} // namespace mozhi::bench
