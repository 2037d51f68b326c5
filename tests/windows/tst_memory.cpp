// The program's memory driven through the real windows: what the user is shown goes into the
// history, back and forward reopen the dictionaries, the star keeps words in the notebook, and the
// history and notebook windows list, search, reopen, export and import.
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "common/Memory.h"
#include "common/ReferenceWindow.h"
#include "lookup/LiteratureSearch.h"
#include "store/Database.h"
#include "store/Gbk.h"
#include "windows/characters/CharacterDictionaryWindow.h"
#include "windows/idioms/IdiomDictionaryWindow.h"
#include "windows/literature/LiteratureLibraryWindow.h"
#include "windows/memory/HistoryWindow.h"
#include "windows/memory/NotebookWindow.h"
#include "windows/words/WordDictionaryWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

// Each test starts from new program files, new windows and an empty user database, all set up by
// init(). A test looks words up with lookUp(), moves the clock with later(), and then checks the
// windows or the lists that the memory functions return. The temporary folder is not removed in
// cleanup() but when the next init() replaces it, by which time the database inside has been
// closed.
class TestMemory : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first if both are still set at the end.
    std::optional<WindowFixture> m_fx;

    ReferenceWindow* show(WindowId id) {
        auto* w = m_fx->window<ReferenceWindow>(id);
        w->show();
        return w;
    }
    // Moves only the test clock, without waiting. Tests call it between lookups so that each gets
    // its own time and the newest-first order is certain.
    void later(int seconds) { m_fx->doubles().clock->time = m_fx->doubles().clock->time.addSecs(seconds); }
    // Gives the history as "dictionary:headword" in the order of the rows, newest first, so that
    // one comparison covers both content and order.
    QStringList history() {
        QStringList out;
        for (const user::HistoryRow& r : memory::history()->rows())
            out << r.lookup.dictionary + QLatin1Char(':') + r.lookup.headword;
        return out;
    }
    // Triggers an action and lets the entry it shows be remembered.
    void step(QAction* action) {
        // The single millisecond of waiting afterwards is there to run the event loop, not to let
        // time pass; the history's times come from the test clock.
        action->trigger();
        QTest::qWait(1);
    }
    void activate(QWidget* w) {
        // Key presses meant for shortcuts need an active window. If activation fails, QVERIFY
        // returns from this helper only: the test is marked as failed, but its caller carries on.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Looks a text up the way a user's typing does.
    void lookUp(WindowId id, const QString& text) {
        auto* w = show(id);
        // A cast across to a second base class, so this helper works only for windows that also
        // implement LookupTarget. The window is shown first because entries shown in a hidden
        // window are not remembered.
        dynamic_cast<LookupTarget*>(static_cast<QWidget*>(w))->searchFromOutside(text);
        QTest::qWait(1); // the entry is remembered once the window has it on the screen
    }

private slots:
    // The order matters: the program's files are written and the user database is opened before
    // suite() is called, so the windows find both in place.
    void init() {
        m_dir.emplace();
        m_fx.emplace();
        // The tables of one dictionary are tied by id: 墨 has id 4 in both hanzi files, and 一心一意
        // has 7 in both chengyu files. Several entries exist for a certain test. 一心一意 is both an
        // idiom and a word, so that one star can be seen in two dictionaries, and 汉语 begins with a
        // line that is only a heading. Changing a text here can change the glosses, exports and
        // searches expected further down.
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|1", "1|一|yī|一|GGLL|GGLL|1|4E00|1|1"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"4|写字绘画用的黑色颜料。|书画用的颜料。", "1|数目。|"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp",
                  {"7|一心一意|yi|yī xīn yī yì|yxyy", "8|一马当先|yi|yī mǎ dāng xiān|ymdx"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"7|形容做事专心。|《三国志》|他一心一意地读书。|专心致志|三心二意|\\N",
                   "8|作战时策马冲在前面。|\\N|\\N|\\N|\\N|\\N"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"5|一心一意", "6|墨水", "7|汉语"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr",
                  {"5|yī xīn yī yì|yixinyiyi|心思专一。", "6|mò shuǐ|moshui|写字用的水。",
                   "7|hàn yǔ|hanyu|【英文释义】（据 CC-CEDICT）\r\n[Hàn yǔ] Chinese language\r\n【例】汉语课"})
            .rows("enci.edt", "enci", "id|title", {"1|hello"})
            .rows("enci.dbf", "enci", "id|title|a", {"1|hello|<S C=\"trans\">喂</S>"})
            .rows("enci.dbf", "enci2", "id|title", {"1|hello"})
            .rows("sici.idb", "sici", "id|tm|zz|nd|tc|lb",
                  {"3|静夜思|李白|唐代|五言绝句|思乡", "4|春晓|孟浩然|唐代|五言绝句|春"})
            .rows("sici.dbf", "sici", "id|nr|yw|zs|jx",
                  {"3|床前明月光，疑是地上霜。|||", "4|春眠不觉晓，处处闻啼鸟。|||"})
            .rows("kangxi.db", "kangxi", "id|zi|bs", {"1|一|一", "2|墨|土"})
            .rows("zclb.db", "lb", "id|t|pid|yid|cnt|zz",
                  {"2|史部|0|2|1|\\N", "4|正史类|2|4|1|\\N", "45|史记|4|45|3|司马迁", "1453|本纪一|45|1453|0|司马迁",
                   "1454|本纪二|45|1454|0|司马迁"})
            .rows("gdwx.dbf", "wenxue", "id|nr|pid|lbid",
                  {"45|史记者，司马迁所作。|45|45", "1453|太史公曰：五帝之事。|45|1453",
                   "1454|项羽者，下相人也。|45|1454"})
            .rows("riched.dll", "xiaohua", "id|a|b", {"1|考试|老师说“及格”……", "2|问路|有人问路。"})
            .write();
        QVERIFY(QDir().mkpath(m_fx->folder().filePath(QStringLiteral("html")))); // the English pages
        // open() returns a description of the problem, and an empty string means success.
        const QString problem = memory::open(m_dir->filePath(QStringLiteral("user.db")));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        m_fx->suite();
        // Lets work queued while the windows were made finish before the test begins;
        // nothingRememberedBeforeTheUserLooks() relies on it leaving no entry behind.
        QTest::qWait(1);
    }
    void cleanup() {
        // The windows go before the database is closed, so none of them is left to use it
        // afterwards.
        m_fx.reset();
        memory::close();
    }

    // Entries the windows show while hidden (as when they are made) are nothing the user saw.
    void nothingRememberedBeforeTheUserLooks() {
        // The windows have been made by init() at this point, but no test step has shown one.
        QCOMPARE(history(), QStringList{});
        QVERIFY(!memory::trail().canGoBack());
    }

    // Lookups in three dictionaries, back twice, forward once: each lands on its window and entry.
    void backAndForwardAcrossTheSuite() {
        lookUp(WindowId::WordDictionary, QStringLiteral("墨水"));
        later(5);
        // Only the beginning is typed: 一马 is enough to bring up 一马当先.
        lookUp(WindowId::IdiomDictionary, QStringLiteral("一马"));
        later(5);
        lookUp(WindowId::CharacterDictionary, QStringLiteral("一"));
        QCOMPARE(history(), (QStringList{"characters:一", "idioms:一马当先", "words:墨水"}));

        auto* zid = m_fx->window<ReferenceWindow>(WindowId::CharacterDictionary);
        auto* chengyu = m_fx->window<ReferenceWindow>(WindowId::IdiomDictionary);
        auto* cidan = m_fx->window<ReferenceWindow>(WindowId::WordDictionary);
        QVERIFY(zid->backAction()->isEnabled());
        // The newest entry is on the screen, so there is nothing to go forward to.
        QVERIFY(!zid->forwardAction()->isEnabled());
        later(5);
        // The way back is shared by all the windows: the action of the character dictionary brings
        // up the idiom window.
        step(zid->backAction());
        QCOMPARE(chengyu->currentHeadword(), QStringLiteral("一马当先"));
        QVERIFY(chengyu->isVisible());
        later(5);
        step(chengyu->backAction());
        QCOMPARE(cidan->currentHeadword(), QStringLiteral("墨水"));
        // 墨水 was the first lookup, so the way back ends here.
        QVERIFY(!cidan->backAction()->isEnabled());
        later(5);
        // By the test clock the lookups were at 0, 5 and 10 seconds, the two steps back at 15 and
        // 20, and this step forward is at 25. Last seen, 一马当先 is therefore at 25, 墨水 at 20 and 一
        // at 10, which is the order the history must show.
        step(cidan->forwardAction());
        QCOMPARE(chengyu->currentHeadword(), QStringLiteral("一马当先"));
        QVERIFY(chengyu->forwardAction()->isEnabled());
        // Going back is looking up again: the entries move up in the history, once each.
        QCOMPARE(history(), (QStringList{"idioms:一马当先", "words:墨水", "characters:一"}));

        // Alt+Left in a window goes back as well.
        activate(chengyu);
        // The step forward left 一马当先 as the current entry with 墨水 before it, so one step back must
        // reach 墨水.
        QTest::keyClick(chengyu, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(cidan->currentHeadword(), QStringLiteral("墨水"));
    }

    // Poems and the Kangxi dictionary are remembered too, and reopened by title and character.
    void poemsAndKangxi() {
        lookUp(WindowId::Poetry, QStringLiteral("春晓"));
        later(5);
        lookUp(WindowId::KangxiDictionary, QStringLiteral("墨"));
        QCOMPARE(history(), (QStringList{"kangxi:墨", "poetry:春晓"}));
        // The last row is the oldest, the poem. Its gloss is put together from author and dynasty,
        // not taken from the poem's text.
        QCOMPARE(memory::history()->rows().last().lookup.gloss, QStringLiteral("孟浩然〔唐代〕"));
        later(5);
        // A second poem in the same window, so that going back two steps has to change the entry
        // shown there and not merely raise the window.
        lookUp(WindowId::Poetry, QStringLiteral("静夜"));
        later(5);
        QVERIFY(memory::goBack());
        QTest::qWait(1);
        QCOMPARE(m_fx->window<ReferenceWindow>(WindowId::KangxiDictionary)->currentHeadword(), QStringLiteral("墨"));
        // Passes over 静夜思, the newest entry, and lands on the poem that was looked up first.
        QVERIFY(memory::goBack());
        QTest::qWait(1);
        QCOMPARE(m_fx->window<ReferenceWindow>(WindowId::Poetry)->currentHeadword(), QStringLiteral("春晓"));
    }

    // A text of the literature library and a joke are remembered with their own numbers, and
    // found again by them; the history's bound is a setting.
    void literatureCollectionsAndTheBound() {
        auto* gdwx = m_fx->window<LiteratureLibraryWindow>(WindowId::LiteratureLibrary);
        gdwx->show();
        // This window is given an SQL statement and not a word, so the test builds one for the
        // text with id 1453.
        gdwx->shownr(literature::textStatement(1453));
        QTest::qWait(1);
        later(5);
        auto* jokes = show(WindowId::Jokes);
        auto* list = jokes->findChild<QTableView*>();
        // Clicks the second row, 问路. The click goes to the viewport because the view's rectangles
        // are in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
        QTest::qWait(1);
        QCOMPARE(history(), (QStringList{"jokes:问路", "literature:本纪一"}));
        // The number after the colon is the joke's id, 2 for 问路 and 1 for 考试 below.
        QCOMPARE(memory::history()->rows().first().lookup.ref, QStringLiteral("0:2"));
        // A literature text has no separate explanation, so its gloss comes from the text itself.
        QCOMPARE(memory::history()->rows().last().lookup.gloss, QStringLiteral("太史公曰：五帝之事。"));

        later(5);
        // Puts another text on the screen first; otherwise reopening 1453 would prove nothing, as
        // it would still be showing.
        gdwx->shownr(literature::textStatement(1454));
        QTest::qWait(1);
        // Reopening takes the dictionary, the headword and the entry's own number, the same values
        // that the history keeps.
        QVERIFY(memory::reopen(QStringLiteral("literature"), QStringLiteral("本纪一"), QStringLiteral("1453")));
        QCOMPARE(gdwx->currentEntry().ref, QStringLiteral("1453"));
        QVERIFY(child<QTextEdit>(gdwx, "rc")->toPlainText().contains(QStringLiteral("五帝之事")));
        QVERIFY(memory::reopen(QStringLiteral("jokes"), QStringLiteral("考试"), QStringLiteral("0:1")));
        QVERIFY(child<QPlainTextEdit>(jokes, "Memo1")->toPlainText().contains(QStringLiteral("及格")));

        // A lower limit takes effect at once: the rows already stored are cut down to one without
        // waiting for the next lookup.
        memory::setHistoryLimit(1);
        QCOMPARE(memory::history()->count(), 1);
        QCOMPARE(memory::historyLimit(), 1);
    }

    // A word starred in one dictionary is starred wherever it shows; Ctrl+D takes it out again.
    void starEverywhere() {
        lookUp(WindowId::IdiomDictionary, QStringLiteral("一心"));
        auto* chengyu = m_fx->window<ReferenceWindow>(WindowId::IdiomDictionary);
        // The star can be used only while there is an entry to keep; this one is not in the
        // notebook yet.
        QVERIFY(chengyu->starAction()->isEnabled());
        QVERIFY(!chengyu->starAction()->isChecked());
        chengyu->starAction()->trigger();
        QVERIFY(chengyu->starAction()->isChecked());
        // The action's text changes with its state and now offers to take the word out.
        QCOMPARE(chengyu->starAction()->text(), QStringLiteral("移出生词本"));
        const QList<user::NotebookWord> words = memory::notebook()->words();
        QCOMPARE(words.size(), 1);
        QCOMPARE(words.first().headword, QStringLiteral("一心一意"));
        QCOMPARE(words.first().dictionary, QStringLiteral("idioms"));
        // The notebook entry is gathered from both idiom tables: the pinyin from chengyu.edt, the
        // meaning and the example from chengyu.dbf.
        QCOMPARE(words.first().pinyin, QStringLiteral("yī xīn yī yì"));
        QCOMPARE(words.first().meaning, QStringLiteral("形容做事专心。"));
        QCOMPARE(words.first().example, QStringLiteral("他一心一意地读书。"));

        lookUp(WindowId::WordDictionary, QStringLiteral("一心"));
        auto* cidan = m_fx->window<ReferenceWindow>(WindowId::WordDictionary);
        QCOMPARE(cidan->currentHeadword(), QStringLiteral("一心一意"));
        // The star belongs to the headword and not to the dictionary it was set in, so the word
        // dictionary shows it as well.
        QVERIFY(cidan->starAction()->isChecked());
        activate(cidan);
        QTest::keyClick(cidan, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!memory::isStarred(QStringLiteral("一心一意")));
        // The idiom window still shows the word and must drop its star without a new lookup.
        QVERIFY(!chengyu->starAction()->isChecked());
    }

    // A heading alone on its line says nothing of the meaning: the history and the notebook skip it.
    void glossesSkipHeadings() {
        lookUp(WindowId::WordDictionary, QStringLiteral("汉语"));
        // The entry's first line is only a heading with its source, so the gloss is the line after
        // it.
        QCOMPARE(memory::history()->rows().first().lookup.gloss, QStringLiteral("[Hàn yǔ] Chinese language"));
        m_fx->window<ReferenceWindow>(WindowId::WordDictionary)->starAction()->trigger();
        // The notebook keeps the following lines too, with \r\n turned into \n. The line 【例】汉语课
        // stays because text follows its heading.
        QCOMPARE(memory::notebook()->words().first().meaning,
                 QStringLiteral("[Hàn yǔ] Chinese language\n【例】汉语课"));
    }

    // Without a user database the lookups and the way back work; nothing is kept, no star.
    void withoutADatabase() {
        // Closes the database early; cleanup() will call close() a second time, so that call has
        // to be harmless.
        memory::close();
        lookUp(WindowId::WordDictionary, QStringLiteral("墨水"));
        later(5);
        lookUp(WindowId::IdiomDictionary, QStringLiteral("一马"));
        auto* chengyu = m_fx->window<ReferenceWindow>(WindowId::IdiomDictionary);
        // An entry is on the screen, yet the star stays disabled, because there is no notebook to
        // put the word in.
        QVERIFY(!chengyu->starAction()->isEnabled());
        // The way back does not depend on the database: two lookups made without one are enough
        // for a step back.
        QVERIFY(memory::goBack());
        QCOMPARE(m_fx->window<ReferenceWindow>(WindowId::WordDictionary)->currentHeadword(), QStringLiteral("墨水"));
    }

    // The history window: today's lookups newest first, a search, a double click that reopens.
    void historyWindow() {
        lookUp(WindowId::WordDictionary, QStringLiteral("墨水"));
        later(5);
        lookUp(WindowId::IdiomDictionary, QStringLiteral("一心"));
        auto* w = m_fx->window<HistoryWindow>(WindowId::History);
        w->show();
        auto* view = child<QTreeView>(w, "historyList");
        QAbstractItemModel* model = view->model();
        // The model is a tree: the top level has one row per day, and the lookups are that day's
        // children. Both lookups fall on the same day, so there is one top row with the count 2 in
        // its label.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("今天（2）"));
        const QModelIndex day = model->index(0, 0);
        // In the child rows column 1 is the dictionary, column 2 the headword and column 3 the
        // gloss.
        QCOMPARE(model->index(0, 2, day).data().toString(), QStringLiteral("一心一意"));
        QCOMPARE(model->index(0, 1, day).data().toString(), QStringLiteral("成语"));
        QCOMPARE(model->index(0, 3, day).data().toString(), QStringLiteral("形容做事专心。"));
        QCOMPARE(model->index(1, 2, day).data().toString(), QStringLiteral("墨水"));

        // The search covers the glosses: 写字 does not occur in 墨水, only in its explanation 写字用的水。
        child<QLineEdit>(w, "historySearch")->setText(QStringLiteral("写字"));
        QCOMPARE(model->rowCount(model->index(0, 0)), 1);
        // The day's index is asked for again, since an index taken before the filter changed may
        // no longer be valid.
        QCOMPARE(model->index(0, 2, model->index(0, 0)).data().toString(), QStringLiteral("墨水"));

        later(5);
        // Moves the current entry away from 墨水 while the search is still set. The gloss of 一马当先
        // has no 写字, so the first row stays 墨水.
        lookUp(WindowId::IdiomDictionary, QStringLiteral("一马"));
        const QModelIndex row = model->index(0, 2, model->index(0, 0));
        // Sends the view's signal directly, which spares the test the timing of a real double
        // click.
        emit view->doubleClicked(row);
        auto* cidan = m_fx->window<ReferenceWindow>(WindowId::WordDictionary);
        QCOMPARE(cidan->currentHeadword(), QStringLiteral("墨水"));

        // Export as a table.
        const QString file = m_dir->filePath(QStringLiteral("history.tsv"));
        QVERIFY(w->exportTo(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("时间\t词典\t词条\t释义"));
        // The heading and three entries. The search for 写字 is still set, so the export covers the
        // whole history and not just the rows listed, and reopening 墨水 has added no second row for
        // it.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.join(QLatin1Char('\n')).contains(QStringLiteral("\t词语\t墨水\t写字用的水。")));
    }

    // The notebook window: import a GBK list into a named list (a word no dictionary has is
    // reported), list by it, export a deck and a table.
    void notebookWindow() {
        const QString list = m_dir->filePath(QStringLiteral("words.txt"));
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Five lines: two words from the dictionaries, a blank line, a word that none of them
            // has, and a word followed by a tab and a translation. The inner block closes the
            // file, so everything is written out before the import reads it.
            f.write(gbk::encode(QStringLiteral("一心一意\r\n墨\r\n\r\n没有的词\r\nhello\t你好\r\n")));
        }
        lookUp(WindowId::WordDictionary, QStringLiteral("墨水"));
        // This word is starred by hand and put on no list, to set it apart from the imported ones.
        m_fx->window<ReferenceWindow>(WindowId::WordDictionary)->starAction()->trigger();

        auto* w = m_fx->window<NotebookWindow>(WindowId::Notebook);
        w->show();
        w->importFile(list, QStringLiteral("第一课"));
        const QStringList said = m_fx->doubles().messages->texts();
        QVERIFY2(said.size() == 1, qPrintable(said.join(QLatin1Char('|'))));
        // The blank line is not counted, but the unknown word is: 一心一意, 墨, 没有的词 and hello make 4.
        QVERIFY2(said.first().contains(QStringLiteral("读到4个词语")), qPrintable(said.first()));
        QVERIFY2(said.first().contains(QStringLiteral("没有的词")), qPrintable(said.first()));

        auto* table = child<QTableView>(w, "notebookTable");
        QAbstractItemModel* model = table->model();
        // Three imported words and the starred 墨水. The unknown word is reported but not added.
        QCOMPARE(model->rowCount(), 4);
        QStringList shown;
        // Pairs the word in column 0 with the dictionary name in column 3. 一心一意 is in the word
        // dictionary as well, but must be listed as an idiom.
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 0).data().toString() + QLatin1Char('/') + model->index(r, 3).data().toString();
        QVERIFY2(shown.contains(QStringLiteral("一心一意/成语")), qPrintable(shown.join(' ')));
        QVERIFY(shown.contains(QStringLiteral("墨/汉字")));
        QVERIFY(shown.contains(QStringLiteral("hello/英语")));
        QVERIFY(shown.contains(QStringLiteral("墨水/词语")));

        // The current word is read by its pinyin: 墨 has its syllable recorded.
        m_fx->folder().record({"syllables/cmn-mo4.mp3"});
        // The recording's name is the syllable with its tone as a digit, so mò becomes mo4. The
        // row is looked for by its word, so the test does not depend on the table's order.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == QStringLiteral("墨"))
                table->setCurrentIndex(model->index(r, 0));
        QTest::mouseClick(child<QPushButton>(w, "readWord"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().playerLog.last(), QStringLiteral("play:syllables/cmn-mo4.mp3"));

        auto* lists = child<QComboBox>(w, "notebookList");
        // Choosing the list by its text keeps the test independent of the other items in the box.
        lists->setCurrentIndex(lists->findText(QStringLiteral("第一课")));
        QCOMPARE(model->rowCount(), 3); // the starred word is on no list

        const QString deck = m_dir->filePath(QStringLiteral("deck.apkg"));
        // Only success and a file that is not empty are checked; the content of the deck is not
        // examined.
        QVERIFY(w->exportAnki(deck, anki::Cards::Both));
        QVERIFY(QFileInfo(deck).size() > 0);
        const QString text = m_dir->filePath(QStringLiteral("words.tsv"));
        QVERIFY(w->exportText(text));
        QFile t(text);
        QVERIFY(t.open(QIODevice::ReadOnly));
        const QString body = QString::fromUtf8(t.readAll());
        // One line per word, separated by tabs: headword, pinyin, meaning, example. The details
        // were filled in from the dictionary, since the imported file held only the word.
        QVERIFY(body.contains(QStringLiteral("一心一意\tyī xīn yī yì\t形容做事专心。\t他一心一意地读书。")));
        // Unlike the history's export, this one follows the list chosen in the window, so 墨水 must
        // be absent.
        QVERIFY(!body.contains(QStringLiteral("墨水"))); // what the list shows
    }
};

MOZHI_TEST_MAIN(TestMemory)
#include "tst_memory.moc"
