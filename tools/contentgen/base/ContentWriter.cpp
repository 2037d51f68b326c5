/*
 * Builds one content database under a temporary name, from empty schema to compacted file. The
 * constructor clears leftovers, creates the schema and opens a transaction. Rows then pass through
 * Table::add, which strips web markup, mends pairs where asked and inserts. finish() must come
 * last, because it drops the statements, builds the text indexes and commits. Each writer counts
 * its own mended texts, while the tallies of cleaned markup and built indexes are shared by all
 * writers of the process.
 */
#include "base/ContentWriter.h"

#include "base/Pairs.h"
#include "base/Text.h"
#include "store/Catalogue.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>

namespace mozhi::contentgen {

QString temporaryName(const QString& fileName) {
    return fileName + QStringLiteral(".building");
}

ContentWriter::ContentWriter(const QString& folder, const QString& fileName)
    : m_fileName(fileName), m_path(QDir(folder).filePath(temporaryName(fileName))) {
    const CatalogueEntry& entry = Catalogue::entry(fileName);
    // A journal left beside a new database could be taken by SQLite for its own and rolled back
    // into it, so both files go before the open.
    QFile::remove(m_path);
    QFile::remove(m_path + QStringLiteral("-journal"));
    m_db = Database::open(m_path, fileName, Catalogue::keyFor(entry, entry.access), entry.encoding,
                          Database::Mode::Create);
    // Gives up crash recovery for speed, which only puts the temporary file at risk. SQLite does
    // not allow these settings to change inside a transaction, so they come before BEGIN.
    m_db.executeScript(QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;"));
    schema::create(m_db, fileName);
    m_db.execute(QStringLiteral("BEGIN TRANSACTION"));
}

ContentWriter::~ContentWriter() {
    if (m_finished)
        return;
    // A builder that throws leaves nothing behind: the half-written file goes with its writer.
    m_tables.clear();
    // The statements were dropped just before, as SQLite cannot fully close a connection that
    // still has prepared ones. Closing with the transaction open rolls it back.
    m_db.close();
    QFile::remove(m_path);
    QFile::remove(m_path + QStringLiteral("-journal"));
}

ContentWriter::Table& ContentWriter::table(const QString& name, const QStringList& columns) {
    // The column order is part of the key, so the same table asked for with its columns in another
    // order gets a second statement and its own count.
    const QString key = name + QLatin1Char(':') + columns.join(QLatin1Char(','));
    auto it = m_tables.find(key);
    if (it != m_tables.end())
        return **it;
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Held by pointer, so a reference given to a caller stays valid when the hash grows. It ends
    // with finish(), which clears the hash.
    auto t = std::make_shared<Table>();
    t->m_insert = m_db.prepare(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                                   .arg(name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    t->m_name = name;
    t->m_columnNames = columns;
    t->m_mended = &m_mended;
    t->m_fileName = m_fileName;
    return **m_tables.insert(key, t);
}

namespace {
QMap<QString, qint64>& cleanedTally() {
    static QMap<QString, qint64> tally;
    return tally;
}
} // namespace

const QMap<QString, qint64>& ContentWriter::markupCleaned() {
    return cleanedTally();
}

namespace {
QList<textindex::BuildFigures>& indexTally() {
    static QList<textindex::BuildFigures> tally;
    return tally;
}
} // namespace

const QList<textindex::BuildFigures>& ContentWriter::textIndexes() {
    return indexTally();
}

ContentWriter::Table& ContentWriter::Table::keepMarkup(const QStringList& columns) {
    for (const QString& c : columns) {
        const qsizetype at = m_columnNames.indexOf(c);
        Q_ASSERT(at >= 0);
        if (at >= 0 && !m_markup.contains(at))
            m_markup << at;
    }
    return *this;
}

ContentWriter::Table& ContentWriter::Table::mendPairs(const QStringList& columns) {
    for (const QString& c : columns) {
        const qsizetype at = m_columnNames.indexOf(c);
        Q_ASSERT(at >= 0);
        if (at < 0 || m_mend.contains(at))
            continue;
        // Adding zero enters the column in the tally at once, so the report names it even if no
        // text needs mending.
        m_mend << at;
        (*m_mended)[m_name + QLatin1Char('.') + c] += 0;
    }
    return *this;
}

void ContentWriter::Table::add(const QVariantList& values) {
    Q_ASSERT(values.size() == m_columnNames.size());
    // SQLite refuses new bindings on a statement that has run and was not reset.
    m_insert.reset();
    QVariantList mended = values;
    for (qsizetype at = 0; at < mended.size(); ++at) {
        // Numbers and SQL NULLs pass through untouched, since only strings can hold markup.
        if (mended.at(at).typeId() != QMetaType::QString || m_markup.contains(at))
            continue;
        const QString text = mended.at(at).toString();
        const QString plain = withoutMarkup(text);
        if (plain != text) {
            mended[at] = plain;
            ++cleanedTally()[m_fileName + QLatin1Char(' ') + m_name + QLatin1Char('.') + m_columnNames.at(at)];
        }
    }
    // Pairs are balanced after the markup is gone, so a quotation mark that was written as an
    // entity is counted as a mark too.
    if (m_mend.isEmpty()) {
        m_insert.bindAll(mended);
    } else {
        for (const qsizetype at : std::as_const(m_mend)) {
            if (mended.at(at).typeId() != QMetaType::QString)
                continue;
            const QString text = mended.at(at).toString();
            const QString balanced = balancePairs(text);
            if (balanced != text) {
                mended[at] = balanced;
                ++(*m_mended)[m_name + QLatin1Char('.') + m_columnNames.at(at)];
            }
        }
        m_insert.bindAll(mended);
    }
    m_insert.step();
    ++m_count;
}

void ContentWriter::finish() {
    m_tables.clear();
    for (const textindex::Column& c : textindex::columnsOf(m_fileName))
        indexTally() << textindex::build(m_db, c.table, c.column);
    // The indexes are built inside the transaction, but VACUUM cannot run in one, so the commit
    // stands between them.
    m_db.execute(QStringLiteral("COMMIT"));
    m_db.executeScript(QStringLiteral("ANALYZE; VACUUM;"));
    // Set only after the steps above succeeded. If one of them throws, the destructor still
    // removes the file.
    m_finished = true;
    m_db.close();
}

} // namespace mozhi::contentgen
