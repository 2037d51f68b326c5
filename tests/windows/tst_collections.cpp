/*
 * Checks the collection windows (sayings, two-part sayings, riddles, dreams, brain teasers and
 * jokes) against one small set of records. Some tests call the formatting and search-text
 * functions directly, while the others open windows and click their search and refresh buttons. A
 * scripted dialog takes the place of the suite's search dialog: tests queue answers in it before
 * clicking, and it records the captions it was opened with. The last test puts the suite's own
 * dialog back to check the real exchange.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/SearchWordDialog.h"
#include "app/Suite.h"
#include "common/SearchText.h"
#include "common/Windows.h"
#include "store/Catalogue.h"
#include "windows/collections/CollectionWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQueue>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;
using namespace mozhi::collections;

// Lets the enums travel through QTest::addColumn and QFETCH, which store their values by meta
// type. The macro specialises a Qt template, so it stands outside any namespace and uses the full
// names.
Q_DECLARE_METATYPE(mozhi::collections::Collection)
Q_DECLARE_METATYPE(mozhi::WindowId)

class TestCollections : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Belongs to the test object and so outlives the fixture of a single test; init() has to empty
    // it, or captions and unused answers would leak into the next test.
    ScriptedSearchDialog m_dialog;
    // The suite's own dialog, kept by init() before the registry entry is replaced, so that a test
    // can register it again.
    SearchWordDialog* m_suiteDialog = nullptr;

    CollectionWindow* window(WindowId id) { return m_fx->window<CollectionWindow>(id); }
    // Lists count from 0 here while the object names count from 1: list(w, 0) is DBGridEh1.
    QTableView* list(QWidget* w, int i) { return w->findChild<QTableView*>(QStringLiteral("DBGridEh%1").arg(i + 1)); }
    QString entry(CollectionWindow* w) { return w->entryText(); }
    void click(QWidget* w, const QString& name) {
        QTest::mouseClick(child<QPushButton>(w, name.toLatin1()), Qt::LeftButton);
    }

private slots:
    void init() {
        m_fx.emplace();
        // In the first tongue twister the line break is spelled out as the characters \r\n, not
        // stored as a real one; the display has to turn it into a break. The third dream holds a
        // blank between two 梦见 for the search that comes down to a single blank.
        m_fx->kit()
            .allFiles()
            .rows("riched.dll", "my", "id|a|b",
                  {"1|孔子|学而时习之，不亦说乎。", "2|鲁迅|横眉冷对千夫指，俯首甘为孺子牛。"})
            .rows("riched.dll", "yanyu", "id|a|b", {"1|农谚|瑞雪兆丰年。", "2|俗语|三个臭皮匠，顶个诸葛亮。"})
            .rows("riched.dll", "xhy", "id|a|b", {"1|外甥打灯笼|照舅（旧）", "2|孔夫子搬家|净是书（输）"})
            .rows("riched.dll", "miyu", "id|a|b|c", {"1|一口咬掉牛尾巴|打一字|告", "2|千里相逢|打一字|重"})
            .rows("riched.dll", "meng", "id|a|b", {"1|蛇|主得财。", "2|水|大吉。", "3|梦见 梦见|空格"})
            .rows("riched.dll", "naojin", "id|a|b", {"1|什么东西越洗越脏？|水。", "2|什么路最窄？|冤家路窄。"})
            .rows("riched.dll", "rkouling", "id|a|b",
                  {"1|吃葡萄|吃葡萄不吐葡萄皮\\r\\n不吃葡萄倒吐葡萄皮", "2|四和十|四是四，十是十。"})
            .rows("riched.dll", "xiaohua", "id|a|b", {"1|考试|老师说“及格”……", "2|问路|有人问路。"})
            // Counts for two of the windows only: the others' titles state none, and the
            // sayings window states the one of its two it has.
            .count(counts::Count::Sayings, 2)
            .count(counts::Count::Jokes, 2)
            .write();
        {
            // The kit splits fields at "|": the marks the dream and joke entries drop go in here.
            Database db = Catalogue::openBound(QStringLiteral("riched.dll"));
            // Follows write(), so that the row with id 1 is there to change. The block ends db
            // before a window is requested.
            db.execute(QStringLiteral("update meng set b='主|得财。' where id=1"));
        }
        m_dialog.captions.clear();
        m_dialog.answers.clear();
        // Fetched before the next step puts the scripted dialog under the same id.
        m_suiteDialog = m_fx->window<SearchWordDialog>(WindowId::SearchWord);
        QVERIFY(m_suiteDialog);
        windows::set(WindowId::SearchWord, &m_dialog);
    }
    void cleanup() { m_fx.reset(); }

    // The collection and list pick the format, a to c are the record's text columns, and expected
    // is the whole entry down to its line ends. Only the riddle has a third text, so c is empty in
    // the other rows.
    void entryFormats_data() {
        QTest::addColumn<Collection>("collection");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("expected");
        // The text comes before its author. A lone \n becomes \r\n, curly quotes become straight
        // ones, and each … becomes three dots, so …… gives six.
        QTest::newRow("my") << Collection::Mingyan << 0 << "孔子"
                            << "“学”而\n时习之……"
                            << ""
                            << "\r\n\"学\"而\r\n时习之......\r\n\r\n　　　　　　　　－－ 孔子\r\n";
        // The author's name is cleaned too: 农谚—民间 becomes 农谚- 民间.
        QTest::newRow("yanyu") << Collection::Mingyan << 1 << "农谚—民间"
                               << "瑞雪兆丰年"
                               << ""
                               << "\r\n瑞雪兆丰年\r\n\r\n　　　　　　　　－－ 农谚- 民间\r\n";
        // A \r\n already in the text stays one line break and is not doubled.
        QTest::newRow("xhy") << Collection::Xhy << 0 << "外甥打灯笼"
                             << "照舅\r\n（旧）"
                             << ""
                             << "\r\n外甥打灯笼　　　－－ 照舅\r\n（旧）\r\n";
        // Here the lone character is \r, and it also becomes \r\n.
        QTest::newRow("miyu") << Collection::Miyu << 0 << "千里\r相逢"
                              << "打一字"
                              << "重"
                              << "【谜面】：千里\r\n相逢\r\n【谜目】：打一字\r\n【谜底】：重\r\n";
        // Both bars are dropped, and unlike in the other lists the lone \n stays as it is: 主|得财\n|
        // gives 主得财\n, followed by the entry's closing \r\n.
        QTest::newRow("meng") << Collection::Meng << 0 << "蛇"
                              << "主|得财\n|"
                              << ""
                              << "梦见蛇\r\n\r\n主得财\n\r\n";
        // A spelled-out \r\n and a real \n in the same answer both end up as real \r\n breaks.
        QTest::newRow("naojin") << Collection::Naojin << 0 << "问"
                                << "答\\r\\n再答\n又答"
                                << ""
                                << "问\r\n\r\n\r\n答\r\n再答\r\n又答\r\n";
        QTest::newRow("rkouling") << Collection::Naojin << 1 << "吃葡萄"
                                  << "“不吐”\\r\\n皮"
                                  << ""
                                  << "吃葡萄\r\n\r\n\r\n\"不吐\"\r\n皮\r\n";
        // The bar is dropped from the title as well as from the text.
        QTest::newRow("xiaohua") << Collection::Xiaohua << 0 << "考|试"
                                 << "老师说—好"
                                 << ""
                                 << "考试\r\n\r\n老师说- 好\r\n";
    }
    void entryFormats() {
        QFETCH(Collection, collection);
        QFETCH(int, list);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QString, expected);
        // The format and the line-end rule both come from the ListSpec, so a wrong entry in that
        // table fails here too. The break is applied last, by finishEntry(), to the text that
        // formatEntry() has put together.
        const ListSpec& l = spec(collection).lists.at(list);
        QCOMPARE(finishEntry(formatEntry(l.format, {a, b, c}), l.ends), expected);
    }

    // The typed text is trimmed first and 梦见 taken out afterwards, with no second trim. That order
    // decides what a blank in the middle does.
    void dreamSearchText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searched");
        QTest::newRow("only 梦见") << "梦见"
                                   << "";
        QTest::newRow("梦见 twice with blanks around") << "  梦见梦见 "
                                                       << "";
        // Nothing to trim at the ends; taking out both words leaves the blank between them, and
        // that blank is then searched for. Trimming last would give an empty text instead.
        QTest::newRow("a blank between two stays") << "梦见 梦见"
                                                   << " ";
        QTest::newRow("the word taken out") << " 梦见水 "
                                            << "水";
        QTest::newRow("blanks only") << "   "
                                     << "";
    }
    void dreamSearchText() {
        QFETCH(QString, typed);
        QFETCH(QString, searched);
        QCOMPARE(searchText(typed, true), searched);
        // With the flag off the text is only trimmed and 梦见 stays in it.
        QCOMPARE(searchText(QStringLiteral(" 梦见水 "), false), QStringLiteral("梦见水"));
    }

    // The list and the search button are numbered separately: the riddles use button 2 on list 0.
    // The listed and found columns hold column 1 of the list, the first one visible, and entry is
    // the text expected after the search.
    void eachWindowListsSearchesAndShows_data() {
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("entry");
        // The blanks around 孺子 must be trimmed, or the search would find nothing.
        QTest::newRow("sayings") << WindowId::Sayings << "名人名言+谚语俗语　(名言2条)" << 0
                                 << QStringList{"学而时习之，不亦说乎。", "横眉冷对千夫指，俯首甘为孺子牛。"} << 0
                                 << " 孺子 "
                                 << "名人名言" << QStringList{"横眉冷对千夫指，俯首甘为孺子牛。"}
                                 << "\r\n横眉冷对千夫指，俯首甘为孺子牛。\r\n\r\n　　　　　　　　－－ 鲁迅\r\n";
        QTest::newRow("proverbs") << WindowId::Sayings << "名人名言+谚语俗语　(名言2条)" << 1
                                  << QStringList{"瑞雪兆丰年。", "三个臭皮匠，顶个诸葛亮。"} << 1 << "皮匠"
                                  << "谚语俗语" << QStringList{"三个臭皮匠，顶个诸葛亮。"}
                                  << "\r\n三个臭皮匠，顶个诸葛亮。\r\n\r\n　　　　　　　　－－ 俗语\r\n";
        // 输 occurs only in the second part, 净是书（输）, so this row fails if the search covers the
        // first part alone.
        QTest::newRow("two-part sayings, second part searched")
            << WindowId::TwoPartSayings << "歇后语大全" << 0 << QStringList{"外甥打灯笼", "孔夫子搬家"} << 0 << "输"
            << "歇后语" << QStringList{"孔夫子搬家"} << "\r\n孔夫子搬家　　　－－ 净是书（输）\r\n";
        // 告 is the answer to the first riddle and not part of its listed text.
        QTest::newRow("riddles by answer")
            << WindowId::Riddles << "谜语灯谜" << 0 << QStringList{"一口咬掉牛尾巴", "千里相逢"} << 2 << "告"
            << "谜语" << QStringList{"一口咬掉牛尾巴"}
            << "【谜面】：一口咬掉牛尾巴\r\n【谜目】：打一字\r\n【谜底】：告\r\n";
        // 梦见水 is cut to 水 before the search, and the entry puts 梦见 in front of the title again.
        QTest::newRow("dreams without 梦见")
            << WindowId::DreamInterpretation << "周公解梦" << 0 << QStringList{"蛇", "水", "梦见 梦见"} << 0 << "梦见水"
            << "周公解梦" << QStringList{"水"} << "梦见水\r\n\r\n大吉。\r\n";
        // The search text comes down to one blank, which only the third title contains.
        QTest::newRow("dreams: a blank between two 梦见 is searched")
            << WindowId::DreamInterpretation << "周公解梦" << 0 << QStringList{"蛇", "水", "梦见 梦见"} << 0
            << "梦见 梦见"
            << "周公解梦" << QStringList{"梦见 梦见"} << "梦见梦见 梦见\r\n\r\n空格\r\n";
        // 不吐 is found in the text and not in the title 吃葡萄; the spelled-out break appears as a
        // real one in the entry.
        QTest::newRow("tongue twisters by their text")
            << WindowId::BrainTeasers << "脑筋急转弯+绕口令" << 1 << QStringList{"吃葡萄", "四和十"} << 1 << "不吐"
            << "绕口令" << QStringList{"吃葡萄"} << "吃葡萄\r\n\r\n\r\n吃葡萄不吐葡萄皮\r\n不吃葡萄倒吐葡萄皮\r\n";
        QTest::newRow("brain teasers") << WindowId::BrainTeasers << "脑筋急转弯+绕口令" << 0
                                       << QStringList{"什么东西越洗越脏？", "什么路最窄？"} << 0 << "路"
                                       << "脑筋急转弯" << QStringList{"什么路最窄？"}
                                       << "什么路最窄？\r\n\r\n\r\n冤家路窄。\r\n";
        QTest::newRow("jokes by title") << WindowId::Jokes << "开心辞典 笑话大全　(笑话2条)" << 0
                                        << QStringList{"考试", "问路"} << 0 << "问"
                                        << "笑话大全" << QStringList{"问路"} << "问路\r\n\r\n有人问路。\r\n";
    }
    void eachWindowListsSearchesAndShows() {
        QFETCH(WindowId, id);
        QFETCH(QString, title);
        QFETCH(int, list);
        QFETCH(QStringList, listed);
        QFETCH(int, button);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QStringList, found);
        QFETCH(QString, entry);
        CollectionWindow* w = window(id);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        // The fetched list and entry hide the member functions of the same names, hence this->
        // here and below.
        QCOMPARE(this->entry(w), QString()); // creation shows no entry
        QCOMPARE(column(this->list(w, list), 1), listed);
        QVERIFY(this->list(w, list)->isColumnHidden(0));

        // Queued before the click, since the scripted dialog hands out its answer while the click
        // is being handled.
        m_dialog.answers.enqueue(typed);
        click(w, QStringLiteral("search%1").arg(button));
        QCOMPARE(m_dialog.captions, QStringList{caption});
        QCOMPARE(column(this->list(w, list), 1), found);
        // After a search with hits, the first of them is shown without a click.
        QCOMPARE(this->entry(w), entry);
        // A window with a single list may have no tab widget; where there is one, the search must
        // have brought its list to the front.
        if (auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("tabs")))
            QCOMPARE(tabs->currentIndex(), list);

        // A row click shows that row; a search without hits keeps list empty and entry as it was.
        click(w, QStringLiteral("refresh"));
        QTest::mouseClick(this->list(w, list)->viewport(), Qt::LeftButton, {},
                          this->list(w, list)->visualRect(this->list(w, list)->model()->index(1, 1)).center());
        const QString second = this->entry(w);
        QVERIFY(!second.isEmpty());
        // A text found in no record. The list goes empty, but the second row's entry stays and no
        // message appears.
        m_dialog.answers.enqueue(QStringLiteral("不会有的文字"));
        click(w, QStringLiteral("search%1").arg(button));
        QCOMPARE(this->list(w, list)->model()->rowCount(), 0);
        QCOMPARE(this->entry(w), second);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // A click on the first row of a window just opened need not change the current row, so showing
    // entries on row changes alone would leave this one empty.
    void clickOnTheCurrentFirstRowShowsIt() {
        CollectionWindow* w = window(WindowId::TwoPartSayings);
        QCOMPARE(entry(w), QString());
        QTest::mouseClick(list(w, 0)->viewport(), Qt::LeftButton, {},
                          list(w, 0)->visualRect(list(w, 0)->model()->index(0, 1)).center());
        QCOMPARE(entry(w), QStringLiteral("\r\n外甥打灯笼　　　－－ 照舅（旧）\r\n"));
    }

    // Searches by the answer, yet the list keeps its three columns: the hidden id, the riddle and
    // its kind. The answer must not turn up as a fourth.
    void riddleSearchShowsTextAndKindOnly() {
        CollectionWindow* w = window(WindowId::Riddles);
        m_dialog.answers.enqueue(QStringLiteral("重"));
        click(w, QStringLiteral("search2"));
        QCOMPARE(list(w, 0)->model()->columnCount(), 3);
        QCOMPARE(column(list(w, 0), 2), QStringList{"打一字"});
        QCOMPARE(list(w, 0)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("谜目"));
    }

    void cancelledOrEmptyDialogChangesNothing() {
        CollectionWindow* w = window(WindowId::TwoPartSayings);
        click(w, QStringLiteral("refresh"));
        const QString before = entry(w);
        // A null answer stands for a cancelled dialog and the blanks for an answer that trims to
        // nothing. Each of the two clicks takes one of them, in this order.
        m_dialog.answers.enqueue(std::nullopt);
        m_dialog.answers.enqueue(QStringLiteral("   "));
        click(w, QStringLiteral("search0"));
        click(w, QStringLiteral("search0"));
        QCOMPARE(column(list(w, 0), 1), (QStringList{"外甥打灯笼", "孔夫子搬家"}));
        QCOMPARE(entry(w), before);
    }

    void refreshReloadsBothListsAndKeepsTheTab() {
        CollectionWindow* w = window(WindowId::Sayings);
        auto* tabs = child<QTabWidget>(w, "tabs");
        QCOMPARE(tabs->currentIndex(), 0);
        // Taken in the order of the clicks: 孺子 goes to the first list and 丰年 to the second.
        m_dialog.answers.enqueue(QStringLiteral("孺子"));
        m_dialog.answers.enqueue(QStringLiteral("丰年"));
        click(w, QStringLiteral("search0"));
        click(w, QStringLiteral("search1"));
        QCOMPARE(column(list(w, 0), 1),
                 QStringList{"横眉冷对千夫指，俯首甘为孺子牛。"}); // the other tab's search left it
        QCOMPARE(column(list(w, 1), 1), QStringList{"瑞雪兆丰年。"});
        QCOMPARE(tabs->currentIndex(), 1);
        click(w, QStringLiteral("refresh"));
        QCOMPARE(list(w, 0)->model()->rowCount(), 2);
        QCOMPARE(list(w, 1)->model()->rowCount(), 2);
        QCOMPARE(tabs->currentIndex(), 1);
        // The second tab stays open, yet the entry shown is the first record of the first list.
        QVERIFY(entry(w).startsWith(QStringLiteral("\r\n学而时习之")));
    }

    // The riddle memo must not have the pale background that the memos of the five other windows
    // share.
    void riddleWindowKeepsTheWindowColour() {
        const QColor pale(240, 251, 255);
        QVERIFY(child<QPlainTextEdit>(window(WindowId::Riddles), "Memo1")->palette().color(QPalette::Base) != pale);
        for (WindowId id : {WindowId::Sayings, WindowId::TwoPartSayings, WindowId::DreamInterpretation,
                            WindowId::BrainTeasers, WindowId::Jokes})
            QCOMPARE(child<QPlainTextEdit>(window(id), "Memo1")->palette().color(QPalette::Base), pale);
    }

    // Each menu item selects its tab even when the window is already open, so w moves from tab 1
    // back to tab 0.
    void menuItemsOpenTheSayingsWindowOnTheirTab() {
        QWidget* main = windows::find(WindowId::Main);
        CollectionWindow* w = window(WindowId::Sayings);
        trigger(findAction(main, QStringLiteral("谚语俗语")));
        QVERIFY(w->isVisible());
        QCOMPARE(child<QTabWidget>(w, "tabs")->currentIndex(), 1);
        trigger(findAction(main, QStringLiteral("名人名言")));
        QCOMPARE(child<QTabWidget>(w, "tabs")->currentIndex(), 0);
        trigger(findAction(main, QStringLiteral("绕口令大全")));
        QCOMPARE(child<QTabWidget>(window(WindowId::BrainTeasers), "tabs")->currentIndex(), 1);
    }

    void theSuitesDialogAsksWithTheButtonsCaption() {
        SearchWordDialog* dig = m_suiteDialog;
        // Undoes the replacement made by init(), so the button now opens the real dialog.
        windows::set(WindowId::SearchWord, dig);
        dig->setPrompt(QStringLiteral("上次的提示"));
        QString seenCaption;
        // Queued before the click because the dialog blocks it until closed. Return in the edit
        // field accepts the answer, and seenCaption is still alive as the click has not returned
        // yet.
        QTimer::singleShot(0, dig, [dig, &seenCaption] {
            seenCaption = dig->windowTitle();
            child<QLineEdit>(dig, "Edit1")->setText(QStringLiteral("问"));
            QTest::keyClick(child<QLineEdit>(dig, "Edit1"), Qt::Key_Return);
        });
        CollectionWindow* w = window(WindowId::Jokes);
        click(w, QStringLiteral("search0"));
        QCOMPARE(seenCaption, QStringLiteral("笑话大全"));
        // The search sets only the title; a prompt left by another use of the dialog must survive
        // it.
        QCOMPARE(dig->prompt(), QStringLiteral("上次的提示"));
        QCOMPARE(column(list(w, 0), 1), QStringList{"问路"});
    }
};

MOZHI_TEST_MAIN(TestCollections)
#include "tst_collections.moc"
