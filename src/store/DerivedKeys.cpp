/*
 * Derives raw SQLCipher keys with PBKDF2 and keeps them in a table shared by all threads, guarded
 * by one mutex. Whoever first needs a key claims its slot with an unfinished entry, derives it
 * without holding the lock, and stores the result through fill(), which wakes those waiting.
 * rawKeyFor() does this on the calling thread, deriveAhead() on pool threads. An empty result
 * tells the caller to use the passphrase, so a failure here costs time but does not stop a file
 * from opening.
 */
#include "store/DerivedKeys.h"

// Has to precede the SQLCipher include to switch on its codec declarations.
#define SQLITE_HAS_CODEC 1
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>
#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

namespace mozhi::derivedkeys {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32; // AES-256

// How this library derives keys, asked of the library itself.
struct Method {
    const EVP_MD* digest = nullptr;
    int rounds = 0;
    bool usable() const { return digest && rounds > 0; }
};

QByteArray pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return value;
}

// Asked once, through a database in memory. An algorithm not matched below leaves digest null,
// which makes usable() false and keeps raw keys off.
const Method& method() {
    static const Method m = [] {
        Method m;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
            m.rounds = pragma(db, "PRAGMA cipher_default_kdf_iter").toInt();
            // Libraries before 4.0 have no such pragma and always use SHA-1.
            const QByteArray algorithm = pragma(db, "PRAGMA cipher_default_kdf_algorithm");
            if (algorithm.isEmpty() || algorithm.endsWith("SHA1"))
                m.digest = EVP_sha1();
            else if (algorithm.endsWith("SHA256"))
                m.digest = EVP_sha256();
            else if (algorithm.endsWith("SHA512"))
                m.digest = EVP_sha512();
        }
        sqlite3_close(db);
        return m;
    }();
    return m;
}

// Not ready means claimed and still being derived. Ready with an empty raw means the derivation
// failed, and that answer is kept too.
struct Slot {
    QByteArray raw;
    bool ready = false;
};

struct State {
    QMutex mutex;
    QWaitCondition derived;
    QHash<QByteArray, Slot> keys; // salt + passphrase → raw key
    bool on = true;
};

// Never destroyed: a worker may still be deriving while the program's statics go.
State& state() {
    static auto* s = new State;
    return *s;
}

QByteArray saltOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltBytes);
    // A file shorter than 16 bytes has no whole salt and counts as having none.
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

QByteArray derive(const QByteArray& salt, const QByteArray& passphrase) {
    const Method& m = method();
    unsigned char key[kKeyBytes];
    if (!m.usable() || PKCS5_PBKDF2_HMAC(passphrase.constData(), int(passphrase.size()),
                                         reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                         m.rounds, m.digest, kKeyBytes, key) != 1)
        return {};
    // 32 key bytes become 64 hex digits, 67 characters with the x and the quotes.
    return "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex() + "'";
}

void fill(const QByteArray& slot, const QByteArray& raw) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.keys[slot] = {raw, true};
    // All waiters share one condition, so each is woken and looks up its own slot again.
    s.derived.wakeAll();
}

} // namespace

QByteArray rawKeyFor(const QString& path, const QByteArray& passphrase) {
    if (passphrase.isEmpty() || !isOn())
        return {};
    const QByteArray salt = saltOf(path);
    if (salt.isEmpty())
        return {};
    // The salt has a fixed length, so two different pairs cannot join into the same slot.
    const QByteArray slot = salt + passphrase;
    State& s = state();
    {
        QMutexLocker lock(&s.mutex);
        for (;;) {
            const auto it = s.keys.constFind(slot);
            if (it == s.keys.cend()) {
                s.keys.insert(slot, {});
                break; // ours to derive
            }
            if (it->ready)
                return it->raw;
            // Waiting releases the mutex and the table may change meanwhile, so the loop searches
            // anew instead of reusing the iterator.
            s.derived.wait(&s.mutex);
        }
    }
    const QByteArray raw = derive(salt, passphrase);
    // Runs even when raw is empty: a claimed slot left unfinished would keep its waiters asleep
    // for good.
    fill(slot, raw);
    return raw;
}

void deriveAhead(const QList<std::pair<QString, QByteArray>>& files) {
    if (!isOn())
        return;
    QList<std::pair<QByteArray, QByteArray>> jobs; // slot, salt
    State& s = state();
    {
        QMutexLocker lock(&s.mutex);
        for (const auto& [path, passphrase] : files) {
            const QByteArray salt = passphrase.isEmpty() ? QByteArray() : saltOf(path);
            // Also drops a file listed twice, or two files with the same salt and passphrase,
            // since the first one has claimed the slot.
            if (salt.isEmpty() || s.keys.contains(salt + passphrase))
                continue;
            s.keys.insert(salt + passphrase, {}); // claimed: askers wait for the worker
            jobs.append({salt + passphrase, salt});
        }
    }
    if (jobs.isEmpty())
        return;
    // One task per key, in the order given (the order the windows open their files): the pool
    // spreads them over the cores.
    for (const auto& [slot, salt] : jobs)
        QThreadPool::globalInstance()->start([slot, salt] { fill(slot, derive(salt, slot.mid(kSaltBytes))); });
}

void turnOff() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.on = false;
}

void reset() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // Keys still being derived stay: their worker fills them in.
    s.keys.removeIf([](const auto& it) { return it.value().ready; });
    s.on = true;
}

bool isOn() {
    // Asked before locking, so the first call's library query does not hold up other threads at
    // the mutex.
    const bool usable = method().usable();
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.on && usable;
}

} // namespace mozhi::derivedkeys
