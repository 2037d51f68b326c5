#pragma once

#include "store/Database.h"
#include "store/TextIndex.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace mozhi::contentgen {

// Where the builder reads and writes.
struct Paths {
    QString inputs; // the cache filled by install-inputs.sh (npm/, json/)
    QString data;   // the shared data folder (chars/, idioms/, ...)
    QString out;    // the program folder the content files go to
};

// One content file being written: it is created under its temporary name (temporaryName()) in
// the same folder, with the schema of content/schema/ and keyed exactly as the program opens
// it, and every row goes in inside one transaction. Text goes through the store, so it is
// written as the program reads it. The file under the final name is never touched here: the
// run moves the finished file into place once its checks pass (see Build.h), and a writer
// destroyed before finish() removes what it wrote.
class ContentWriter {
public:
    ContentWriter(const QString& folder, const QString& fileName);
    ~ContentWriter();
    ContentWriter(const ContentWriter&) = delete;
    ContentWriter& operator=(const ContentWriter&) = delete;

    class Table {
    public:
        // Values in the order of the columns given to table(); a null QVariant is SQL NULL.
        void add(const QVariantList& values);
        qint64 count() const { return m_count; }
        // From now on the quotation marks and brackets of these text columns are put in pairs
        // (balancePairs) as rows go in; mended() counts the texts that changed.
        Table& mendPairs(const QStringList& columns);
        // These text columns hold markup on purpose (a page's body) and keep it; every other text
        // column is written without the web markup a source may have left in it (withoutMarkup).
        Table& keepMarkup(const QStringList& columns);

    private:
        friend class ContentWriter;
        Statement m_insert;
        QString m_name;
        QString m_fileName;
        QStringList m_columnNames;
        QList<qsizetype> m_mend;   // indexes of the columns to mend
        QList<qsizetype> m_markup; // indexes of the columns that keep their markup
        QMap<QString, qint64>* m_mended = nullptr;
        qint64 m_count = 0;
    };

    // The insert statement of a table, prepared once.
    Table& table(const QString& name, const QStringList& columns);
    Database& db() { return m_db; }
    const QString& fileName() const { return m_fileName; }
    // Builds the text indexes of the file's columns (store/TextIndex), commits, refreshes the
    // planner's statistics and compacts the file, which stays under its temporary name.
    void finish();
    // The texts mendPairs changed, by "table.column", for every column it was asked to mend.
    const QMap<QString, qint64>& mended() const { return m_mended; }
    // The texts of the whole run that lost web markup, by "file table.column".
    static const QMap<QString, qint64>& markupCleaned();
    // The text indexes the whole run built, in order.
    static const QList<textindex::BuildFigures>& textIndexes();

private:
    QString m_fileName;
    QString m_path;
    Database m_db;
    QHash<QString, std::shared_ptr<Table>> m_tables;
    QMap<QString, qint64> m_mended;
    bool m_finished = false;
};

// The name a content file is written under until it is moved into place. The program never
// opens it, and a run removes any it finds, left behind by a run that was killed.
QString temporaryName(const QString& fileName);

} // namespace mozhi::contentgen
