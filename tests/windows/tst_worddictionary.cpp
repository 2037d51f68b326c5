/*
 * Drives the word dictionary window and compares its word list, entry view, label, menu and sounds
 * with a dictionary written before each test. Typing in Edit1 searches at once, while eso needs
 * Button1 or Enter and takes its kind of search from a radio button; both fill the same list, and
 * the row chosen there decides the entry. A meaning search also fills the table tmpid and turns on
 * a red highlight, which a word search or typing turns off. Messages, browser, speech and player
 * are doubles whose logs the tests read.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "common/LinkLabel.h"
#include "settings/SiteSettings.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "windows/words/WordDictionaryWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The red characters of the entry, '.' for the others (line breaks kept).
QString redMask(const QTextEdit* view) {
    // Adds one mark per character and one line break between blocks, so a mark can be matched to
    // its character by position: five dots stand for 【词语】： and the word follows. A fragment has a
    // single format, so its colour is read once.
    QString mask;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const bool red = it.fragment().charFormat().foreground().color() == QColor(Qt::red);
            for (QChar c : it.fragment().text())
                mask += red ? c : QLatin1Char('.');
        }
        if (b.next().isValid())
            mask += QLatin1Char('\n');
    }
    return mask;
}

QString redText(const QTextEdit* view) {
    // Drops the positions and keeps the coloured characters in order, for tests that ask only what
    // is red.
    QString red = redMask(view);
    red.remove(QLatin1Char('.'));
    red.remove(QLatin1Char('\n'));
    return red;
}

} // namespace

class TestCidan : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    WordDictionaryWindow* m_w = nullptr;

    QTableView* list() { return child<QTableView>(m_w, "DBGridEh1"); }
    QTextEdit* rc() { return child<QTextEdit>(m_w, "rc"); }
    QLineEdit* edit1() { return child<QLineEdit>(m_w, "Edit1"); }
    QLineEdit* eso() { return child<QLineEdit>(m_w, "eso"); }
    QString entryTitle() { return child<QGroupBox>(m_w, "entryFrame")->title(); }
    QStringList words(int atMost = 20) {
        QStringList values;
        for (int r = 0; r < list()->model()->rowCount() && r < atMost; ++r)
            values << list()->model()->index(r, 1).data().toString();
        return values;
    }
    void quickSearch(const char* radio, const QString& text) {
        child<QRadioButton>(m_w, radio)->setChecked(true);
        eso()->setText(text);
        QTest::mouseClick(child<QPushButton>(m_w, "Button1"), Qt::LeftButton);
    }
    // A row outside the visible part has no place to click, so the list scrolls there first.
    // visualRect() depends on the scroll position and must be asked after that.
    void clickRow(int row) {
        const QModelIndex index = list()->model()->index(row, 1);
        list()->scrollTo(index);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
    }
    // Opens ciyu.edt anew at each call and reads what the window left in tmpid, the ids found by
    // the last meaning search that had a match. The sort makes the result independent of the order
    // in which they were put in.
    QStringList tmpid() {
        Database edt = Catalogue::openBound(QStringLiteral("ciyu.edt"));
        const RowTable rows = edt.query(QStringLiteral("select id from tmpid order by id"));
        QStringList ids;
        for (int r = 0; r < rows.rowCount(); ++r)
            ids << rows.valueAt(r, 0);
        return ids;
    }

    // The intro comes with activation and not with creation, so a test that needs it must show the
    // window, make it active and wait until the window system has followed.
    void activate() {
        m_w->show();
        QApplication::setActiveWindow(m_w);
        QVERIFY(QTest::qWaitForWindowActive(m_w));
    }

private slots:
    void init() {
        m_fx.emplace();
        // The ids tie the two lists together, and some rows are edge cases: 5 has a blank for its
        // pinyin, 6 a quote in the word, 7 no meaning row, and 8 mixes letters and Chinese. Row 2
        // holds both 普天之下 and 天下 in its meaning, and only the second is a hit for 天下.
        QStringList index = {"1|天",    "2|天下", "3|天上",   "4|下天",    "5|人",
                             "6|天'然", "7|缺词", "8|Tian书", "9|普天同庆"};
        QStringList detail = {"1|tiān|tian|天空。",
                              "2|tiān xià|tianxia|指全国。普天之下——天下。",
                              "3|tiān shàng|tianshang|天下天下皆知。",
                              "4|xià tiān|xiatian|下到天上—又下。",
                              "5| |ren|人类。天下的人。",
                              "6|tiān rán|tianran|自然的。",
                              "8|tiān shū|tianshu|tian 与 TIAN 都是书。",
                              "9|pǔ tiān tóng qìng|putiantongqing|普天同庆贺。"};
        // Enough words for the list to come in more than one batch.
        for (int i = 0; i < 600; ++i) {
            // Ids 100 to 699 for 词0 to 词599, which with the nine rows above makes 609 words.
            // Neither these words nor their meanings match a text the tests search for, so the
            // results stay short.
            index << QStringLiteral("%1|词%2").arg(100 + i).arg(i);
            detail << QStringLiteral("%1|cí|ci|第%2个词。").arg(100 + i).arg(i);
        }
        m_fx->kit()
            .allFiles()
            .rows("ciyu.edt", "ciyu", "id|ci", index)
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr", detail)
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"1|普天同庆|pu|pǔ tiān tóng qìng|pttq"})
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|天|tiān|大|GDI|GDI|4|5929|1134|\\N"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"1|天空。|\\N"})
            .write();
        m_w = m_fx->window<WordDictionaryWindow>(WindowId::WordDictionary);
        QVERIFY(m_w);
    }
    void cleanup() { m_fx.reset(); }

    void creationListsEveryWordInBatches() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("墨知汉语词典辞海"));
        QCOMPARE(m_w->size(), QSize(650, 546));
        QCOMPARE(words(3), (QStringList{"天", "天下", "天上"})); // stored order
        QVERIFY(list()->isColumnHidden(0));
        QCOMPARE(list()->columnWidth(1), 148);
        QCOMPARE(list()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("词语"));
        // The list is not read whole at creation; scrolling fetches the rest.
        auto* query = qobject_cast<BoundQuery*>(list()->model());
        QVERIFY(query);
        QVERIFY(query->fetchedRowCount() < 609);
        QCOMPARE(query->totalRowCount(), 609);
        // The first word's entry was built.
        QCOMPARE(entryTitle(), QStringLiteral("词语: 天"));
        QCOMPARE(rc()->toPlainText(), QStringLiteral("【词语】：天\n【拼音】：tiān\n【词义】：\n天空。"));
        QCOMPARE(m_w->currentHeadword(), QStringLiteral("天"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void firstActivationShowsTheIntroOnce() {
        // Creation has already built the entry for 天. The first activation puts the intro in its
        // place but leaves the list alone; the waiting check lets events run until the text is
        // there.
        activate();
        QTRY_VERIFY(rc()->toPlainText().startsWith(QStringLiteral("\n墨知汉语词典\n\n墨知汉语词典是绿色免费软件")));
        QVERIFY(rc()->toPlainText().endsWith(QStringLiteral("包括墨知新华字典、墨知成语词典、墨知汉语词典。")));
        QCOMPARE(entryTitle(), QStringLiteral("墨知汉语词典"));
        QCOMPARE(words(1), QStringList{"天"}); // the list stays on all words
        clickRow(1);
        QCOMPARE(entryTitle(), QStringLiteral("词语: 天下"));
        // An intro shown at each activation would overwrite the entry for 天下 here.
        m_w->hide();
        activate();
        QCOMPARE(entryTitle(), QStringLiteral("词语: 天下"));
        QVERIFY(rc()->toPlainText().startsWith(QStringLiteral("【词语】：天下")));
    }

    void typeAhead() {
        edit1()->setText(QStringLiteral("下"));
        QCOMPARE(words(), QStringList{"下天"});
        // Latin letters leave the list as it is.
        edit1()->setText(QStringLiteral("tian"));
        QCOMPARE(words(), QStringList{"下天"});
        edit1()->setText(QStringLiteral("12"));
        QCOMPARE(words(), QStringList{"下天"});
        // A Chinese character starts the prefix search, in GBK order (上 C9CF before 下 CFC2).
        edit1()->setText(QStringLiteral("天"));
        // The quote is a single byte below the lead bytes of Chinese characters, so 天'然 comes
        // before 天上. The first row is chosen by the search, and its entry is shown.
        QCOMPARE(words(), (QStringList{"天", "天'然", "天上", "天下"}));
        QCOMPARE(rc()->toPlainText(), QStringLiteral("【词语】：天\n【拼音】：tiān\n【词义】：\n天空。"));
        // Letters and Chinese: the letters compare without case.
        edit1()->setText(QStringLiteral("tian书"));
        QCOMPARE(words(), QStringList{"Tian书"});
        // The quote is a character like any other.
        edit1()->setText(QStringLiteral("天'"));
        QCOMPARE(words(), QStringList{"天'然"});
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // Files with the pinyin table: pinyin in any form, traditional characters and full-width
    // letters find words too. (The fixture above has no pinyin rows: letters there keep the list.)
    void otherFormsOfInput() {
        // emplace() destroys the fixture from init() before it builds this one, so m_w must be
        // fetched again before its first use. The cipy rows hold the pinyin without tones, with
        // tone digits and as initials; in fr only 中过 has 1, the others 0.
        m_fx.emplace();
        m_fx->kit()
            .allFiles()
            .rows("ciyu.edt", "ciyu", "id|ci", {"1|中国", "2|中过", "3|中国人", "4|祖国", "5|天下"})
            .rows("ciyu.edt", "cipy", "id|py|tpy|sp|fr",
                  {"1|zhongguo|zhong1guo2|zg|0", "2|zhongguo|zhong4guo4|zg|1", "3|zhongguoren|zhong1guo2ren2|zgr|0",
                   "4|zuguo|zu3guo2|zg|0", "5|tianxia|tian1xia4|tx|0"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr",
                  {"1|zhōng guó|zhongguo|我国。", "2|zhòng guò|zhongguo|考中过。", "3|zhōng guó rén|zhongguoren|国人。",
                   "4|zǔ guó|zuguo|祖先的国家。", "5|tiān xià|tianxia|指全国。"})
            .write();
        m_w = m_fx->window<WordDictionaryWindow>(WindowId::WordDictionary);
        QVERIFY(m_w);
        // Words with the typed tones come first, then those with the same letters in other tones:
        // zhong1guo2 lists 中国人 before the shorter 中过. Without tones the length decides, then the
        // lower fr. Initials are matched whole, so zg leaves out 中国人, whose initials are zgr.
        const QList<std::pair<QString, QStringList>> cases = {
            {u"zhong1guo2"_qs, {u"中国"_qs, u"中国人"_qs, u"中过"_qs}},
            {u"zhong4guo4"_qs, {u"中过"_qs, u"中国"_qs, u"中国人"_qs}},
            {u"zhōngguó"_qs, {u"中国"_qs, u"中国人"_qs, u"中过"_qs}},
            {u"Zhōng Guó"_qs, {u"中国"_qs, u"中国人"_qs, u"中过"_qs}},
            {u"zhongg"_qs, {u"中国"_qs, u"中过"_qs, u"中国人"_qs}}, // the shorter, then the commoner
            {u"zg"_qs, {u"中国"_qs, u"祖国"_qs, u"中过"_qs}},
            {u"中國"_qs, {u"中国"_qs, u"中国人"_qs}},
            {u"ｔｉａｎ"_qs, {u"天下"_qs}},
            {u"tian'xia"_qs, {u"天下"_qs}},
        };
        // The cases share one window, so each starts from the list the one before left. The last
        // leaves 天下, which the check for qqq below expects to find unchanged.
        for (const auto& [typed, expected] : cases) {
            edit1()->setText(typed);
            QCOMPARE(words(), expected);
            QCOMPARE(m_w->currentHeadword(), expected.first());
        }
        // Letters that are no word's pinyin leave the list as it is.
        edit1()->setText(u"qqq"_qs);
        QCOMPARE(words(), QStringList{u"天下"_qs});
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void typeAheadWithoutMatchEmptiesTheListQuietly() {
        const QString entry = rc()->toPlainText();
        edit1()->setText(QStringLiteral("无"));
        QCOMPARE(list()->model()->rowCount(), 0);
        QCOMPARE(rc()->toPlainText(), entry);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void clickingThePlaceholderListsEveryWordAgain() {
        QCOMPARE(edit1()->text(), QStringLiteral("请输入汉字"));
        // QLineEdit reports a change only when the text differs, so another text has to be in the
        // box before the placeholder is set again. To the search the placeholder is ordinary text:
        // no word starts with it, and the list becomes empty.
        m_w->searchFromOutside(QStringLiteral("下")); // something else listed first
        edit1()->setText(QStringLiteral("请输入汉字"));
        QCOMPARE(list()->model()->rowCount(), 0);
        QTest::mouseClick(edit1(), Qt::LeftButton);
        QCOMPARE(edit1()->text(), QString());
        QCOMPARE(words(2), (QStringList{"天", "天下"}));
        QTest::mouseClick(edit1(), Qt::LeftButton); // no placeholder: nothing changes
        QCOMPARE(edit1()->text(), QString());
    }

    void quickSearches_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The radio button says where the text must stand. 词中 includes both ends, so 下 finds 天下 as
        // well as 下天, and for 词尾 the word 天 counts as ending in itself.
        QTest::newRow("词首") << "RadioButton1"
                              << "天" << QStringList{"天", "天'然", "天上", "天下"};
        QTest::newRow("词尾") << "RadioButton2"
                              << "天" << QStringList{"天", "下天"};
        QTest::newRow("词中") << "RadioButton3"
                              << "下" << QStringList{"天下", "下天"};
        QTest::newRow("词中, a quote") << "RadioButton3"
                                       << "'" << QStringList{"天'然"};
    }
    void quickSearches() {
        QFETCH(QString, radio);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        if (text == QLatin1String("'")) // a quote alone has no Chinese character: warned
            text = QStringLiteral("天'");
        child<QRadioButton>(m_w, qPrintable(radio))->setChecked(true);
        eso()->setText(text);
        QTest::keyClick(eso(), Qt::Key_Return); // Enter acts as "查找"
        QCOMPARE(words(), expected);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        QVERIFY(!m_w->highlights());
    }

    void quickSearchWarnings_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        // The first three cases are refused and leave the list as it was. The last one does
        // search, finds nothing and leaves the list empty, which is why the test branches on the
        // warning.
        QTest::newRow("empty") << "RadioButton1"
                               << "  "
                               << "请输入要查询的内容?";
        QTest::newRow("latin") << "RadioButton3"
                               << "tian"
                               << "请输入汉字再检索?";
        QTest::newRow("one-character meaning") << "RadioButton4"
                                               << "天"
                                               << "查词义至少要输入两个汉字！";
        QTest::newRow("no word ends so") << "RadioButton2"
                                         << "无"
                                         << "没有检索结果,请检查输入内容是否有误?";
    }
    void quickSearchWarnings() {
        QFETCH(QString, radio);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        const QString entry = rc()->toPlainText();
        quickSearch(qPrintable(radio), text);
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{warning});
        QCOMPARE(m_fx->doubles().messages->shown.first().kind, MessageKind::Warning);
        QCOMPARE(rc()->toPlainText(), entry);
        if (warning.startsWith(QStringLiteral("没有")))
            QCOMPARE(list()->model()->rowCount(), 0); // a button search empties the list
        else
            QCOMPARE(words(1), QStringList{"天"});
    }

    void meaningSearchHighlightsAndTheFlagLives() {
        // 天下 stands in the meanings of rows 2, 3 and 5. Row 4 with 下到天上 and row 9 with 普天同庆贺 have
        // the characters too, but not side by side in this order, so they stay out.
        quickSearch("RadioButton4", QStringLiteral("天下"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        QVERIFY(m_w->highlights());
        QCOMPARE(words(), (QStringList{"天下", "天上", "人"})); // as the join returns them
        QCOMPARE(tmpid(), (QStringList{"2", "3", "5"}));
        // The word and the meaning are both coloured. In the last line twelve dots cover 指全国。普天之下
        // and the two converted dashes with their blanks: 天 and 下 are apart in 普天之下, so the red
        // begins only at the 天下 that follows.
        QCOMPARE(redMask(rc()), QStringLiteral(".....天下\n.............\n.....\n............天下."));
        // Other rows keep the highlight: two hits in a row, nothing lost or doubled.
        clickRow(1);
        QCOMPARE(rc()->toPlainText(),
                 QStringLiteral("【词语】：天上\n【拼音】：tiān shàng\n【词义】：\n天下天下皆知。"));
        QCOMPARE(redText(rc()), QStringLiteral("天下天下"));
        // Editing eso changes the word later entries colour.
        eso()->setText(QStringLiteral("人类"));
        // The colour follows the text in eso at the time the entry is built, not the search that
        // filled the list: 人 was found through 天下, and that hit now stays plain. The arrow key
        // alone is enough to build an entry here.
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(entryTitle(), QStringLiteral("词语: 人"));
        QCOMPARE(redText(rc()), QStringLiteral("人类"));
        // A word-start search ends it.
        quickSearch("RadioButton1", QStringLiteral("天"));
        QVERIFY(!m_w->highlights());
        // eso still holds 天, which occurs in this entry; with the flag off it is not coloured.
        clickRow(3);
        QCOMPARE(entryTitle(), QStringLiteral("词语: 天下"));
        QCOMPARE(redText(rc()), QString());
    }

    void typingEndsTheHighlight() {
        quickSearch("RadioButton4", QStringLiteral("天下"));
        QVERIFY(m_w->highlights());
        // The letters leave the list as it was, so row 1 is still a hit of the meaning search, and
        // its 天下 must now be plain.
        edit1()->setText(QStringLiteral("tian")); // even a change that searches nothing
        QVERIFY(!m_w->highlights());
        clickRow(1);
        QCOMPARE(redText(rc()), QString());
    }

    void meaningSearchesRefillTmpid() {
        quickSearch("RadioButton4", QStringLiteral("天下"));
        QCOMPARE(tmpid(), (QStringList{"2", "3", "5"}));
        // The second search has to empty tmpid before it fills it: leftover ids 2, 3 and 5 would
        // bring their words back into the list beside 天'然.
        quickSearch("RadioButton4", QStringLiteral("自然"));
        QCOMPARE(tmpid(), QStringList{"6"});
        QCOMPARE(words(), QStringList{"天'然"});
        QCOMPARE(redText(rc()), QStringLiteral("自然"));
        // Without a match: warned, list and work table as they were.
        quickSearch("RadioButton4", QStringLiteral("没有"));
        // This differs from a word search by the button, which empties the list when nothing
        // matches. After a meaning search without a hit the last result stands, in the list and in
        // tmpid.
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("没有检索结果,请检查输入内容是否有误?")});
        QCOMPARE(words(), QStringList{"天'然"});
        QCOMPARE(tmpid(), QStringList{"6"});
        // Letter case is ignored in the meanings, and the entry keeps its own letters.
        quickSearch("RadioButton4", QStringLiteral("tian 与"));
        QCOMPARE(words(), QStringList{"Tian书"});
        QCOMPARE(rc()->toPlainText(),
                 QStringLiteral("【词语】：Tian书\n【拼音】：tiān shū\n【词义】：\ntian 与 TIAN 都是书。"));
        QCOMPARE(redText(rc()), QStringLiteral("tian 与"));
    }

    void entryDetails() {
        // Blank pinyin: the meaning label follows the word line directly.
        edit1()->setText(QStringLiteral("人"));
        QCOMPARE(rc()->toPlainText(), QStringLiteral("【词语】：人\n【词义】：\n人类。天下的人。"));
        // Long dashes: a hyphen and a blank each.
        edit1()->setText(QStringLiteral("下"));
        QCOMPARE(rc()->toPlainText(),
                 QStringLiteral("【词语】：下天\n【拼音】：xià tiān\n【词义】：\n下到天上- 又下。"));
        // The page key joins the id of the word and its pinyin without tones, here 4 and xiatian.
        QCOMPARE(m_w->pageKey(), QStringLiteral("4_xiatian"));
        // A word missing from the meanings: title and word change, the entry stays.
        edit1()->setText(QStringLiteral("缺"));
        // Row 7 is in the index but has no meaning. The title and currentHeadword() then name 缺词
        // while the view still shows 下天, so the text in the view does not tell which word is
        // current.
        QCOMPARE(entryTitle(), QStringLiteral("词语: 缺词"));
        QCOMPARE(m_w->currentHeadword(), QStringLiteral("缺词"));
        QVERIFY(rc()->toPlainText().startsWith(QStringLiteral("【词语】：下天")));
    }

    void wordLabelFlipsAndOpensThePage() {
        SiteSettings s;
        s.server = QStringLiteral("https://example.org");
        SiteSettings::setCurrent(s);
        auto* label = child<LinkLabel>(m_w, "Label2");
        QCOMPARE(label->text(), QStringLiteral("联网查看:天"));
        // The label alternates between two colours: after one more entry the colour must differ,
        // after two it must be the first again. The second of these is 天下 once more, as clicking
        // the row that is already current counts as showing an entry.
        const QColor first = labelColour(label);
        edit1()->setText(QStringLiteral("天下"));
        QVERIFY(labelColour(label) != first);
        const QColor second = labelColour(label);
        QVERIFY(second == QColor(Qt::red) || second == QColor(0, 0, 128));
        clickRow(0);
        QCOMPARE(labelColour(label), first); // every entry shown flips it
        QCOMPARE(label->text(), QStringLiteral("联网查看:天下"));
        QTest::mouseClick(label, Qt::LeftButton);
        trigger(findAction(m_w, QStringLiteral("网上:天下")));
        QCOMPARE(m_fx->doubles().browser->opened, (QStringList{"https://example.org/cidian/2_tianxia.html",
                                                               "https://example.org/cidian/2_tianxia.html"}));
    }

    void copyAndReadAloud() {
        edit1()->setText(QStringLiteral("天下"));
        // The copy has the text of the view, converted dashes included, but ends its lines with
        // \r\n and adds a line that names the source.
        trigger(findAction(m_w, QStringLiteral("复制整个词条")));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("【词语】：天下\r\n【拼音】：tiān xià\r\n【词义】：\r\n指全国。普天之下- - 天下。\r\n"
                                "数据来源：墨知汉语词典"));
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("已经成功复制到剪贴板！发给你的好友吧")});
        // Cleared so that the log holds just the three actions below. Each reading stops the voice
        // before it speaks, so two readings and the stop action give three stops and two texts.
        m_fx->doubles().speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读词语")));
        selectText(rc(), QStringLiteral("全国"));
        trigger(findAction(m_w, QStringLiteral("朗读所选内容")));
        trigger(findAction(m_w, QStringLiteral("停止朗读")));
        QCOMPARE(m_fx->doubles().speechLog,
                 (QStringList{"0:stop", "0:speak:天下", "0:stop", "0:speak:全国", "0:stop"}));
    }

    // A word with a recording of its own is heard in that voice, by the button and as a selection.
    void realVoices() {
        m_fx->folder().record({"words/cmn-天下.mp3", "words/cmn-全国.mp3"});
        Doubles& d = m_fx->doubles();
        edit1()->setText(QStringLiteral("天下"));
        d.speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读词语")));
        selectText(rc(), QStringLiteral("全国"));
        trigger(findAction(m_w, QStringLiteral("朗读所选内容")));
        trigger(findAction(m_w, QStringLiteral("停止朗读")));
        // playerLog is not cleared before, so this also shows that building the entry plays
        // nothing. The first reading has no stop in front, as nothing is playing yet; the second
        // has to end the first.
        QCOMPARE(d.playerLog, (QStringList{"volume=80", "play:words/cmn-天下.mp3", "stop", "volume=80",
                                           "play:words/cmn-全国.mp3", "stop"}));
        // The voice is stopped at all three actions, even though recordings are played, so speech
        // already under way does not run on beneath them.
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:stop", "0:stop"}));
        // A selection without one is read by the voice.
        d.speechLog.clear();
        selectText(rc(), QStringLiteral("普天之下"));
        trigger(findAction(m_w, QStringLiteral("朗读所选内容")));
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:speak:普天之下"}));
    }

    // A short word without a recording of its own is heard syllable by syllable; the speaker rides
    // at the end of the pinyin line, and goes with the pinyin.
    void speakerBesideThePinyin() {
        // The file names come from the pinyin, with the tone mark turned into a digit: tiān xià
        // needs tian1 and xia4.
        m_fx->folder().record({"syllables/cmn-tian1.mp3", "syllables/cmn-xia4.mp3"});
        Doubles& d = m_fx->doubles();
        activate();
        QTRY_VERIFY(rc()->toPlainText().startsWith(QStringLiteral("\n墨知汉语词典")));
        auto* speaker = child<QToolButton>(m_w, "pySpeaker");
        QVERIFY(!speaker->isVisible()); // nothing to say over the opening text
        clickRow(1);
        QTRY_VERIFY(speaker->isVisible());
        QVERIFY(speaker->isEnabled());
        QCOMPARE(speaker->toolTip(), QStringLiteral("真人发音：tiān xià"));
        // The cursor from find() stands after the last letter of the pinyin, and cursorRect()
        // gives that place in viewport coordinates. The speaker must lie to the right of it, at
        // most 2 pixels off its middle line, and wholly inside the viewport.
        const QRect pinyin = rc()->cursorRect(rc()->document()->find(QStringLiteral("tiān xià")));
        QVERIFY(speaker->geometry().left() > pinyin.right());
        QVERIFY(qAbs(speaker->geometry().center().y() - pinyin.center().y()) <= 2);
        QVERIFY(rc()->viewport()->rect().contains(speaker->geometry()));

        d.speechLog.clear();
        QTest::mouseClick(speaker, Qt::LeftButton);
        trigger(findAction(m_w, QStringLiteral("朗读词语")));
        // The speaker button and the menu entry play the same two files in one go. The second use
        // ends the first, hence the one stop between them.
        QCOMPARE(d.playerLog, (QStringList{"volume=80", "play:syllables/cmn-tian1.mp3|syllables/cmn-xia4.mp3", "stop",
                                           "volume=80", "play:syllables/cmn-tian1.mp3|syllables/cmn-xia4.mp3"}));
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:stop"}));

        // Four characters, one syllable not recorded: the voice reads it.
        edit1()->setText(QStringLiteral("普天"));
        QCOMPARE(entryTitle(), QStringLiteral("词语: 普天同庆"));
        // A word is not played in part: of pǔ tiān tóng qìng this test has recorded only tian1.
        // The speaker is then disabled, and its tooltip points to the menu entry that reads with
        // the voice.
        QVERIFY(!speaker->isEnabled());
        QCOMPARE(speaker->toolTip(), QStringLiteral("此词没有真人录音，请用“朗读词语”"));
        d.speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读词语")));
        QCOMPARE(d.speechLog, (QStringList{"0:stop", "0:speak:普天同庆"}));

        // No pinyin, no speaker.
        edit1()->setText(QStringLiteral("人"));
        QCOMPARE(entryTitle(), QStringLiteral("词语: 人"));
        // Without pinyin the speaker is hidden and not just disabled, and the next word that has
        // pinyin must bring it back.
        QTRY_VERIFY(!speaker->isVisible());
        edit1()->setText(QStringLiteral("天下"));
        QTRY_VERIFY(speaker->isVisible());
    }

    void entryMenuOrder() {
        QStringList items;
        // Separators have no text of their own, so a dash stands for them and the grouping is
        // checked as well. The third entry carries the current word, 天 from the first row.
        for (QAction* a : child<QMenu>(m_w, "entryMenu")->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"复制", "全选", "网上:天", "-", "朗读所选内容", "停止朗读", "复制整个词条", "-",
                                     "选中查词典", "选中查字典", "选中查英语", "选中查成语", "-", "关于墨知..."}));
    }

    void ownCrossLookups() {
        QLineEdit* englishBox = child<QLineEdit>(m_fx->suite().window(WindowId::EnglishDictionary), "Edit1");
        const QString englishText = englishBox->text();
        edit1()->setText(QStringLiteral("Tian"));
        edit1()->setText(QStringLiteral("tian书"));
        // English letters: the word rule sends nothing to the English dictionary.
        selectText(rc(), QStringLiteral("tian"));
        trigger(findAction(m_w, QStringLiteral("选中查英语")));
        QCOMPARE(englishBox->text(), englishText);
        selectText(rc(), QStringLiteral("都是书"));
        trigger(findAction(m_w, QStringLiteral("选中查英语")));
        // Two characters of the selection are sent, so 都是书 arrives as 都是. The selection itself
        // stays, and the character lookup below takes 都 from it.
        QCOMPARE(englishBox->text(), QStringLiteral("都是"));
        // 选中查字典 sends the first character only.
        trigger(findAction(m_w, QStringLiteral("选中查字典")));
        QWidget* zid = m_fx->suite().window(WindowId::CharacterDictionary);
        QCOMPARE(child<QLineEdit>(zid, "Edit1")->text(), QStringLiteral("都"));
        // 选中查词典 searches this very window: both boxes set, the list searched.
        m_w->show();
        selectText(rc(), QStringLiteral("书。"));
        trigger(findAction(m_w, QStringLiteral("选中查词典")));
        QCOMPARE(edit1()->text(), QStringLiteral("书。"));
        QCOMPARE(eso()->text(), QStringLiteral("书。"));
        // The full stop is sent along as the second character. No word starts with 书。, so the
        // search leaves the list empty.
        QCOMPARE(list()->model()->rowCount(), 0);
    }

    void idiomAndCharacterWindowsReachIt_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("listed");
        // At most two characters arrive: 普天同庆 is cut to 普天, which still finds the idiom by its
        // start, while the single 天 is sent whole and lists the words that begin with it.
        QTest::newRow("idiom dictionary") << int(WindowId::IdiomDictionary) << "普天同庆"
                                          << "Edit1"
                                          << "普天" << QStringList{"普天同庆"};
        QTest::newRow("character dictionary") << int(WindowId::CharacterDictionary) << "天"
                                              << "editsc"
                                              << "天" << QStringList{"天", "天'然", "天上", "天下"};
    }
    void idiomAndCharacterWindowsReachIt() {
        QFETCH(int, from);
        QFETCH(QString, selection);
        QFETCH(QString, box);
        QFETCH(QString, sent);
        QFETCH(QStringList, listed);
        QWidget* sender = m_fx->suite().window(WindowId(from));
        sender->show();
        child<QLineEdit>(sender, qPrintable(box))->setText(selection);
        auto* memo = child<QPlainTextEdit>(sender, "Memo1");
        selectText(memo, selection);
        // init() makes this window without showing it, so being visible afterwards is the work of
        // the lookup.
        QVERIFY(!m_w->isVisible());
        trigger(findAction(sender, QStringLiteral("选中查词典")));
        QVERIFY(m_w->isVisible());
        QCOMPARE(edit1()->text(), sent);
        QCOMPARE(eso()->text(), sent);
        QCOMPARE(words(), listed);
        QCOMPARE(m_w->currentHeadword(), listed.first());
    }
};

MOZHI_TEST_MAIN(TestCidan)
#include "tst_worddictionary.moc"
