#include "store/TextIndex.h"

#include "store/Database.h"
#include "store/Gbk.h"

#include <QElapsedTimer>
#include <algorithm>
#include <unordered_map>

namespace mozhi::textindex {

namespace {

// Raised whenever the layout of the tables or the meaning of a key changes: a file built with
// another format is searched by a scan until it is built again.
constexpr qint64 kFormat = 1;

using Byte = unsigned char;

// A character's key: its bytes, big-endian, an ASCII letter in lower case as LIKE compares it.
// One-byte characters stay below 0x100 and longer ones above it, so no two characters share a key.
quint32 charKey(const Byte* p, qsizetype n) {
    if (n == 1)
        return (p[0] >= 'A' && p[0] <= 'Z') ? quint32(p[0] + 32) : quint32(p[0]);
    quint32 key = 0;
    for (qsizetype i = 0; i < n; ++i)
        key = (key << 8) | p[i];
    return key;
}

void appendVarint(QByteArray& out, quint64 value) {
    while (value >= 0x80) {
        out.append(char(Byte(value) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// The row numbers of a list, in order.
std::vector<qint64> decode(QByteArrayView list) {
    std::vector<qint64> ids;
    ids.reserve(size_t(list.size()));
    const auto* p = reinterpret_cast<const Byte*>(list.data());
    const Byte* end = p + list.size();
    qint64 id = 0;
    while (p < end) {
        quint64 delta = 0;
        int shift = 0;
        while (p < end) {
            const Byte b = *p++;
            if (shift < 64) // a damaged list gives wrong numbers, which LIKE then turns away
                delta |= quint64(b & 0x7f) << shift;
            shift += 7;
            if (!(b & 0x80))
                break;
        }
        id += qint64(delta);
        ids.push_back(id);
    }
    return ids;
}

// Keeps the numbers of ids that the list holds too.
void keepCommon(std::vector<qint64>& ids, QByteArrayView list) {
    const auto* p = reinterpret_cast<const Byte*>(list.data());
    const Byte* end = p + list.size();
    qint64 id = 0;
    size_t kept = 0;
    size_t at = 0;
    while (p < end && at < ids.size()) {
        quint64 delta = 0;
        int shift = 0;
        while (p < end) {
            const Byte b = *p++;
            if (shift < 64) // a damaged list gives wrong numbers, which LIKE then turns away
                delta |= quint64(b & 0x7f) << shift;
            shift += 7;
            if (!(b & 0x80))
                break;
        }
        id += qint64(delta);
        while (at < ids.size() && ids[at] < id)
            ++at;
        if (at < ids.size() && ids[at] == id)
            ids[kept++] = ids[at++];
    }
    ids.resize(kept);
}

qint64 maxId(Database& db, const QString& table) {
    Statement s = db.prepare(QStringLiteral("SELECT max(rowid) FROM ") + table);
    return s.step() && !s.isNull(0) ? s.integer(0) : 0;
}

// Whether db holds an index of table.column that covers the table as it is.
bool hasIndex(Database& db, const QString& table, const QString& column) {
    {
        Statement s = db.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                                                "('textindex', ?)"));
        s.bind(1, gramTable(table, column));
        if (!s.step() || s.integer(0) != 2)
            return false;
    }
    Statement s = db.prepare(QStringLiteral("SELECT format, maxid FROM textindex WHERE tbl=? AND col=?"));
    s.bind(1, table);
    s.bind(2, column);
    if (!s.step() || s.integer(0) != kFormat)
        return false;
    const qint64 covered = s.integer(1);
    return covered == maxId(db, table);
}

// At most this many of a text's bigrams are looked up: any of them narrow the rows soundly, and a
// pasted page would otherwise cost a lookup per character.
constexpr size_t kMostGrams = 48;
// Fewer candidates than this are not narrowed further: LIKE decides them faster than another list
// is read.
constexpr size_t kFewEnough = 16;

} // namespace

const QList<Column>& columns() {
    static const QList<Column> all = [] {
        QList<Column> c;
        const auto add = [&c](const char* file, const char* table, const char* column) {
            c.append({QLatin1String(file), QLatin1String(table), QLatin1String(column)});
        };
        add("ciyu.dbf", "ciyu", "nr");           // the word dictionary's meaning search
        add("sici.dbf", "sici", "nr");           // the poetry collection's content search
        add("enci.edt", "enci", "title");        // the English dictionary's fuzzy mode
        add("enci.dbf", "enci", "title");        // the same on the full file
        add("chengyu.dbf", "chengyu", "diangu"); // the idiom dictionary's explanation, source, example
        add("chengyu.dbf", "chengyu", "chuchu");
        add("chengyu.dbf", "chengyu", "lizi");
        // Not the collections: their searches fill live lists that read only as far as the first
        // screen, a few milliseconds (bench_poetry).
        return c;
    }();
    return all;
}

QList<Column> columnsOf(const QString& fileName) {
    QList<Column> out;
    for (const Column& c : columns())
        if (c.file == fileName)
            out << c;
    return out;
}

QString gramTable(const QString& table, const QString& column) {
    return QStringLiteral("textindex_") + table + QLatin1Char('_') + column;
}

std::vector<qint64> gramsOf(QByteArrayView text) {
    std::vector<qint64> grams;
    const auto* t = reinterpret_cast<const Byte*>(text.data());
    const qsizetype n = text.size();
    if (n < 2)
        return grams;
    grams.reserve(size_t(n / 2));
    qsizetype at = 0;
    qsizetype len = gbk::sequenceLength(t, n);
    quint32 previous = charKey(t, len);
    at += len;
    while (at < n) {
        len = gbk::sequenceLength(t + at, n - at);
        const quint32 key = charKey(t + at, len);
        grams.push_back(qint64((quint64(previous) << 32) | key));
        previous = key;
        at += len;
    }
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

BuildFigures build(Database& db, const QString& table, const QString& column) {
    QElapsedTimer timer;
    timer.start();
    BuildFigures f{db.name(), table, column};
    const QString grams = gramTable(table, column);
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS textindex (tbl TEXT, col TEXT, format INTEGER, "
                              "rows INTEGER, maxid INTEGER, PRIMARY KEY (tbl, col))"));
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + grams);
    db.execute(QStringLiteral("CREATE TABLE ") + grams + QStringLiteral(" (gram INTEGER PRIMARY KEY, ids BLOB)"));

    struct List {
        qint64 last = 0;
        QByteArray bytes;
    };
    std::unordered_map<qint64, List> lists;
    {
        Statement rows = db.prepare(QStringLiteral("SELECT rowid, ") + column + QStringLiteral(" FROM ") + table +
                                    QStringLiteral(" ORDER BY rowid"));
        while (rows.step()) {
            if (rows.isNull(1))
                continue; // LIKE finds nothing in NULL
            const qint64 id = rows.integer(0);
            ++f.rows;
            for (const qint64 gram : gramsOf(rows.bytes(1))) {
                List& list = lists[gram];
                appendVarint(list.bytes, quint64(id - list.last));
                list.last = id;
                ++f.postings;
            }
        }
    }
    std::vector<qint64> keys;
    keys.reserve(lists.size());
    for (const auto& [gram, list] : lists)
        keys.push_back(gram);
    std::sort(keys.begin(), keys.end()); // rowid order: the table is written front to back
    Statement insert =
        db.prepare(QStringLiteral("INSERT INTO ") + grams + QStringLiteral(" (gram, ids) VALUES (?, ?)"));
    for (const qint64 gram : keys) {
        const QByteArray& bytes = lists[gram].bytes;
        insert.bind(1, gram);
        insert.bind(2, bytes);
        insert.step();
        insert.reset();
        f.bytes += bytes.size();
    }
    f.grams = qint64(keys.size());
    db.execute(
        QStringLiteral("INSERT OR REPLACE INTO textindex (tbl, col, format, rows, maxid) VALUES (?, ?, ?, ?, ?)"),
        {table, column, kFormat, f.rows, maxId(db, table)});
    f.ms = timer.elapsed();
    return f;
}

qint64 indexedRows(Database& db, const QString& table, const QString& column) {
    if (!hasIndex(db, table, column))
        return 0;
    Statement s = db.prepare(QStringLiteral("SELECT rows FROM textindex WHERE tbl=? AND col=?"));
    s.bind(1, table);
    s.bind(2, column);
    return s.step() ? s.integer(0) : 0;
}

std::optional<std::vector<qint64>> candidates(Database& db, const QString& table, const QString& column,
                                              QByteArrayView text) {
    std::vector<qint64> grams = gramsOf(text);
    if (grams.empty() || !hasIndex(db, table, column))
        return std::nullopt;
    if (grams.size() > kMostGrams) {
        std::vector<qint64> spread;
        for (size_t i = 0; i < kMostGrams; ++i)
            spread.push_back(grams[i * grams.size() / kMostGrams]);
        grams.swap(spread);
    }
    Statement lookup =
        db.prepare(QStringLiteral("SELECT ids FROM ") + gramTable(table, column) + QStringLiteral(" WHERE gram=?"));
    std::vector<QByteArray> lists;
    lists.reserve(grams.size());
    for (const qint64 gram : grams) {
        lookup.bind(1, gram);
        if (!lookup.step())
            return std::vector<qint64>{}; // no row holds this pair, so none holds the text
        lists.push_back(lookup.raw(0));
        lookup.reset();
    }
    std::sort(lists.begin(), lists.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });
    std::vector<qint64> ids = decode(lists.front());
    for (size_t i = 1; i < lists.size() && ids.size() >= kFewEnough; ++i)
        keepCommon(ids, lists[i]);
    return ids;
}

} // namespace mozhi::textindex
