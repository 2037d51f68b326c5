/*
 * Runs the content builders, puts their files into place and reports on the result. runContent
 * chooses the builders, leaves out those whose data missingData finds lacking, and hands each of
 * the others to runBuilder, which works on temporary names until the files are checked and
 * flushed. Afterwards the covered files are checked in the output folder, whether this run wrote
 * them or not. Problems travel as lists of text lines, where an empty list means success. The
 * markup and text index figures are read from ContentWriter's static records, so they have to be
 * reported after the builders have run.
 */
#include "base/Build.h"

#include "base/Counts.h"
#include "store/Catalogue.h"
#include "store/CountClaims.h"
#include "store/DatabaseError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace mozhi::contentgen {

namespace {

// SQLite keeps its rollback journal next to the database under this suffix. A journal left behind
// could be applied to a later database of the same name, so the two are removed together. A file
// that does not exist is no error here.
void removeWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// The builders write with synchronous=OFF; the data must be on disk before the rename makes it
// the file the program opens, or a crash could leave an empty file under the final name.
bool syncToDisk(const QString& path) {
    // A descriptor opened for reading is enough for fsync, which flushes the file's data whoever
    // wrote it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The result is kept in a variable so that the descriptor is closed on failure as well.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Without the folder the builder's full list is returned. For a builder that reads no open data
// that list is empty, so it can still run.
QStringList missingData(const Builder& builder, const QString& dataFolder) {
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return builder.data;
    QStringList missing;
    for (const QString& rel : builder.data) {
        // An entry may be a file or a folder; only its existence is tested, not its content.
        if (!QFileInfo::exists(QDir(dataFolder).filePath(rel)))
            missing << rel;
    }
    return missing;
}

// Each stage runs only if the stages before it left no problems: build, check, flush, then rename.
QStringList runBuilder(const Builder& builder, const Paths& paths, Report& report) {
    const QDir out(paths.out);
    QStringList problems;
    try {
        // An exception caught here becomes a problem line, so one failing builder does not stop
        // those after it.
        builder.build(paths, report);
    } catch (const DatabaseError& e) {
        problems << QStringLiteral("%1: FAILED: %2").arg(builder.name, e.message());
    } catch (const std::exception& e) {
        problems << QStringLiteral("%1: FAILED: %2").arg(builder.name, QString::fromUtf8(e.what()));
    }
    if (problems.isEmpty()) {
        for (const QString& file : builder.files) {
            // The check reads the temporary file but is also given the final name, which is the
            // name used in the problem lines.
            const QString written = out.filePath(temporaryName(file));
            if (!QFile::exists(written))
                problems << QStringLiteral("%1: not written by %2").arg(file, builder.name);
            else
                problems << checkFileAt(written, file);
        }
    }
    // Flushing waits until all the builder's files have passed, because a single bad file discards
    // the whole set.
    if (problems.isEmpty()) {
        for (const QString& file : builder.files) {
            if (!syncToDisk(out.filePath(temporaryName(file))))
                problems << QStringLiteral("%1: could not be flushed to disk").arg(file);
        }
    }
    if (!problems.isEmpty()) {
        // Files that passed are removed too, since they belong with the one that failed. Nothing
        // under a final name has been touched at this point.
        for (const QString& file : builder.files)
            removeWithJournal(out.filePath(temporaryName(file)));
        return problems;
    }
    // rename() replaces the old file in one step: a reader sees the old file or the new one.
    for (const QString& file : builder.files) {
        // With an error_code the rename reports failure through it instead of throwing, so it can
        // be added to the problems.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(out.filePath(temporaryName(file))).constData(),
                                QFile::encodeName(out.filePath(file)).constData(), error);
        if (error)
            problems << QStringLiteral("%1: could not be moved into place: %2")
                            .arg(file, QString::fromLocal8Bit(error.message()));
    }
    return problems;
}

int removeTemporaries(const QString& folder) {
    // Passing * through temporaryName gives a wildcard that follows the naming rule, whatever that
    // is. Files of a builder still at work would match as well, so this has to run before the
    // first build.
    const QString pattern = temporaryName(QStringLiteral("*"));
    int removed = 0;
    for (const QString& name : QDir(folder).entryList({pattern, pattern + QStringLiteral("-journal")}, QDir::Files))
        removed += QFile::remove(QDir(folder).filePath(name));
    return removed;
}

int runContent(const QList<Builder>& builders, const QList<HalfCheck>& halves, const RunOptions& options,
               Report& report) {
    const Paths& paths = options.paths;
    QDir().mkpath(paths.out);
    // An empty list of names selects every builder. The same test later decides which half checks
    // apply.
    const auto wanted = [&](const QString& name) { return options.only.isEmpty() || options.only.contains(name); };

    bool failed = false;
    QStringList covered;
    QStringList withoutData, lacking; // builders left out, and what they lack
    QSet<QString> notBuilt;           // their files
    if (!options.checkOnly) {
        // A check-only run skips this and leaves temporary files alone.
        if (const int left = removeTemporaries(paths.out))
            report.progress(QStringLiteral("removed %1 temporary files an earlier run left behind").arg(left));
    }
    for (const Builder& b : builders) {
        if (!wanted(b.name))
            continue;
        // Files are noted before the builder can be skipped, so those in place are checked even in
        // a check-only run or when data is lacking.
        covered << b.files;
        if (options.checkOnly)
            continue;
        if (const QStringList missing = missingData(b, paths.data); !missing.isEmpty()) {
            withoutData << b.name;
            for (const QString& m : missing) {
                // Builders may need the same data, so each missing item is listed once.
                if (!lacking.contains(m))
                    lacking << m;
            }
            // Remembered so that a file absent for this reason is not also reported as missing
            // below.
            for (const QString& f : b.files)
                notBuilt.insert(f);
            // Leaving out a builder is not a failure; it only affects the exit status when nothing
            // else went wrong.
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        report.progress(QStringLiteral("building %1 ...").arg(b.files.join(QStringLiteral(", "))));
        const QStringList problems = runBuilder(b, paths, report);
        if (problems.isEmpty()) {
            report.progress(QStringLiteral("  done in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1));
            continue;
        }
        // Kept apart from the problems found later: the old files may pass every check and the run
        // still has to return 1.
        failed = true;
        report.progress(QStringLiteral("  not installed; the files in place are left as they were:"));
        for (const QString& p : problems)
            report.progress(QStringLiteral("    ") + p);
        report.add(
            QStringLiteral("%1: FAILED, files left as they were: %2").arg(b.name, problems.join(QStringLiteral("; "))));
    }

    // Web markup the sources left in texts, written out as plain text.
    qint64 cleaned = 0;
    QStringList where;
    // The counts are summed over all keys for the total, and each key is listed with its own count
    // in brackets. If nothing was cleaned, the line shows 0 and no brackets.
    for (auto it = ContentWriter::markupCleaned().cbegin(); it != ContentWriter::markupCleaned().cend(); ++it) {
        cleaned += it.value();
        where << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    report.add(QStringLiteral("markup: %1 texts held web markup (tags, entities), written as plain text%2")
                   .arg(cleaned)
                   .arg(where.isEmpty() ? QString() : QStringLiteral(" (") + where.join(QStringLiteral("; ")) + ")"));

    // The text indexes, with what they hold and what they took.
    for (const textindex::BuildFigures& f : ContentWriter::textIndexes())
        report.add(QStringLiteral("text index: %1 %2.%3: %4 rows, %5 bigrams, %6 postings, %7 MB, %8 s")
                       .arg(f.file, f.table, f.column)
                       .arg(f.rows)
                       .arg(f.grams)
                       .arg(f.postings)
                       .arg(double(f.bytes) / 1e6, 0, 'f', 1)
                       .arg(double(f.ms) / 1000.0, 0, 'f', 1));

    // Check every file as the program opens it, then report coverage.
    QStringList problems;
    for (const QString& file : std::as_const(covered)) {
        if (!QFile::exists(QDir(paths.out).filePath(file))) {
            // A file left unbuilt for want of data is passed over here, but if an older copy
            // exists it goes through the checks like the others.
            if (!notBuilt.contains(file)) // else the line on the open data says why
                problems << QStringLiteral("%1: missing").arg(file);
            continue;
        }
        problems << checkFile(paths.out, file);
        // A database error while measuring coverage counts as a problem of this file, and the loop
        // goes on with the next.
        try {
            report.coverage(paths.out, file);
        } catch (const DatabaseError& e) {
            problems << e.message();
        }
    }
    // The start-up rows of each half, for the halves this run covers.
    Catalogue::setFolder(paths.out);
    for (const HalfCheck& half : halves) {
        // One selected builder is enough for the half to be checked, even if that builder was left
        // out for lack of data.
        if (!std::any_of(half.builders.begin(), half.builders.end(), wanted))
            continue;
        try {
            problems << half.check(paths.out);
        } catch (const DatabaseError& e) {
            problems << QStringLiteral("%1 check: %2").arg(half.name, e.message());
        }
    }
    Catalogue::closeDirect();
    // The numbers the program states, from every content file in the folder.
    QStringList counted;
    // This takes the whole folder, not just the files covered, so a run limited to one builder
    // still states numbers for all the content.
    problems << writeCounts(paths.out, &counted);

    if (!counted.isEmpty())
        report.add(QStringLiteral("%1: %2").arg(counts::kFileName, counted.join(QStringLiteral(", "))));
    report.add(QString());
    report.add(problems.isEmpty() ? QStringLiteral("check: all files pass")
                                  : QStringLiteral("check: %1 problems").arg(problems.size()));
    for (const QString& p : std::as_const(problems))
        report.add(QStringLiteral("  ") + p);
    if (!withoutData.isEmpty()) {
        const QString folder = QDir::cleanPath(QFileInfo(paths.data).absoluteFilePath());
        // If the folder exists, the missing items are named; if not, naming the folder itself is
        // enough.
        const QString what = QFileInfo(paths.data).isDir()
                                 ? QStringLiteral("the open-data folder %1 lacks %2").arg(folder, lacking.join(u", "))
                                 : QStringLiteral("no open-data folder at %1").arg(folder);
        report.add(QStringLiteral("%1 (content/SOURCES.md says what goes there): %2 not built, their files in place "
                                  "kept")
                       .arg(what, withoutData.join(u", ")));
    }
    const QString text = report.text();
    // The report is passed as an argument, not as the format, because a percent sign in it would
    // otherwise be read as a directive.
    std::printf("%s", qPrintable(text));
    std::fflush(stdout);
    QFile f(QDir(paths.out).filePath(QStringLiteral("content-report.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    // Failure outranks missing data: a run with one failed builder and one left out returns 1, not
    // kExitWithoutData.
    if (failed || !problems.isEmpty())
        return 1;
    return withoutData.isEmpty() ? 0 : kExitWithoutData;
}

} // namespace mozhi::contentgen
