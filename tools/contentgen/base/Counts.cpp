/*
 * Runs the count statement of each claim against its content file and stores the numbers in an ini
 * file in the same folder. One database is kept open while consecutive claims name the same file.
 * A database error is recorded as a problem and ends the counting of that file, but not of the
 * others.
 */
#include "base/Counts.h"

#include "base/Report.h"
#include "store/CountClaims.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/IniFile.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace mozhi::contentgen {

QStringList writeCounts(const QString& folder, QStringList* lines) {
    const QDir dir(folder);
    const QString path = dir.filePath(counts::kFileName);
    // Starting from the existing file is what keeps the counts of content files this run does not
    // reach.
    IniFile ini =
        QFile::exists(path)
            ? IniFile::load(path)
            : IniFile::fromBytes("; The content's own numbers, written by contentgen from the content files.\n"
                                 "; The program states these in its titles and texts, and no others.\n");
    QStringList problems;
    // The claims of one file come one after the other: each file is opened once.
    QString openFile, failedFile;
    std::optional<Database> db;
    for (const counts::Claim& c : counts::claims()) {
        const QString file = QString::fromLatin1(c.file);
        // After a failure the remaining claims of that file are skipped, so it is reported once. A
        // file that is absent is no problem.
        if (file == failedFile || !QFile::exists(dir.filePath(file)))
            continue;
        try {
            if (file != openFile) {
                db.reset();
                // Cleared before the open, so that if the open throws, no name is left claiming a
                // database that is not there.
                openFile.clear();
                db.emplace(openAsProgram(dir.filePath(file), file));
                openFile = file;
            }
            bool ok = false;
            const qint64 n = db->query(QString::fromLatin1(c.statement)).value(0).toLongLong(&ok);
            // A result that is not a number, or is negative, leaves the earlier value of the key
            // in place.
            if (!ok || n < 0) {
                problems << QStringLiteral("%1: no count for %2").arg(file, QLatin1String(c.key));
                continue;
            }
            ini.setValue(counts::kSection, QString::fromLatin1(c.key), QString::number(n));
            if (lines)
                *lines << QStringLiteral("%1 %2").arg(QLatin1String(c.key)).arg(n);
        } catch (const DatabaseError& e) {
            problems << QStringLiteral("%1: not counted: %2").arg(file, e.message());
            failedFile = file;
            db.reset();
            openFile.clear();
        }
    }
    if (!ini.saveAs(path))
        problems << QStringLiteral("%1: could not be written").arg(counts::kFileName);
    return problems;
}

} // namespace mozhi::contentgen
