/*
 * Opens content files with their catalogue key and encoding, then either describes or checks them.
 * Report gathers lines for a final text, while progress lines go straight to standard output. The
 * check functions return a list of problems, and an empty list means that none was found.
 */
#include "base/Report.h"

#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/Schema.h"

#include <QDir>
#include <QStringDecoder>
#include <cstdio>

namespace mozhi::contentgen {

Database openAsProgram(const QString& path, const QString& fileName) {
    const CatalogueEntry& e = Catalogue::entry(fileName);
    return Database::open(path, fileName, Catalogue::keyFor(e, e.access), e.encoding);
}

namespace {

// One column as SQLite declares it, with the type in upper case so that it can be compared with
// "TEXT".
struct Column {
    QString name;
    QString type;
};

// The table name is put into the statement itself, because SQLite cannot bind an identifier as a
// parameter.
QList<Column> columnsOf(Database& db, const QString& table) {
    QList<Column> cols;
    const RowTable t = db.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    for (int i = 0; i < t.rowCount(); ++i)
        cols << Column{t.valueAt(i, QStringLiteral("name")), t.valueAt(i, QStringLiteral("type")).toUpper()};
    return cols;
}

} // namespace

void Report::progress(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe or file is buffered in blocks, so without the flush the lines would appear
    // late.
    std::fflush(stdout);
}

void Report::coverage(const QString& folder, const QString& fileName) {
    Database db = openAsProgram(QDir(folder).filePath(fileName), fileName);
    for (const QString& table : schema::tables(fileName)) {
        const QString rows = db.query(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0);
        m_lines << QStringLiteral("%1 %2: %3 rows").arg(fileName, table, rows);
        // An empty table has no shares to give, and going on would divide by zero.
        if (rows == QLatin1String("0"))
            continue;
        for (const Column& c : columnsOf(db, table)) {
            if (c.type != QLatin1String("TEXT"))
                continue;
            // NULL and the empty string both count as not filled. With 30 filled values in 40 rows
            // the line says 75.0%.
            const QString filled =
                db.query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND %2 <> ''").arg(table, c.name))
                    .value(0);
            m_lines << QStringLiteral("    %1: %2%")
                           .arg(c.name)
                           .arg(100.0 * filled.toDouble() / rows.toDouble(), 0, 'f', 1);
        }
    }
}

void Report::mended(const ContentWriter& writer) {
    // The map is empty only if no column was given to mendPairs. Columns where nothing changed are
    // present with 0 and are listed too.
    if (writer.mended().isEmpty())
        return;
    qint64 total = 0;
    QStringList columns;
    for (auto it = writer.mended().cbegin(); it != writer.mended().cend(); ++it) {
        total += it.value();
        columns << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    m_lines << QStringLiteral("%1: %2 texts with unpaired quotation marks or brackets mended (%3)")
                   .arg(writer.fileName())
                   .arg(total)
                   .arg(columns.join(QStringLiteral(", ")));
}

QStringList checkFile(const QString& folder, const QString& fileName) {
    return checkFileAt(QDir(folder).filePath(fileName), fileName);
}

// Gathers as many problems as it can. A database error ends the check, but the problems found
// before it are still returned.
QStringList checkFileAt(const QString& path, const QString& fileName) {
    QStringList problems;
    try {
        Database db = openAsProgram(path, fileName);
        const CatalogueEntry& e = Catalogue::entry(fileName);
        qint64 rows = 0;
        for (const QString& table : schema::tables(fileName)) {
            // Summed over all tables, so a single empty table is accepted as long as another one
            // has rows.
            rows += db.query(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0).toLongLong();
            QStringList have;
            for (const Column& c : columnsOf(db, table))
                have << c.name;
            const QStringList want = schema::columns(fileName, table);
            // The order of the columns counts as well as their names. A table that differs is
            // reported and its texts are not decoded.
            if (have != want) {
                problems << QStringLiteral("%1 %2: columns %3, schema says %4")
                                .arg(fileName, table, have.join(QLatin1Char(',')), want.join(QLatin1Char(',')));
                continue;
            }
            // Every text value must decode without error in the file's encoding.
            for (const Column& c : columnsOf(db, table)) {
                if (c.type != QLatin1String("TEXT"))
                    continue;
                // Reads the stored bytes and decodes them here, where errors can be seen.
                Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(c.name, table));
                qint64 bad = 0;
                while (st.step()) {
                    // A new decoder for each value keeps the error state of one from carrying over
                    // to the next.
                    QStringDecoder decoder(e.encoding == TextEncoding::Utf8 ? "UTF-8" : "GB18030");
                    const QString text = decoder.decode(st.raw(0));
                    // A replacement character that was stored as valid text counts as bad too,
                    // since it shows that an earlier conversion lost something.
                    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
                        ++bad;
                }
                if (bad)
                    problems
                        << QStringLiteral("%1 %2.%3: %4 values do not decode").arg(fileName, table, c.name).arg(bad);
            }
        }
        // A builder that ran dry (an input it found empty) must not pass for a finished file.
        if (rows == 0)
            problems << QStringLiteral("%1: no rows in any table").arg(fileName);
    } catch (const DatabaseError& err) {
        problems << err.message();
    }
    return problems;
}

} // namespace mozhi::contentgen
