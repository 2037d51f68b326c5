#pragma once

#include "base/ContentWriter.h"
#include "base/Report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace mozhi::contentgen {

// One builder: the name --only knows it by, the content files it writes and how, and what it
// reads from the open-data folder (Paths::data): files or folders inside it, none for a builder
// that reads only the input cache and the system. A builder whose data is not all there is not
// run, and its files in place stay as they are.
struct Builder {
    QString name;
    QStringList files;
    std::function<void(const Paths&, Report&)> build;
    QStringList data = {};
};

// What of a builder's data the folder lacks, in the builder's order: everything it reads when the
// folder itself is missing.
QStringList missingData(const Builder& builder, const QString& dataFolder);

// The exit status of a run whose builders and checks all succeeded but which left out builders
// for want of open data (1 is for failures).
constexpr int kExitWithoutData = 3;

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
// content-counts.ini (Counts.h), prints the report and leaves it in content-report.txt. The
// builders whose open data is missing are left out, the others run; the report's last line then
// says in one line which folder (or which files in it) they need, which builders were left out,
// and where the sources are listed. Returns the exit status: 1 when a builder failed or a check
// found a problem, else kExitWithoutData when builders were left out, else 0.
int runContent(const QList<Builder>& builders, const QList<HalfCheck>& halves, const RunOptions& options,
               Report& report);

} // namespace mozhi::contentgen
