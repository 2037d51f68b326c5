// The word windows on a real program folder: what the user waits for after a keystroke, a button
// or a click, timed through the real windows (offscreen), with medians and 95th percentiles.
//
//   bench_words [--folder DIR] [--runs N]
//
// The meaning search writes tmpid into the folder's ciyu.edt: give it a folder of its own.

#include "Figures.h"
#include "common/Windows.h"
#include "lookup/WordSearch.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "windows/words/ClassicalChineseWindow.h"
#include "windows/words/SynonymsAntonymsWindow.h"
#include "windows/words/WordDictionaryWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// The words bench names what it prepares first.
Figure measureAfter(int runs, const std::function<void()>& prepare, const std::function<qint64()>& once) {
    return measure(runs, once, prepare);
}

int listedRows(QWidget* window, const char* list = "DBGridEh1") {
    return window->findChild<QTableView*>(QLatin1String(list))->model()->rowCount();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = setUp(app, 30);
    const auto nothing = [] {};

    // Creating the word window: both files open, the all-words list's first batch, the first
    // entry. The list must not be read whole.
    report("word window created (open, list, first entry)", measureAfter(std::max(5, n / 3), nothing, [] {
               WordDictionaryWindow w;
               return listedRows(&w);
           }));

    auto cidan = std::make_unique<WordDictionaryWindow>();
    windows::set(WindowId::WordDictionary, cidan.get());
    auto* edit1 = cidan->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* eso = cidan->findChild<QLineEdit*>(QStringLiteral("eso"));
    auto* rc = cidan->findChild<QTextEdit*>(QStringLiteral("rc"));
    // Typing Latin letters leaves the list alone: the untimed step between two keystrokes.
    const auto latin = [edit1] { edit1->setText(QStringLiteral("x")); };
    auto typed = [&](const QString& text) {
        return [&, text] {
            edit1->setText(text);
            return rc->toPlainText().isEmpty() ? 0 : listedRows(cidan.get());
        };
    };
    for (const char* text : {"天", "一", "的", "天下", "一心", "中国"}) {
        const QString t = QString::fromUtf8(text);
        const QString label = QStringLiteral("word type-ahead \"%1\" (list + first entry)").arg(t);
        report(qPrintable(label), measureAfter(n, latin, typed(t)));
    }
    report("word type-ahead emptied: every word again", measureAfter(n, latin, typed(QString())));

    auto quick = [&](int radio, const QString& text) {
        return [&, radio, text] {
            cidan->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(radio))->setChecked(true);
            eso->setText(text);
            cidan->search();
            return listedRows(cidan.get());
        };
    };
    report("word end \"%天\"", measureAfter(n, nothing, quick(2, QStringLiteral("天"))));
    report("word middle \"%天%\"", measureAfter(n, nothing, quick(3, QStringLiteral("天"))));
    report("meaning search \"天下\" (scan, tmpid, list, entry)",
           measureAfter(n, nothing, quick(4, QStringLiteral("天下"))));
    report("meaning search \"比喻\"", measureAfter(n, nothing, quick(4, QStringLiteral("比喻"))));
    {
        QTableView* list = cidan->findChild<QTableView*>(QStringLiteral("DBGridEh1"));
        int row = 0;
        report("meaning-search row change (entry + highlight)", measureAfter(n, nothing, [&] {
                   row = (row + 1) % std::min(50, list->model()->rowCount());
                   list->setCurrentIndex(list->model()->index(row, 1));
                   return 1;
               }));
    }

    report("synonym window created", measureAfter(std::max(5, n / 3), nothing, [] {
               SynonymsAntonymsWindow w;
               return listedRows(&w);
           }));
    {
        SynonymsAntonymsWindow jinyi;
        auto* list = jinyi.findChild<QTableView*>(QStringLiteral("DBGridEh1"));
        auto* query = qobject_cast<BoundQuery*>(list->model());
        int row = 0;
        report("synonym entry (group + five meanings)", measureAfter(n, nothing, [&] {
                   row = (row + 37) % 200;
                   jinyi.shownr(words::fanyiEntryStatement(query->valueAt(row, QStringLiteral("id"))),
                                words::Partners::Synonyms);
                   return 1;
               }));
    }
    report("classical window created", measureAfter(std::max(5, n / 3), nothing, [] {
               ClassicalChineseWindow w;
               return listedRows(&w) + listedRows(&w, "DBGridEh2");
           }));
    windows::clear();
    return 0;
}
