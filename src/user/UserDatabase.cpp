/*
 * Opens the user's SQLite file, brings its schema up to date and deals with a file that will not
 * open, so that the caller gets either a ready database or a text for the user. The opening
 * sequence can run twice: a DatabaseError in the first run may lead to the file being renamed, and
 * the second run then starts a new one at the same path. The schema is a list of scripts indexed
 * by version, walked from the number stored in the file itself. The LIKE helper stands apart from
 * all this and touches no database.
 */
#include "user/UserDatabase.h"

#include "store/DatabaseError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <iterator>

namespace mozhi::user {

namespace {

const QString kName = QStringLiteral("user.db");

// Step n takes a database from version n to n + 1.
const char* const kSteps[] = {
    // 0 → 1: the history and the notebook with its lists.
    R"(CREATE TABLE IF NOT EXISTS history(
           id INTEGER PRIMARY KEY,
           dictionary TEXT NOT NULL,
           headword TEXT NOT NULL,
           gloss TEXT NOT NULL DEFAULT '',
           ref TEXT NOT NULL DEFAULT '',
           at INTEGER NOT NULL,
           starred INTEGER NOT NULL DEFAULT 0);
       CREATE INDEX IF NOT EXISTS history_at ON history(at);
       CREATE TABLE IF NOT EXISTS notebook(
           id INTEGER PRIMARY KEY,
           headword TEXT NOT NULL UNIQUE,
           dictionary TEXT NOT NULL,
           pinyin TEXT NOT NULL DEFAULT '',
           meaning TEXT NOT NULL DEFAULT '',
           note TEXT NOT NULL DEFAULT '',
           example TEXT NOT NULL DEFAULT '',
           ref TEXT NOT NULL DEFAULT '',
           added INTEGER NOT NULL);
       CREATE TABLE IF NOT EXISTS lists(
           id INTEGER PRIMARY KEY,
           name TEXT NOT NULL UNIQUE);
       CREATE TABLE IF NOT EXISTS notebook_lists(
           word INTEGER NOT NULL REFERENCES notebook(id) ON DELETE CASCADE,
           list INTEGER NOT NULL REFERENCES lists(id) ON DELETE CASCADE,
           PRIMARY KEY(word, list));)",
};
// Ties the number of scripts to the version, so kSteps[v] in migrate() stays in range; adding a
// step without raising kVersion does not compile.
static_assert(std::size(kSteps) == UserDatabase::kVersion);

// Opens and checks a file; throws DatabaseError when it is no sound database.
Database openChecked(const QString& path) {
    Database db = Database::open(path, kName, {}, TextEncoding::Utf8, Database::Mode::Create);
    // SQLite answers with the single row "ok" when it finds nothing wrong, otherwise with rows
    // describing the damage, so the first value decides.
    if (db.query(QStringLiteral("PRAGMA quick_check")).value(0) != QLatin1String("ok"))
        throw DatabaseError(kName + QStringLiteral(": quick_check failed"));
    return db;
}

// Moves the file and its WAL companions aside; the name it now has, or empty when it could not.
QString moveAside(const QString& path) {
    const QString aside =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The main file goes first: QFile::rename refuses an existing target, and on failure nothing
    // has been moved yet.
    if (!QFile::rename(path, aside))
        return {};
    // SQLite finds these files by name, and the WAL may hold commits not yet in the main file, so
    // they keep company with the renamed database.
    for (const char* suffix : {"-wal", "-shm"})
        if (QFile::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
    return aside;
}

} // namespace

QString containsPattern(const QString& text) {
    QString escaped = text;
    // The backslash must be doubled first, or the ones added for % and _ would be doubled too. For
    // example, 5%_a becomes %5\%\_a%. SQLite has no default escape, so the statement needs ESCAPE
    // '\'.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

int schemaVersion(Database& db) {
    return int(db.query(QStringLiteral("PRAGMA user_version")).value(0).toInt());
}

void migrate(Database& db) {
    for (int v = schemaVersion(db); v < UserDatabase::kVersion; ++v) {
        Transaction t(db);
        db.executeScript(QString::fromUtf8(kSteps[v]));
        // The version is written in the step's own transaction, so tables and number are committed
        // together.
        db.execute(QStringLiteral("PRAGMA user_version = %1").arg(v + 1));
        t.commit();
    }
}

QString UserDatabase::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(kName);
}

UserDatabase::Opened UserDatabase::open(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return {nullptr, QStringLiteral("无法建立用户数据文件夹“%1”，本次的历史记录和生词本不会保存。")
                             .arg(QDir::toNativeSeparators(folder))};
    QString problem;
    auto start = [&path]() -> std::unique_ptr<UserDatabase> {
        Database db = openChecked(path);
        if (schemaVersion(db) > kVersion)
            return nullptr;
        db.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        db.execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // SQLite keeps this setting per connection and ignores it inside a transaction, so it is
        // set at each opening and before migrate(). The ON DELETE CASCADE clauses depend on it.
        db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        migrate(db);
        return std::unique_ptr<UserDatabase>(new UserDatabase(std::move(db), path));
    };
    try {
        if (auto opened = start())
            return {std::move(opened), {}};
        return {nullptr,
                QStringLiteral("用户数据文件“%1”来自更新版本的程序，本次不会改动它，历史记录和生词本不会保存。")
                    .arg(QDir::toNativeSeparators(path))};
    } catch (const DatabaseError& e) {
        // Renaming helps when there is a regular file in a writable folder; otherwise the file
        // stays where it is and the error is reported.
        if (!QFileInfo(path).isFile() || !QFileInfo(folder).isWritable())
            return {nullptr, QStringLiteral("无法写入用户数据文件“%1”（%2），本次的历史记录和生词本不会保存。")
                                 .arg(QDir::toNativeSeparators(path), e.message())};
        const QString aside = moveAside(path);
        if (aside.isEmpty())
            return {nullptr, QStringLiteral("用户数据文件“%1”已损坏，且无法改名，本次的历史记录和生词本不会保存。")
                                 .arg(QDir::toNativeSeparators(path))};
        problem =
            QStringLiteral("用户数据文件已损坏，已改名保存为“%1”，并新建了一个。").arg(QDir::toNativeSeparators(aside));
    }
    try {
        if (auto opened = start())
            return {std::move(opened), problem};
    } catch (const DatabaseError& e) {
        problem += QStringLiteral("新建也未成功（%1），本次的历史记录和生词本不会保存。").arg(e.message());
    }
    return {nullptr, problem};
}

} // namespace mozhi::user
