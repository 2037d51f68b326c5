// Looking up from anywhere, on a real program folder: input in any form mapped onto the
// dictionaries' searches, the search over every dictionary keystroke by keystroke (the search and
// the list drawn), and a selection shown in the pop-up.
//
//   bench_search [--folder DIR] [--runs N]
#include "Figures.h"
#include "app/SelectionWatcher.h"
#include "common/Memory.h"
#include "lookup/Everything.h"
#include "lookup/InputForms.h"
#include "lookup/Segmentation.h"
#include "settings/TtsIni.h"
#include "windows/popup/SelectionPopup.h"
#include "windows/search/SearchEverythingWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// Every beginning of each text, as typing it gives them.
QStringList keystrokes(const QStringList& texts) {
    // The lengths start at 1, so "mo" gives "m" and "mo", and an empty text adds nothing. The same
    // beginning may come more than once: "zhongguo" and "zg" both give "z", and each is timed as
    // its own keystroke.
    QStringList out;
    for (const QString& t : texts)
        for (int n = 1; n <= t.size(); ++n)
            out << t.left(n);
    return out;
}

// Each input timed runs times; the slowest inputs by their medians are told after the figure.
QString g_slowest;

// Goes through the whole list once per round instead of repeating one input back to back, so a
// slow moment of the machine is spread over the inputs. The figure pools the single times of all
// inputs, while the three inputs with the highest medians are left in g_slowest, which the next
// call overwrites.
Figure overAll(const QStringList& inputs, int runs, const std::function<qint64(const QString&)>& one) {
    std::vector<double> ms;
    std::vector<std::pair<double, QString>> byInput;
    qint64 count = 0;
    for (const QString& in : inputs)
        one(in); // warm-up: page cache, statements, the converter
    std::vector<std::vector<double>> each(inputs.size());
    for (int r = 0; r < runs; ++r)
        for (int i = 0; i < inputs.size(); ++i) {
            // A new timer for each call keeps the bookkeeping of the vectors out of the measured
            // time.
            QElapsedTimer t;
            t.start();
            count += one(inputs[i]);
            const double took = double(t.nsecsElapsed()) / 1e6;
            ms.push_back(took);
            each[i].push_back(took);
        }
    for (int i = 0; i < inputs.size(); ++i) {
        // The median is the element at half the size, so of 10 sorted times it is the one at index
        // 5, the upper of the two middle ones. This needs at least one run, since an empty list
        // has no such element.
        std::sort(each[i].begin(), each[i].end());
        byInput.push_back({each[i][each[i].size() / 2], inputs[i].left(12)});
    }
    // Sorting through the reverse iterators puts the highest median first. Equal medians are
    // ordered by their text.
    std::sort(byInput.rbegin(), byInput.rend());
    g_slowest.clear();
    for (size_t i = 0; i < std::min<size_t>(3, byInput.size()); ++i)
        g_slowest += QStringLiteral("%1 %2 ms  ").arg(byInput[i].second).arg(byInput[i].first, 0, 'f', 1);
    // The count has grown over every round, so dividing by the runs gives what one round over all
    // inputs yields.
    return figureOf(std::move(ms), count / std::max(1, runs));
}

// Reads g_slowest as the latest overAll left it. The figure is an argument here, so its overAll
// has finished before the body runs.
void reportWithSlowest(const QString& what, const Figure& f, const char* unit) {
    report(what, f, unit);
    std::printf("    slowest (median): %s\n", qPrintable(g_slowest));
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to come before the QApplication, which picks its platform in the constructor. A platform
    // already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = setUp(app, 10);
    QTemporaryDir user;
    ttsini::setPath(user.filePath(QStringLiteral("tts.ini"))); // the program folder's settings stay as they are
    memory::open(user.filePath(QStringLiteral("user.db")));

    std::printf("Input in any form (%d runs of each)\n", n);
    const QStringList typed = {u"zhong1guo2"_qs,   u"zhōngguó"_qs,     u"xi'an"_qs, u"ＺＨＯＮＧ"_qs, u"中國人民"_qs,
                               u"國際體育運動"_qs, u"yi xin yi yi"_qs, u"zg"_qs,    u"lǜsè"_qs,       u"hello"_qs};
    report(QStringLiteral("the forms to try (alternatives)"),
           overAll(typed, n * 10, [](const QString& t) { return forms::alternatives(t).size(); }), "forms");
    report(QStringLiteral("pinyin read (forms::pinyin)"),
           overAll(typed, n * 10, [](const QString& t) { return forms::pinyin(t).has_value() ? 1 : 0; }), "read");

    std::printf("\n查全部, keystroke by keystroke: the search and the list drawn\n");
    SearchEverythingWindow window;
    window.resize(560, 600);
    window.show();
    // Found by object name: if the window renames its list, this is null and typeIn fails at its
    // first repaint.
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("resultList"));
    // repaint() draws at once, where update() would only schedule the drawing for the event loop,
    // so the drawing falls within the timed call.
    const auto typeIn = [&](const QString& t) {
        window.search(t);
        list->viewport()->repaint();
        return qint64(window.rows().size());
    };
    // The seven texts give 8 + 2 + 9 + 4 + 2 + 4 + 9 = 38 keystrokes. The Chinese and the English
    // lists give 23 each, so the figure for all of them covers 84 inputs.
    const QStringList pinyin =
        keystrokes({u"zhongguo"_qs, u"mo"_qs, u"yixinyiyi"_qs, u"xian"_qs, u"zg"_qs, u"shui"_qs, u"tian1xia4"_qs});
    const QStringList chinese = keystrokes(
        {u"中华人民共和国"_qs, u"墨守成规"_qs, u"天下"_qs, u"明月"_qs, u"李白"_qs, u"一心一意"_qs, u"國家"_qs});
    const QStringList english = keystrokes({u"hello"_qs, u"nation"_qs, u"moderate"_qs, u"tion"_qs});
    reportWithSlowest(QStringLiteral("pinyin (%1 keystrokes)").arg(pinyin.size()), overAll(pinyin, n, typeIn), "rows");
    reportWithSlowest(QStringLiteral("Chinese (%1 keystrokes)").arg(chinese.size()), overAll(chinese, n, typeIn),
                      "rows");
    reportWithSlowest(QStringLiteral("English (%1 keystrokes)").arg(english.size()), overAll(english, n, typeIn),
                      "rows");
    report(QStringLiteral("all of them"), overAll(pinyin + chinese + english, n, typeIn), "rows");
    window.search(u"mo"_qs);
    std::printf("  mo: %s\n", qPrintable(window.rows().mid(0, 24).join(QStringLiteral(" | "))));

    std::printf("\n取词: the selection looked up and the pop-up shown\n");
    SelectionWatcher watcher;
    // This program fills the clipboard itself, so the question of ownership gets a fixed answer
    // instead of one from the system. The fixed pointer below likewise makes the runs independent
    // of where the mouse is.
    watcher.setOwnership([](QClipboard::Mode) { return false; });
    watcher.setPointer([] { return QPoint(300, 200); });
    watcher.setSettings({true, PopupSettings::Source::Clipboard, Qt::NoModifier});
    segment::shared(); // read off the interface thread when 取词 is turned on
    // The kinds run from one character to a long text: the last sentence has 29 characters and is
    // repeated to 2900.
    const QStringList selections = {
        u"墨"_qs,
        u"一心一意"_qs,
        u"中华人民共和国"_qs,
        u"hello"_qs,
        u"國家"_qs,
        u"我们一起去北京天安门广场看升旗仪式。"_qs,
        u"床前明月光，疑是地上霜。举头望明月，低头思故乡。"_qs,
        QString(u"中华人民共和国成立以来，经济社会发展取得了举世瞩目的成就。"_qs).repeated(100)};
    int shown = 0;
    // The clipboard is emptied first, so that setting the same text again in the next round is a
    // change. Both clipboard calls, the lookup and the drawing are inside the timed call.
    const auto select = [&](const QString& text) {
        QGuiApplication::clipboard()->setText(QString(), QClipboard::Clipboard);
        watcher.setSettings(watcher.settings()); // the same text may be shown again
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
        const bool ok = watcher.showNow();
        watcher.popup()->repaint();
        shown += ok;
        return qint64(ok);
    };
    reportWithSlowest(QStringLiteral("selection -> pop-up (%1 kinds)").arg(selections.size()),
                      overAll(selections, n * 3, select), "shown");
    // The warm-up calls count here too: with n at 10, the 8 selections are each shown 1 + 30
    // times, so 248 means that none was missed.
    std::printf("  pop-ups shown: %d\n", shown);
    // Closed while the temporary folder still exists, as user removes it with its files when main
    // returns.
    memory::close();
    return 0;
}
