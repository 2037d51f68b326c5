/*
 * Wraps SQLite handles and statements so that callers work with QString and see failures as
 * DatabaseError. Opening connects, keys the file and reads its schema, trying a derived key first
 * and the passphrase if that one is refused. After that, text is encoded on its way into prepare()
 * and bind() and decoded on its way out of the columns, and check() judges the result codes of
 * both and of step(). A Statement borrows its Database for this, so the Database must stay alive
 * and at the same address while the statement is used. A Transaction runs as ordinary statements
 * on its connection.
 */
#include "store/Database.h"

#include "store/DatabaseError.h"
#include "store/DerivedKeys.h"
#include "store/GbkLike.h"
#include "store/LikePrefix.h"

// Must stand before the SQLCipher header, which declares sqlite3_key() only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include <utility>

namespace mozhi {

namespace {

// Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString busyOr(int rc, sqlite3* db) {
    if (isBusy(rc))
        return QStringLiteral("SQLite is Busy");
    // A failed open can leave no handle at all; the text then comes from the code alone.
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

} // namespace

// ---- Statement ------------------------------------------------------------------------------

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalised first, or it would leak; finalising null does
        // nothing.
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
               value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
    } else if (value.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray b = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is gone before the statement is
        // stepped. The text branch needs it for the same reason.
        rc = sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else {
        // Types not listed above, such as an unsigned 64-bit integer, also end up here and are
        // bound as text.
        const QByteArray b = m_db->encode(value.toString());
        rc = sqlite3_bind_text(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    m_db->check(rc);
}

void Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db->check(rc);
    return false;
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    // sqlite3_reset() alone keeps the old parameters; after this they are NULL until bound again.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const {
    const char* n = sqlite3_column_name(m_stmt, column);
    return n ? m_db->decode(n, qsizetype(strlen(n))) : QString();
}

QStringList Statement::columnNames() const {
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << columnName(i);
    return names;
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const {
    // The text must be fetched before its length: this call may convert the value, and
    // sqlite3_column_bytes() then counts the converted form.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!p)
        return {};
    return m_db->decode(p, sqlite3_column_bytes(m_stmt, column));
}

QByteArray Statement::raw(int column) const {
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so only isNull()
    // tells the two apart.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return p ? QByteArray(p, sqlite3_column_bytes(m_stmt, column)) : QByteArray();
}

QByteArrayView Statement::bytes(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

// ---- Database -------------------------------------------------------------------------------

namespace {

// Opens and keys a file and reads its schema, which is what tells a wrong key (or a file that is
// no database) from a good one: SQLCipher only derives and checks the key on the first read, and
// we want that at open, not at the first search. Leaves the handle to the caller, even on failure.
int connect(const QString& path, int flags, const QByteArray& key, TextEncoding encoding, sqlite3*& handle) {
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    // A null key means a plain file. sqlite3_key() does not test the key; the schema query below
    // does.
    if (rc == SQLITE_OK && !key.isNull())
        rc = sqlite3_key(handle, key.constData(), int(key.size()));
    if (rc == SQLITE_OK && encoding == TextEncoding::Gbk && registerGbkLike(handle) != SQLITE_OK)
        rc = SQLITE_ERROR;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return rc;
}

} // namespace

Database Database::open(const QString& path, const QString& name, const QByteArray& key, TextEncoding encoding,
                        Mode mode) {
    Database db;
    db.m_name = name;
    db.m_encoding = encoding;
    // NOMUTEX drops SQLite's own lock on the connection, so two threads must not use it at the
    // same time.
    int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;

    // An existing keyed file opens with its derived key when that is known, without the rounds.
    const QByteArray raw = key.isEmpty() || mode == Mode::Create ? QByteArray() : derivedkeys::rawKeyFor(path, key);
    int rc = SQLITE_ERROR;
    if (!raw.isEmpty()) {
        rc = connect(path, flags, raw, encoding, db.m_db);
        // Only "not a database", the answer to a wrong key, is worth a second try; a busy or
        // missing file would fail the same way again.
        if ((rc & 0xff) == SQLITE_NOTADB) {
            // connect() overwrites the handle, so the first one has to be closed before the retry.
            db.close();
            rc = connect(path, flags, key, encoding, db.m_db);
            if (rc == SQLITE_OK) // the passphrase opens what the derived key did not
                derivedkeys::turnOff();
        }
    } else {
        rc = connect(path, flags, key, encoding, db.m_db);
    }
    if (rc != SQLITE_OK) {
        if (isBusy(rc))
            throw DatabaseError(QStringLiteral("SQLite is Busy"));
        // The message is read from the handle while db still owns it; db's destructor closes it as
        // the exception leaves.
        throw DatabaseError(QStringLiteral("Failed to open database \"%1\" : %2").arg(name, busyOr(rc, db.m_db)));
    }
    return db;
}

Database::Database(Database&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_name(std::move(other.m_name)), m_encoding(other.m_encoding) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_name = std::move(other.m_name);
        m_encoding = other.m_encoding;
    }
    return *this;
}

Database::~Database() {
    close();
}

void Database::interrupt() {
    if (m_db)
        sqlite3_interrupt(m_db);
}

void Database::close() {
    if (m_db) {
        // With statements still open, close_v2 keeps the connection alive behind the scenes until
        // the last one is finalised, so a Statement may be destroyed after its Database is closed.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::check(int rc) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    throw DatabaseError(busyOr(rc, m_db));
}

Statement Database::prepare(const QString& sql) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("Database is not open"));
    const QByteArray text = encode(m_encoding == TextEncoding::Gbk ? accelerateLikePrefixes(sql) : sql);
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement of the text is compiled and the rest is ignored without an error;
    // several statements belong in executeScript().
    check(sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr));
    if (!stmt) // only white space or a comment
        throw DatabaseError(QStringLiteral("Empty statement"));
    return Statement(this, stmt);
}

RowTable Database::query(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    const int n = st.columnCount();
    QList<QStringList> rows;
    while (st.step()) {
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << st.text(i);
        rows << std::move(row);
    }
    return RowTable(st.columnNames(), std::move(rows));
}

void Database::execute(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    // Stepping to the end is what completes the statement; rows it may return are dropped.
    while (st.step()) {
    }
}

void Database::executeScript(const QString& sql) {
    if (!m_db)
        throw DatabaseError(QStringLiteral("Database is not open"));
    // Stops at the first failing statement; what ran before it stays in effect unless the caller
    // has a transaction open.
    check(sqlite3_exec(m_db, encode(sql).constData(), nullptr, nullptr, nullptr));
}

bool Database::inTransaction() const {
    // SQLite switches autocommit off between BEGIN and the COMMIT or ROLLBACK that ends it.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

qint64 Database::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// ---- Transaction ----------------------------------------------------------------------------

Transaction::Transaction(Database& db) : m_db(db) {
    // SQLite refuses a BEGIN inside a transaction. The constructor then throws, the destructor
    // does not run, and the outer transaction is left untouched.
    m_db.execute(QStringLiteral("BEGIN TRANSACTION"));
}

Transaction::~Transaction() {
    if (!m_done && m_db.isOpen()) {
        try {
            m_db.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError&) {
            // the transaction is gone already (a failed statement may have ended it)
        }
    }
}

void Transaction::commit() {
    m_db.execute(QStringLiteral("COMMIT"));
    // Set only after COMMIT succeeded: if it throws, for instance on a busy file, the destructor
    // still rolls back.
    m_done = true;
}

} // namespace mozhi
