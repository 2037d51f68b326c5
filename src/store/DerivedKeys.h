#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace mozhi::derivedkeys {

// SQLCipher turns a passphrase into a file's encryption key with PBKDF2 over the file's salt (its
// first 16 bytes): tens of thousands of rounds, about 30 ms on every keyed open. The result
// depends on nothing else, so it is kept for the run and handed to SQLCipher in its raw form
// (x'…'), which skips the rounds. Keys may also be derived ahead on a worker thread, while the
// splash screen is up.

// The raw key for sqlite3_key, derived now or earlier; empty when the file has no salt to read
// (a new or empty file) or raw keys are off: pass the passphrase itself then.
QByteArray rawKeyFor(const QString& path, const QByteArray& passphrase);

// Derives these files' keys on the thread pool, in the order given, as many at once as there are
// cores. A rawKeyFor() asking for a key still being derived waits for it instead of deriving it
// twice.
void deriveAhead(const QList<std::pair<QString, QByteArray>>& files);

// A raw key did not open its file but the passphrase did: this library derives its keys some
// other way, and raw keys stay off for the rest of the run.
void turnOff();
bool isOn();
// Forgets every derived key and turns raw keys back on.
void reset();

} // namespace mozhi::derivedkeys
