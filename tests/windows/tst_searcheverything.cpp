/*
 * Runs one search over several dictionaries against small hand-written data files and checks what
 * is found, in which order and with what gloss. The early cases call everything::Searcher directly
 * on the files; the later ones type into the search window or the main window's box and follow a
 * hit into the dictionary it opens. They share one fixture, filled once by writeContent, so a
 * changed row there can shift the expectations of several cases. The last case replaces that
 * fixture and must stay last.
 */
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "common/Memory.h"
#include "common/ReferenceWindow.h"
#include "lookup/Everything.h"
#include "windows/search/SearchEverythingWindow.h"
#include "windows/words/WordDictionaryWindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The labels of the groups shown, in order.
QStringList labels(const QList<everything::GroupHits>& groups) {
    // The visible Chinese names are compared, such as 词语, so a renamed label fails here as well as
    // a changed order.
    QStringList out;
    for (const everything::GroupHits& g : groups)
        out << everything::label(g.group);
    return out;
}

// One group's headwords, in order; "+" after them when it has more.
QString headwords(const QList<everything::GroupHits>& groups, everything::Group group) {
    // A group that was not found gives a null string, which compares equal to an empty one, so
    // QString() in the expectations stands for "no such group". With 一 the idioms come out as five
    // headwords and " +".
    for (const everything::GroupHits& g : groups) {
        if (g.group != group)
            continue;
        QStringList words;
        for (const everything::Hit& h : g.hits)
            words << h.headword;
        return words.join(QLatin1Char(' ')) + (g.more ? QStringLiteral(" +") : QString());
    }
    return {};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, which the shared fixture relies
// on.
class TestSearchEverything : public QObject {
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is also destroyed before the folder that holds user.db.
    std::optional<WindowFixture> m_fx;

    void writeContent(bool withKangxi = true) {
        FixtureKit& kit = m_fx->kit();
        // The id ties the rows of one entry together across tables: 1 is 中国 in ciyu, zhong1guo2 in
        // cipy, and zhōng guó with its meaning in ciyu.dbf. Some rows exist for one expectation:
        // six idioms begin with 一, one more than the group shows, and 中国 with China in enci.dbf is
        // the only English row containing 中国, which brings 英语 into that search.
        kit.allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|一|yī|一|GGLL|GGLL|1|4E00|1|1", "2|中|zhōng,zhòng|丨|KHK|KHK|4|4E2D|2512|1",
                   "3|国|guó|囗|LGYI|LGYI|8|56FD|25112141|1", "4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|1",
                   "5|末|mò|木|GSI|GSI|5|672B|11234|1"})
            .rows("hanzi.edt", "zipy", "py|zi|ucode|bhs",
                  {"yi|一|4E00|1", "zhong|中|4E2D|4", "guo|国|56FD|8", "mo|墨|58A8|15", "mo|末|672B|5"})
            // 墨 commoner than 末: listed first for "mo", though it has more strokes.
            .rows("hanzi.edt", "zifr", "zi|fr", {"墨|87", "末|90", "中|69"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs",
                  {"1|【yī】\n数目。|", "2|【zhōng】\n中间。|", "3|国家。|", "4|【mò】\n写字绘画用的黑色颜料。|",
                   "5|树梢。|"})
            .rows("ciyu.edt", "ciyu", "id|ci",
                  {"1|中国", "2|中过", "3|中国人", "4|墨水", "5|墨", "6|祖国", "7|一心一意", "8|西安", "9|先"})
            .rows("ciyu.edt", "cipy", "id|py|tpy|sp|fr",
                  {"1|zhongguo|zhong1guo2|zg|0", "2|zhongguo|zhong4guo4|zg|1", "3|zhongguoren|zhong1guo2ren2|zgr|0",
                   "4|moshui|mo4shui3|ms|0", "5|mo|mo4|m|0", "6|zuguo|zu3guo2|zg|0", "7|yixinyiyi|yi1xin1yi1yi4|yxyy|1",
                   "8|xian|xi1an1|xa|0", "9|xian|xian1|x|0"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr",
                  {"1|zhōng guó|zhongguo|我国的名称。", "2|zhòng guò|zhongguo|考中过。",
                   "3|zhōng guó rén|zhongguoren|中国的人。", "4|mò shuǐ|moshui|写字用的水。", "5|mò|mo|黑色颜料。",
                   "6|zǔ guó|zuguo|祖先的国家。", "7|yī xīn yī yì|yixinyiyi|心思专一。", "8|xī ān|xian|城市名。",
                   "9|xiān|xian|时间在前。"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp",
                  {"1|一心一意|yi|yī xīn yī yì|yxyy", "2|一马当先|yi|yī mǎ dāng xiān|ymdx",
                   "3|一石二鸟|yi|yī shí èr niǎo|yseln", "4|一帆风顺|yi|yī fān fēng shùn|yffs",
                   "5|一见钟情|yi|yī jiàn zhōng qíng|yjzq", "6|一举两得|yi|yī jǔ liǎng dé|yjld",
                   "7|墨守成规|mo|mò shǒu chéng guī|mscg", "8|三心二意|san|sān xīn èr yì|sxey"})
            .rows("chengyu.edt", "cypy", "id|py|tpy|sp|fr",
                  {"1|yixinyiyi|yi1xin1yi1yi4|yxyy|0", "7|moshouchenggui|mo4shou3cheng2gui1|mscg|0"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"1|形容做事专心。|\\N|\\N|\\N|\\N|\\N", "7|守着老规矩不变。|\\N|\\N|\\N|\\N|\\N"})
            .rows("enci.edt", "enci", "id|title", {"1|mob", "2|mode", "3|model", "4|hello"})
            .rows("enci.dbf", "enci", "id|title|a",
                  {"1|mob|<S C=\"trans\">暴民</S><br>n. a crowd", "2|mode|方式", "3|model|模型", "4|hello|喂",
                   "5|中国|China"})
            .rows("sici.idb", "sici", "id|tm|zz|nd|tc|lb",
                  {"3|静夜思|李白|唐代|五言绝句|思乡", "4|静女|佚名|先秦|诗经|爱情", "5|将进酒|李白|唐代|乐府|饮酒"})
            .rows("sici.dbf", "sici", "id|nr|yw|zs|jx",
                  {"3|床前明月光，疑是地上霜。|||", "5|君不见黄河之水天上来。|||"})
            .rows("zclb.db", "lb", "id|t|pid|yid|cnt|zz",
                  {"45|史记|4|45|3|司马迁", "1453|本纪一|45|1453|0|司马迁", "1460|墨子|4|1460|0|墨翟"})
            .rows("gdwx.dbf", "wenxue", "id|nr|pid|lbid", {"1453|太史公曰。|45|1453", "1460|子墨子言曰。|4|1460"})
            .rows("riched.dll", "xhy", "id|a|b", {"1|墨斗放线|直来直去"})
            .rows("riched.dll", "xiaohua", "id|a|b", {"1|墨汁|有人把墨汁当酱油。"});
        // 國 is entered here in its traditional form and 国 is not, so 中國 brings up the 康熙 group and
        // 中国 does not. The rows have to be added before write().
        if (withKangxi)
            kit.rows("kangxi.db", "kangxi", "id|zi|bs", {"1|一|一", "2|墨|土", "3|國|囗"});
        kit.write();
    }

    SearchEverythingWindow* window() { return m_fx->window<SearchEverythingWindow>(WindowId::SearchEverything); }
    // Found by object name, so renaming Edit1 in the window makes this null.
    QLineEdit* box() { return window()->findChild<QLineEdit*>(QStringLiteral("Edit1")); }

private slots:
    // One program folder for the cases (writing keyed files is slow); the case that needs a file
    // missing comes last and makes its own.
    void initTestCase() {
        // The folder must exist before user.db is opened in it, and the fixture before
        // writeContent uses its kit. memory::open returns the problem as text, empty on success;
        // if the check fails, Qt Test skips the cases.
        m_dir.emplace();
        m_fx.emplace();
        QVERIFY(memory::open(m_dir->filePath(QStringLiteral("user.db"))).isEmpty());
        writeContent();
    }
    void cleanupTestCase() {
        // The fixture goes first, so nothing it owns is still alive when the database closes.
        m_fx.reset();
        memory::close();
    }

    // What each input form finds, group by group (the searcher alone, on the files).
    void groupsAndOrder_data() {
        // groups lists the labels in the order shown. The last three columns hold headwords as
        // headwords() joins them; the remaining groups are checked here by label alone.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("idioms");
        // 汉字, 词语 and 康熙 each have 墨 itself and come first. The other three have entries that
        // merely begin with it: 墨守成规, 墨子, 墨斗放线.
        QTest::newRow("one character: exact hits lead")
            << u"墨"_qs << QStringList{u"汉字"_qs, u"词语"_qs, u"康熙"_qs, u"成语"_qs, u"古籍"_qs, u"集锦"_qs}
            << u"墨"_qs << u"墨 墨水"_qs << u"墨守成规"_qs;
        QTest::newRow("a word: the word first, its characters after")
            << u"中国"_qs << QStringList{u"词语"_qs, u"英语"_qs, u"汉字"_qs} << u"中 国"_qs << u"中国 中国人"_qs
            << QString();
        QTest::newRow("traditional") << u"中國"_qs << QStringList{u"词语"_qs, u"英语"_qs, u"汉字"_qs, u"康熙"_qs}
                                     << u"中 国"_qs << u"中国 中国人"_qs << QString();
        // Tones rank the hits and do not filter them. 中过 is zhong4guo4 and leads; 中国, zhong1guo2,
        // follows although its tones differ.
        QTest::newRow("tone numbers: the tones that agree first")
            << u"zhong4guo4"_qs << QStringList{u"词语"_qs} << QString() << u"中过 中国 中国人"_qs << QString();
        // Here 中国人 comes before the shorter 中过, because its first two syllables have the tones
        // typed.
        QTest::newRow("tone marks") << u"zhōngguó"_qs << QStringList{u"词语"_qs} << QString() << u"中国 中国人 中过"_qs
                                    << QString();
        // All three have the initials zg. 中过 has fr 1 and the others 0, so it comes last although
        // its id is lower than that of 祖国. 中国人, with zgr, is not listed.
        QTest::newRow("initials: the common first")
            << u"zg"_qs << QStringList{u"词语"_qs} << QString() << u"中国 祖国 中过"_qs << QString();
        // Both words are spelt xian. The apostrophe marks a syllable break, which puts 西安 (xi1an1)
        // before 先 (xian1) without dropping 先.
        QTest::newRow("apostrophe") << u"xi'an"_qs << QStringList{u"词语"_qs} << QString() << u"西安 先"_qs
                                    << QString();
        QTest::newRow("pinyin: characters, words and idioms at once")
            << u"mo"_qs << QStringList{u"汉字"_qs, u"成语"_qs, u"词语"_qs, u"英语"_qs} << u"墨 末"_qs << u"墨 墨水"_qs
            << u"墨守成规"_qs;
        QTest::newRow("full width") << u"ｍｏ"_qs << QStringList{u"汉字"_qs, u"成语"_qs, u"词语"_qs, u"英语"_qs}
                                    << u"墨 末"_qs << u"墨 墨水"_qs << u"墨守成规"_qs;
        // Six idioms begin with 一 and five are listed; 一举两得 is the one left over, which sets the
        // "+".
        QTest::newRow("row cap, then more")
            << u"一"_qs << QStringList{u"汉字"_qs, u"康熙"_qs, u"成语"_qs, u"词语"_qs} << u"一"_qs << u"一心一意"_qs
            << u"一心一意 一马当先 一石二鸟 一帆风顺 一见钟情 +"_qs;
        // Read as a LIKE pattern, 一% would match 一心一意 and the idioms. As plain text it matches no
        // word, and just the character 一 is found.
        QTest::newRow("wildcards are text")
            << u"一%"_qs << QStringList{u"汉字"_qs, u"康熙"_qs} << u"一"_qs << QString() << QString();
        QTest::newRow("quotes are text") << u"一'"_qs << QStringList{u"汉字"_qs, u"康熙"_qs} << u"一"_qs << QString()
                                         << QString();
        // 的 and 水 have no row in the character table, so three characters remain. 墨 is a word of
        // its own in the data but is not listed, since the sentence is cut at 墨水.
        QTest::newRow("a sentence: the words it is made of") << u"中国的墨水"_qs << QStringList{u"汉字"_qs, u"词语"_qs}
                                                             << u"中 国 墨"_qs << u"中国 墨水"_qs << QString();
        // No hits means no groups at all, not groups that are empty.
        QTest::newRow("nothing") << u"zzzz"_qs << QStringList{} << QString() << QString() << QString();
        QTest::newRow("blank") << u"  "_qs << QStringList{} << QString() << QString() << QString();
    }
    void groupsAndOrder() {
        QFETCH(QString, typed);
        QFETCH(QStringList, groups);
        QFETCH(QString, characters);
        QFETCH(QString, words);
        QFETCH(QString, idioms);
        everything::Searcher searcher;
        const QList<everything::GroupHits> found = searcher.search(typed);
        QCOMPARE(labels(found), groups);
        QCOMPARE(headwords(found, everything::Group::Characters), characters);
        QCOMPARE(headwords(found, everything::Group::Words), words);
        QCOMPARE(headwords(found, everything::Group::Idioms), idioms);
    }

    // A sentence's words carry their reading in it, then the start of their meaning.
    void sentenceWordsReadInTheirSentence() {
        everything::Searcher searcher;
        const QList<everything::GroupHits> found = searcher.search(u"中国的墨水"_qs);
        for (const everything::GroupHits& g : found)
            if (g.group == everything::Group::Words) {
                // Guards the indexing below: a failed QCOMPARE leaves the function.
                QCOMPARE(g.hits.size(), 2);
                QCOMPARE(g.hits[0].gloss, u"zhōng guó  我国的名称。"_qs);
                QCOMPARE(g.hits[1].gloss, u"mò shuǐ  写字用的水。"_qs);
                QCOMPARE(g.hits[1].key, u"words"_qs);
                return;
            }
        // Reached when no 词语 group came back; without it the loop would pass having checked
        // nothing.
        QFAIL("no words");
    }

    void glossesAndOtherGroups() {
        everything::Searcher searcher;
        QList<everything::GroupHits> found = searcher.search(u"mo"_qs);
        QCOMPARE(found.first().hits.first().gloss, u"mò  写字绘画用的黑色颜料。"_qs); // the heading skipped
        QCOMPARE(headwords(found, everything::Group::English), u"mob mode model"_qs);
        // Index 3 is 英语 in the order 汉字, 成语, 词语, 英语 that "mo" gives, so a change in group order
        // breaks this line too.
        QCOMPARE(found.at(3).hits.first().gloss, u"暴民 n. a crowd"_qs); // markup and shorthand gone
        found = searcher.search(u"李白"_qs);
        QCOMPARE(headwords(found, everything::Group::Poetry), u"静夜思 将进酒"_qs); // the author's poems
        QCOMPARE(found.first().hits.first().gloss, u"李白  床前明月光，疑是地上霜。"_qs);
        found = searcher.search(u"静"_qs);
        QCOMPARE(headwords(found, everything::Group::Poetry), u"静女 静夜思"_qs); // the shorter first
        found = searcher.search(u"墨"_qs);
        QCOMPARE(headwords(found, everything::Group::Literature), u"墨子"_qs);
        // The two hits come from different tables, xhy and then xiaohua, shown as one group.
        QCOMPARE(headwords(found, everything::Group::Collections), u"墨斗放线 墨汁"_qs);
    }

    // The window: typing lists the groups, Enter opens the first hit in its dictionary at that
    // entry, a group's "更多…" opens the dictionary's own search.
    void typingAndOpening() {
        SearchEverythingWindow* w = window();
        QVERIFY(w);
        w->show();
        QTest::keyClicks(box(), u"zhong1guo2"_qs);
        // rows() gives a heading as it is and a hit as two spaces, headword, tab, gloss. Nothing
        // waits here, so the list must be filled while the keys are being handled. 中过 would come
        // after these rows and is left out of the comparison.
        QCOMPARE(w->rows().mid(0, 3), (QStringList{u"词语"_qs, u"  中国\tzhōng guó  我国的名称。"_qs,
                                                   u"  中国人\tzhōng guó rén  中国的人。"_qs}));
        QTest::keyClick(box(), Qt::Key_Return);
        auto* cidan = m_fx->window<WordDictionaryWindow>(WindowId::WordDictionary);
        QTRY_VERIFY(cidan->isVisible());
        QCOMPARE(cidan->currentHeadword(), u"中国"_qs);
        // Its first activation leaves the entry asked for in place of the opening text.
        QApplication::setActiveWindow(cidan);
        // The title is read after the activation has happened; checked earlier, it could not show
        // whether activation replaced the entry.
        QVERIFY(QTest::qWaitForWindowActive(cidan));
        QCOMPARE(cidan->findChild<QGroupBox*>(u"entryFrame"_qs)->title(), u"词语: 中国"_qs);

        // Down moves over the group heading to the next group's rows.
        box()->setText(u"墨"_qs);
        // From the first hit, 墨 in 汉字, three steps go to 墨 and 墨水 in 词语 and then to 墨 in 康熙. The
        // text alone cannot tell these 墨 apart; the window opened below does.
        QTest::keyClick(box(), Qt::Key_Down);
        QTest::keyClick(box(), Qt::Key_Down);
        QTest::keyClick(box(), Qt::Key_Down);
        QCOMPARE(w->findChild<QTreeWidget*>(u"resultList"_qs)->currentItem()->text(0), u"墨"_qs); // 康熙
        QTest::keyClick(box(), Qt::Key_Return);
        auto* kangxi = m_fx->window<ReferenceWindow>(WindowId::KangxiDictionary);
        QTRY_VERIFY(kangxi->isVisible());
        QCOMPARE(kangxi->currentHeadword(), u"墨"_qs);

        // The idioms of 一 are more than the group shows.
        box()->setText(u"一"_qs);
        const QStringList rows = w->rows();
        QVERIFY(rows.contains(u"  更多…"_qs));
        auto* list = w->findChild<QTreeWidget*>(u"resultList"_qs);
        QTreeWidgetItem* more = nullptr;
        // "更多…" is the last row under its group's heading. If the group is missing, more stays
        // null and the check after the loop fails.
        for (int g = 0; g < list->topLevelItemCount() && !more; ++g)
            if (list->topLevelItem(g)->text(0) == u"成语"_qs)
                more = list->topLevelItem(g)->child(list->topLevelItem(g)->childCount() - 1);
        QVERIFY(more);
        list->setCurrentItem(more);
        QVERIFY(w->openCurrent());
        auto* chengyu = m_fx->window<QWidget>(WindowId::IdiomDictionary);
        QTRY_VERIFY(chengyu->isVisible());
        // All six idioms are listed, against the five in the search window, so the typed text was
        // carried over.
        QCOMPARE(chengyu->findChild<QTableView*>()->model()->rowCount(), 6); // its own type-ahead
    }

    void literatureAndCollectionsOpenByReference() {
        SearchEverythingWindow* w = window();
        w->searchFromOutside(u"墨子"_qs);
        QVERIFY(w->rows().contains(u"古籍"_qs));
        auto* list = w->findChild<QTreeWidget*>(u"resultList"_qs);
        // Selects the first hit under 古籍. The check above makes sure the group is there; otherwise
        // openCurrent would act on whatever row was current.
        for (int g = 0; g < list->topLevelItemCount(); ++g)
            if (list->topLevelItem(g)->text(0) == u"古籍"_qs)
                list->setCurrentItem(list->topLevelItem(g)->child(0));
        QVERIFY(w->openCurrent());
        auto* gdwx = m_fx->window<ReferenceWindow>(WindowId::LiteratureLibrary);
        QTRY_VERIFY(gdwx->isVisible());
        // 1460 is the id of 墨子 in the lb table and of its text in wenxue, so the entry opened is
        // the one listed.
        QCOMPARE(gdwx->currentEntry().ref, u"1460"_qs);
    }

    // The main window's box types into the search window, which shows below it; the keys steer it.
    void theMainWindowsBox() {
        auto* main = m_fx->window<MainWindow>(WindowId::Main);
        main->show();
        // This local hides the member box(): it is the main window's field, not the search
        // window's Edit1.
        auto* box = main->menuBar()->findChild<QLineEdit*>(u"searchAll"_qs);
        QVERIFY(box);
        QTest::keyClicks(box, u"yxyy"_qs);
        SearchEverythingWindow* w = window();
        QTRY_VERIFY(w->isVisible());
        // yxyy are the initials of 一心一意, which is both an idiom and a word in the data; these two
        // rows pin that the idiom group leads.
        QCOMPARE(w->rows().mid(0, 2), (QStringList{u"成语"_qs, u"  一心一意\tyī xīn yī yì  形容做事专心。"_qs}));
        // Had the search window taken the focus or the text when it appeared, letters would be
        // missing here.
        QCOMPARE(box->text(), u"yxyy"_qs);
        QCOMPARE(w->findChild<QLineEdit*>(u"Edit1"_qs)->text(), u"yxyy"_qs); // its own box says what it shows
        // The key goes to the main window's box, yet it is the search window that must hide.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    void aMissingFileLeavesItsGroupOut() {
        // emplace destroys the shared fixture before building the new one, so a case placed after
        // this one would search files without the Kangxi rows.
        m_fx.emplace();
        writeContent(false);
        // The file is there even though no rows were given for it, or remove() would return false.
        // It is deleted before the searcher is made.
        QVERIFY(QFile::remove(m_fx->folder().filePath(u"kangxi.db"_qs)));
        everything::Searcher searcher;
        // The same groups in the same order as for 墨 above, with 康熙 gone: one absent file must not
        // spoil the rest of the search.
        QCOMPARE(labels(searcher.search(u"墨"_qs)),
                 (QStringList{u"汉字"_qs, u"词语"_qs, u"成语"_qs, u"古籍"_qs, u"集锦"_qs}));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here after it.
MOZHI_TEST_MAIN(TestSearchEverything)
#include "tst_searcheverything.moc"
