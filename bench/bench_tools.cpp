// The Kangxi dictionary, the stroke-order window and the pinyin and Wubi tools on a real program
// folder: what the user waits for after a button or a click, timed through the real windows
// (offscreen), with medians and 95th percentiles. Page loads are the web engine's and are not
// timed here (bench_site times the pages the local site writes).
//
//   bench_tools [--folder DIR] [--runs N]

#include "Figures.h"
#include "FixedAnswer.h"
#include "common/SearchText.h"
#include "common/Windows.h"
#include "store/BoundQuery.h"
#include "windows/characters/StrokeOrderWindow.h"
#include "windows/kangxi/KangxiDictionaryWindow.h"
#include "windows/kangxi/KangxiRadicalIndexWindow.h"
#include "windows/tools/LanguageToolsWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <memory>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// Finds the grid by its object name and asks its model, so the window must have a child named
// DBGrid1 with a model already set. The count is also the check that a timed action has filled the
// list.
int rows(QWidget* window) {
    return window->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
}

} // namespace

int main(int argc, char* argv[]) {
    // The platform must be chosen before the QApplication is created; one set by the user stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = setUp(app, 30);

    report("Kangxi radical index created (grid of 214 radicals)",
           measure(std::max(5, n / 3),
                   [] {
                       // The window lives only inside the lambda, so taking it down is timed
                       // together with building it. Creation gets a third of the runs, but at
                       // least 5: 30 runs give 10.
                       KangxiRadicalIndexWindow picker;
                       return qint64(picker.findChildren<QWidget*>().size());
                   }),
           "widgets");
    auto picker = std::make_unique<KangxiRadicalIndexWindow>();
    // The registry is given a plain pointer, and the unique_ptr stays the owner. The window must
    // therefore live until windows::clear() at the end.
    windows::set(WindowId::KangxiRadicalIndex, picker.get());
    report("Kangxi window created (index list, first heading)", measure(std::max(5, n / 3), [] {
               KangxiDictionaryWindow w;
               return qint64(rows(&w));
           }));
    auto kangxi = std::make_unique<KangxiDictionaryWindow>();
    windows::set(WindowId::KangxiDictionary, kangxi.get());
    auto* edit = kangxi->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // The third text lies outside the basic plane and takes two UTF-16 units; the last has three
    // characters where the others have one.
    for (const char* text : {"墨", "一", "\U00020007", "无此字"}) {
        const QString t = QString::fromUtf8(text);
        report(QStringLiteral("Kangxi 查找汉字 %1 (list + heading)").arg(t), measure(n, [&] {
                   edit->setText(t);
                   kangxi->searchCharacter();
                   return qint64(rows(kangxi.get()));
               }));
    }
    // The choice is made in the index window and the rows are read from the dictionary window, so
    // the time covers the way from one to the other. Both must be registered before this.
    for (const char* radical : {"一", "水", "龜"}) {
        const QString r = QString::fromUtf8(radical);
        report(QStringLiteral("Kangxi radical %1 chosen (list + heading)").arg(r), measure(n, [&] {
                   picker->choose(r);
                   return qint64(rows(kangxi.get()));
               }));
    }
    report("Kangxi 刷新全部 (whole index, first batch)", measure(n, [&] {
               kangxi->refreshAll();
               return qint64(rows(kangxi.get()));
           }));
    auto* list = kangxi->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // Goes 1, 2, up to 199 and then 0, so every run moves to another row than the one before;
    // setting the current row again would change nothing. The list was filled by the refresh above
    // and needs 200 rows for this.
    int row = 0;
    report("Kangxi row change (heading statement + page address)", measure(n, [&] {
               row = (row + 1) % 200;
               list->setCurrentIndex(list->model()->index(row, 1));
               return qint64(row);
           }));

    auto xuexi = std::make_unique<StrokeOrderWindow>();
    report("stroke-order window created",
           measure(std::max(5, n / 3),
                   [] {
                       // There is nothing to count here, so the 1 stands for the one window made.
                       StrokeOrderWindow w;
                       return qint64(1);
                   }),
           "windows");
    auto* input = xuexi->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    report("查笔顺 墨 (lookup, page asked for)",
           measure(n,
                   [&] {
                       input->setText(QStringLiteral("墨"));
                       xuexi->search();
                       return qint64(1);
                   }),
           "pages");

    // Registered in the place of the window that asks for a word, so the tools get their input
    // from answer.answer without anyone typing. It is declared before the tools window and so
    // outlives it.
    FixedAnswer answer;
    windows::set(WindowId::SearchWord, &answer);
    report("tools window created (five tabs, four pages asked for)",
           measure(std::max(5, n / 3),
                   [] {
                       LanguageToolsWindow w;
                       return qint64(1);
                   }),
           "windows");
    auto pywb = std::make_unique<LanguageToolsWindow>();
    auto* result = pywb->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    // Counts the lines of the result box. An empty document still has one block, so 1 does not
    // prove that something was found.
    const auto lines = [result] { return qint64(result->document()->blockCount()); };
    // Has to be set before the call, which takes its character from here.
    answer.answer = QStringLiteral("墨");
    report("汉字查五笔编码 墨",
           measure(n,
                   [&] {
                       pywb->codesOfCharacter();
                       return lines();
                   }),
           "lines");
    // Codes of one, two and four letters, from the least to the most exact. Each is put into the
    // answer before its runs and serves in the label as well.
    for (const char* code : {"g", "gg", "lfof"}) {
        answer.answer = QString::fromLatin1(code);
        report(QStringLiteral("五笔编码查汉字 %1").arg(answer.answer),
               measure(n,
                       [&] {
                           pywb->charactersOfCode();
                           return lines();
                       }),
               "lines");
    }
    // Empties the registry while the windows still exist, so that it holds no pointer to a
    // destroyed one when main returns.
    windows::clear();
    return 0;
}
