// The poetry collection and the six short-text collections on a real program folder: creating
// the windows, and what a click or a keystroke runs in them, with medians and 95th percentiles.
// The content search writes the work table tmpid: give it a folder whose sici.idb is a copy.
//
//   bench_poetry [--folder DIR] [--runs N]

#include "Figures.h"
#include "FixedAnswer.h"
#include "common/SearchText.h"
#include "common/Windows.h"
#include "lookup/PoetrySearch.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/WorkTable.h"
#include "windows/collections/CollectionWindow.h"
#include "windows/poetry/PoetryWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// Counts the rows of the model behind the table view with this object name, at any depth below w.
// The view must exist and already have a model, since neither pointer is checked. The timed steps
// return this count to measure.
int listRows(QWidget* w, const char* name) {
    return w->findChild<QTableView*>(QString::fromLatin1(name))->model()->rowCount();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int n = setUp(app, 20);

    {
        // The fill as the design has it, every row committed on its own, against the one
        // transaction the window uses.
        Database texts = Catalogue::openBound(QStringLiteral("sici.dbf"));
        Database index = Catalogue::openBound(QStringLiteral("sici.idb"));
        const RowTable found = texts.query(poetry::contentStatement(QStringLiteral("明月")));
        // Collected once before any timing, so both ways of filling write the same ids and neither
        // figure includes the scan.
        QList<qint64> ids;
        for (int r = 0; r < found.rowCount(); ++r)
            ids << found.valueAt(r, 0).toLongLong();
        for (bool together : {false, true}) {
            // The second and third strings are the two ends of one statement with the id between
            // them: 17 gives replace INTO tmpid(id) VALUES (17);. The delete empties the table
            // first, so a repeated run does not build on the rows of the run before.
            const WorkTableFill fill{QStringLiteral("delete from tmpid;"),
                                     QStringLiteral("replace INTO tmpid(id) VALUES ("), QStringLiteral(");"), together};
            report(together ? "tmpid fill for 明月, one transaction" : "tmpid fill for 明月, one commit per row",
                   measure(together ? n : 3, [&] {
                       fillWorkTable(index, fill, ids);
                       return int(ids.size());
                   }));
        }
        report("content scan 明月 alone (sici.dbf)",
               measure(n, [&] { return texts.query(poetry::contentStatement(QStringLiteral("明月"))).rowCount(); }));
    }

    // With n at 20 this makes 10 runs; with n at 6 it makes 5, not 3. The window is local to the
    // step, so its destruction is timed too.
    report("create the poetry window", measure(std::max(5, n / 2), [] {
               PoetryWindow w;
               return listRows(&w, "uq2");
           }));

    // One window serves all the poetry measurements below, so each starts from the state the one
    // before left. It is never shown here, so the figures leave out painting.
    PoetryWindow sici;
    report("dynasty click 唐 (authors, works, entry)", measure(n, [&] {
               sici.showDynasty(QStringLiteral("唐"));
               return listRows(&sici, "uq2");
           }));
    report("dynasty click 五代", measure(n, [&] {
               sici.showDynasty(QStringLiteral("五代"));
               return listRows(&sici, "uq2");
           }));
    auto* edit1 = sici.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    report("type-ahead title 春 (list and first poem)", measure(n, [&] {
               // QLineEdit emits no textChanged when the text stays the same, so without this
               // clearing only the first run would search. The work set off by the empty text is
               // part of the figure.
               edit1->setText(QString());
               edit1->setText(QStringLiteral("春"));
               return listRows(&sici, "uq4");
           }));
    auto* eso = sici.findChild<QLineEdit*>(QStringLiteral("eso"));
    // Builds the step that measure repeats. The field and text are captured by copy because the
    // step outlives this call's parameters.
    auto quick = [&](const char* field, const QString& text) {
        return [&, field, text] {
            sici.findChild<QRadioButton*>(QString::fromLatin1(field))->setChecked(true);
            eso->setText(text);
            // Called directly because from the second run on the button and the text are already
            // set, and setting them again changes nothing.
            sici.quickSearch();
            return listRows(&sici, "uq4");
        };
    };
    report("quick search by title 月", measure(n, quick("byTitle", QStringLiteral("月"))));
    report("quick search by author 李白", measure(n, quick("byAuthor", QStringLiteral("李白"))));
    report("content search 明月 (scan, tmpid fill, list, poem)",
           measure(n, quick("byContent", QStringLiteral("明月"))));
    report("content search 春风", measure(n, quick("byContent", QStringLiteral("春风"))));
    // Keep this after the 春风 search: eso still holds that word, which the label names as the
    // highlight.
    report("poem entry (shownr, highlight 春风)", measure(n, [&] {
               sici.shownr(poetry::poemStatement(QStringLiteral("5000")));
               return 1;
           }));

    // Answers in place of the search dialog, so search(0) can run without a user.
    FixedAnswer dialog;
    windows::set(WindowId::SearchWord, &dialog);
    struct Window {
        const char* name;
        // The caller owns the window returned and must delete it; both uses below put it in a
        // unique_ptr.
        std::function<CollectionWindow*()> make;
        const char* search;
    };
    const Window windows[] = {
        {"sayings", [] { return new SayingsWindow; }, "人生"},
        {"two-part sayings", [] { return new TwoPartSayingsWindow; }, "老虎"},
        {"riddles", [] { return new RiddlesWindow; }, "月"},
        {"dreams", [] { return new DreamInterpretationWindow; }, "水"},
        {"brain teasers", [] { return new BrainTeasersWindow; }, "什么"},
        {"jokes", [] { return new JokesWindow; }, "老师"},
    };
    for (const Window& w : windows) {
        const QByteArray create = QByteArray("create the ") + w.name + " window";
        report(create.constData(), measure(n, [&] {
                   std::unique_ptr<CollectionWindow> c(w.make());
                   return listRows(c.get(), "DBGridEh1");
               }));
        std::unique_ptr<CollectionWindow> c(w.make());
        // All six windows share the one dialog, so its answer has to be set before this window's
        // search runs.
        dialog.answer = QString::fromUtf8(w.search);
        const QByteArray search = QByteArray("  search ") + w.search + ", first entry";
        report(search.constData(), measure(n, [&] {
                   c->search(0);
                   return listRows(c.get(), "DBGridEh1");
               }));
        const QByteArray refresh = QByteArray("  刷新全部");
        // The first run starts from the list the search left, the later ones from a list already
        // refreshed.
        report(refresh.constData(), measure(n, [&] {
                   c->refreshAll();
                   return listRows(c.get(), "DBGridEh1");
               }));
    }
    windows::clear();
    return 0;
}
