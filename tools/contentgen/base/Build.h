#pragma once

#include "base/ContentWriter.h"
#include "base/Report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace mozhi::contentgen {

// One builder: the name --only knows it by, the content files it writes and how.
struct Builder {
    QString name;
    QStringList files;
    std::function<void(const Paths&, Report&)> build;
};

// Runs a builder and moves its files into place only when it returned normally and each file
// it wrote passes checkFile. The files of one builder belong together (the .edt index and the
// .dbf texts pair rows by id), so either all of them are replaced or none: on any failure what
// it wrote is removed and the files in place stay as they were. Returns the problems, none on
// success.
QStringList runBuilder(const Builder& builder, const Paths& paths, Report& report);

// Removes the files a killed run left under their temporary names in folder; returns how many.
int removeTemporaries(const QString& folder);

// The start-up checks of one half of the suite, run when the run covers one of its builders.
struct HalfCheck {
    QString name;
    QStringList builders;
    std::function<QStringList(const QString& folder)> check;
};

struct RunOptions {
    Paths paths;
    QStringList only;       // builder names; empty for all
    bool checkOnly = false; // check the files in place, build nothing
};

// A whole contentgen run: builds (unless checkOnly), checks every covered file as the program
// opens it, reports coverage, writes the counts of every content file in the folder to
// content-counts.ini (Counts.h), prints the report and leaves it in content-report.txt. Returns
// the exit status: non-zero when a builder failed or a check found a problem.
int runContent(const QList<Builder>& builders, const QList<HalfCheck>& halves, const RunOptions& options,
               Report& report);

} // namespace mozhi::contentgen
