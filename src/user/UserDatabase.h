#pragma once

#include "store/Database.h"

#include <QString>
#include <memory>

namespace mozhi::user {

// The user's own database: one plain SQLite file (no key, UTF-8) in the user's data folder, in
// WAL mode with every change committed at once, so that whatever was written before the program
// is killed is there when it starts again. It carries its schema version (user_version) and is
// brought up to the current one when opened.
class UserDatabase {
public:
    static constexpr int kVersion = 1;

    // What opening gave: the database, or none (nothing is kept this run), and what the user is
    // told once, empty when all went well.
    struct Opened {
        std::unique_ptr<UserDatabase> database;
        QString problem;
    };

    // Opens path, creating it and its folder when missing. A file that is not a database, or
    // fails its integrity check, is moved aside (path + ".damaged-YYYYMMDD-HHMMSS", with its WAL
    // files; never deleted) and a new one started. A folder that cannot be written, or a file
    // from a newer program, gives no database and says why.
    static Opened open(const QString& path);

    // $XDG_DATA_HOME/MoZhiKyt/mozhi/user.db (the application's data location).
    static QString defaultPath();

    Database& db() { return m_db; }
    const QString& path() const { return m_path; }

private:
    UserDatabase(Database db, QString path) : m_db(std::move(db)), m_path(std::move(path)) {}
    Database m_db;
    QString m_path;
};

// A LIKE pattern for "contains text", with a backslash as its escape: % and _ in the text are characters.
QString containsPattern(const QString& text);

// The schema version a database carries.
int schemaVersion(Database& db);
// Brings a database of an older version (0: new or foreign) up to kVersion, step by step, each
// step in a transaction of its own.
void migrate(Database& db);

} // namespace mozhi::user
