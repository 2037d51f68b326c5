#pragma once

#include "store/Database.h"

#include <QList>
#include <QString>

namespace mozhi {

class IniFile;

enum class KeyKind { None, Database, Literature };
enum class AccessPath { Direct, Bound };

struct CatalogueEntry {
    QString fileName;
    KeyKind key;
    AccessPath access;
    TextEncoding encoding;
};

// The keys of the keyed content files. Site settings may replace them; the content builder and
// the test fixtures use the same defaults.
struct ContentKeys {
    QString database = QStringLiteral("Mz7kY3tQ9pX");    // 11 ASCII characters
    QString literature = QStringLiteral("Mz7kY3tQ9pXL"); // the database key and one capital letter

    // The [content] keys of a site.ini ("key", "literature_key"), these defaults where absent.
    static ContentKeys fromSiteIni(const IniFile& ini);
};

// The content files beside the executable and how each one is opened.
//
// The direct path keeps one connection per file for the whole run instead of opening the file
// for every operation: with SQLCipher each keyed open derives the key afresh, which costs tens of
// milliseconds, far too much for a search on every keystroke. Results still follow the
// operation-scoped rule: each query reads its rows into a RowTable and finalises its statement
// before it returns, so no statement or lock outlives the operation and the files stay readable
// and writable by the rest of the program.
class Catalogue {
public:
    static const QList<CatalogueEntry>& entries();
    // Throws DatabaseError for a name that is not in the catalogue.
    static const CatalogueEntry& entry(const QString& fileName);

    // Folder the bare file names are resolved in; the working directory unless set.
    static void setFolder(const QString& folder);
    // An installed program folder (it holds the file "installed", or the user may not write
    // it): its files are opened read-only, and the work tables (yy, tmpid, tmpid2, tmplb) are
    // temporary tables of the same names on each connection, which SQLite finds before the
    // file's own, so every statement of the windows stays as it is. Results then last for the run.
    static bool isShared(const QString& folder);
    static QString folder();
    static QString path(const QString& fileName);

    static void setKeys(const ContentKeys& keys);
    static const ContentKeys& keys();
    // The key bytes handed to sqlite3_key for a file on a path: the first four bytes of the
    // database key on the direct path, the whole key on the bound path; null for unkeyed files.
    static QByteArray keyFor(const CatalogueEntry& entry, AccessPath path);

    // The shared direct-path connection of a file, opened on first use.
    static Database& direct(const QString& fileName);
    static RowTable query(const QString& fileName, const QString& sql);
    static void execute(const QString& fileName, const QString& sql);
    // A new connection for a window's bound lists, with the whole key.
    static Database openBound(const QString& fileName);
    // What a worker thread needs to open a file by itself, read-only and keyed as the file's own
    // access path keys it: taken on the interface thread, opened on the worker.
    struct OwnConnection {
        QString path;
        QString name;
        QByteArray key;
        TextEncoding encoding;
        Database open() const;
    };
    static OwnConnection ownConnection(const QString& fileName);
    // Starts deriving the keys of the keyed files (each as its access path keys it) on a worker
    // thread, so that their first opens skip SQLCipher's key rounds. For the splash screen's wait.
    static void deriveKeysAhead();
    // Closes the shared direct-path connections (a new folder, or the end of a test).
    static void closeDirect();
};

} // namespace mozhi
