#pragma once

#include "base/ContentWriter.h"
#include "store/Database.h"

#include <QString>
#include <QStringList>

namespace mozhi::contentgen {

// Progress lines while building, and the coverage of every file afterwards: rows per table and,
// for every text column, the share of rows where it is not empty.
class Report {
public:
    void progress(const QString& line);
    void add(const QString& line) { m_lines << line; }
    // Opens a finished file as the program does and appends its coverage.
    void coverage(const QString& folder, const QString& fileName);
    // How many texts a writer's mendPairs changed, in one line, when it was asked to mend any.
    void mended(const ContentWriter& writer);
    QString text() const { return m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

private:
    QStringList m_lines;
};

// Opens the content file at path, to be installed as fileName, with the catalogue's key and
// encoding for it, as the program opens it.
Database openAsProgram(const QString& path, const QString& fileName);

// Opens a built file exactly as the program does (catalogue key and encoding) and checks it:
// tables and columns against the schema, that it holds rows at all, and that every text value
// decodes. Returns problems.
QStringList checkFile(const QString& folder, const QString& fileName);
// The same for the file at path, to be installed as fileName (a file still under its
// temporary name).
QStringList checkFileAt(const QString& path, const QString& fileName);

} // namespace mozhi::contentgen
