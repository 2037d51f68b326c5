#pragma once

#include "store/Gbk.h"
#include "store/RowTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace mozhi {

class Database;

// One prepared statement, finalised with the object. Text goes in and comes out in the
// database's own encoding (GB18030 or UTF-8); callers only see QString.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int index, const QVariant& value); // 1-based, as SQLite counts
    void bindAll(const QVariantList& values);
    // Steps once; true while a row is there.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    bool isNull(int column) const;
    QString text(int column) const;
    // The stored bytes of a value, undecoded.
    QByteArray raw(int column) const;
    // The same bytes without a copy, valid until the next step, reset or finalisation.
    QByteArrayView bytes(int column) const;
    qint64 integer(int column) const;
    bool isValid() const { return m_stmt != nullptr; }

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    Database* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// A move-only handle on one SQLite (SQLCipher) file. Every failing call throws DatabaseError
// with the layer's message; the destructor never throws.
class Database {
public:
    // ReadOnly: an installed program folder, whose files are nobody's to change.
    enum class Mode { ReadWrite, Create, ReadOnly };

    Database() = default;
    // Opens path, hands key to sqlite3_key when it is not null (its whole length is used, so
    // callers cut it first), and reads the schema once so that a wrong key fails here.
    // name is what error messages call the file (the catalogue's bare file name).
    static Database open(const QString& path, const QString& name, const QByteArray& key, TextEncoding encoding,
                         Mode mode = Mode::ReadWrite);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    bool isOpen() const { return m_db != nullptr; }
    const QString& name() const { return m_name; }
    TextEncoding encoding() const { return m_encoding; }

    Statement prepare(const QString& sql);
    RowTable query(const QString& sql, const QVariantList& params = {});
    // Runs one statement that returns no rows.
    void execute(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements (schema files, fills).
    void executeScript(const QString& sql);
    bool inTransaction() const;
    qint64 lastInsertRowId() const;
    void close();
    // Makes the statement running on this connection stop with an error ("interrupted"); safe
    // from any thread while the connection is open.
    void interrupt();

    // Turns an SQLite result code into a DatabaseError; "SQLite is Busy" for a locked file.
    void check(int rc) const;

    QByteArray encode(const QString& text) const { return gbk::encode(m_encoding, text); }
    QString decode(const char* data, qsizetype size) const { return gbk::decode(m_encoding, data, size); }

private:
    sqlite3* m_db = nullptr;
    QString m_name;
    TextEncoding m_encoding = TextEncoding::Gbk;
};

// BEGIN TRANSACTION now; rolls back on destruction unless commit() ran.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace mozhi
