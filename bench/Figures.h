#pragma once

// The figures every bench program prints: a median and a 95th percentile over repeated runs.

#include "store/Catalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace mozhi::bench {

// The options every bench program takes: --folder (the program folder, which the store then
// reads) and --runs (timed runs per figure). Returns the number of runs.
inline int setUp(const QCoreApplication& app, int defaultRuns) {
    QCommandLineParser parser;
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Program folder."), QStringLiteral("dir"),
                              QStringLiteral("build/app"));
    QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs per figure."), QStringLiteral("n"),
                            QString::number(defaultRuns));
    parser.addOptions({folder, runs});
    parser.process(app);
    Catalogue::setFolder(QDir(parser.value(folder)).absolutePath());
    return parser.value(runs).toInt();
}

struct Figure {
    double median;
    double p95;
    qint64 count; // rows, links, candidates: what the run produced
};

inline Figure figureOf(std::vector<double> ms, qint64 count) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))], count};
}

// once() is timed whole after one warm-up call; prepare() (not timed) runs before each call.
inline Figure measure(int runs, const std::function<qint64()>& once, const std::function<void()>& prepare = {}) {
    std::vector<double> ms;
    if (prepare)
        prepare();
    qint64 count = once(); // warm-up: page cache and statement caches
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        count = once();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return figureOf(std::move(ms), count);
}

// One line of the table; with megabytes, the rate at the median too.
inline void report(const QString& what, const Figure& f, const char* unit = "rows", double megabytes = 0) {
    std::printf("%-58s %9.2f ms median %9.2f ms p95 %9lld %s", qPrintable(what), f.median, f.p95,
                static_cast<long long>(f.count), unit);
    if (megabytes > 0)
        std::printf("  %7.0f MB/s", megabytes / (f.median / 1000.0));
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace mozhi::bench
