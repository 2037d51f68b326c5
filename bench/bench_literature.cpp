// The classical literature library on a real program folder: the window's creation, the
// catalogue's staged loading, the catalogue searches and the full-text search over every text,
// with medians and 95th percentiles. The full-text figures stand beside the floor: reading the
// rows alone, without searching them.
//
//   QT_QPA_PLATFORM=offscreen bench_literature [--folder DIR] [--runs N]
//
// The searches write the catalogue's work tables: run it on a folder whose zclb.db is yours.

#include "Figures.h"
#include "lookup/LiteratureSearch.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Gbk.h"
#include "store/WorkTable.h"
#include "windows/literature/LiteratureLibraryWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSet>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace mozhi;
using namespace mozhi::bench;
using namespace mozhi::literature;

namespace {

// Looks the tree up by its object name among all descendants of the window, so the same helper
// serves the catalogue's TreeView1 and the results' TreeView2. A name that matches nothing gives a
// null pointer.
QTreeWidget* tree(LiteratureLibraryWindow* w, const char* name) {
    return w->findChild<QTreeWidget*>(QLatin1String(name));
}

// The book with the most volumes, and its subdivision (the browse tree's second level).
struct BigBook {
    QString subdivision;
    QString book;
    qint64 volumes = 0;
};

// Joins lb to itself: b is the book row and s the row whose yid equals the book's pid, which
// supplies the subdivision's title. Both bounds are strict, so ids 43 to 1449 take part, and the
// descending sort on cnt leaves the largest in the single row returned.
BigBook biggestBook() {
    Database db = Catalogue::openBound(QStringLiteral("zclb.db"));
    const RowTable r = db.query(QStringLiteral(
        "select b.t as book, s.t as sub, b.cnt as cnt from lb b join lb s on s.yid=b.pid where b.id>42 and "
        "b.id<1450 order by b.cnt desc limit 1"));
    return {r.value(QStringLiteral("sub")), r.value(QStringLiteral("book")),
            r.value(QStringLiteral("cnt")).toLongLong()};
}

// Books sit below the top level, so the match has to be recursive. It sees only items already in
// the tree: a level that is filled later must be loaded first. Of several equal titles the first
// found is used, and no match gives nullptr.
QTreeWidgetItem* findItem(QTreeWidget* t, const QString& title) {
    const auto found = t->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt reads this variable while the application object is constructed, so it has to be set
    // before that. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = std::max(3, setUp(app, 20));
    // Full scans are slow, so they get half the runs but no fewer than three: n = 20 gives 10,
    // while n = 5 gives 5 / 2 = 2, raised to 3.
    const int scans = std::max(3, n / 2);

    // ---- the window and its catalogue -----------------------------------------------------
    report(QStringLiteral("create the window (opens both files)"), measure(n, [] {
               // The window is a local of the timed body, so its destruction is part of the figure
               // too.
               LiteratureLibraryWindow w;
               return qint64(1);
           }));
    // Holds the window used by the next two measurements. Their setup replaces it, so that each
    // starts from a window whose catalogue has not been loaded; the new window is built before the
    // old one is destroyed.
    std::unique_ptr<LiteratureLibraryWindow> fresh;
    auto newWindow = [&] { fresh = std::make_unique<LiteratureLibraryWindow>(); };
    report(QStringLiteral("loadsj: categories and books (first activation)"),
           measure(
               n,
               [&] {
                   fresh->loadsj();
                   qint64 nodes = 0;
                   // The iterator visits items at every level and yields null past the last one.
                   // This walk is inside the measured body, so its cost is in the figure.
                   for (QTreeWidgetItemIterator it(tree(fresh.get(), "TreeView1")); *it; ++it)
                       ++nodes;
                   return nodes;
               },
               newWindow),
           "nodes");
    const BigBook big = biggestBook();
    report(QStringLiteral("expand the biggest book (%1, %2 volumes)").arg(big.book).arg(big.volumes),
           measure(
               n,
               [&] {
                   // The lookup by title is measured together with the expansion. The children are
                   // counted after expanding, so volumes added by the expansion are included.
                   QTreeWidgetItem* book = findItem(tree(fresh.get(), "TreeView1"), big.book);
                   book->setExpanded(true);
                   return qint64(book->childCount());
               },
               [&] {
                   // The order matters: the catalogue needs a window, the subdivision is found
                   // only once loadsj has run, and the measured body then looks for the book
                   // beneath it.
                   newWindow();
                   fresh->loadsj();
                   findItem(tree(fresh.get(), "TreeView1"), big.subdivision)->setExpanded(true);
               }),
           "volumes");

    // One window serves all the searches from here to the end, so each case starts with the
    // results the previous one left behind.
    LiteratureLibraryWindow w;
    w.loadsj();
    // Builds a search without running it; measure calls the returned function. It keeps the mode
    // as a bare pointer, which suits string literals, but copies the text. The mode is checked
    // before the text is set, then search() is called directly, and the result counts the items at
    // all levels of the results tree.
    auto search = [&](const char* mode, const QString& text) {
        return [&w, mode, text] {
            w.findChild<QRadioButton*>(QLatin1String(mode))->setChecked(true);
            w.findChild<QLineEdit*>(QStringLiteral("eso"))->setText(text);
            w.search();
            qint64 nodes = 0;
            for (QTreeWidgetItemIterator it(tree(&w, "TreeView2")); *it; ++it)
                ++nodes;
            return nodes;
        };
    };
    report(QStringLiteral("book-title search \"春秋\" to the results tree"), measure(n, search("modeBooks", "春秋")),
           "nodes");
    report(QStringLiteral("compiler search \"司马\" to the results tree"), measure(n, search("modeCompilers", "司马")),
           "nodes");
    report(QStringLiteral("volume-title search \"卷一\" to the results tree"), measure(n, search("modeTitles", "卷一")),
           "nodes");
    // Depends on the state the volume-title search has just left in w, so it must stay directly
    // after it. Only top-level items are counted here, hence books and not nodes.
    report(QStringLiteral("loadsj2 after that search"),
           measure(n,
                   [&] {
                       w.loadsj2();
                       return qint64(tree(&w, "TreeView2")->topLevelItemCount());
                   }),
           "books");

    // ---- the full-text search ---------------------------------------------------------------
    // Reading every row, without searching: plain reads, and memory-mapped as the window reads.
    auto readAll = [](Database& db, const QString& sql) {
        return [&db, sql] {
            // The statement is prepared anew on each call, so every run reads from the first row.
            // The database is held by reference and must outlive the returned function.
            Statement st = db.prepare(sql);
            qint64 bytes = 0;
            // Picks the nr column in both statements: index 0 when it is selected alone, index 1
            // in "id,nr,pid,lbid". The byte totals therefore cover the text only and stay
            // comparable.
            while (st.step())
                bytes += st.bytes(st.columnCount() > 1 ? 1 : 0).size();
            return bytes;
        };
    };
    const QString bare = QStringLiteral("SELECT nr FROM wenxue");
    const QString full = QStringLiteral("SELECT id,nr,pid,lbid FROM wenxue");
    Database plain = Catalogue::openBound(QStringLiteral("gdwx.dbf"));
    Database texts = Catalogue::openBound(QStringLiteral("gdwx.dbf"));
    texts.execute(QStringLiteral("PRAGMA mmap_size=1073741824"));
    // The extra parentheses run the read at once, unmeasured. Its total gives the megabytes, in
    // units of 1,000,000 bytes, that the later throughput figures are based on.
    const qint64 totalBytes = readAll(texts, bare)();
    const double mb = double(totalBytes) / 1e6;
    std::printf(
        "\nfull text: %.1f MB of GBK text in %lld texts\n", mb,
        static_cast<long long>(texts.query(QStringLiteral("select count(*) from wenxue")).valueAt(0, 0).toLongLong()));
    report(QStringLiteral("floor: bare \"SELECT nr\" loop, read calls"), measure(scans, readAll(plain, bare)), "bytes",
           mb);
    report(QStringLiteral("floor: bare \"SELECT nr\" loop, memory-mapped"), measure(scans, readAll(texts, bare)),
           "bytes", mb);
    report(QStringLiteral("floor: \"SELECT id,nr,pid,lbid\" loop, memory-mapped"), measure(scans, readAll(texts, full)),
           "bytes", mb);
    // The searching alone, over rows already in memory.
    std::vector<QByteArray> rows;
    {
        // Each row is copied because the bytes SQLite hands out for a column last only until the
        // next step. The inner block ends the statement before the scans begin, while rows is kept
        // for the coverage count at the end.
        Statement st = texts.prepare(QStringLiteral("SELECT nr FROM wenxue"));
        while (st.step())
            rows.push_back(st.bytes(0).toByteArray());
    }

    const QString common1 = QStringLiteral("之所以"), common2 = QStringLiteral("天下"), rare = QStringLiteral("鲲鹏");
    for (const QString& text : {common1, common2, rare}) {
        // Built once per text, outside the measured bodies, and shared by the in-memory and
        // scanTexts cases.
        const ByteNeedle needle(text);
        std::printf("\n\"%s\"\n", qPrintable(text));
        report(QStringLiteral("  in memory: memmem + boundary check"),
               measure(scans,
                       [&] {
                           qint64 hits = 0;
                           for (const QByteArray& r : rows)
                               hits += needle.foundIn(r);
                           return hits;
                       }),
               "texts", mb);
        // The searcher keeps iterators into the needle's bytes and does not copy them, so the
        // needle has to outlive it.
        const std::boyer_moore_horspool_searcher bmh(needle.bytes().cbegin(), needle.bytes().cend());
        report(QStringLiteral("  in memory: std::boyer_moore_horspool_searcher, no check"),
               measure(scans,
                       [&] {
                           // Each text adds 0 or 1 however often it matches. With no boundary
                           // check, a match may begin on the second byte of one GBK character and
                           // run into the next, so this count can exceed the one above.
                           qint64 hits = 0;
                           for (const QByteArray& r : rows)
                               hits += std::search(r.cbegin(), r.cend(), bmh) != r.cend();
                           return hits;
                       }),
               "texts", mb);
        report(QStringLiteral("  scanTexts: rows read and searched"),
               measure(scans, [&] { return qint64(scanTexts(texts, needle).links.size()); }), "links", mb);
        report(QStringLiteral("  scanTexts, events run after every hit"),
               measure(scans,
                       [&] {
                           // The same scan as the case before, with the event loop run at each
                           // hit; the difference between the two figures is the price of staying
                           // responsive.
                           ScanHooks hooks;
                           hooks.onHit = [](qint64) { QCoreApplication::processEvents(); };
                           return qint64(scanTexts(texts, needle, hooks).links.size());
                       }),
               "links", mb);
        // One more scan, unmeasured, supplies the links, so that the next case times the table
        // writes alone.
        const ScanResult found = scanTexts(texts, needle);
        const QList<qint64> links(found.links.begin(), found.links.end());
        Database catalogue = Catalogue::openBound(QStringLiteral("zclb.db"));
        report(QStringLiteral("  tmpid: one statement per link, one transaction"),
               measure(scans,
                       [&] {
                           // The pieces enclose each id, so 57 becomes "replace INTO tmpid(id)
                           // VALUES (57);". Emptying the table first makes the runs alike, and the
                           // single transaction spares SQLite a commit per statement.
                           fillWorkTable(catalogue,
                                         {QStringLiteral("delete from tmpid"),
                                          QStringLiteral("replace INTO tmpid(id) VALUES ("), QStringLiteral(");"), true,
                                          QStringLiteral("begin;"), QStringLiteral("Commit;")},
                                         links);
                           return qint64(links.size());
                       }),
               "links");
        report(QStringLiteral("  the window: search to the results tree"), measure(scans, search("modeTexts", text)),
               "nodes", mb);
        {
            // The first book in the results tree: the tree fills as the scan finds them.
            QTreeWidget* results = tree(&w, "TreeView2");
            QElapsedTimer clock;
            double first = -1;
            // The handler runs inside the insertion, so the clock is read at the moment the row
            // appears. It skips child rows, titles ending in "..." and everything after the first
            // book; -1 means none has been seen yet.
            const QMetaObject::Connection watch = QObject::connect(
                results->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex& parent, int row, int) {
                    const QString title = results->model()->index(row, 0, parent).data().toString();
                    if (first < 0 && !parent.isValid() && !title.endsWith(QStringLiteral("...")))
                        first = double(clock.nsecsElapsed()) / 1e6;
                });
            std::vector<double> ms;
            for (int i = 0; i < scans; ++i) {
                first = -1;
                clock.start();
                search("modeTexts", text)();
                ms.push_back(first);
            }
            // The handler refers to clock and first, which end with this block, while the model
            // lives on with the window. The connection must be cut before later insertions.
            QObject::disconnect(watch);
            report(QStringLiteral("  the window: first book in the results tree"), figureOf(ms, 1), "books");
        }
    }

    // What the entry view cannot show: characters of the texts that no installed face has (Qt
    // falls back through every face; what none has is drawn as an empty box).
    QSet<char32_t> used;
    // Decoding to UCS-4 makes each character one value even outside the basic plane. ASCII is left
    // out.
    for (const QByteArray& r : rows)
        for (char32_t c : gbk::decode(r).toUcs4())
            if (c >= 0x80)
                used.insert(c);
    QList<QRawFont> faces;
    for (const QString& family : QFontDatabase::families())
        faces << QRawFont::fromFont(QFont(family));
    qint64 missing = 0, privateUse = 0, occurrences = 0;
    QString sample;
    QSet<char32_t> none;
    for (char32_t c : std::as_const(used)) {
        if (std::any_of(faces.cbegin(), faces.cend(), [c](const QRawFont& f) { return f.supportsCharacter(c); }))
            continue;
        none.insert(c);
        ++missing;
        privateUse += (c >= 0xE000 && c <= 0xF8FF);
        // The size counts UTF-16 units and is tested before appending, so a surrogate pair added
        // at 39 units ends the sample at 41.
        if (sample.size() < 40)
            sample += QString::fromUcs4(&c, 1);
    }
    // Needs the finished set of missing characters, hence a second pass. A missing character found
    // 12 times adds 12 here but 1 to missing.
    for (const QByteArray& r : rows)
        for (char32_t c : gbk::decode(r).toUcs4())
            occurrences += none.contains(c);
    std::printf(
        "\ncoverage: %lld distinct characters, %lld in no installed face (%lld private-use), %lld occurrences\n  %s\n",
        static_cast<long long>(used.size()), static_cast<long long>(missing), static_cast<long long>(privateUse),
        static_cast<long long>(occurrences), qPrintable(sample));
    return 0;
}
