/*
 * Resolves a bare content file name to a path, key and encoding, and opens SQLite connections from
 * these. Folder, keys and the kept connections live in one process-wide State without a lock, so
 * the functions that use it belong on one thread; a worker gets an OwnConnection with copies of
 * what it needs. direct() and openBound() both pass requireKey() and then openContent(), which
 * chooses read-only access with temporary work tables for a shared folder.
 */
#include "store/Catalogue.h"

#include "store/DatabaseError.h"
#include "store/DerivedKeys.h"
#include "store/IniFile.h"
#include "store/RowTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <memory>

namespace mozhi {

namespace {

// The connections are held by pointer, so that a Database& handed out by direct() stays valid when
// the hash grows and moves its entries.
struct State {
    QString folder;
    ContentKeys keys;
    QHash<QString, std::shared_ptr<Database>> direct;
};

State& state() {
    static State s;
    return s;
}

} // namespace

ContentKeys ContentKeys::fromSiteIni(const IniFile& ini) {
    const ContentKeys defaults;
    ContentKeys keys;
    keys.database = ini.value(QStringLiteral("content"), QStringLiteral("key"), defaults.database).trimmed();
    keys.literature =
        ini.value(QStringLiteral("content"), QStringLiteral("literature_key"), defaults.literature).trimmed();
    return keys;
}

const QList<CatalogueEntry>& Catalogue::entries() {
    using enum KeyKind;
    // In this function Database means the KeyKind enumerator, not the connection class. The list
    // is static, so references from entry() stay valid for the run.
    static const QList<CatalogueEntry> list = {
        {QStringLiteral("hanzi.edt"), Database, AccessPath::Direct, TextEncoding::Gbk},
        {QStringLiteral("hanzi.dbf"), None, AccessPath::Direct, TextEncoding::Gbk},
        {QStringLiteral("chengyu.edt"), Database, AccessPath::Direct, TextEncoding::Gbk},
        {QStringLiteral("chengyu.dbf"), None, AccessPath::Direct, TextEncoding::Gbk},
        {QStringLiteral("enci.edt"), Database, AccessPath::Direct, TextEncoding::Gbk},
        {QStringLiteral("enci.dbf"), None, AccessPath::Direct, TextEncoding::Gbk},
        {QStringLiteral("ciyu.edt"), Database, AccessPath::Bound, TextEncoding::Gbk},
        {QStringLiteral("ciyu.dbf"), None, AccessPath::Bound, TextEncoding::Gbk},
        {QStringLiteral("sici.idb"), Database, AccessPath::Bound, TextEncoding::Gbk},
        {QStringLiteral("sici.dbf"), None, AccessPath::Bound, TextEncoding::Gbk},
        {QStringLiteral("zclb.db"), Literature, AccessPath::Bound, TextEncoding::Gbk},
        {QStringLiteral("gdwx.dbf"), None, AccessPath::Bound, TextEncoding::Gbk},
        {QStringLiteral("riched.dll"), None, AccessPath::Bound, TextEncoding::Gbk},
        {QStringLiteral("kangxi.db"), None, AccessPath::Bound, TextEncoding::Utf8},
    };
    return list;
}

const CatalogueEntry& Catalogue::entry(const QString& fileName) {
    for (const CatalogueEntry& e : entries())
        if (e.fileName == fileName)
            return e;
    throw DatabaseError(QStringLiteral("Failed to open database \"%1\" : not a content file").arg(fileName));
}

void Catalogue::setFolder(const QString& folder) {
    // The cache is keyed by bare file name: a connection left in it would go on serving the file
    // from the old folder.
    closeDirect();
    state().folder = folder;
}

QString Catalogue::folder() {
    return state().folder.isEmpty() ? QDir::currentPath() : state().folder;
}

QString Catalogue::path(const QString& fileName) {
    return QDir(folder()).filePath(fileName);
}

void Catalogue::setKeys(const ContentKeys& keys) {
    // A connection keeps the key it was opened with, so the kept ones go before the keys are
    // replaced.
    closeDirect();
    state().keys = keys;
}

const ContentKeys& Catalogue::keys() {
    return state().keys;
}

QByteArray Catalogue::keyFor(const CatalogueEntry& entry, AccessPath path) {
    switch (entry.key) {
    case KeyKind::None:
        return {};
    case KeyKind::Database: {
        const QByteArray key = keys().database.toLatin1();
        return path == AccessPath::Direct ? key.left(4) : key;
    }
    case KeyKind::Literature:
        return keys().literature.toLatin1();
    }
    return {};
}

namespace {

// A keyed file with an empty key in the site settings: say so, rather than pass SQLite an empty
// key and show whatever it makes of that.
QByteArray requireKey(const CatalogueEntry& e, const QString& fileName, QByteArray key) {
    if (e.key != KeyKind::None && key.isEmpty())
        throw DatabaseError(QStringLiteral("Failed to open database \"%1\" : its key is empty (site.ini, [content] %2)")
                                .arg(fileName, e.key == KeyKind::Literature ? QStringLiteral("literature_key")
                                                                            : QStringLiteral("key")));
    return key;
}

} // namespace

bool Catalogue::isShared(const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("installed"))) || !QFileInfo(folder).isWritable();
}

namespace {

const char* const kWorkTables[] = {"yy", "tmpid", "tmpid2", "tmplb"};

// The file's work tables, made again as temporary tables (same columns, keys and indexes).
void shadowWorkTables(Database& db) {
    // Only definitions are copied, so the temporary tables start empty. Descending order puts
    // 'table' before 'index', as an index needs its table first. Null sql marks the indexes SQLite
    // makes itself for PRIMARY KEY and UNIQUE, which come back with the table. A work table the
    // file lacks gives no rows and is passed over.
    for (const char* name : kWorkTables) {
        const RowTable made =
            db.query(QStringLiteral("select type, name, sql from main.sqlite_master where tbl_name = '%1' "
                                    "and sql is not null order by type desc")
                         .arg(QLatin1String(name)));
        for (int i = 0; i < made.rowCount(); ++i) {
            QString sql = made.valueAt(i, QStringLiteral("sql"));
            // SQLite wants the schema before the index name and looks for the table in that
            // schema: CREATE UNIQUE INDEX a ON yy(b) becomes CREATE UNIQUE INDEX temp.a ON yy(b),
            // which indexes the temporary yy. The captured group keeps UNIQUE where it was
            // present.
            if (made.valueAt(i, QStringLiteral("type")) == QLatin1String("table"))
                sql.replace(QRegularExpression(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("CREATE TEMP TABLE "));
            else
                sql.replace(QRegularExpression(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+"),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("CREATE \\1INDEX temp."));
            db.execute(sql);
        }
    }
}

Database openContent(const QString& path, const QString& fileName, const QByteArray& key, TextEncoding encoding) {
    if (!Catalogue::isShared(Catalogue::folder()))
        return Database::open(path, fileName, key, encoding);
    // Temporary tables can be written on a read-only connection, but each connection has its own
    // set: rows put in yy through direct() are not seen on one from openBound().
    Database db = Database::open(path, fileName, key, encoding, Database::Mode::ReadOnly);
    shadowWorkTables(db);
    return db;
}

} // namespace

Database& Catalogue::direct(const QString& fileName) {
    auto& cache = state().direct;
    auto it = cache.find(fileName);
    if (it == cache.end()) {
        // An unknown name, an empty key or a failed open throws before the insert, so nothing is
        // cached and the next call tries again.
        const CatalogueEntry& e = entry(fileName);
        auto db = std::make_shared<Database>(
            openContent(path(fileName), fileName, requireKey(e, fileName, keyFor(e, AccessPath::Direct)), e.encoding));
        it = cache.insert(fileName, std::move(db));
    }
    return **it;
}

RowTable Catalogue::query(const QString& fileName, const QString& sql) {
    return direct(fileName).query(sql);
}

void Catalogue::execute(const QString& fileName, const QString& sql) {
    direct(fileName).execute(sql);
}

Database Catalogue::openBound(const QString& fileName) {
    const CatalogueEntry& e = entry(fileName);
    return openContent(path(fileName), fileName, requireKey(e, fileName, keyFor(e, AccessPath::Bound)), e.encoding);
}

Catalogue::OwnConnection Catalogue::ownConnection(const QString& fileName) {
    const CatalogueEntry& e = entry(fileName);
    return {path(fileName), fileName, requireKey(e, fileName, keyFor(e, e.access)), e.encoding};
}

Database Catalogue::OwnConnection::open() const {
    // Does not go through openContent(), so no temporary work tables are made, and State is not
    // read, which lets a worker thread call it.
    return Database::open(path, name, key, encoding, Database::Mode::ReadOnly);
}

void Catalogue::deriveKeysAhead() {
    QList<std::pair<QString, QByteArray>> files;
    // Paths and keys are taken at this moment, so the call has to come after setFolder() and
    // setKeys().
    for (const CatalogueEntry& e : entries())
        if (e.key != KeyKind::None)
            files.append({path(e.fileName), keyFor(e, e.access)});
    derivedkeys::deriveAhead(files);
}

void Catalogue::closeDirect() {
    // The hash is the sole owner, so this closes the connections and ends the references that
    // direct() has returned.
    state().direct.clear();
}

} // namespace mozhi
