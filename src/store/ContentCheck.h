#pragma once

#include <QString>

namespace mozhi {

// Whether a content file of the catalogue can be used, told before any window opens it: a file
// that is missing, empty, cut short, not a content file at all or keyed with another key makes
// the windows that need it unavailable, and everything else goes on working.
namespace content {

enum class Fault {
    None,
    Missing,    // no such file
    Unreadable, // there, but not readable by this user (or a folder)
    Empty,      // 0 bytes
    Truncated,  // shorter than its own header says
    NotContent, // not a database, or one without the tables of this file
    WrongKey,   // a keyed file the program's key does not open (or random bytes)
};

struct FileState {
    QString fileName;
    Fault fault = Fault::None;
    QString detail; // SQLite's own text, or what is missing
    bool usable() const { return fault == Fault::None; }
};

// Checks a file of the catalogue in the catalogue's folder: opens it read-only with its key,
// reads its schema, finds every table the file should have, and, for a file that is not keyed,
// compares its length with the one its header states.
FileState check(const QString& fileName);
// The same for every file of the catalogue, each checked once per folder and run; forget()
// checks them again (a new folder, a test that changes a file).
const FileState& checked(const QString& fileName);
void forget();

// What is wrong, in one Chinese sentence naming the file, with SQLite's text after it.
QString describe(const FileState& state);

} // namespace content
} // namespace mozhi
