/*
 * Drives the character dictionary window through clicks, keys, menu actions and text set in its
 * boxes, and checks the list, the entry beside it and the messages against a small set of records.
 * Each test starts from a new fixture: the record files are written first and the window is
 * fetched after them, since it already shows a list and an entry when a test begins. Messages, the
 * browser, speech and the player are doubles that log what they are asked for. Search results are
 * read straight after the action without waiting, so a search has to finish before the call that
 * starts it returns.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "app/Suite.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "settings/SiteSettings.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "store/Gbk.h"
#include "windows/characters/CharacterDictionaryWindow.h"
#include "windows/characters/CharacterList.h"
#include "windows/idioms/IdiomDictionaryWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// Stands in for the stroke-order window: records the characters it is handed.
class RecordingStrokeOrder : public QWidget, public StrokeOrderViewer {
public:
    void lookUpStrokeOrder(const QString& character) override { received << character; }
    QStringList received;
};

// The warning of the main searches that give a list. A search for a single character that finds
// nothing has a shorter text, without the words about the way of searching.
const QString kWarnList = QStringLiteral("没有搜索结果,请检查输入内容或查询方式是否有误?");

} // namespace

class TestZid : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Set by each init from the new fixture and not deleted here; it must not be used once cleanup
    // has reset the fixture.
    CharacterDictionaryWindow* m_w = nullptr;

    QTableView* list() { return child<QTableView>(m_w, "DBGridEh1"); }
    QPlainTextEdit* memo() { return child<QPlainTextEdit>(m_w, "Memo1"); }
    QLineEdit* editsc() { return child<QLineEdit>(m_w, "editsc"); }
    QLineEdit* edit1() { return child<QLineEdit>(m_w, "Edit1"); }
    QString title() { return child<QGroupBox>(m_w, "GroupBox3")->title(); }
    // Reads the model, not the view, so hidden columns keep their numbers: 1 is the character, 2
    // the reading, radical or code, depending on the search. Characters carry a leading space in
    // the list, while the placeholder row has none, which is why the expected values differ in
    // this.
    QStringList listed(int col = 1) {
        QStringList values;
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            values << list()->model()->index(r, col).data().toString();
        return values;
    }
    // The radio button is set before the click because it decides how the text is searched.
    // Callers holding a QString pass qPrintable(radio), whose buffer lives until this call
    // returns.
    void mainSearch(const char* radio, const QString& text) {
        child<QRadioButton>(m_w, radio)->setChecked(true);
        edit1()->setText(text);
        QTest::mouseClick(child<QPushButton>(m_w, "Button1"), Qt::LeftButton);
    }
    template <typename T> T* window(WindowId id) { return m_fx->window<T>(id); }

private slots:
    void init() {
        m_fx.emplace();
        // The tables cover the cases the tests need: \N is NULL, swf is a name, NULL or blanks,
        // and the bzi rows match azi by id. 土 (7) has a bzi row with empty texts, while 乙 (9) has
        // no row at all, and the window treats these two differently. 黑 is stored before 喝 with
        // the same 12 strokes, which shows how ties are ordered.
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|一|yī|一|GGLL|GGLL|1|4E00|1|yi.swf", "2|衣|yī|衣|YEU|YEU|6|8863|413534|\\N",
                   "3|医|yī|匚|ATDI|ATDI|7|533B|1311345|\\N", "4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444| mo ",
                   "5|黑|hēi|黑|LFOU|LFOU|12|9ED1|254312114444|  ", "6|喝|hē|口|KJQN|KJQN|12|559D|251251135345|\\N",
                   "7|土|tǔ|土|FFFG|FFFG|3|571F|121|\\N", "8|坐|zuò|土|WWFF|WWFF|7|5750|3434121|\\N",
                   "9|乙|yǐ|乙|NNLL|NNLL|1|4E59|5|\\N"})
            .rows("hanzi.edt", "zipy", "py|zi|ucode|bhs",
                  {"yi|衣|8863|6", "yi|一|4E00|1", "yi|医|533B|7", "yi|乙|4E59|1", "mo|墨|58A8|15", "hei|黑|9ED1|12",
                   "he|喝|559D|12", "tu|土|571F|3", "zuo|坐|5750|7"})
            .rows("hanzi.edt", "zibs", "bs|zi|ucode|bhs",
                  {"土|墨|58A8|15", "土|土|571F|3", "土|坐|5750|7", "一|一|4E00|1", "衣|衣|8863|6", "匚|医|533B|7",
                   "黑|黑|9ED1|12", "口|喝|559D|12", "乙|乙|4E59|1"})
            .rows("hanzi.edt", "py", "p|py", {"y|yi", "m|mo", "h|hei", "h|he", "t|tu", "z|zuo"})
            .rows("hanzi.edt", "bs", "shu|bs", {"3|土", "1|一", "1|乙", "2|匚", "3|口", "6|衣", "12|黑"})
            .rows("hanzi.edt", "ziti", "ti|zi", {"㱿|墨"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs",
                  {"1|数目字。|\\N", "4|写字绘画用的黑色颜料。|〈名〉“墨”——书画用的颜料。", "5|像煤或墨的颜色。|",
                   "6|把液体咽下去。|\\N", "7||"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"1|一心一意|yi|yī xīn yī yì|yxyy"})
            .write();
        // Comes after write(), because the window fills its first list from these files.
        m_w = m_fx->window<CharacterDictionaryWindow>(WindowId::CharacterDictionary);
        QVERIFY(m_w);
        m_w->show();
    }
    void cleanup() { m_fx.reset(); }

    void creationListsYiAndIntroducesItself() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("墨知大辞典  新华字典"));
        QCOMPARE(m_w->size(), QSize(800, 590));
        // The stored order of the yi rows is 衣, 一, 医, 乙. Sorted by strokes (1, 1, 6, 7), 一 stays
        // ahead of 乙 because it is stored first.
        QCOMPARE(listed(), (QStringList{" 一", " 乙", " 衣", " 医"}));
        QVERIFY(list()->isColumnHidden(0));
        QCOMPARE(list()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("拼音"));
        // The entry of 墨 is shown, then its text gives way to the introduction.
        QCOMPARE(title(), QStringLiteral("汉字: 墨"));
        QCOMPARE(child<QLabel>(m_w, "hztu")->text(), QStringLiteral("墨"));
        QVERIFY(memo()->toPlainText().startsWith(QStringLiteral("墨知新华字典\n")));
        QVERIFY(!memo()->toPlainText().contains(QStringLiteral("收录汉字"))); // no counts in this folder
        // The hint is real text in the box, not QLineEdit's own placeholder, so text() returns it
        // until the box is clicked.
        QCOMPARE(editsc()->text(), QStringLiteral("请输入拼音部首或数字"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // The kind of text picks the search: letters match the start of a reading, digits a stroke
    // count, and a Chinese character is tried as a radical first and then as a character. An empty
    // thirdHeader marks the cases that end in the placeholder row.
    void quickSearch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("thirdHeader");
        // Ordered by reading, then stroke count; equal counts keep the stored order.
        QTest::newRow("y: readings from y") << "y" << QStringList{" 一", " 乙", " 衣", " 医"} << "拼音";
        // Both characters have 12 strokes and 黑 is stored first, so only the reading, he before
        // hei, puts 喝 on top.
        QTest::newRow("he: he before hei") << "he" << QStringList{" 喝", " 黑"} << "拼音";
        QTest::newRow("12: twelve strokes") << "12" << QStringList{" 黑", " 喝"} << "部首";
        // The stored order is 墨, 土, 坐; the stroke counts 3, 7 and 15 put 土 first.
        QTest::newRow("土: the radical's characters by strokes") << "土" << QStringList{" 土", " 坐", " 墨"} << "部首";
        QTest::newRow("墨 is no radical: the character itself") << "墨" << QStringList{" 墨"} << "部首";
        QTest::newRow("nothing: the placeholder row") << "q" << QStringList{"检索无此汉字"} << "";
        QTest::newRow("a radical that is no character either") << "丶" << QStringList{"检索无此汉字"} << "";
    }
    void quickSearch() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH(QString, thirdHeader);
        QTest::mouseClick(editsc(), Qt::LeftButton); // the placeholder goes
        QCOMPARE(editsc()->text(), QString());
        // keyClicks turns each character into Latin-1, which has no Chinese, so such text is
        // inserted in one piece. Typed text searches at every key: "he" passes through "h" first,
        // and only the list after the last key is compared.
        if (gbk::containsDoubleByte(text))
            editsc()->insert(text); // what an input method commits
        else
            QTest::keyClicks(editsc(), text);
        QCOMPARE(listed(), expected);
        if (thirdHeader.isEmpty())
            QCOMPARE(list()->model()->columnCount(), 2); // the placeholder list: ucode and "汉字"
        else
            QCOMPARE(list()->model()->headerData(2, Qt::Horizontal).toString(), thirdHeader);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void firstRowOfAFillIsShown() {
        // Setting the text is enough to start the search; the first row then becomes current and
        // its entry is shown without a click.
        editsc()->setText(QStringLiteral("土"));
        QCOMPARE(title(), QStringLiteral("汉字: 土"));
        // 土 has empty texts: the basic-information block.
        QCOMPARE(memo()->toPlainText(), QStringLiteral("汉字: 土\n部首:土\n拼音:tǔ\n86版五笔:FFFG\n98版五笔:FFFG\n"
                                                       "Unicode:571F\n总笔画数:3\n书写笔顺:121"));
        // The rows are 土, 坐, 墨 with the first one current, so two steps down reach 墨. The entry
        // has to follow the current row and not just clicks.
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(title(), QStringLiteral("汉字: 墨"));
        // The two stored texts are joined under a heading, and the punctuation is converted on the
        // way: the curly quotes become straight ones and the long dash becomes " -- ".
        QCOMPARE(memo()->toPlainText(),
                 QStringLiteral("写字绘画用的黑色颜料。\n\n≡字义详解≡\n〈名〉\"墨\" -- 书画用的颜料。"));
        QCOMPARE(child<QLabel>(m_w, "zibs")->text(), QStringLiteral("土"));
        QCOMPARE(child<QLabel>(m_w, "zipy")->text(), QStringLiteral("mò"));
        QCOMPARE(child<QLabel>(m_w, "ziwb86")->text(), QStringLiteral("LFOF"));
        QCOMPARE(child<QLabel>(m_w, "zicode")->text(), QStringLiteral("58A8"));
        QCOMPARE(child<QLabel>(m_w, "zibhs")->text(), QStringLiteral("15"));
        // The tip spells out the stored digits 254312111213444 stroke by stroke, 1 being 横, 2 竖, 3
        // 撇, 4 捺 and 5 折, so its 15 characters match the stroke count.
        QCOMPARE(child<QLabel>(m_w, "zibishun")->toolTip(), QStringLiteral("竖折捺撇横竖横横横竖横撇捺捺捺"));
    }

    // With no bzi row, the title moves to the new character while the text box keeps what it held.
    // A row with empty texts, as 土 has, gives the basic information instead.
    void characterWithoutExplanationKeepsTheText() {
        editsc()->setText(QStringLiteral("衣"));
        const QString before = memo()->toPlainText();
        editsc()->setText(QStringLiteral("乙")); // no bzi row
        QCOMPARE(title(), QStringLiteral("汉字: 乙"));
        QCOMPARE(memo()->toPlainText(), before);
    }

    // Each text is only the start of the stored value and fits one character: FFF of FFFG, 25125
    // of 251251135345, 9ED of 9ED1, zu of zuo. This shows that the four searches match by prefix.
    void mainSearchWithOneResultShowsItsEntry_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::newRow("wubi") << "rbWb"
                              << "FFF"
                              << "土";
        QTest::newRow("stroke sequence") << "rbBishun"
                                         << "25125"
                                         << "喝";
        QTest::newRow("unicode") << "rbUcode"
                                 << "9ED"
                                 << "黑";
        QTest::newRow("pinyin") << "rbPy"
                                << "zu"
                                << "坐";
    }
    void mainSearchWithOneResultShowsItsEntry() {
        QFETCH(QString, radio);
        QFETCH(QString, text);
        QFETCH(QString, character);
        mainSearch(qPrintable(radio), text);
        // The list shows the character with its leading space, while currentHeadword() has to
        // return it bare.
        QCOMPARE(listed(), QStringList{QLatin1Char(' ') + character});
        QCOMPARE(title(), QStringLiteral("汉字: ") + character);
        QCOMPARE(m_w->currentHeadword(), character);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void mainSearchListsWithTheirColumn() {
        mainSearch("rbWb", QStringLiteral("LF"));
        // 黑 with 12 strokes comes before 墨 with 15, although 墨 is stored first and its code LFOF
        // sorts before LFOU, so the order comes from the stroke count.
        QCOMPARE(listed(), (QStringList{" 黑", " 墨"}));
        QCOMPARE(listed(2), (QStringList{"LFOU", "LFOF"}));
        QCOMPARE(list()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("五笔"));
        QTest::keyClick(edit1(), Qt::Key_Return); // Enter in Edit1 is "查找"
        QCOMPARE(listed(), (QStringList{" 黑", " 墨"}));
    }

    // The list and the entry agree: a character the list holds becomes its current row; any other
    // is listed alone.
    void mainSearchByCharacterKeepsTheListInStep() {
        // The list from the window's creation holds 医 but not 喝, which gives the two cases: the
        // first search only moves the current row, the second replaces the list. The blanks around
        // both texts have to be trimmed.
        const QStringList before = listed();
        QVERIFY(before.contains(QStringLiteral(" 医")));
        mainSearch("rbZi", QStringLiteral(" 医 "));
        QCOMPARE(listed(), before);
        // The data is that of the current cell, so the character column has to be current, not
        // merely the right row.
        QCOMPARE(list()->currentIndex().data().toString(), QStringLiteral(" 医"));
        QCOMPARE(title(), QStringLiteral("汉字: 医"));
        mainSearch("rbZi", QStringLiteral(" 喝 "));
        QCOMPARE(title(), QStringLiteral("汉字: 喝"));
        QCOMPARE(memo()->toPlainText(), QStringLiteral("把液体咽下去。"));
        QCOMPARE(listed(), QStringList{QStringLiteral(" 喝")});
        QCOMPARE(list()->currentIndex().row(), 0);
    }

    // The filter box, the list and the entry never tell three stories: a picker's list frees the
    // box, and a picker that puts the box's own text back still searches.
    void filterBoxListAndEntryAgree() {
        QTest::mouseClick(editsc(), Qt::LeftButton);
        editsc()->setText(QStringLiteral("土"));
        QCOMPARE(listed(), (QStringList{" 土", " 坐", " 墨"}));
        // The pinyin picker lists 墨 without writing to the filter box. The box still held 土 and
        // would no longer describe the list, so it has to go back to its hint.
        QTest::mouseClick(child<QPushButton>(m_w, "pyButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(m_fx->suite().window(WindowId::PinyinIndex), "pick_mo"), Qt::LeftButton);
        QCOMPARE(listed(), QStringList{QStringLiteral(" 墨")});
        QVERIFY(showsPlaceholder(editsc()));
        QTest::mouseClick(child<QPushButton>(m_w, "bsButton"), Qt::LeftButton);
        QWidget* bs = m_fx->suite().window(WindowId::RadicalIndex);
        QTest::mouseClick(bs->findChild<QPushButton*>(QStringLiteral("pick_土")), Qt::LeftButton);
        QCOMPARE(editsc()->text(), QStringLiteral("土"));
        QCOMPARE(listed(), (QStringList{" 土", " 坐", " 墨"}));
        QCOMPARE(title(), QStringLiteral("汉字: 土"));
        // The radical again, with the box already holding it, after a picker emptied the list.
        QTest::mouseClick(child<QPushButton>(m_w, "pyButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(m_fx->suite().window(WindowId::PinyinIndex), "pick_mo"), Qt::LeftButton);
        {
            // Blocking the signals puts 土 into the box without a search, so the box says 土 while
            // the list still holds 墨. When the picker then sets the same text, QLineEdit sends no
            // textChanged, and the search must be started some other way for the list to change.
            const QSignalBlocker keep(editsc());
            editsc()->setText(QStringLiteral("土"));
        }
        QTest::mouseClick(child<QPushButton>(m_w, "bsButton"), Qt::LeftButton);
        QTest::mouseClick(bs->findChild<QPushButton*>(QStringLiteral("pick_土")), Qt::LeftButton);
        QCOMPARE(listed(), (QStringList{" 土", " 坐", " 墨"}));
    }

    // Blanks alone count as empty input and get a warning of their own. The single quote is
    // ordinary text for the search and ends in the same warning as XYZ.
    void mainSearchWarnings_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << "rbPy"
                               << "  "
                               << "请输入要查询的内容?";
        QTest::newRow("no character") << "rbZi"
                                      << "丶"
                                      << "没有搜索结果,请检查输入内容是否有误?";
        QTest::newRow("no list") << "rbWb"
                                 << "XYZ" << kWarnList;
        QTest::newRow("a quote finds nothing, breaks nothing") << "rbUcode"
                                                               << "'" << kWarnList;
    }
    // A main search that fails leaves the list as it was and warns once, whereas the filter box
    // replaces its list with the placeholder row and shows no message.
    void mainSearchWarnings() {
        QFETCH(QString, radio);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        const QStringList before = listed();
        mainSearch(qPrintable(radio), text);
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{warning});
        QCOMPARE(m_fx->doubles().messages->shown.first().kind, MessageKind::Warning);
        QCOMPARE(listed(), before);
    }

    // A variant form without a record of its own finds the character whose entry lists it, in
    // the main search and in the filter box; a file from before the table of forms searches as
    // it always did.
    void formsFindTheirCharacter() {
        // The ziti table pairs 㱿 with 墨, and 㱿 has no row in azi, so the entry can only be reached
        // through the pair.
        mainSearch("rbZi", QStringLiteral("㱿"));
        QCOMPARE(title(), QStringLiteral("汉字: 墨"));
        QVERIFY(memo()->toPlainText().startsWith(QStringLiteral("写字绘画用的黑色颜料。")));
        editsc()->setText(QStringLiteral("㱿"));
        QCOMPARE(listed(), QStringList{QStringLiteral(" 墨")});
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());

        // The table is dropped while the window is open, so the next search has to notice that it
        // is gone and treat 㱿 as an unknown character.
        Catalogue::execute(QStringLiteral("hanzi.edt"), QStringLiteral("DROP TABLE ziti"));
        // The box already holds 㱿, and setting the same text again would start no search; going
        // through 喝 makes the next line a real change.
        editsc()->setText(QStringLiteral("喝"));
        editsc()->setText(QStringLiteral("㱿"));
        QCOMPARE(listed(), QStringList{QStringLiteral("检索无此汉字")});
        mainSearch("rbZi", QStringLiteral("㱿"));
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("没有搜索结果,请检查输入内容是否有误?")});
    }

    void placeholderRowShowsNothing() {
        editsc()->setText(QStringLiteral("黑"));
        const QString entry = memo()->toPlainText();
        editsc()->setText(QStringLiteral("qq"));
        QCOMPARE(listed(), QStringList{QStringLiteral("检索无此汉字")});
        // The view takes mouse events on its viewport, and visualRect gives viewport coordinates.
        // Column 1 is used because column 0 is hidden and has no area to click.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(list()->model()->index(0, 1)).center());
        // Clicking the placeholder row must not be taken for choosing a character, so the entry of
        // 黑 stays.
        QCOMPARE(memo()->toPlainText(), entry);
        QCOMPARE(title(), QStringLiteral("汉字: 黑"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void strokeOrderOnlyWithAnAnimation() {
        auto* xuexi = new RecordingStrokeOrder;
        // The recording viewer is in place before the first click, so the stroke-order calls of
        // this test arrive in its list.
        m_fx->suite().replace(WindowId::StrokeOrder, xuexi);
        auto* hztu = child<QLabel>(m_w, "hztu");
        editsc()->setText(QStringLiteral("喝")); // swf NULL
        QCOMPARE(hztu->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(hztu->toolTip(), QString());
        // Both ways in are tried, the large character and the menu action. Neither may open the
        // viewer for NULL or for a blank name, so the check after 黑 covers all three attempts.
        QTest::mouseClick(hztu, Qt::LeftButton);
        trigger(findAction(m_w, QStringLiteral("书写笔顺")));
        editsc()->setText(QStringLiteral("黑")); // swf blank
        QTest::mouseClick(hztu, Qt::LeftButton);
        QVERIFY(xuexi->received.isEmpty());
        QVERIFY(!xuexi->isVisible());

        editsc()->setText(QStringLiteral("墨")); // swf " mo "
        // Blanks around a name do not matter: " mo " counts as an animation, while a field of
        // blanks alone does not.
        QCOMPARE(hztu->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(hztu->toolTip(), QStringLiteral("点击查看汉字书写笔顺"));
        QTest::mouseClick(hztu, Qt::LeftButton);
        QCOMPARE(xuexi->received, QStringList{QStringLiteral("墨")});
        QVERIFY(xuexi->isVisible());
        // Hidden again so that the visibility check after the menu action shows that the action
        // itself opens the viewer.
        xuexi->hide();
        trigger(findAction(m_w, QStringLiteral("书写笔顺")));
        QCOMPARE(xuexi->received, (QStringList{"墨", "墨"}));
        QVERIFY(xuexi->isVisible());
    }

    void label14AlternatesNavyAndRed() {
        auto* label = child<QLabel>(m_w, "Label14");
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("联网查看:墨"));
        QList<QColor> colours;
        // Each text shows exactly one new entry, the first row of its list, and so turns the
        // colour once. 土 lists three characters but still counts as one change.
        for (const char* c : {"一", "衣", "医", "土"}) {
            editsc()->setText(QString::fromUtf8(c));
            colours << labelColour(label);
        }
        QCOMPARE(label->text(), QStringLiteral("联网查看:土"));
        // Which colour comes first depends on how many entries were shown before, so only the
        // alternation is checked: first equals third, second equals fourth, and neighbours differ.
        QCOMPARE(colours.at(0), colours.at(2));
        QCOMPARE(colours.at(1), colours.at(3));
        QVERIFY(colours.at(0) != colours.at(1));
        for (const QColor& c : colours)
            QVERIFY(c == QColor(Qt::red) || c == QColor(0, 0, 128));
    }

    void webItems() {
        SiteSettings s;
        s.server = QStringLiteral("https://example.org");
        SiteSettings::setCurrent(s);
        editsc()->setText(QStringLiteral("黑"));
        // The item's text carries the current character, so the entry of 黑 has to be shown before
        // the action can be found by that text.
        trigger(findAction(m_w, QStringLiteral("网上查[黑]")));
        QTest::mouseClick(child<QLabel>(m_w, "Label14"), Qt::LeftButton);
        // The menu item and the label lead to the same page, built from the configured server and
        // the character's code 9ED1.
        QCOMPARE(m_fx->doubles().browser->opened,
                 (QStringList{"https://example.org/zidian/9ED1.html", "https://example.org/zidian/9ED1.html"}));
    }

    // The copied text uses CR LF and adds the stroke names in brackets after the digits, unlike
    // the block in the text box. The full entry puts the explanation between the basic information
    // and the source line.
    void copies() {
        editsc()->setText(QStringLiteral("喝"));
        const QString block =
            QStringLiteral("汉字: 喝\r\n部首:口\r\n拼音:hē\r\n86版五笔:KJQN\r\n98版五笔:KJQN\r\nUnicode:559D\r\n"
                           "总笔画数:12\r\n书写笔顺:251251135345(竖折横竖折横横撇折撇捺折)");
        trigger(findAction(m_w, QStringLiteral("复制基本信息")));
        QCOMPARE(QGuiApplication::clipboard()->text(), block + QStringLiteral("\r\n数据来源：墨知新华字典"));
        trigger(findAction(m_w, QStringLiteral("复制当前词条")));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 block + QStringLiteral("\r\n把液体咽下去。\r\n数据来源：墨知新华字典"));
        trigger(findAction(m_w, QStringLiteral("复制详细解释"))); // the tool button
        // The message log is not cleared between the copies, so it holds one confirmation for each
        // of the three.
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList(3, QStringLiteral("已经成功复制到剪贴板！发给你的好友吧")));
    }

    void readAloud() {
        m_fx->doubles().speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读汉字")));
        // Speech is stopped before each new reading, so a reading never runs into the one before
        // it.
        QCOMPARE(m_fx->doubles().speechLog, (QStringList{"0:stop", "0:speak:墨"}));
        m_fx->doubles().speechLog.clear();
        // The introduction is still in the text box at this point, and the selected word comes
        // from there.
        selectText(memo(), QStringLiteral("新华"));
        trigger(findAction(m_w, QStringLiteral("朗读所选内容")));
        trigger(findAction(m_w, QStringLiteral("暂停朗读")));
        QCOMPARE(m_fx->doubles().speechLog, (QStringList{"0:stop", "0:speak:新华", "0:stop"}));
    }

    // Recordings of a human voice: the readings of the character, a selected word's own; the
    // speech voice where there is none. The speaker beside the pinyin follows the entry.
    void realVoices() {
        Doubles& d = m_fx->doubles();
        // The suite made and an entry shown: nothing of the media framework yet.
        QCOMPARE(d.playersMade, 0);
        // The recordings are added after the window was made, so the next entry has to look for
        // them; showing 墨 again through "mo" does this.
        m_fx->folder().record({"syllables/cmn-mo4.mp3", "words/cmn-颜料.mp3"});
        auto* speaker = child<QToolButton>(m_w, "zipySpeaker");
        editsc()->setText(QStringLiteral("mo"));
        QCOMPARE(title(), QStringLiteral("汉字: 墨"));
        QVERIFY(speaker->isVisibleTo(m_w));
        QVERIFY(speaker->isEnabled());
        QCOMPARE(speaker->toolTip(), QStringLiteral("真人发音：mò"));

        d.speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读汉字")));
        // The player is made for this first playback, so there is nothing to stop yet. The second
        // playback below starts with a stop of the same player.
        QCOMPARE(d.playerLog, (QStringList{"volume=80", "play:syllables/cmn-mo4.mp3"}));
        QCOMPARE(d.speechLog, QStringList{"0:stop"});
        d.playerLog.clear();
        QTest::mouseClick(speaker, Qt::LeftButton);
        QCOMPARE(d.playerLog, (QStringList{"stop", "volume=80", "play:syllables/cmn-mo4.mp3"}));
        // The recording cannot be played: the voice reads the character.
        d.speechLog.clear();
        // The failure arrives after playback was asked for, and the voice steps in with the
        // character without a further stop.
        d.failPlayback();
        QCOMPARE(d.speechLog, QStringList{"0:speak:墨"});

        d.playerLog.clear();
        d.speechLog.clear();
        selectText(memo(), QStringLiteral("颜料"));
        trigger(findAction(m_w, QStringLiteral("朗读所选内容")));
        trigger(findAction(m_w, QStringLiteral("暂停朗读")));
        // The first stop ends the earlier playback and the last one comes from the pause action.
        // That action stops the speech voice as well, which gives the two stops in the speech log,
        // with nothing spoken.
        QCOMPARE(d.playerLog, (QStringList{"stop", "volume=80", "play:words/cmn-颜料.mp3", "stop"}));
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:stop"}));

        // 黑 has no recording: the speaker is there but disabled, and the voice reads.
        editsc()->setText(QStringLiteral("hei"));
        QCOMPARE(title(), QStringLiteral("汉字: 黑"));
        QVERIFY(speaker->isVisibleTo(m_w));
        QVERIFY(!speaker->isEnabled());
        // With no recording for 黑, the player is only stopped and the voice takes over. The
        // existing player is reused, so the count at the end is still 1.
        d.playerLog.clear();
        d.speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读汉字")));
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:speak:黑"}));
        QCOMPARE(d.playerLog, QStringList{"stop"});
        QCOMPARE(d.playersMade, 1);
    }

    // The speaker's hint names what plays, and follows the real-voice choice when the window is
    // activated again.
    void speakerFollowsTheRecordingsAndTheChoice() {
        // 喝 gets a word recording only and 墨 a syllable only, so the two hints tell which kind was
        // found.
        m_fx->folder().record({"words/cmn-喝.mp3", "syllables/cmn-mo4.mp3"});
        auto* speaker = child<QToolButton>(m_w, "zipySpeaker");
        editsc()->setText(QStringLiteral("he"));
        QCOMPARE(title(), QStringLiteral("汉字: 喝"));
        QVERIFY(speaker->isEnabled());
        QCOMPARE(speaker->toolTip(), QStringLiteral("真人发音（整字录音）")); // no hē syllable: the word
        editsc()->setText(QStringLiteral("mo"));
        QCOMPARE(speaker->toolTip(), QStringLiteral("真人发音：mò"));

        QWidget other;
        other.show();
        other.activateWindow();
        // Activation is asynchronous. Without this wait the dictionary might never lose the focus,
        // and activating it below would bring no change for it to react to.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Changed while the dictionary is inactive; the speaker picks it up when the window
        // becomes active again, with no new entry shown.
        readaloud::setRealVoices(false);
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w));
        QVERIFY(!speaker->isEnabled());
        QCOMPARE(speaker->toolTip(), QStringLiteral("真人发音已在语音设置中关闭"));
    }

    void crossLookupToItself() {
        QWidget* cidan = m_fx->suite().window(WindowId::WordDictionary);
        // Only the first character of the selection, 墨 of 墨知, is looked up, and it goes into both
        // boxes. The lookup also replaces the introduction with the entry of 墨, whose text holds
        // the next selection.
        selectText(memo(), QStringLiteral("墨知"));
        trigger(findAction(m_w, QStringLiteral("选中查字典")));
        QCOMPARE(editsc()->text(), QStringLiteral("墨"));
        QCOMPARE(edit1()->text(), QStringLiteral("墨"));
        QCOMPARE(listed(), QStringList{QStringLiteral(" 墨")});
        selectText(memo(), QStringLiteral("黑色颜料"));
        trigger(findAction(m_w, QStringLiteral("选中查词典")));
        // Of the four selected characters, the first two reach the search box of the word
        // dictionary.
        QCOMPARE(child<QLineEdit>(cidan, "Edit1")->text(), QStringLiteral("黑色"));
        QVERIFY(cidan->isVisible());
    }

    void idiomDictionaryReachesIt() {
        // Hidden first, so that the later visibility check can only pass if the lookup from the
        // idiom window brings this one up.
        m_w->hide();
        auto* chengyu = window<IdiomDictionaryWindow>(WindowId::IdiomDictionary);
        chengyu->show();
        child<QLineEdit>(chengyu, "Edit1")->setText(QStringLiteral("一心"));
        selectText(child<QPlainTextEdit>(chengyu, "Memo1"), QStringLiteral("一心一意"));
        trigger(findAction(chengyu, QStringLiteral("选中查字典")));
        QVERIFY(m_w->isVisible());
        QCOMPARE(editsc()->text(), QStringLiteral("一"));
        QCOMPARE(edit1()->text(), QStringLiteral("一"));
        QCOMPARE(listed(), QStringList{QStringLiteral(" 一")}); // the radical 一
        QCOMPARE(title(), QStringLiteral("汉字: 一"));
    }

    void helpBox() {
        QTest::mouseClick(child<QLabel>(m_w, "helpLabel"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.first().kind, MessageKind::Information);
        // Only the end is compared, down to the two full-width blanks that close the text, which
        // shows that the help arrives uncut.
        QVERIFY(m_fx->doubles().messages->shown.first().text.endsWith(
            QStringLiteral("unicode：根据unicode编码查找汉字　　")));
    }

    // ---- the pickers ---------------------------------------------------------------------------

    void pinyinPickerListsAndCloses() {
        QWidget* py = m_fx->suite().window(WindowId::PinyinIndex);
        QTest::mouseClick(child<QPushButton>(m_w, "pyButton"), Qt::LeftButton);
        QVERIFY(py->isVisible());
        QCOMPARE(py->windowTitle(), QStringLiteral("拼音索引  墨知新华字典"));
        // The fixture's py table files he and hei under h, and the heading button carries the
        // letter in upper case.
        QVERIFY(child<QPushButton>(py, "head_H")); // groups by initial letter
        QTest::mouseClick(child<QPushButton>(py, "pick_mo"), Qt::LeftButton);
        QCOMPARE(listed(), QStringList{QStringLiteral(" 墨")});
        QVERIFY(!py->isVisible());
    }

    // This picker works through the filter box, so the box holds the radical afterwards, whereas
    // the pinyin picker leaves the box with its hint. Both close after one choice.
    void radicalPickerFillsTheQuickSearchAndCloses() {
        QWidget* bs = m_fx->suite().window(WindowId::RadicalIndex);
        QTest::mouseClick(child<QPushButton>(m_w, "bsButton"), Qt::LeftButton);
        QVERIFY(bs->isVisible());
        QTest::mouseClick(bs->findChild<QPushButton*>(QStringLiteral("pick_土")), Qt::LeftButton);
        QCOMPARE(editsc()->text(), QStringLiteral("土"));
        QCOMPARE(listed(), (QStringList{" 土", " 坐", " 墨"}));
        QVERIFY(!bs->isVisible());
    }

    void strokeCountPickerStaysOpen() {
        QWidget* bh = m_fx->suite().window(WindowId::StrokeCountIndex);
        QTest::mouseClick(child<QPushButton>(m_w, "bhButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(bh, "pick_12"), Qt::LeftButton);
        QCOMPARE(editsc()->text(), QStringLiteral("12"));
        QCOMPARE(listed(), (QStringList{" 黑", " 喝"}));
        QVERIFY(bh->isVisible());
        // No character in the fixture has more than 15 strokes, yet there is a button for 51, so
        // the buttons do not follow the records. An unused count gives the placeholder row, and
        // the picker stays open for another try.
        QTest::mouseClick(child<QPushButton>(bh, "pick_51"), Qt::LeftButton);
        QCOMPARE(listed(), QStringList{QStringLiteral("检索无此汉字")});
        QVERIFY(!bh->findChild<QPushButton*>(QStringLiteral("pick_37")));
    }

    // Every change of a key searches at once. A key left open before a chosen one stands for any
    // single letter, and open keys at the end for any rest: L_OF fits LFOF but not LFOU, and LAOF
    // fits nothing, which gives the placeholder row and no message.
    void wubiPickerFollowsEveryKey() {
        QWidget* wb = m_fx->suite().window(WindowId::WubiSearch);
        QTest::mouseClick(child<QPushButton>(m_w, "wbButton"), Qt::LeftButton);
        child<QComboBox>(wb, "key1")->setCurrentText(QStringLiteral("L")); // L%
        QCOMPARE(listed(), (QStringList{" 黑", " 墨"}));
        child<QComboBox>(wb, "key3")->setCurrentText(QStringLiteral("O")); // L_O%
        QCOMPARE(listed(), (QStringList{" 黑", " 墨"}));
        child<QComboBox>(wb, "key4")->setCurrentText(QStringLiteral("F")); // L_OF
        QCOMPARE(listed(), QStringList{QStringLiteral(" 墨")});
        QCOMPARE(listed(2), QStringList{QStringLiteral("LFOF")});
        child<QComboBox>(wb, "key2")->setCurrentText(QStringLiteral("A")); // LAOF
        QCOMPARE(listed(), QStringList{QStringLiteral("检索无此汉字")});
        QVERIFY(wb->isVisible());
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void strokeSequencePicker() {
        QWidget* bshun = m_fx->suite().window(WindowId::StrokeSequenceSearch);
        QTest::mouseClick(child<QPushButton>(m_w, "bshunButton"), Qt::LeftButton);
        auto* box = child<QLineEdit>(bshun, "strokeBox");
        QTest::mouseClick(child<QPushButton>(bshun, "stroke2"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(bshun, "stroke5"), Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("25"));
        // The three sequences start with 25. 喝 comes before 黑 here although both have 12 strokes,
        // the reverse of their order in the stroke-count list.
        QCOMPARE(listed(), (QStringList{" 喝", " 黑", " 墨"}));
        // Of the typed 6, a, blank and 4 only the 4 is accepted, giving 254. That drops 喝, whose
        // sequence starts with 251.
        QTest::keyClicks(box, QStringLiteral("6a 4"));
        QCOMPARE(box->text(), QStringLiteral("254"));
        QCOMPARE(listed(), (QStringList{" 黑", " 墨"}));
        // Deleting searches too, so the list widens again to what 25 gave.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("25"));
        QCOMPARE(listed(), (QStringList{" 喝", " 黑", " 墨"}));
        QTest::keyClick(box, Qt::Key_Return); // no default button to press
        QVERIFY(bshun->isVisible());
    }

    // The companions are shown directly through the suite and not by the dictionary's own buttons,
    // so closing has to reach them however they were opened. The stroke-order window is one of
    // them.
    void closingTheDictionaryClosesItsCompanions() {
        const QList<WindowId> companions = {WindowId::PinyinIndex,          WindowId::RadicalIndex,
                                            WindowId::StrokeCountIndex,     WindowId::WubiSearch,
                                            WindowId::StrokeSequenceSearch, WindowId::StrokeOrder};
        for (WindowId id : companions)
            m_fx->suite().window(id)->show();
        m_w->close();
        for (WindowId id : companions)
            QVERIFY(!m_fx->suite().window(id)->isVisible());
    }

    void mainWindowOpensIt() {
        // The window is hidden before each of the three ways in, the button, the menu bar and the
        // tray menu, so each check stands for its own action.
        m_w->hide();
        MainWindow* main = m_fx->suite().mainWindow();
        main->show();
        QToolButton* button = nullptr;
        // The tool tip alone does not settle the match: the button must also sit on the parent
        // named p2. The pointer stays null if none fits, and the check below tests it before using
        // it.
        for (QToolButton* b : main->findChildren<QToolButton*>())
            if (b->toolTip() == QStringLiteral("新华字典") && b->parentWidget()->objectName() == QLatin1String("p2"))
                button = b;
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(m_w->isVisible());
        m_w->hide();
        trigger(findAction(main->menuBar(), QStringLiteral("新华字典")));
        QVERIFY(m_w->isVisible());
        m_w->hide();
        trigger(findAction(main->trayMenu(), QStringLiteral("新华字典")));
        QVERIFY(m_w->isVisible());
    }
};

MOZHI_TEST_MAIN(TestZid)
#include "tst_characterdictionary.moc"
