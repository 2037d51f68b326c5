// The English dictionary on a real program folder: each search as one keystroke or button runs
// it (the list fill, one or two files, and the entry page: both entry rows, the page text, the
// page file written whole), then the page loaded in a web view. Medians and 95th percentiles.
//
//   bench_english [--folder DIR] [--runs N]

#include "Figures.h"
#include "app/Application.h"
#include "common/WebView.h"
#include "lookup/EnglishSearch.h"
#include "store/Catalogue.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mozhi;
using namespace mozhi::bench;
using namespace mozhi::english;

namespace {

// What shownr reads and writes for one headword number; the page file's path.
QString writeEntry(const QString& id, const QString& file) {
    const QString statement = entryStatement(id);
    const RowTable index = Catalogue::query(kIndexFile, statement);
    const RowTable full = Catalogue::query(kFullFile, statement);
    if (full.isEmpty())
        return {};
    // The index row supplies the title when there is one, the full row otherwise. The page text
    // comes from the full row in both cases, which is why a missing full row ends the call above
    // with an empty path and no file.
    const QString word = (index.isEmpty() ? full : index).value(QStringLiteral("title"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    out.write(pageBytes(pageText(word, full.value(QStringLiteral("a")))));
    // Closed before the path is returned, so that buffered bytes are on disk when the caller loads
    // the page.
    out.close();
    return file;
}

} // namespace

int main(int argc, char* argv[]) {
    Application::prepare();
    QApplication app(argc, argv);
    // setUp also points the Catalogue at the program folder, so it has to run before the first
    // query.
    const int n = setUp(app, 30);
    QTemporaryDir pages;

    struct Search {
        QString label;
        QString statement;
        QString text;
    };
    // The statements are built here, once, so the timed calls below run them without the cost of
    // putting the SQL together.
    const QList<Search> searches = {
        {QStringLiteral("type-ahead \"a\""), typeAheadStatement(QStringLiteral("a")), QStringLiteral("a")},
        {QStringLiteral("type-ahead \"s\""), typeAheadStatement(QStringLiteral("s")), QStringLiteral("s")},
        {QStringLiteral("type-ahead \"hel\""), typeAheadStatement(QStringLiteral("hel")), QStringLiteral("hel")},
        {QStringLiteral("type-ahead \"hello\""), typeAheadStatement(QStringLiteral("hello")), QStringLiteral("hello")},
        {QStringLiteral("type-ahead \"zyzz\" (rare)"), typeAheadStatement(QStringLiteral("zyzz")),
         QStringLiteral("zyzz")},
        {QStringLiteral("type-ahead \"understanding\" (full file)"),
         typeAheadStatement(QStringLiteral("understanding")), QStringLiteral("understanding")},
        {QStringLiteral("type-ahead \"你好\""), typeAheadStatement(QStringLiteral("你好")), QStringLiteral("你好")},
        {QStringLiteral("type-ahead \"中\""), typeAheadStatement(QStringLiteral("中")), QStringLiteral("中")},
        {QStringLiteral("exact \"hello\""), quickStatement(QuickMode::Exact, QStringLiteral("hello")),
         QStringLiteral("hello")},
        {QStringLiteral("fuzzy \"模糊\""), quickStatement(QuickMode::Fuzzy, QStringLiteral("模糊")),
         QStringLiteral("模糊")},
        {QStringLiteral("fuzzy \"tion\""), quickStatement(QuickMode::Fuzzy, QStringLiteral("tion")),
         QStringLiteral("tion")},
        {QStringLiteral("end \"tion\""), quickStatement(QuickMode::End, QStringLiteral("tion")),
         QStringLiteral("tion")},
    };
    std::printf("Store: list fill, then the entry page written (one keystroke or button)\n");
    for (const Search& s : searches) {
        // Lives outside the timed call and is captured by reference, so each run carries on from
        // the page number the run before it used.
        int page = 0;
        report(s.label, measure(n, [&] {
                   const ListFill fill = fillList(&Catalogue::query, s.statement, s.text, !needsFullFile(s.text));
                   // A search that picks no entry writes no page, so its figure is for the list
                   // fill alone.
                   if (!fill.pick.isEmpty()) {
                       page = nextPage(page);
                       writeEntry(fill.pick, QDir(pages.path()).filePath(QStringLiteral("%1.html").arg(page)));
                   }
                   return int(fill.rows.size());
               }));
    }
    // No entry page is written here: the figure covers the query and the list fill only.
    report(QStringLiteral("start-up list (enci2, 800 rows)"), measure(n, [&] {
               return int(fillList(&Catalogue::query, startStatement(30000), QString(), false).rows.size());
           }));

    // Latin letters must not match Chinese headwords through a GBK trail byte.
    const RowTable chinese =
        Catalogue::query(kFullFile, QStringLiteral("select id,title from enci where id>800000 and title like '%a%'"));
    // GBK trail bytes include the ASCII letters ('a' is 0x61), so a match made on bytes could hit
    // half a Chinese character. Each title is looked at again as text, in either case: of "A股",
    // "甲a" and "啊", only the last adds to the count. Zero means no false match.
    int stray = 0;
    for (int r = 0; r < chinese.rowCount(); ++r)
        stray += chinese.valueAt(r, 1).contains(QLatin1Char('a'), Qt::CaseInsensitive) ? 0 : 1;
    std::printf("%-52s %d of %d rows without a letter a\n", "check: '%a%' among Chinese headwords", stray,
                int(chinese.rowCount()));

    // The page of "hello" loaded in a web view (the load the window waits for on screen).
    WebView view;
    view.resize(520, 420);
    const QString hello = Catalogue::query(kIndexFile, quickStatement(QuickMode::Exact, QStringLiteral("hello")) +
                                                           QStringLiteral(" limit 1"))
                              .value(QStringLiteral("id"));
    // Puts the style sheet in the folder the pages are written to, where a relative link from them
    // resolves.
    QFile::copy(QDir(Catalogue::folder()).filePath(QStringLiteral("html/encd.css")),
                QDir(pages.path()).filePath(QStringLiteral("encd.css")));
    int loadPage = 0;
    // A third of the runs, but at least 5: the default 30 gives 10, and --runs 9 gives 5 instead
    // of 3.
    report(QStringLiteral("entry page \"hello\" written and loaded in the view"), measure(std::max(5, n / 3), [&] {
               loadPage = nextPage(loadPage);
               const QString file =
                   writeEntry(hello, QDir(pages.path()).filePath(QStringLiteral("%1.html").arg(loadPage)));
               // The spy is connected before load() so that the signal cannot slip past, and it is
               // new in each run so that an earlier load is not counted. wait() runs the event
               // loop for up to 10 s; a signal in that time gives 1, none gives 0, and the table
               // shows the value of the last run.
               QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
               view.load(QUrl::fromLocalFile(file));
               return loaded.wait(10000) ? 1 : 0;
           }));
    return 0;
}
