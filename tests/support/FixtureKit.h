#pragma once

#include "store/CountClaims.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mozhi::test {

// Writes small content files for a test, with the real schema, GBK text and the keys the program
// uses. A table is described compactly: a header of column names and rows, both separated by '|';
// "\N" stands for NULL.
//
//     FixtureKit kit(folder);
//     kit.rows("chengyu.edt", "chengyu", "id|chengyu|py2", {"1|一心一意|yi", "2|一马当先|yi"});
//     kit.write();
class FixtureKit {
public:
    explicit FixtureKit(QString folder) : m_folder(std::move(folder)) {}

    FixtureKit& rows(const QString& file, const QString& table, const QString& header, const QStringList& rows);
    // Creates the file even with no rows.
    FixtureKit& file(const QString& file);
    // Every content file of the catalogue, empty unless rows were given for it.
    FixtureKit& allFiles();
    // Writes a file with another key than the catalogue gives (null: no key at all).
    FixtureKit& withKey(const QString& file, const QByteArray& key);
    // A count for content-counts.ini, which write() writes (with the given counts only) when
    // any are given; without it the folder has no such file and the program states no count.
    FixtureKit& count(counts::Count count, qint64 n);
    void write();

    static const QString Null;

private:
    struct Table {
        QString name;
        QStringList columns;
        QList<QStringList> rows;
    };
    QString m_folder;
    QMap<QString, QList<Table>> m_files;
    QHash<QString, QByteArray> m_keys;
    QMap<int, qint64> m_counts;
};

// A fresh program folder for one test case: content files go there, and tts.ini and the registry
// point into it. Site settings go back to their defaults (no server).
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    FixtureKit& kit() { return m_kit; }
    // Puts recordings of a human voice where the program looks for them ("audio/" + each name,
    // e.g. "syllables/cmn-mo4.mp3"), as empty files: the player double plays nothing.
    void record(const QStringList& names);

private:
    QTemporaryDir m_dir;
    FixtureKit m_kit;
};

} // namespace mozhi::test
