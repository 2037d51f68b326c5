// The text index on a real program folder: each search that looks inside texts, by the designed
// scan and through the index (medians and 95th percentiles over the common queries), the index's
// size in each file, and a differential run: random and picked queries through both paths, which
// must give the same rows in the same order. Exits 1 on the first difference.
//
//   bench_textindex [--folder DIR] [--runs N] [--queries N] [--build [--also FILE:TABLE:COLUMN]...]
//
// --build builds every index again in copies of the files (in a temporary folder) and times it;
// --also indexes another column there too and times both paths on it, for a column that is not
// indexed yet (gdwx.dbf:wenxue:nr, the literature's texts).

#include "Figures.h"
#include "lookup/EnglishSearch.h"
#include "lookup/IdiomSearch.h"
#include "lookup/PoetrySearch.h"
#include "lookup/TextSearch.h"
#include "lookup/WordSearch.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Gbk.h"
#include "store/TextIndex.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// One search told in two ways: contains gives table, columns and text for the index, scan gives
// the complete SQL statement. Both have to describe the same rows in the same order, since the
// differential run compares their results id by id. The limit is handed to both paths, so that
// both cut their lists at the same place.
struct Search {
    QString label;
    QString file;
    std::function<textsearch::Contains(const QString&)> contains;
    std::function<QString(const QString&)> scan;
    int limit = 0;
    QStringList common; // the queries timed
};

// The English dictionary's fuzzy mode, as its fill runs it (with the fill's limit).
QString englishFuzzy(const QString& text) {
    return english::quickStatement(english::QuickMode::Fuzzy, text);
}

QList<Search> searches() {
    // Splits at single spaces, so a doubled space in a list would add an empty query.
    const auto words = [](const char* s) {
        QStringList out;
        for (const QString& w : QString::fromUtf8(s).split(QLatin1Char(' ')))
            out << w;
        return out;
    };
    // Serves both English entries below, since the table and the column have the same names in the
    // two files.
    const auto enci = [](const QString& t) {
        return textsearch::Contains{QStringLiteral("enci"), {QStringLiteral("title")}, t};
    };
    return {
        {QStringLiteral("word meanings"), QStringLiteral("ciyu.dbf"), words::meaningSearch, words::meaningStatement, 0,
         words("天下 比喻 之所以 形容 一心一意 明月")},
        {QStringLiteral("poem texts"), QStringLiteral("sici.dbf"), poetry::contentSearch, poetry::contentStatement, 0,
         words("明月 春风 天下 之所以 白日依山尽")},
        {QStringLiteral("English fuzzy, headwords"), QStringLiteral("enci.edt"), enci, englishFuzzy, 800,
         words("tion ab ing ou")},
        {QStringLiteral("English fuzzy, full file"), QStringLiteral("enci.dbf"), enci, englishFuzzy, 800,
         words("模糊 天下 national tion")},
        {QStringLiteral("idiom explanations"), QStringLiteral("chengyu.dbf"),
         [](const QString& t) {
             return textsearch::Contains{QStringLiteral("chengyu"), {QStringLiteral("diangu")}, t};
         },
         [](const QString& t) { return idioms::modeStatement(idioms::Explanation, t); }, 0, words("比喻 形容 天下")},
    };
}

// Queries from the texts themselves (pieces of random rows, some in another case, some with a
// character added), pairs of their characters, and the awkward ones picked by hand.
QStringList queriesFor(Database& db, const textsearch::Contains& where, int count, QRandomGenerator& rng) {
    // The fixed queries cover the wildcards of LIKE, quotes, a backslash, spaces, single
    // characters and characters outside the basic plane, which take two UTF-16 units. There are 27
    // of them, and a count of 27 or less returns just these.
    QStringList queries = {"天下", "明月", "之所以", "tion", "TION", "Tion", "%",     "50%", "_",
                           "a_b",  "'",    "''",     "\"",   "\\",   "'天",  "天'",   "𠀀",  "𠀀天",
                           "😀",    "ā",    "€",      "，",   "。”",  "  ",   "天 下", "a天", "的"};
    // The highest rowid bounds the random picks. The statement below takes the first row at or
    // after the pick, so gaps left in the numbering do no harm.
    Statement max = db.prepare(QStringLiteral("SELECT max(rowid) FROM ") + where.table);
    max.step();
    const qint64 rows = max.integer(0);
    Statement row = db.prepare(QStringLiteral("SELECT ") + where.columns.first() + QStringLiteral(" FROM ") +
                               where.table + QStringLiteral(" WHERE rowid>=? LIMIT 1"));
    QString pool;
    while (queries.size() < count) {
        // bounded() gives 0 to rows - 1, so with 1 added the pick lies between 1 and the highest
        // rowid, and there is a row at or after it.
        row.bind(1, qint64(rng.bounded(quint64(rows))) + 1);
        const QString text = row.step() ? row.text(0) : QString();
        // The text is taken before the reset, which makes the statement ready for the next bind.
        row.reset();
        // Cut by code points and not by UTF-16 units, so that a piece cannot begin or end in the
        // middle of a surrogate pair. Texts of fewer than two characters are passed over and
        // another row is tried.
        const QList<uint> chars = text.toUcs4();
        if (chars.size() < 2)
            continue;
        // Gives 2 to 7 characters, but no more than the text has. For a text of 3 the bound is
        // min(6, 2) = 2, so n is 2 or 3; with n at 3 the start is drawn from a single value, 0.
        const int n = 2 + int(rng.bounded(qMin<qsizetype>(6, chars.size() - 1)));
        const int from = int(rng.bounded(int(chars.size() - n + 1)));
        QString piece = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + from), n);
        // Three of the six values change the piece, so about half of the random queries stay as
        // they stand in the text and are certain to occur there.
        switch (rng.bounded(6)) {
        case 0:
            piece = piece.toUpper();
            break;
        case 1:
            piece +=
                QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[int(rng.bounded(int(chars.size())))]), 1);
            break;
        case 2:
            // The pool keeps pieces from earlier rows too, so the two characters drawn from it
            // need not stand side by side in any text. That gives queries whose characters are
            // both known but which may find nothing. Until the pool is longer than 4 units the
            // piece itself is used.
            pool += piece;
            if (pool.size() > 4) {
                const QList<uint> p = pool.toUcs4();
                const char32_t pair[2] = {p[int(rng.bounded(int(p.size())))], p[int(rng.bounded(int(p.size())))]};
                piece = QString::fromUcs4(pair, 2);
            }
            break;
        default:
            break;
        }
        queries << piece;
    }
    return queries;
}

// Index tables' pages, from the bytes of their row lists and the file's page size.
qint64 indexBytes(Database& db) {
    const RowTable present = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE 'textindex%' "
                                                     "AND type='table'"));
    qint64 bytes = 0;
    for (int r = 0; r < present.rowCount(); ++r) {
        const QString name = present.valueAt(r, 0);
        // The pattern above also matches the table named just "textindex". It is left out, and
        // only the tables whose names go on after that are summed.
        if (name == QLatin1String("textindex"))
            continue;
        // Adds 9 bytes for each row to the length of its list: 1000 rows with 50000 bytes of lists
        // count as 59000. For an empty table the SQL sum is NULL, which adds 0.
        bytes +=
            db.query(QStringLiteral("SELECT sum(length(ids)) + 9 * count(*) FROM ") + name).valueAt(0, 0).toLongLong();
    }
    return bytes;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Program folder."), QStringLiteral("dir"),
                              QStringLiteral("build/app"));
    QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs per figure."), QStringLiteral("n"),
                            QStringLiteral("20"));
    QCommandLineOption queries(QStringLiteral("queries"), QStringLiteral("Differential queries per search."),
                               QStringLiteral("n"), QStringLiteral("1000"));
    QCommandLineOption build(QStringLiteral("build"), QStringLiteral("Time building the indexes, in copies."));
    QCommandLineOption also(QStringLiteral("also"),
                            QStringLiteral("With --build, index this column too (file:table:column) and time both "
                                           "paths on it."),
                            QStringLiteral("column"));
    parser.addOptions({folder, runs, queries, build, also});
    parser.process(app);
    // Set before the first search, because the catalogue finds the files through this folder.
    Catalogue::setFolder(QFileInfo(parser.value(folder)).absoluteFilePath());
    const int n = parser.value(runs).toInt();
    const int differential = parser.value(queries).toInt();
    // The seed is fixed, so the same data and options give the same queries and a difference can
    // be looked at again. The one generator serves all searches in turn, so adding a search or
    // changing the number of queries also changes what the later searches are asked.
    QRandomGenerator rng(20261217);
    bool differs = false;

    for (const Search& s : searches()) {
        Database& db = Catalogue::direct(s.file);
        std::printf("\n%s (%s, %.1f MB file, %.1f MB index)\n", qPrintable(s.label), qPrintable(s.file),
                    double(QFileInfo(Catalogue::path(s.file)).size()) / 1e6, double(indexBytes(db)) / 1e6);
        for (const QString& q : s.common) {
            const textsearch::Contains where = s.contains(q);
            report(QStringLiteral("  \"%1\" scan").arg(q),
                   measure(n, [&] { return textsearch::byScan(db, s.scan(q), s.limit).size(); }));
            // An empty result means that the index cannot answer this query, which is not the same
            // as finding no rows. It is tested once here, so that the timed calls below can read
            // the result directly.
            if (!textsearch::throughIndex(db, where, s.limit)) {
                std::printf("  \"%s\": the index does not answer\n", qPrintable(q));
                continue;
            }
            report(QStringLiteral("  \"%1\" index").arg(q),
                   measure(n, [&] { return textsearch::throughIndex(db, where, s.limit)->size(); }));
            report(QStringLiteral("  \"%1\" index, first 50").arg(q),
                   measure(n, [&] { return textsearch::throughIndex(db, where, 50)->size(); }));
        }
        // Both paths on many queries: the same rows in the same order.
        QElapsedTimer t;
        t.start();
        // The text given to contains does not matter here: queriesFor uses only the table and the
        // first column.
        const QStringList qs = queriesFor(db, s.contains(QStringLiteral("天下")), differential, rng);
        int answered = 0, found = 0;
        std::vector<double> indexMs, fallbackMs;
        for (const QString& q : qs) {
            QElapsedTimer one;
            one.start();
            // find() chooses the path itself and tells which it took, and its time goes into the
            // list of that path. The scan for the expected rows comes after the time has been
            // read, so it is not in the figure.
            const textsearch::Found got = textsearch::find(db, s.contains(q), s.scan(q), s.limit);
            (got.path == textsearch::Path::Index ? indexMs : fallbackMs).push_back(double(one.nsecsElapsed()) / 1e6);
            const QList<qint64> expected = textsearch::byScan(db, s.scan(q), s.limit);
            answered += got.path == textsearch::Path::Index;
            found += !expected.isEmpty();
            // The lists are compared whole, so another order counts as a difference just as a
            // missing row does. The run goes on afterwards, to show every query that differs, and
            // the exit code tells it at the end.
            if (got.ids != expected) {
                std::printf("  DIFFERENCE for \"%s\": %lld through the index, %lld by the scan\n", qPrintable(q),
                            static_cast<long long>(got.ids.size()), static_cast<long long>(expected.size()));
                differs = true;
            }
        }
        std::printf("  differential: %lld queries, %d through the index, %d by the scan, %d found rows, %s (%.0f s)\n",
                    static_cast<long long>(qs.size()), answered, int(qs.size()) - answered, found,
                    differs ? "DIFFERENCES" : "no difference", double(t.elapsed()) / 1000.0);
        // Either list may be empty, when all queries took the other path, and then there is
        // nothing to make a figure of.
        if (!indexMs.empty())
            report(QStringLiteral("  all differential queries, index path"), figureOf(indexMs, qint64(indexMs.size())),
                   "queries");
        if (!fallbackMs.empty())
            report(QStringLiteral("  all differential queries, fallback scan"),
                   figureOf(fallbackMs, qint64(fallbackMs.size())), "queries");
    }

    // The English dictionary's fuzzy fill as the window makes it, by the scan and through the index.
    std::printf("\nEnglish fuzzy fill (the list the window shows)\n");
    for (const char* word : {"tion", "ab", "national", "模糊", "天下"}) {
        const QString q = QString::fromUtf8(word);
        const bool twoFiles = !english::needsFullFile(q);
        const QString statement = english::quickStatement(english::QuickMode::Fuzzy, q);
        // Both fills get the same text and the same choice of files, so they should show the same
        // list. Building the statement is outside the scan's time, since it is made once above.
        const auto scanned = [&] { return english::fillList(&Catalogue::query, statement, q, twoFiles); };
        const auto indexed = [&] { return english::fuzzyFill(&Catalogue::direct, q, twoFiles); };
        report(QStringLiteral("  \"%1\" scan").arg(q), measure(n, [&] { return scanned().rows.size(); }));
        if (!indexed()) {
            std::printf("  \"%s\": the index does not answer\n", word);
            continue;
        }
        report(QStringLiteral("  \"%1\" index").arg(q), measure(n, [&] { return indexed()->rows.size(); }));
        const english::ListFill a = scanned(), b = *indexed();
        // The sizes are compared first, so that the loop can use one index for both lists. It ends
        // at the first row whose id or word differs.
        bool same = a.pick == b.pick && a.rows.size() == b.rows.size();
        for (qsizetype i = 0; same && i < a.rows.size(); ++i)
            same = a.rows[i].id == b.rows[i].id && a.rows[i].word == b.rows[i].word;
        if (!same) {
            std::printf("  DIFFERENCE in the fill for \"%s\"\n", word);
            differs = true;
        }
    }

    if (parser.isSet(build)) {
        QTemporaryDir dir;
        std::printf("\nbuilding the indexes again, in copies\n");
        // A copy of the list, so the columns given with --also are added for this run only.
        // "gdwx.dbf:wenxue:nr" becomes file, table and column; a value without exactly three parts
        // is passed over.
        QList<textindex::Column> columns = textindex::columns();
        for (const QString& spec : parser.values(also)) {
            const QStringList p = spec.split(QLatin1Char(':'));
            if (p.size() == 3)
                columns.append({p[0], p[1], p[2]});
        }
        // Each file is listed once, so all its columns are built in a single copy.
        QStringList files;
        for (const textindex::Column& c : std::as_const(columns))
            if (!files.contains(c.file))
                files << c.file;
        for (const QString& file : files) {
            const QString copy = dir.filePath(file);
            QFile::copy(Catalogue::path(file), copy);
            // The copy has the same bytes as the original, so it is opened with the key and the
            // encoding of the original's catalogue entry.
            const CatalogueEntry& entry = Catalogue::entry(file);
            Database db = Database::open(copy, file, Catalogue::keyFor(entry, entry.access), entry.encoding);
            db.execute(QStringLiteral("PRAGMA mmap_size=1073741824")); // as the literature library reads its texts
            // One transaction holds all the columns of the file. The build figures are taken
            // before the commit, so its time is not in them, and the searches below run on the
            // committed index.
            Transaction t(db);
            QList<textindex::Column> built;
            for (const textindex::Column& c : std::as_const(columns)) {
                if (c.file != file)
                    continue;
                const textindex::BuildFigures f = textindex::build(db, c.table, c.column);
                std::printf("  %-12s %-10s %-7s %8lld rows %9lld bigrams %11lld postings %7.1f MB %6.2f s\n",
                            qPrintable(file), qPrintable(c.table), qPrintable(c.column), static_cast<long long>(f.rows),
                            static_cast<long long>(f.grams), static_cast<long long>(f.postings), double(f.bytes) / 1e6,
                            double(f.ms) / 1000.0);
                built << c;
            }
            t.commit();
            for (const textindex::Column& c : std::as_const(built)) {
                // Only columns beyond the shipped ones are timed here, which in practice are those
                // given with --also.
                const QList<textindex::Column> shipped = textindex::columnsOf(file);
                if (std::any_of(shipped.begin(), shipped.end(), [&c](const textindex::Column& k) {
                        return k.table == c.table && k.column == c.column;
                    }))
                    continue; // the searches above time it
                for (const char* word : {"天下", "之所以", "鲲鹏"}) {
                    const QString q = QString::fromUtf8(word);
                    const textsearch::Contains where{c.table, {c.column}, q};
                    // Built from the same Contains as the index search, so both paths look for the
                    // same text in the same column.
                    const QString scan = QStringLiteral("SELECT id FROM ") + c.table + QStringLiteral(" WHERE ") +
                                         textsearch::condition(where);
                    // A quarter of the runs, but at least 3: 20 runs give 5, and 8 runs give 3.
                    report(QStringLiteral("  %1.%2 \"%3\" scan").arg(c.table, c.column, q),
                           measure(std::max(3, n / 4), [&] { return textsearch::byScan(db, scan).size(); }));
                    // The result is read without a test, so words added to this list must be ones
                    // the index can answer.
                    report(QStringLiteral("  %1.%2 \"%3\" index").arg(c.table, c.column, q),
                           measure(std::max(3, n / 4), [&] { return textsearch::throughIndex(db, where)->size(); }));
                }
            }
            // Removed file by file, so that the temporary folder does not have to hold copies of
            // all the files together.
            QFile::remove(copy);
        }
    }
    // The databases used above are references into the catalogue, so they are closed only after
    // their last use.
    Catalogue::closeDirect();
    return differs ? 1 : 0;
}
