/*
 * Drives the idiom dictionary window and the puzzles window that feeds it over a small fixed set
 * of idioms, and checks what the user would see, hear or be told. QtTest calls init() before a
 * test function or data row and cleanup() after it, so a test starts with newly written tables, a
 * newly opened dictionary and the start page in its list. Tests then set or click widgets found by
 * name, and read back the list, the entry text and what the doubles recorded: messages, speech and
 * player commands, opened pages. The puzzles window leaves its hits in table yy of chengyu.edt and
 * the dictionary lists them, so the puzzle tests look at both windows. Expected values are tied
 * closely to the rows written in init(), so a new or changed row can alter several tests.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "common/CrossLookup.h"
#include "settings/SiteSettings.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "windows/idioms/IdiomDictionaryWindow.h"
#include "windows/idioms/IdiomPuzzlesWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

// The slots under "private slots" are the test functions. A name ending in _data fills the table
// for the function of the same name, which then runs once per row, with its own init() and
// cleanup().
class TestChengyu : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Obtained from the fixture by init() and not deleted here. Once cleanup() has reset m_fx the
    // pointer is stale until the next init() assigns it.
    IdiomDictionaryWindow* m_w = nullptr;

    // These helpers look the widget up at each call instead of keeping a pointer, because init()
    // replaces the window between tests.
    QTableView* list() { return child<QTableView>(m_w, "DBGridEh1"); }
    QPlainTextEdit* memo() { return child<QPlainTextEdit>(m_w, "Memo1"); }
    QLineEdit* edit1() { return child<QLineEdit>(m_w, "Edit1"); }
    // Column 1 holds the idiom; column 0 is hidden. The strings come in row order, so a plain
    // comparison with idioms() checks the sorting of the list as well as its content.
    QStringList idioms() { return column(list(), 1); }

    // The clear() makes sure that setText() is a change even if the box already held the same
    // text, for QLineEdit signals textChanged only when the text differs. The empty text in
    // between runs no search, as clickingThePlaceholderBoxEmptiesIt() checks.
    void type(QLineEdit* box, const QString& text) {
        box->clear();
        box->setText(text); // a change of the text, as typing makes
    }

private slots:
    // Order matters here: the tables and the random number must be in place before the window is
    // requested, since its list is already filled when a test begins.
    void init() {
        m_fx.emplace();
        // The rows are chosen to work together. Ids 1, 3, 4, 5, 6 and 7 link last character to
        // first for chain(); 8 and 9 share key and 七?八? pattern for the fill-in puzzle; 13 is the
        // one idiom with a type. Tables cover different ids: cypy has whole pinyin for 1 and 2,
        // and chengyu.dbf has explanations for 1, 2, 3 and 12. Fields written as \N show up as
        // empty entry lines.
        m_fx->kit()
            .allFiles()
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp",
                  {"1|一心一意|yi|yī xīn yī yì|yxyy", "2|一马当先|yi|yī mǎ dāng xiān|ymdx",
                   "3|意气风发|yi|yì qì fēng fā|yqff", "4|发扬光大|fa|fā yáng guāng dà|fygd",
                   "5|大显身手|da|dà xiǎn shēn shǒu|dxss", "6|手到擒来|shou|shǒu dào qín lái|sdql",
                   "7|来日方长|lai|lái rì fāng cháng|lrfc", "8|七上八下|qi|qī shàng bā xià|qsbx",
                   "9|七手八脚|qi|qī shǒu bā jiǎo|qsbj", "10|好好先生|hao|hǎo hǎo xiān sheng|hhxs",
                   "11|言之有理|yan|yán zhī yǒu lǐ|yzyl", "12|自食其力|zi|zì shí qí lì|zsql",
                   "13|心心相印|xin|xīn xīn xiāng yìn|xxxy"})
            .rows("chengyu.edt", "xx", "id|chengyu|py2|ts", {"13|心心相印|xin|AABC"})
            .rows("chengyu.edt", "cypy", "id|py|tpy|sp|fr",
                  {"1|yixinyiyi|yi1xin1yi1yi4|yxyy|0", "2|yimadangxian|yi1ma3dang1xian1|ymdx|0"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"1|形容做事专心。|宋·朱熹《朱子语类》|他做事总是“一心一意”——从不分心。|全心全意|三心二意|\\N",
                   "2|作战时策马冲在前面。|\\N|\\N|\\N|\\N|\\N", "3|形容精神振奋。|\\N|\\N|\\N|\\N|\\N",
                   "12|凭自己的劳动养活自己。|\\N|\\N|\\N|\\N|\\N"})
            .write();
        m_fx->doubles().clock->randoms << 0; // the start page begins after id 0
        m_w = m_fx->window<IdiomDictionaryWindow>(WindowId::IdiomDictionary);
        // A failed check in init() makes QtTest skip the test function, so the tests can use m_w
        // without testing it again.
        QVERIFY(m_w);
        // Some tests check isVisible() on children, which is false for a child of a window that is
        // not shown.
        m_w->show();
    }
    // QtTest calls this after a failed test too, so windows and recorded messages do not carry
    // over into the next one.
    void cleanup() { m_fx.reset(); }

    // All 13 ids are greater than 0, so starting after id 0 lists the whole table, with id 1 on
    // top.
    void startPageListsFromTheRandomId() {
        QCOMPARE(idioms().first(), QStringLiteral("一心一意"));
        QCOMPARE(list()->model()->rowCount(), 13);
        QVERIFY(list()->isColumnHidden(0));
        // This is the preset length for the idiom chain, not a limit on the list, which shows 13
        // rows here. chain() sets it to 5.
        QCOMPARE(child<QComboBox>(m_w, "jlcount")->currentText(), QStringLiteral("10"));
        QCOMPARE(m_w->windowTitle(), QStringLiteral("墨知成语词典"));
    }

    // The expected idioms may be given in any order, because typeAhead() sorts both sides.
    void typeAhead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The key is py2, the pinyin of the first syllable: yi for three of the idioms and yan for
        // 言之有理.
        QTest::newRow("y: pinyin key") << "y" << QStringList{"一心一意", "一马当先", "意气风发", "言之有理"};
        // No py2 key starts with yz, so the hit comes from the abbreviation yzyl.
        QTest::newRow("yz: key or abbreviation") << "yz" << QStringList{"言之有理"};
        QTest::newRow("一: beginning") << "一" << QStringList{"一心一意", "一马当先"};
        // Other forms of input, mapped onto the searches above or onto the whole pinyin.
        QTest::newRow("tone numbers") << "yi1xin1yi1yi4" << QStringList{"一心一意"};
        // An unfinished input is enough: yīxīn covers two of the four syllables of yi1xin1yi1yi4.
        QTest::newRow("tone marks, begun") << "yīxīn" << QStringList{"一心一意"};
        // Without its blanks the input is yimadang, the beginning of yimadangxian.
        QTest::newRow("blanks between syllables") << "yi ma dang" << QStringList{"一马当先"};
        // Both width and case are folded: ＹＺ must find the same idiom as yz.
        QTest::newRow("full width") << "ＹＺ" << QStringList{"言之有理"};
        QTest::newRow("traditional") << "一馬當先" << QStringList{"一马当先"};
    }
    void typeAhead() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        type(edit1(), text);
        QStringList got = idioms();
        // Different inputs are answered by different searches, each with its own order, so just
        // the set of hits is compared here. modeSearches() and entryFormatsFollowTheListFill()
        // check order.
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        // Searching while the user types must never raise a box; a miss is shown in the list
        // instead, as the next test checks.
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // A type-ahead without a hit replaces the list by a single row of explanatory text. That row
    // is no idiom, so the entry shown before must stay, whether the row becomes current from code
    // or by a click.
    void typeAheadWithoutMatchShowsPlaceholder() {
        const QString entry = memo()->toPlainText();
        type(edit1(), QStringLiteral("qqq"));
        QCOMPARE(list()->model()->rowCount(), 1);
        QCOMPARE(idioms(), QStringList{QStringLiteral("无此开头成语")});
        QCOMPARE(memo()->toPlainText(), entry);
        // Selecting the placeholder row shows nothing new.
        list()->setCurrentIndex(list()->model()->index(0, 1));
        // visualRect() gives viewport coordinates, so the click has to go to the viewport and not
        // to the table itself.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(list()->model()->index(0, 1)).center());
        QCOMPARE(memo()->toPlainText(), entry);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // The hint is real text in the box, as text() returns it, so the window itself has to remove
    // it on a click.
    void clickingThePlaceholderBoxEmptiesIt() {
        QCOMPARE(edit1()->text(), QStringLiteral("请输入拼音或汉字"));
        const int rows = list()->model()->rowCount();
        QTest::mouseClick(edit1(), Qt::LeftButton);
        QCOMPARE(edit1()->text(), QString());
        QCOMPARE(list()->model()->rowCount(), rows); // the empty type-ahead runs no search
    }

    // Unlike the type-ahead, a search by button reports a miss in a message and leaves the old
    // rows in place, with no placeholder row.
    void buttonSearchWithoutMatchWarnsAndKeepsTheList() {
        const QStringList before = idioms();
        auto* so = child<QLineEdit>(m_w, "soedit");
        so->setText(QStringLiteral("不存在的成语"));
        child<QComboBox>(m_w, "somode")->setCurrentIndex(1); // 精确
        QTest::mouseClick(child<QPushButton>(m_w, "sobtn"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("没有搜索结果,请检查输入内容是否有误?")});
        QCOMPARE(idioms(), before);
    }

    // The numbers are indexes into somode. Here the order of the expected idioms counts, since
    // modeSearches() compares without sorting.
    void modeSearches_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Fuzzy finds the character anywhere: second in 一心一意, first in 心心相印.
        QTest::newRow("fuzzy") << 0 << "心" << QStringList{"一心一意", "心心相印"};
        QTest::newRow("end") << 3 << "力" << QStringList{"自食其力"};
        // A prefix search lists in the order of its index (here the abbreviated pinyin).
        QTest::newRow("letters search pinyin whatever the mode") << 0 << "qs" << QStringList{"七手八脚", "七上八下"};
        // The idiom does not contain 自己; its explanation in chengyu.dbf does. The hits are passed
        // through table yy to reach the list, which shows the idiom from chengyu.edt.
        QTest::newRow("explanation through yy") << 5 << "自己" << QStringList{"自食其力"};
        // As above, but matched in the source field (chuchu) of id 1.
        QTest::newRow("source through yy") << 6 << "朱熹" << QStringList{"一心一意"};
    }
    void modeSearches() {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        child<QLineEdit>(m_w, "soedit")->setText(text);
        child<QComboBox>(m_w, "somode")->setCurrentIndex(mode);
        QTest::keyClick(child<QLineEdit>(m_w, "soedit"), Qt::Key_Return); // Enter acts as "查找"
        QCOMPARE(idioms(), expected);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // Table yy carries the hits of a detail search, so it must be emptied even if nothing is
    // found; otherwise ids from an earlier search would remain in it.
    void detailSearchWithoutMatchStillEmptiesYy() {
        // Plants a leftover hit, so that the count of 0 at the end proves a deletion and not just
        // a table that was empty all along.
        Catalogue::execute(QStringLiteral("chengyu.edt"), QStringLiteral("replace INTO yy(id) VALUES (3);"));
        child<QLineEdit>(m_w, "soedit")->setText(QStringLiteral("没有的解释"));
        child<QComboBox>(m_w, "somode")->setCurrentIndex(5);
        QTest::mouseClick(child<QPushButton>(m_w, "sobtn"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("没有搜索结果,请检查输入内容是否有误?")});
        QCOMPARE(Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select count(*) from yy")).value(0),
                 QStringLiteral("0"));
    }

    // Text made of blanks counts as empty: it gets the request for input, not the message about a
    // search without result.
    void emptySearchWarns() {
        child<QLineEdit>(m_w, "soedit")->setText(QStringLiteral("  "));
        QTest::mouseClick(child<QPushButton>(m_w, "sobtn"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{QStringLiteral("请输入要搜索的内容！")});
    }

    // The entry has two formats, and which one is used depends on how the entry was reached, not
    // on the idiom. So the test shows 一马当先 twice: first through the fill with its empty lines,
    // then by moving down and up again without them.
    void entryFormatsFollowTheListFill() {
        type(edit1(), QStringLiteral("一"));
        // This is not the order of the ids: 一马当先 has id 2 but comes first, as yī mǎ sorts before
        // yī xīn.
        QCOMPARE(idioms(), (QStringList{"一马当先", "一心一意"}));
        // The first entry after a fill: all eight labelled lines, the empty ones too.
        QCOMPARE(memo()->toPlainText(),
                 QStringLiteral("【成语】：一马当先\n【拼音】：yī mǎ dāng xiān\n【简拼】：ymdx\n"
                                "【解释】：作战时策马冲在前面。\n【出处】：\n【示例】：\n【近义词】：\n"
                                "【反义词】：\n"));
        QCOMPARE(child<QGroupBox>(m_w, "entryFrame")->title(), QStringLiteral("成语: 一马当先"));
        // A row change: the short format, with quotes and dash pairs cleaned.
        QTest::keyClick(list(), Qt::Key_Down);
        // The stored example has “一心一意”——从不分心; the curly quotes become straight ones and the
        // double dash becomes " -- ". This idiom has all fields filled, so no line is dropped.
        QCOMPARE(memo()->toPlainText(),
                 QStringLiteral("【成语】：一心一意\n【拼音】：yī xīn yī yì\n【简拼】：yxyy\n"
                                "【解释】：形容做事专心。\n【出处】：宋·朱熹《朱子语类》\n"
                                "【示例】：他做事总是\"一心一意\" -- 从不分心。\n【近义词】：全心全意\n"
                                "【反义词】：三心二意\n"));
        // And back: only the non-empty optional lines now.
        QTest::keyClick(list(), Qt::Key_Up);
        QCOMPARE(
            memo()->toPlainText(),
            QStringLiteral(
                "【成语】：一马当先\n【拼音】：yī mǎ dāng xiān\n【简拼】：ymdx\n【解释】：作战时策马冲在前面。\n"));
        // The headword, the online label and the menu text all have to follow the current row,
        // back to 一马当先 after the two key presses.
        QCOMPARE(m_w->currentHeadword(), QStringLiteral("一马当先"));
        auto* online = child<QLabel>(m_w, "onlineLabel");
        QVERIFY(online->isVisible());
        QCOMPARE(online->text(), QStringLiteral("联网查看:一马当先"));
        QVERIFY(findAction(m_w, QStringLiteral("网上:一马当先")));
    }

    // The address is the server, /chengyu/, then id and py2 key joined by an underscore: id 8 with
    // key qi gives 8_qi.html. 七上八下 is the first hit for 七 and so the current entry.
    void onlinePageAddress() {
        SiteSettings s;
        s.server = QStringLiteral("https://example.org");
        // Set after the window was opened, so the address has to come from the current settings
        // and not from a copy taken at creation.
        SiteSettings::setCurrent(s);
        type(edit1(), QStringLiteral("七"));
        trigger(findAction(m_w, QStringLiteral("网上:七上八下")));
        QCOMPARE(m_fx->doubles().browser->opened, QStringList{QStringLiteral("https://example.org/chengyu/8_qi.html")});
    }

    // The memo uses plain \n, but the copy has \r\n throughout the parts checked here. After the
    // last entry line come a blank line and the source note.
    void copyWholeEntry() {
        type(edit1(), QStringLiteral("一心"));
        trigger(findAction(m_w, QStringLiteral("复制整个词条")));
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.startsWith(QStringLiteral("【成语】：一心一意\r\n")));
        QVERIFY(copied.endsWith(QStringLiteral("【反义词】：三心二意\r\n\r\n数据来源：墨知成语词典")));
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("已经成功复制到剪贴板！发给你的好友吧")});
    }

    void readAloud() {
        type(edit1(), QStringLiteral("一心"));
        // Clears what the fill may have logged, so the comparison covers this one command.
        m_fx->doubles().speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读成语")));
        // A reading first stops the one before it, so two readings never overlap; the idiom itself
        // is spoken, not the whole entry.
        QCOMPARE(m_fx->doubles().speechLog, (QStringList{"0:stop", "0:speak:一心一意"}));
        m_fx->doubles().speechLog.clear();
        selectText(memo(), QStringLiteral("专心"));
        trigger(findAction(m_w, QStringLiteral("朗读所选内容")));
        QCOMPARE(m_fx->doubles().speechLog, (QStringList{"0:stop", "0:speak:专心"}));
    }

    // An idiom with a recording of its own is heard in that voice; the speech settings' choice
    // turns it off.
    void realVoices() {
        // The recording is put in place before the entry is shown, under a name made from the
        // idiom.
        m_fx->folder().record({"words/cmn-一心一意.mp3"});
        Doubles& d = m_fx->doubles();
        type(edit1(), QStringLiteral("一心"));
        d.speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读成语")));
        // The player gets volume and file, while the speech engine is merely stopped. Both have to
        // be controlled, since either may still be sounding from an earlier reading.
        QCOMPARE(d.playerLog, (QStringList{"volume=80", "play:words/cmn-一心一意.mp3"}));
        QCOMPARE(d.speechLog, QStringList{"0:stop"});
        // The recording still exists, so the change to the synthetic voice below is due to this
        // setting alone. The player is then told to stop, the mirror image of the case above.
        readaloud::setRealVoices(false);
        d.playerLog.clear();
        d.speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读成语")));
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:speak:一心一意"}));
        QCOMPARE(d.playerLog, QStringList{"stop"});
    }

    // An idiom of four characters without a recording of its own is heard syllable by syllable,
    // from the speaker at the end of the pinyin line or the read tool; the speaker goes with the
    // entry when the chain takes the view.
    void speakerBesideThePinyin() {
        // These cover yi1 xin1 yi1 yi4 completely, with yi1 used twice. For yi1 ma3 dang1 xian1
        // the last one is left out on purpose, for the second half of the test.
        m_fx->folder().record({"syllables/cmn-yi1.mp3", "syllables/cmn-xin1.mp3", "syllables/cmn-yi4.mp3",
                               "syllables/cmn-ma3.mp3", "syllables/cmn-dang1.mp3"});
        Doubles& d = m_fx->doubles();
        type(edit1(), QStringLiteral("一心"));
        auto* speaker = child<QToolButton>(m_w, "pySpeaker");
        // The button may appear only after the event loop has run, so this waits instead of
        // checking at once.
        QTRY_VERIFY(speaker->isVisible());
        QVERIFY(speaker->isEnabled());
        QCOMPARE(speaker->toolTip(), QStringLiteral("真人发音：yī xīn yī yì"));
        // find() returns a cursor that selects the match and stands at its end, so this rectangle
        // marks the end of the pinyin, and the speaker must lie to the right of it.
        const QRect pinyin = memo()->cursorRect(memo()->document()->find(QStringLiteral("yī xīn yī yì")));
        QVERIFY(speaker->geometry().left() > pinyin.right());
        // Two pixels of tolerance allow for rounding when the button is centred on the line.
        QVERIFY(qAbs(speaker->geometry().center().y() - pinyin.center().y()) <= 2);

        d.speechLog.clear();
        QTest::mouseClick(speaker, Qt::LeftButton);
        trigger(findAction(m_w, QStringLiteral("朗读成语")));
        const QString syllables = QStringLiteral(
            "play:syllables/cmn-yi1.mp3|syllables/cmn-xin1.mp3|syllables/cmn-yi1.mp3|syllables/cmn-yi4.mp3");
        // The click and the menu command send the same sequence. The syllables go out as one play
        // command joined by |, and the second reading begins with a stop for the player, which the
        // first one did not need.
        QCOMPARE(d.playerLog, (QStringList{"volume=80", syllables, "stop", "volume=80", syllables}));
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:stop"}));

        // xiān is not recorded: the voice, and a speaker that says why it is off.
        type(edit1(), QStringLiteral("一马"));
        QTRY_COMPARE(speaker->toolTip(), QStringLiteral("此成语没有真人录音，请用“朗读成语”"));
        QVERIFY(!speaker->isEnabled());
        d.speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读成语")));
        // One missing syllable sends the whole idiom to the voice; recordings and voice are not
        // mixed within an idiom.
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:speak:一马当先"}));

        child<QLineEdit>(m_w, "jl")->setText(QStringLiteral("一心一意"));
        QTest::mouseClick(child<QPushButton>(m_w, "jlbtn"), Qt::LeftButton);
        QTRY_VERIFY(!speaker->isVisible());
    }

    // Each target window takes as much of the selection as it can look up: from 一心一意 the character
    // dictionary gets 一 and the word dictionary gets 一心.
    void crossLookupFromTheEntry() {
        QWidget* zid = m_fx->suite().window(WindowId::CharacterDictionary);
        QWidget* cidan = m_fx->suite().window(WindowId::WordDictionary);
        type(edit1(), QStringLiteral("一心"));
        selectText(memo(), QStringLiteral("一心一意"));
        trigger(findAction(m_w, QStringLiteral("选中查字典")));
        QCOMPARE(child<QLineEdit>(zid, "editsc")->text(), QStringLiteral("一"));
        QCOMPARE(child<QLineEdit>(zid, "Edit1")->text(), QStringLiteral("一"));
        QVERIFY(zid->isVisible());
        trigger(findAction(m_w, QStringLiteral("选中查词典")));
        QCOMPARE(child<QLineEdit>(cidan, "Edit1")->text(), QStringLiteral("一心"));
        QCOMPARE(child<QLineEdit>(cidan, "eso")->text(), QStringLiteral("一心"));
        QVERIFY(cidan->isVisible());
        // 选中查成语 hands over to this very window: its boxes are set, it runs its type-ahead.
        selectText(memo(), QStringLiteral("心"));
        trigger(findAction(m_w, QStringLiteral("选中查成语")));
        QCOMPARE(edit1()->text(), QStringLiteral("心"));
        QCOMPARE(child<QLineEdit>(m_w, "soedit")->text(), QStringLiteral("心"));
        // 一心一意 also contains 心 but does not begin with it, which shows that the type-ahead ran and
        // not the fuzzy search.
        QCOMPARE(idioms(), QStringList{QStringLiteral("心心相印")});
        // The English dictionary is not part of this build: skipped.
        trigger(findAction(m_w, QStringLiteral("选中查英语")));
    }

    // The window is hidden first: a call from another window must fill the list and both boxes
    // even then.
    void searchFromOutside() {
        m_w->hide();
        m_w->searchFromOutside(QStringLiteral("七"));
        QCOMPARE(idioms(), (QStringList{"七上八下", "七手八脚"}));
        QCOMPARE(child<QLineEdit>(m_w, "soedit")->text(), QStringLiteral("七"));
    }

    // Each idiom begins with the last character of the one before: 一心一意, 意气风发, 发扬光大 and so on. The
    // data has one idiom for each link, so the result is fixed. The starting idiom appears in the
    // title, not in the chain.
    void chain() {
        auto* jl = child<QLineEdit>(m_w, "jl");
        jl->setText(QStringLiteral("一心一意"));
        child<QComboBox>(m_w, "jlcount")->setCurrentText(QStringLiteral("5"));
        QTest::mouseClick(child<QPushButton>(m_w, "jlbtn"), Qt::LeftButton);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("意气风发 --> 发扬光大 --> 大显身手 --> 手到擒来 --> 来日方长"));
        QCOMPARE(child<QGroupBox>(m_w, "entryFrame")->title(), QStringLiteral("成语接龙: 一心一意"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // The chain continues from the last character, so 一心a is refused although it begins with
    // Chinese characters. The untouched hint and a blank get the same message.
    void chainInputWarnings_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("placeholder") << "请输入成语";
        QTest::newRow("empty") << " ";
        QTest::newRow("ends in a latin letter") << "一心a";
    }
    void chainInputWarnings() {
        QFETCH(QString, text);
        child<QLineEdit>(m_w, "jl")->setText(text);
        QTest::mouseClick(child<QPushButton>(m_w, "jlbtn"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{QStringLiteral("请输入要接龙的成语！")});
    }

    // The help texts hang on labels, which have no clicked signal of their own, so the test sends
    // real mouse clicks. The messages are checked in the order of the clicks.
    void helpBoxes() {
        QTest::mouseClick(child<QLabel>(m_w, "soHelp"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(m_w, "jlHelp"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 2);
        QVERIFY(
            m_fx->doubles().messages->shown.at(0).text.startsWith(QStringLiteral("请在文本框中输入搜索关键字！\r\n")));
        QVERIFY(m_fx->doubles().messages->shown.at(1).text.endsWith(QStringLiteral("以免失去小游戏乐趣\r\n")));
        QCOMPARE(m_fx->doubles().messages->shown.at(1).kind, MessageKind::Information);
    }

    // ---- the puzzles window --------------------------------------------------------------

    void puzzleFillIn() {
        // Boxes left empty match any character, so 七 in e1 and 八 in e3 search for 七?八?. The
        // heading joins the filled boxes to 七八.
        auto* tik = m_fx->window<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
        tik->show();
        child<QLineEdit>(tik, "e1")->setText(QStringLiteral("七"));
        child<QLineEdit>(tik, "e3")->setText(QStringLiteral("八"));
        QTest::mouseClick(child<QPushButton>(tik, "fillbtn"), Qt::LeftButton);
        QCOMPARE(child<QPlainTextEdit>(tik, "fm")->toPlainText(),
                 QStringLiteral("七八 成语共2个：\n七上八下\n七手八脚\n"));
        // idioms() reads the dictionary window, so this checks that the puzzles window passed its
        // hits on.
        QCOMPARE(idioms(), (QStringList{"七上八下", "七手八脚"}));
        const RowTable yy =
            Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select * from yy order by id"));
        QCOMPARE(yy.rowCount(), 2);
        // Rows count from 0, so row 1 is the second hit, id 9. The table carries idiom and key
        // besides the id.
        QCOMPARE(yy.valueAt(1, QStringLiteral("chengyu")), QStringLiteral("七手八脚"));
        QCOMPARE(yy.valueAt(1, QStringLiteral("py2")), QStringLiteral("qi"));
    }

    void puzzleDoubledAndTypes() {
        auto* tik = m_fx->window<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
        // One character is enough; the search doubles it to 好好, as the heading in fm shows.
        child<QLineEdit>(tik, "e5")->setText(QStringLiteral("好"));
        QTest::keyClick(child<QLineEdit>(tik, "e5"), Qt::Key_Return);
        QCOMPARE(child<QPlainTextEdit>(tik, "fm")->toPlainText(), QStringLiteral("重叠字好好 成语共1个：\n好好先生\n"));
        QCOMPARE(idioms(), QStringList{QStringLiteral("好好先生")});

        auto* types = child<QComboBox>(tik, "e6");
        types->setCurrentText(QStringLiteral("AABC"));
        QTest::mouseClick(child<QPushButton>(tik, "typebtn"), Qt::LeftButton);
        // The type comes from table xx, where id 13 is marked AABC; 好好先生 is not entered there and
        // so is not listed.
        QCOMPARE(idioms(), QStringList{QStringLiteral("心心相印")});
        // A type without idioms: fm empty, the dictionary warns and keeps its list.
        types->setCurrentText(QStringLiteral("ABAB"));
        QTest::mouseClick(child<QPushButton>(tik, "typebtn"), Qt::LeftButton);
        QCOMPARE(child<QPlainTextEdit>(tik, "fm")->toPlainText(), QString());
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("没有搜索结果,请检查输入内容是否有误?")});
        QCOMPARE(idioms(), QStringList{QStringLiteral("心心相印")});
    }

    // Only Enter in e4 and in e5 searches, each with its own button: the dialog's default button
    // must not add a second search.
    void puzzleEnterKeys() {
        auto* tik = m_fx->window<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
        tik->show();
        tik->activateWindow();
        // Focus and the dialog's default button work as for a user only in an active window, so
        // the keys have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(tik));
        auto* fm = child<QPlainTextEdit>(tik, "fm");
        // A bait: if Enter in e5 also set off the fill-in search, fm and the list would show 自食其力
        // instead of 好好先生.
        child<QLineEdit>(tik, "e4")->setText(QStringLiteral("力"));
        child<QLineEdit>(tik, "e5")->setText(QStringLiteral("好"));
        child<QLineEdit>(tik, "e5")->setFocus();
        QTest::keyClick(child<QLineEdit>(tik, "e5"), Qt::Key_Return);
        QCOMPARE(fm->toPlainText(), QStringLiteral("重叠字好好 成语共1个：\n好好先生\n"));
        QCOMPARE(idioms(), QStringList{QStringLiteral("好好先生")});

        // With the four boxes empty, an extra fill-in search would add its own request for a
        // character, so the single message below shows that it did not run.
        child<QLineEdit>(tik, "e4")->clear();
        child<QLineEdit>(tik, "e5")->setText(QStringLiteral("人"));
        QTest::keyClick(child<QLineEdit>(tik, "e5"), Qt::Key_Return); // no fill-in search after it
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("没有搜索结果,请检查输入内容是否有误?")});

        fm->clear();
        for (const char* box : {"e1", "e2", "e3"}) {
            child<QLineEdit>(tik, box)->setFocus();
            QTest::keyClick(child<QLineEdit>(tik, box), Qt::Key_Return);
        }
        QCOMPARE(fm->toPlainText(), QString());
        // Still the one message from 人: Enter in e1, e2 and e3 raised nothing.
        QCOMPARE(m_fx->doubles().messages->texts().size(), 1);

        child<QLineEdit>(tik, "e4")->setText(QStringLiteral("力"));
        QTest::keyClick(child<QLineEdit>(tik, "e4"), Qt::Key_Return);
        QCOMPARE(idioms(), QStringList{QStringLiteral("自食其力")});
    }

    // A box raised through the idiom dictionary hands the focus back to the puzzles window the
    // user was in (the real message box, closed by a timer).
    void puzzleWarningKeepsThePuzzlesInFront() {
        // From here on messages open real modal boxes instead of being recorded, so the click on
        // typebtn does not return until the box is closed.
        platform::reset();
        auto* tik = m_fx->window<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
        tik->show();
        tik->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tik));
        child<QComboBox>(tik, "e6")->setCurrentText(QStringLiteral("ABBA")); // no idiom: the dictionary warns
        bool closed = false;
        // Started before the click, because it has to fire inside the box's own event loop.
        QTimer::singleShot(200, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The box is accepted even if its text is different, so a wrong message fails the
                // check of closed instead of blocking the test.
                closed = box->text() == QStringLiteral("没有搜索结果,请检查输入内容是否有误?");
                box->accept();
            }
        });
        QTest::mouseClick(child<QPushButton>(tik, "typebtn"), Qt::LeftButton);
        QVERIFY(closed);
        // The window system hands activation back with some delay, hence the retry.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(tik));
    }

    // The three buttons are pressed with nothing entered; each has its own request, recorded in
    // the order of the clicks.
    void puzzleWarnings() {
        auto* tik = m_fx->window<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
        QTest::mouseClick(child<QPushButton>(tik, "fillbtn"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(tik, "typebtn"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(tik, "doubledbtn"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->texts(),
                 (QStringList{"至少要输入一个汉字?", "请选择一种查找类型?", "请输入一个汉字?"}));
    }

    void puzzleBoxesMoveTheFocus() {
        auto* tik = m_fx->window<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
        tik->show();
        // hasFocus() is true only in the active window.
        QApplication::setActiveWindow(tik);
        auto* e1 = child<QLineEdit>(tik, "e1");
        auto* e2 = child<QLineEdit>(tik, "e2");
        auto* e3 = child<QLineEdit>(tik, "e3");
        auto* e4 = child<QLineEdit>(tik, "e4");
        e1->setFocus();
        e1->setText(QStringLiteral("七")); // what an input method commits
        // The focus may move after the text change has been handled, so this retries while events
        // are processed.
        QTRY_VERIFY(e2->hasFocus());
        // At most one Chinese character (two bytes) per box.
        e2->setText(QStringLiteral("上下"));
        QCOMPARE(e2->text(), QStringLiteral("上"));
        // e4 is still empty, so Backspace has nothing to delete and steps back to e3.
        e4->setFocus();
        QTest::keyClick(e4, Qt::Key_Backspace);
        QTRY_VERIFY(e3->hasFocus());
    }

    // The position check divides the centres by 10, so it compares bands of ten pixels, not exact
    // values: 403 and 409 both give 40. Only the horizontal position is compared.
    void closingTheDictionaryClosesThePuzzles() {
        auto* tik = m_fx->window<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
        tik->show();
        // Both geometries are read after this, so closing has to hide the windows without deleting
        // them.
        m_w->close();
        QVERIFY(!tik->isVisible());
        // It was placed over the dictionary at creation.
        QCOMPARE(tik->geometry().center().x() / 10, m_w->geometry().center().x() / 10);
    }
};

MOZHI_TEST_MAIN(TestChengyu)
#include "tst_idiomdictionary.moc"
