/*
 * Finds out why a content file cannot be used and words it for the user. check() goes from cheap
 * tests to costly ones and returns the first fault, ending with a read-only open that must show
 * the required tables. checked() remembers results for the current folder until forget(), and
 * describe() turns one into a Chinese sentence.
 */
#include "store/ContentCheck.h"

#include "store/Catalogue.h"
#include "store/DatabaseError.h"
#include "store/RowTable.h"
#include "store/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace mozhi::content {

namespace {

// The length is given because the zero byte at the end belongs to the header; without it the array
// would stop at 15 bytes.
const QByteArray kPlainHeader("SQLite format 3\0", 16);

// The cast to quint8 matters where char is signed: a byte of 0x80 or more would otherwise spread
// ones over the higher bits. Bytes 0x10 0x00 give 4096.
quint32 bigEndian(const QByteArray& bytes, int at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The length a plain SQLite file's header states (page size × page count), or 0 where the header
// does not vouch for its page count (written by a library too old to keep it).
qint64 statedLength(const QByteArray& header) {
    if (header.size() < 100 || !header.startsWith(kPlainHeader))
        return 0;
    quint32 pageSize = bigEndian(header, 16, 2);
    // 65536 does not fit in two bytes, so the format stores it as 1.
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count holds only while the change counter (offset 24) equals the copy noted along
    // with the count (offset 92).
    if (bigEndian(header, 24, 4) != bigEndian(header, 92, 4))
        return 0;
    // Widened before multiplying: 65536 pages of 65536 bytes would wrap to 0 in 32 bits.
    return qint64(pageSize) * pages;
}

// SQLite's text without the layer's "Failed to open database "x" : " before it.
QString sqliteText(const DatabaseError& e) {
    const QString m = e.message();
    const qsizetype colon = m.indexOf(QStringLiteral(" : "));
    return colon >= 0 ? m.mid(colon + 3) : m;
}

struct Checked {
    QString folder;
    QHash<QString, FileState> files;
};

Checked& cache() {
    static Checked c;
    return c;
}

} // namespace

FileState check(const QString& fileName) {
    FileState state;
    state.fileName = fileName;
    const CatalogueEntry& entry = Catalogue::entry(fileName);
    const QString path = Catalogue::path(fileName);
    const QFileInfo info(path);
    if (!info.exists()) {
        state.fault = Fault::Missing;
        return state;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        state.fault = Fault::Unreadable;
        state.detail = info.isDir() ? QStringLiteral("是一个文件夹") : file.errorString();
        return state;
    }
    if (info.size() == 0) {
        state.fault = Fault::Empty;
        return state;
    }
    const QByteArray header = file.read(100);
    file.close();
    const bool keyed = entry.key != KeyKind::None;
    // A keyed file's header is encrypted, so no length can be read from it. An unkeyed file that
    // states 25 pages of 4096 bytes, 102400, but holds 81920 is truncated; a stated length of 0
    // never exceeds the size, so a header that vouches for nothing passes on to the open.
    if (!keyed) {
        const qint64 stated = statedLength(header);
        if (stated > info.size()) {
            state.fault = Fault::Truncated;
            state.detail = QStringLiteral("应有 %1 字节，只有 %2 字节").arg(stated).arg(info.size());
            return state;
        }
    }
    try {
        Database db = Database::open(path, fileName, Catalogue::keyFor(entry, entry.access), entry.encoding,
                                     Database::Mode::ReadOnly);
        const RowTable present = db.query(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type='table'"));
        QSet<QString> names;
        for (int r = 0; r < present.rowCount(); ++r)
            names.insert(present.valueAt(r, 0));
        for (const QString& table : schema::requiredTables(fileName)) {
            if (!names.contains(table.toLower())) {
                state.fault = Fault::NotContent;
                state.detail = QStringLiteral("no such table: %1").arg(table);
                return state;
            }
        }
    } catch (const DatabaseError& e) {
        state.detail = sqliteText(e);
        // Random bytes and a file keyed with another key look alike to the library; a plain
        // database where a keyed one belongs is plainly not this program's file.
        state.fault = keyed && !header.startsWith(kPlainHeader) ? Fault::WrongKey : Fault::NotContent;
    }
    return state;
}

const FileState& checked(const QString& fileName) {
    Checked& c = cache();
    if (c.folder != Catalogue::folder()) {
        c.files.clear();
        c.folder = Catalogue::folder();
    }
    // The reference returned points into the hash: forget(), a folder change or a later insert can
    // end it. A file replaced or a key changed in the same folder goes unnoticed until forget().
    auto it = c.files.find(fileName);
    if (it == c.files.end())
        it = c.files.insert(fileName, check(fileName));
    return *it;
}

void forget() {
    cache().files.clear();
}

QString describe(const FileState& state) {
    const QString& name = state.fileName;
    switch (state.fault) {
    case Fault::None:
        return {};
    case Fault::Missing:
        return QStringLiteral("找不到内容文件“%1”。").arg(name);
    case Fault::Unreadable:
        // The two-argument arg() fills both places in one pass, so a %1 inside the name or the
        // detail is not taken for a placeholder.
        return QStringLiteral("无法读取内容文件“%1”：%2").arg(name, state.detail);
    case Fault::Empty:
        return QStringLiteral("内容文件“%1”是空的（0 字节）。").arg(name);
    case Fault::Truncated:
        return QStringLiteral("内容文件“%1”不完整：%2").arg(name, state.detail);
    case Fault::NotContent:
        return QStringLiteral("“%1”不是本程序的内容文件：%2").arg(name, state.detail);
    case Fault::WrongKey:
        return QStringLiteral("内容文件“%1”的密钥不对，或文件已损坏：%2").arg(name, state.detail);
    }
    return {};
}

} // namespace mozhi::content
