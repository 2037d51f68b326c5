/*
 * Builds the content files and the program folder that a test runs against. The kit's other calls
 * only gather tables, keys and counts in memory; write() then creates the databases in one go,
 * adds the counts file if counts were given, and empties the kit. ProgramFolder points the
 * program's global paths into a temporary folder on construction, so it has to exist before the
 * code under test looks for its files.
 */
#include "FixtureKit.h"

#include "app/Registry.h"
#include "settings/ContentCounts.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mozhi::test {

// Compared with the whole cell, so a backslash and N inside a longer text remain text.
const QString FixtureKit::Null = QStringLiteral("\\N");

FixtureKit& FixtureKit::rows(const QString& file, const QString& table, const QString& header,
                             const QStringList& rows) {
    Table t;
    t.name = table;
    // Empty parts are kept: "1||x" is three values, the middle one empty. A value therefore cannot
    // contain '|' itself.
    t.columns = header.split(QLatin1Char('|'));
    for (const QString& r : rows) {
        QStringList values = r.split(QLatin1Char('|'));
        Q_ASSERT_X(values.size() == t.columns.size(), "FixtureKit::rows", qPrintable(r));
        t.rows << values;
    }
    // Tables add up over several calls for one file and are filled in the order given.
    m_files[file] << t;
    return *this;
}

FixtureKit& FixtureKit::file(const QString& file) {
    // The lookup alone inserts an empty table list for a new file, and leaves tables already given
    // untouched.
    m_files[file];
    return *this;
}

FixtureKit& FixtureKit::allFiles() {
    for (const CatalogueEntry& e : Catalogue::entries())
        m_files[e.fileName];
    return *this;
}

FixtureKit& FixtureKit::withKey(const QString& file, const QByteArray& key) {
    m_keys.insert(file, key);
    // Registers the file as well, so a key alone is enough to have it written.
    m_files[file];
    return *this;
}

FixtureKit& FixtureKit::count(counts::Count count, qint64 n) {
    m_counts.insert(int(count), n);
    return *this;
}

void FixtureKit::write() {
    Catalogue::closeDirect();
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const CatalogueEntry& entry = Catalogue::entry(it.key());
        const QString path = QDir(m_folder).filePath(it.key());
        QFile::remove(path);
        // Asks whether a key was given, not whether it is empty, so that a null key from withKey()
        // is used instead of the catalogue's.
        const QByteArray key =
            m_keys.contains(it.key()) ? m_keys.value(it.key()) : Catalogue::keyFor(entry, entry.access);
        Database db = Database::open(path, it.key(), key, entry.encoding, Database::Mode::Create);
        schema::create(db, it.key());
        Transaction tx(db);
        for (const Table& t : it.value()) {
            QStringList marks;
            for (int i = 0; i < t.columns.size(); ++i)
                marks << QStringLiteral("?");
            // Names cannot be bound as parameters, so they go into the SQL text. The header
            // "id|nr" gives "(id,nr) VALUES (?,?)".
            Statement st = db.prepare(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                                          .arg(t.name, t.columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
            for (const QStringList& row : t.rows) {
                // One prepared statement serves all rows of the table, so it is reset before the
                // next values are bound. Positions count from 1, while the row counts from 0.
                st.reset();
                for (int i = 0; i < row.size(); ++i)
                    st.bind(i + 1, row.at(i) == Null ? QVariant() : QVariant(row.at(i)));
                st.step();
            }
        }
        tx.commit();
    }
    if (!m_counts.isEmpty()) {
        QByteArray ini = "[" + counts::kSection.toLatin1() + "]\n";
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            ini += counts::key(counts::Count(it.key())).toLatin1() + '=' + QByteArray::number(it.value()) + '\n';
        QFile f(QDir(m_folder).filePath(counts::kFileName));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(ini);
    }
    counts::reload(); // the program reads the folder's counts afresh
    // The kit can be filled again after this. A second write() touches only the files named since,
    // and recreates each from nothing, without its earlier rows.
    m_files.clear();
    m_keys.clear();
    m_counts.clear();
}

// m_kit takes its path from m_dir, which must stay declared before it in the class.
ProgramFolder::ProgramFolder() : m_kit(m_dir.path()) {
    Catalogue::setFolder(m_dir.path());
    ttsini::setPath(m_dir.filePath(QStringLiteral("tts.ini")));
    // Recordings of a human voice only where a test puts them, never the build's.
    readaloud::setRecordingFolder(m_dir.filePath(QStringLiteral("audio")));
    // Must come before the writes below, which are meant for this folder's registry file.
    Registry::setPath(m_dir.filePath(QStringLiteral("registry.ini")));
    // A machine the program has run on before: no first-run question in tests of other things.
    Registry::writeString(Registry::Root::LocalMachine, QStringLiteral("Software\\MoZhiKyt"), QStringLiteral("kyttime"),
                          QStringLiteral("20260101"));
    Registry::writeString(Registry::Root::LocalMachine, QStringLiteral("Software\\MoZhiKyt"),
                          QStringLiteral("kytshort"), QStringLiteral("20260101"));
    SiteSettings::setCurrent(SiteSettings{});
}

void ProgramFolder::record(const QStringList& names) {
    for (const QString& name : names) {
        const QString path = m_dir.filePath(QStringLiteral("audio/") + name);
        // A name may carry a subfolder, as in "syllables/cmn-mo4.mp3", which has to exist before
        // the file can be opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
    }
}

ProgramFolder::~ProgramFolder() {
    // Runs while the folder still exists: m_dir removes it only after this body, when the members
    // are destroyed.
    Catalogue::closeDirect();
    Catalogue::setFolder(QString());
    readaloud::setRecordingFolder(QString());
}

} // namespace mozhi::test
