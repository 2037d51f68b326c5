// Lookup latency on a real program folder: the statements the windows run on every keystroke,
// button and row change, through the same store, with medians and 95th percentiles.
//
//   bench_lookup [--folder DIR] [--runs N]

#include "Figures.h"
#include "lookup/CharacterSearch.h"
#include "lookup/IdiomSearch.h"
#include "store/Catalogue.h"
#include "store/Database.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mozhi;
using namespace mozhi::bench;

namespace {} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int n = setUp(app, 30);

    // Returns a function that runs the statement through the catalogue and gives its row count.
    // File and statement are captured by value, so temporaries can be passed in.
    auto rows = [](const QString& file, const QString& sql) {
        return [file, sql] { return Catalogue::query(file, sql).rowCount(); };
    };
    const QString idx = QStringLiteral("chengyu.edt");
    const QString det = QStringLiteral("chengyu.dbf");

    // Opens a database of its own in each run and closes it at the end of the body. The key is
    // obtained inside the body too, so that cost is counted. The runs are a fifth of n but at
    // least five: 30 gives 6, while 10 gives 2, raised to 5.
    report("open chengyu.edt with its key (no cache)", measure(std::max(5, n / 5), [&] {
               const CatalogueEntry& e = Catalogue::entry(idx);
               Database db =
                   Database::open(Catalogue::path(idx), idx, Catalogue::keyFor(e, AccessPath::Direct), e.encoding);
               return 1;
           }));
    // The statement text is built once, before measuring, so this and the similar cases below time
    // the query without the building of its SQL.
    report("idiom type-ahead \"y\"", measure(n, rows(idx, idioms::typeAheadStatement(QStringLiteral("y")))));
    report("idiom type-ahead \"yz\"", measure(n, rows(idx, idioms::typeAheadStatement(QStringLiteral("yz")))));
    report("idiom type-ahead \"一\" (400 rows)",
           measure(n, rows(idx, idioms::typeAheadStatement(QStringLiteral("一")))));
    report("idiom fuzzy \"%心%\"", measure(n, rows(idx, idioms::modeStatement(idioms::Fuzzy, QStringLiteral("心")))));
    report("idiom explanation \"%比喻%\" (detail file)",
           measure(n, rows(det, idioms::modeStatement(idioms::Explanation, QStringLiteral("比喻")))));
    report(
        "idiom entry (index + detail)", measure(n, [&] {
            // Reads the same id from the index file and the detail file. Each query is limited to
            // one row, so the sum is 2 when both hold the entry.
            return Catalogue::query(idx, QStringLiteral("SELECT * FROM chengyu where id='12000' limit 1")).rowCount() +
                   Catalogue::query(det, QStringLiteral("SELECT * FROM chengyu where id='12000' limit 1")).rowCount();
        }));
    report("idiom start page (1000 rows)",
           measure(n, rows(idx, QStringLiteral("select id,chengyu,py2 from chengyu where id>2000 limit 1000"))));

    // The character dictionary: a quick search fills the list, then the first row's entry shows
    // (index row by code point, explanation row by id), as one keystroke does in the window.
    const QString hz = QStringLiteral("hanzi.edt");
    const QString hzd = QStringLiteral("hanzi.dbf");
    auto quickThenEntry = [&](const QString& typed) {
        // The result is dereferenced at once, so typed must be something quickSearch accepts as a
        // search. This happens outside the returned function and is not part of the timing.
        const characters::ListSearch s = *characters::quickSearch(typed);
        return [&, s] {
            const RowTable list = Catalogue::query(hz, s.statement);
            // An empty list has no first row to take a code point from, so the entry queries are
            // skipped.
            if (list.isEmpty())
                return 0;
            // The three queries form a chain: the list's first row gives ucode, that finds the
            // entry in the index file, and the entry's id finds the explanation in the second
            // file.
            const RowTable entry =
                Catalogue::query(hz, characters::entryByCode(list.valueAt(0, QStringLiteral("ucode"))));
            // The rows are dropped; the query is run for its time alone, and the count reported is
            // that of the list.
            Catalogue::query(hzd, characters::explanationById(entry.value(QStringLiteral("id"))));
            return list.rowCount();
        };
    };
    report("character quick search \"y\" + entry", measure(n, quickThenEntry(QStringLiteral("y"))));
    report("character quick search \"zh\" + entry", measure(n, quickThenEntry(QStringLiteral("zh"))));
    report("character quick search radical \"土\" + entry", measure(n, quickThenEntry(QStringLiteral("土"))));
    report("character quick search radical \"氵\" + entry", measure(n, quickThenEntry(QStringLiteral("氵"))));
    report("character quick search \"12\" strokes + entry", measure(n, quickThenEntry(QStringLiteral("12"))));
    report("character quick search \"墨\" (radical retry)", measure(n, [&] {
               // Here the statement is built inside the measured body, unlike in quickThenEntry.
               // The retry runs only when the first search finds nothing, and its row count is
               // then the one returned, so the figure covers two queries in that case.
               const characters::ListSearch s = *characters::quickSearch(QStringLiteral("墨"));
               const int found = Catalogue::query(hz, s.statement).rowCount();
               return found
                          ? found
                          : Catalogue::query(hz, characters::characterRetry(QStringLiteral("墨")).statement).rowCount();
           }));
    report("character Wubi picker \"L_O%\"",
           measure(n, rows(hz, characters::wubiPattern(QStringLiteral("L_O%")).statement)));
    report("character stroke picker \"25\"",
           measure(n, rows(hz, characters::strokeSequence(QStringLiteral("25")).statement)));
    report("character pinyin grid (py)",
           measure(n, rows(hz, QStringLiteral("select * from py order by p asc,py asc"))));

    // The large lists: a prefix search scans the table with our GBK-aware LIKE, where SQLite's own
    // LIKE (wrong on GBK text) could have used the NOCASE index. Both, for the figure.
    const struct {
        // The limit of 800 shapes these figures: a common prefix can stop the scan as soon as 800
        // rows are found, whereas one with fewer matches has to go through the whole table.
        const char* name;
        QString file;
        QString sql;
    } large[] = {
        {"word prefix \"一%\" (ciyu.edt, 294k rows)", QStringLiteral("ciyu.edt"),
         QStringLiteral("select id,ci from ciyu where ci like '一%' limit 800")},
        {"english prefix \"hel%\" (enci.edt, 890k rows)", QStringLiteral("enci.edt"),
         QStringLiteral("select id,title from enci where title like 'hel%' limit 800")},
        {"english prefix \"zyz%\" (rare: whole scan)", QStringLiteral("enci.edt"),
         QStringLiteral("select id,title from enci where title like 'zyz%' limit 800")},
    };
    for (const auto& l : large) {
        const CatalogueEntry& e = Catalogue::entry(l.file);
        const QByteArray key = Catalogue::keyFor(e, e.access);
        // Opened once per list, outside measure, so the figures leave out the opening. The two
        // connections share path and key and differ only in the encoding, which decides whose LIKE
        // is used.
        Database gbkDb = Database::open(Catalogue::path(l.file), l.file, key, e.encoding);
        report(l.name, measure(n, [&] { return gbkDb.query(l.sql).rowCount(); }));
        // Compare the times of the two cases and not their row counts, since this LIKE does not
        // treat the text as GBK.
        Database builtin = Database::open(Catalogue::path(l.file), l.file, key, TextEncoding::Utf8); // SQLite's LIKE
        const QString label = QStringLiteral("  same with SQLite's own LIKE (index)");
        report(qPrintable(label), measure(n, [&] { return builtin.query(l.sql).rowCount(); }));
    }
    return 0;
}
