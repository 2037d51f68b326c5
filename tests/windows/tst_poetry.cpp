/*
 * Drives the poetry window the way a user does, by clicks, typed text and menu actions, and checks
 * its lists, entry, tabs, messages and copied text against a collection of eight poems. Qt Test
 * runs init and cleanup around each test function and each data row, so each starts with a new
 * fixture, a new window and untouched lists. Small helpers look widgets up by object name and turn
 * a list into plain strings, which leaves the tests as an action followed by comparisons.
 * Messages, opened pages and speech go to recording doubles, where the tests read them back.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"
#include "store/Catalogue.h"
#include "windows/poetry/PoetryWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The runs of red text in a rich-text view, in order.
QStringList redRuns(QTextEdit* view) {
    QStringList runs;
    // A fragment is a stretch of text in one format within a paragraph, so each separate red word
    // gives one entry, and two red words that touch would come out as one.
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() == Qt::red)
                runs << it.fragment().text();
    return runs;
}

} // namespace

class TestSici : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Taken from the new fixture in each init, so it is good only until the cleanup that follows.
    PoetryWindow* m_w = nullptr;

    QTableView* list(const char* name) { return child<QTableView>(m_w, name); }
    // The author list uq2 has the name in its first column; the poem lists start with the id, so
    // their title is in column 1. Comparing with a QByteArray compares the text, not the pointers.
    QStringList titles(const char* name) { return column(list(name), name == QByteArray("uq2") ? 0 : 1); }
    QTextEdit* rc() { return child<QTextEdit>(m_w, "rc"); }
    QTabWidget* tabs() { return child<QTabWidget>(m_w, "tabs"); }
    QString entryTitle() { return child<QGroupBox>(m_w, "rcFrame")->title(); }

    // Clicks in the last column because column 0, the id, is hidden in poem lists and a hidden
    // cell has no area to hit. The row is scrolled into view first, since the click is given in
    // viewport coordinates.
    void clickRow(QTableView* view, int row) {
        const QModelIndex index = view->model()->index(row, view->model()->columnCount() - 1);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    void clickDynasty(const QString& dynasty) {
        auto* box = child<QListWidget>(m_w, "ListBox1");
        // value(0) gives a null pointer when no item has that text, which the check below reports.
        QListWidgetItem* item = box->findItems(dynasty, Qt::MatchExactly).value(0);
        QVERIFY(item);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(item).center());
    }
    // The field is the object name of a radio button, such as byTitle or byContent. setText
    // replaces what an earlier search left in the box, so calls can follow one another in a test.
    void quick(const char* field, const QString& text) {
        child<QRadioButton>(m_w, field)->setChecked(true);
        child<QLineEdit>(m_w, "eso")->setText(text);
        QTest::keyClick(child<QLineEdit>(m_w, "eso"), Qt::Key_Return); // Enter acts as "查找"
    }
    // Reads the ids that a content search stored, through a connection of its own and not through
    // the window's list.
    QStringList tmpid() {
        Database db = Catalogue::openBound(QStringLiteral("sici.idb"));
        const RowTable rows = db.query(QStringLiteral("select id from tmpid"));
        QStringList ids;
        for (int r = 0; r < rows.rowCount(); ++r)
            ids << rows.valueAt(r, 0);
        return ids;
    }

private slots:
    void init() {
        m_fx.emplace();
        // The rows hold near misses on purpose: 盛唐 contains 唐, 五绝句 begins with 五绝, 山水田园 begins
        // with 山水 without being equal to it, and 静女 shares only its first character with 静夜思. The
        // author of poem 8 has no row in poet, and that poem has no text row. Changing a row
        // shifts the results expected in several tests.
        m_fx->kit()
            .allFiles()
            .rows("sici.idb", "sici", "id|tm|zz|nd|tc|lb",
                  {"1|静夜思|李白|唐|五绝|抒怀", "2|望庐山瀑布|李白|唐|七绝|山水", "3|春晓|孟浩然|唐|五绝|记时",
                   "4|水调歌头|苏轼|宋|\\N|\\N", "5|饮酒|陶渊明|东晋|五古|山水田园", "6|虞美人|李煜|五代十国|词|怀古",
                   "7|登鹳雀楼|王之涣|盛唐|五绝句|山水", "8|静女|佚名|先秦|四古|闺情"})
            .rows("sici.idb", "poet", "zz|nd|js",
                  {"李白|唐|李白，字太白，号青莲居士。", "孟浩然|唐|\\N", "苏轼|宋|苏轼，字子瞻。",
                   "陶渊明|东晋|名潜。", "李煜|五代|南唐后主。", "王之涣|盛唐|  "})
            .rows("sici.dbf", "sici", "id|nr|yw|zs|jx",
                  {"1|床前明月光，疑是地上霜。举头望明月，低头思故乡。|月光照在床前。|疑：好像。|"
                   "诗人写“思乡”之情——真切。",
                   "2|日照香炉生紫烟，遥看瀑布挂前川。|\\N|\\N|\\N", "3|春眠不觉晓，处处闻啼鸟。|\\N|\\N|\\N",
                   "4|明月几时有？把酒问青天。|\\N|\\N|\\N", "5|采菊东篱下，悠然见南山。|\\N|\\N|\\N",
                   "6|春花秋月何时了，往事知多少。|\\N|\\N|\\N", "7|白日依山尽，黄河入海流。|\\N|\\N|\\N"})
            .count(counts::Count::Poems, 8) // the title states the count the content gives
            .write();
        m_w = m_fx->window<PoetryWindow>(WindowId::Poetry);
        QVERIFY(m_w);
    }
    void cleanup() { m_fx.reset(); }

    void creationListsTangAuthorsAndLiBai() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("墨知诗词大全　(诗词8首)"));
        QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("按朝代检索"));
        // 王之涣 is listed because his dynasty 盛唐 contains 唐. The list below then holds the works of
        // the first author only.
        QCOMPARE(titles("uq2"), (QStringList{"李白", "孟浩然", "王之涣"}));
        QCOMPARE(list("uq2")->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("作者"));
        QCOMPARE(titles("uq3"), (QStringList{"静夜思", "望庐山瀑布"}));
        QCOMPARE(titles("uq1").size(), 8);
        QCOMPARE(titles("uq4").size(), 8);
        QVERIFY(list("uq1")->isColumnHidden(0));
        // The lists are filled at the start, but the entry stays empty until something is chosen.
        QVERIFY(rc()->toPlainText().isEmpty());
        QCOMPARE(child<QComboBox>(m_w, "cd")->currentText(), QStringLiteral("朝代不限"));
        // The 16 items include 朝代不限 itself, which leaves 15 dynasties to choose from.
        QCOMPARE(child<QComboBox>(m_w, "cd")->count(), 16);
        QCOMPARE(child<QLineEdit>(m_w, "Edit1")->text(), QStringLiteral("请输入作品名称"));
    }

    void dynastyClickRefillsAuthorsWorksAndEntry_data() {
        QTest::addColumn<QString>("dynasty");
        QTest::addColumn<QStringList>("authors");
        QTest::addColumn<QStringList>("works");
        QTest::addColumn<QString>("entryTitle");
        QTest::newRow("宋") << "宋" << QStringList{"苏轼"} << QStringList{"水调歌头"} << "苏轼 : 水调歌头";
        QTest::newRow("五代 matches 五") << "五代" << QStringList{"李煜"} << QStringList{"虞美人"} << "李煜 : 虞美人";
        QTest::newRow("魏晋 matches 晋") << "魏晋" << QStringList{"陶渊明"} << QStringList{"饮酒"} << "陶渊明 : 饮酒";
        // Three authors match, but the works are only the two by 李白, the first of them.
        QTest::newRow("唐 takes 盛唐 too") << "唐" << QStringList{"李白", "孟浩然", "王之涣"}
                                           << QStringList{"静夜思", "望庐山瀑布"} << "李白 : 静夜思";
    }
    // One click has to set off the whole chain: authors of the dynasty, works of the first author,
    // entry of the first work.
    void dynastyClickRefillsAuthorsWorksAndEntry() {
        QFETCH(QString, dynasty);
        QFETCH(QStringList, authors);
        QFETCH(QStringList, works);
        QFETCH(QString, entryTitle);
        clickDynasty(dynasty);
        QCOMPARE(titles("uq2"), authors);
        // The header keeps the full name clicked, 五代作者, although the matching uses only 五.
        QCOMPARE(list("uq2")->model()->headerData(0, Qt::Horizontal).toString(), dynasty + "作者");
        QCOMPARE(titles("uq3"), works);
        QCOMPARE(list("uq3")->model()->headerData(1, Qt::Horizontal).toString(), authors.first() + "作品");
        QVERIFY(list("uq3")->isColumnHidden(0));
        // The fetched column hides the helper of the same name, so the helper is called through
        // this.
        QCOMPARE(this->entryTitle(), entryTitle);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void authorAndWorkClicksFollow() {
        clickRow(list("uq2"), 1);
        // Choosing an author also opens the first work, so the entry below changes with no click
        // in uq3.
        QCOMPARE(titles("uq3"), QStringList{"春晓"});
        QCOMPARE(entryTitle(), QStringLiteral("孟浩然 : 春晓"));
        // Going back to 李白 refills uq3 with his two works; before that it has one row, and row 1
        // would not exist.
        clickRow(list("uq2"), 0);
        clickRow(list("uq3"), 1);
        QCOMPARE(entryTitle(), QStringLiteral("李白 : 望庐山瀑布"));
        QCOMPARE(child<QLabel>(m_w, "poemLabel")->text(), QStringLiteral("李白:望庐山瀑布"));
    }

    void titleBoxSearchesFromTheFirstChineseCharacter() {
        auto* edit = child<QLineEdit>(m_w, "Edit1");
        // The first click clears the hint 请输入作品名称, so that typing starts in an empty box.
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(edit->text(), QString());
        QTest::keyClicks(edit, "jing");
        QCOMPARE(titles("uq4").size(), 8); // untouched
        QCOMPARE(tabs()->currentIndex(), 1);
        // Set as a whole, as an input method would deliver it. Poems 1 and 8 begin with 静; the
        // result tab 0 comes to the front and the first hit is opened.
        edit->setText(QStringLiteral("静"));
        QCOMPARE(titles("uq4"), (QStringList{"静夜思", "静女"}));
        QCOMPARE(list("uq4")->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("作者"));
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(entryTitle(), QStringLiteral("李白 : 静夜思"));
        // Not a prefix: silent, the list emptied, the tab and entry kept.
        tabs()->setCurrentIndex(2);
        edit->setText(QStringLiteral("夜"));
        QCOMPARE(titles("uq4"), QStringList{});
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(entryTitle(), QStringLiteral("李白 : 静夜思"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void quickSearches_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("message");
        // 海 occurs in the text of poem 7 but in no title, so a title search has to come back
        // empty.
        QTest::newRow("title") << "byTitle"
                               << " 海 " << QStringList{} << "没有检索结果,请检查输入内容是否有误?";
        QTest::newRow("title substring") << "byTitle"
                                         << "楼" << QStringList{"登鹳雀楼"} << "";
        // 李 finds both 李白 and 李煜, in id order.
        QTest::newRow("author substring") << "byAuthor"
                                          << "李" << QStringList{"静夜思", "望庐山瀑布", "虞美人"} << "";
        QTest::newRow("empty") << "byTitle"
                               << "  " << QStringList{} << "请输入要查询的内容?";
        QTest::newRow("content of one character") << "byContent"
                                                  << "月" << QStringList{} << "查内容至少要输入两个汉字！";
        // The limit counts a Chinese character as two and a letter as one: 月 makes 2 and abc 3,
        // both refused, while abcd makes 4 and is searched, though nothing is found.
        QTest::newRow("content of three letters") << "byContent"
                                                  << "abc" << QStringList{} << "查内容至少要输入两个汉字！";
        QTest::newRow("four letters are searched") << "byContent"
                                                   << "abcd" << QStringList{} << "没有检索结果,请检查输入内容是否有误?";
    }
    // An empty found column covers two outcomes, told apart by the message: the search was
    // refused, or it ran without a hit.
    void quickSearches() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QFETCH(QString, message);
        const QStringList before = titles("uq4");
        // The temporary byte array lives until the end of this statement, which is as long as
        // quick() needs the pointer.
        quick(field.toLatin1().constData(), text);
        QCOMPARE(m_fx->doubles().messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!found.isEmpty()) {
            QCOMPARE(titles("uq4"), found);
            QCOMPARE(tabs()->currentIndex(), 0);
        } else if (message != QStringLiteral("没有检索结果,请检查输入内容是否有误?")) {
            // Applies to the empty input and to content that is too short. For a search without a
            // hit the list is not compared.
            QCOMPARE(titles("uq4"), before); // a refused search leaves the list
        }
    }

    void contentSearchRefillsTmpidAndKeepsTheHighlight() {
        tmpid(); // the file exists
        {
            Database db = Catalogue::openBound(QStringLiteral("sici.idb"));
            // Poem 8 cannot match 明月, so its id would show up below if the search did not empty
            // the table before filling it.
            db.execute(QStringLiteral("replace INTO tmpid(id) VALUES (8);"));
        }
        quick("byContent", QStringLiteral("明月"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        // The search works in two steps: the ids of matching texts go into tmpid, and the result
        // list shows the poems with those ids.
        QCOMPARE(tmpid(), (QStringList{"1", "4"}));
        QCOMPARE(titles("uq4"), (QStringList{"静夜思", "水调歌头"}));
        QCOMPARE(m_w->highlightWord(), QStringLiteral("明月"));
        // The first hit, poem 1, is opened at once. It has the word twice, in 床前明月光 and 举头望明月; its
        // translation has only 月光, which is not marked.
        QCOMPARE(redRuns(rc()), (QStringList{"明月", "明月"}));
        // A poem from the browse-all list still has the word in red.
        tabs()->setCurrentIndex(2);
        // Row 3 counts from 0, so this is poem 4, where the word stands once.
        clickRow(list("uq1"), 3);
        QCOMPARE(entryTitle(), QStringLiteral("苏轼 : 水调歌头"));
        QCOMPARE(redRuns(rc()), QStringList{"明月"});
        QVERIFY(rc()->toPlainText().contains(QStringLiteral("明月几时有")));
        // The next search empties the table first.
        quick("byContent", QStringLiteral("春眠"));
        QCOMPARE(tmpid(), QStringList{"3"});
        QCOMPARE(titles("uq4"), QStringList{"春晓"});
        // A refused search keeps the word; a title search clears it.
        quick("byContent", QStringLiteral("春"));
        // 春 alone counts 2 of the 4 needed, so the search is refused before it touches the word
        // kept from 春眠.
        QCOMPARE(m_w->highlightWord(), QStringLiteral("春眠"));
        quick("byTitle", QStringLiteral("春"));
        QCOMPARE(m_w->highlightWord(), QString());
        QCOMPARE(redRuns(rc()), QStringList{});
    }

    // In the rows below, dynasty 7 is 五代 and 6 is 唐, genre 7 is 五绝 and category 5 is 山水. These are
    // positions in the combo boxes, so a changed order of items there needs new numbers here.
    void advancedSearch_data() {
        QTest::addColumn<int>("dynasty");
        QTest::addColumn<int>("genre");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("highlight");
        // Item numbers count the "…不限" item as 0.
        QTest::newRow("五代 matches every nd holding 五") << 7 << 0 << 0 << ""
                                                          << "" << QStringList{"虞美人"} << "";
        QTest::newRow("genre prefix: 五绝 takes 五绝句") << 0 << 7 << 0 << ""
                                                         << "" << QStringList{"静夜思", "春晓", "登鹳雀楼"} << "";
        QTest::newRow("category exact: 山水 not 山水田园") << 0 << 0 << 5 << ""
                                                           << "" << QStringList{"望庐山瀑布", "登鹳雀楼"} << "";
        // All conditions must hold together: 静女 also begins with 静, but it is neither of 唐 nor by
        // an author with 李. With both boxes filled, the title's text is the one marked.
        QTest::newRow("author box, title box wins the highlight") << 6 << 0 << 0 << "李"
                                                                  << "静" << QStringList{"静夜思"} << "静";
        // 包含字 is the hint shown in an unused box and must not be searched as a title.
        QTest::newRow("author box alone") << 0 << 0 << 0 << "孟"
                                          << "包含字" << QStringList{"春晓"} << "孟";
    }
    void advancedSearch() {
        QFETCH(int, dynasty);
        QFETCH(int, genre);
        QFETCH(int, category);
        QFETCH(QString, author);
        QFETCH(QString, title);
        QFETCH(QStringList, found);
        QFETCH(QString, highlight);
        child<QComboBox>(m_w, "cd")->setCurrentIndex(dynasty);
        child<QComboBox>(m_w, "tc")->setCurrentIndex(genre);
        child<QComboBox>(m_w, "lb")->setCurrentIndex(category);
        child<QLineEdit>(m_w, "zz")->setText(author);
        child<QLineEdit>(m_w, "bt")->setText(title);
        QTest::mouseClick(child<QPushButton>(m_w, "searchButton"), Qt::LeftButton);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        QCOMPARE(titles("uq4"), found);
        QCOMPARE(m_w->highlightWord(), highlight);
        // The first hit is opened without a click. The word may be marked more than once, in the
        // heading lines as well as in the text, so one red run is enough.
        if (!highlight.isEmpty())
            QVERIFY(redRuns(rc()).contains(highlight));
    }

    void advancedSearchWithoutConditionWarns() {
        QCOMPARE(child<QLineEdit>(m_w, "zz")->text(), QStringLiteral("包含字"));
        QTest::mouseClick(child<QPushButton>(m_w, "searchButton"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{QStringLiteral("请设置要搜索的内容?")});
        // Clicking the box empties its placeholder; blanks are still no condition.
        QTest::mouseClick(child<QLineEdit>(m_w, "zz"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(m_w, "zz")->text(), QString());
    }

    void entryMenuCopiesLooksUpAndReads() {
        SiteSettings site;
        site.server = QStringLiteral("http://example.org");
        // The page addresses checked further down are built from this server, so it is set before
        // any menu action.
        SiteSettings::setCurrent(site);
        clickRow(list("uq3"), 0);
        QVERIFY(rc()->toPlainText().contains(QStringLiteral("【作者小传】李白，字太白")));
        // The stored text has curly quotes and a double dash; the entry shows straight quotes, and
        // each dash as a hyphen and a blank.
        QVERIFY(rc()->toPlainText().contains(QStringLiteral("诗人写\"思乡\"之情- - 真切。")));

        trigger(findAction(m_w, QStringLiteral("复制全诗词")));
        const QString copied = QGuiApplication::clipboard()->text();
        // The copied text keeps \r\n line ends, unlike toPlainText(), which gives \n.
        QVERIFY(copied.startsWith(QStringLiteral("【标题】：静夜思\r\n【作者】：李白\r\n")));
        QVERIFY(copied.endsWith(QStringLiteral("号青莲居士。\r\n数据来源：墨知诗词大全")));
        QVERIFY(copied.contains(QStringLiteral("\"思乡\"")));
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("已经成功复制到剪贴板！发给你的好友吧")});

        // The menu text carries the author of the open entry, so the action is found only while a
        // poem by 李白 is shown.
        trigger(findAction(m_w, QStringLiteral("查看[李白]诗词")));
        QTest::mouseClick(child<QLabel>(m_w, "poemLabel"), Qt::LeftButton);
        // The menu action opens a search for the author, and the click on the label opens the page
        // of the poem itself, with its id 1 in the address.
        QCOMPARE(m_fx->doubles().browser->opened,
                 (QStringList{"http://example.org/shici/so.php?tid=2&wd=李白&f=", "http://example.org/shici/1.html"}));

        selectText(rc(), QStringLiteral("明月光"));
        trigger(findAction(m_w, QStringLiteral("朗读所选内容")));
        QVERIFY(m_fx->doubles().speechLog.last().endsWith(QStringLiteral("speak:明月光")));
        trigger(findAction(m_w, QStringLiteral("选中查诗词")));
        // The selection is put into the quick search box whole; the other dictionaries, tested
        // below, get a shortened form.
        QCOMPARE(child<QLineEdit>(m_w, "eso")->text(), QStringLiteral("明月光"));
    }

    void crossLookupReachesTheDictionaries() {
        RecordingDictionary english;
        // The recorder takes the place of the English dictionary window, so the word handed over
        // can be read back.
        windows::set(WindowId::EnglishDictionary, &english);
        clickRow(list("uq3"), 0);
        selectText(rc(), QStringLiteral("明月光"));
        trigger(findAction(m_w, QStringLiteral("选中查成语")));
        // The three selected characters are cut to suit the target: the idiom and English
        // dictionaries get the first two, 明月, and the character dictionary only 明.
        QCOMPARE(child<QLineEdit>(windows::find(WindowId::IdiomDictionary), "Edit1")->text(), QStringLiteral("明月"));
        trigger(findAction(m_w, QStringLiteral("选中查字典")));
        QCOMPARE(child<QLineEdit>(windows::find(WindowId::CharacterDictionary), "editsc")->text(),
                 QStringLiteral("明"));
        trigger(findAction(m_w, QStringLiteral("选中查英语")));
        trigger(findAction(m_w, QStringLiteral("选中查词典"))); // absent from this build: nothing happens
        QCOMPARE(english.received, QStringList{QStringLiteral("明月")});
        // The recorder is a local object, so its registration is taken back before it goes out of
        // scope.
        windows::set(WindowId::EnglishDictionary, nullptr);
    }

    void firstActivationShowsTheIntroOnce() {
        // Written after init has made the window, so the intro can only come from a read made
        // later, at activation.
        QFile intro(m_fx->folder().filePath(QStringLiteral("shici.txt")));
        QVERIFY(intro.open(QIODevice::WriteOnly));
        intro.write(QStringLiteral("墨知诗词大全\r\n简介").toUtf8());
        intro.close();
        // Opens a poem first, to show that the intro takes the place of an entry already there.
        clickRow(list("uq3"), 0);
        m_w->show();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        // The intro may arrive a little after activation, hence the waiting comparison. The file's
        // \r\n comes back as \n.
        QTRY_COMPARE(rc()->toPlainText(), QStringLiteral("墨知诗词大全\n简介"));
        QCOMPARE(entryTitle(), QStringLiteral("墨知诗词大全"));
        // Another poem is opened before the window is hidden and shown again; a second intro would
        // overwrite its title.
        clickRow(list("uq3"), 1);
        m_w->hide();
        m_w->show();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        QCOMPARE(entryTitle(), QStringLiteral("李白 : 望庐山瀑布"));
    }
};

MOZHI_TEST_MAIN(TestSici)
#include "tst_poetry.moc"
