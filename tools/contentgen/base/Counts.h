#pragma once

#include <QString>
#include <QStringList>

namespace mozhi::contentgen {

// Counts every claim of store/CountClaims on the content files in folder, opened as the program
// opens them, and writes the numbers to content-counts.ini there. The keys of a file that is not
// in the folder, or that cannot be counted, stay as an earlier run left them, so a run of some
// builders keeps the others' counts. Returns the problems (a file that could not be counted, the
// file not written); lines gives the counts written, for the report.
QStringList writeCounts(const QString& folder, QStringList* lines = nullptr);

} // namespace mozhi::contentgen
