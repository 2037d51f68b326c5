/*
 * Checks the texts that the poetry search builds, without a window or a database: the SQL for the
 * searches and the layout of a poem entry. Statements are compared as whole strings, so blanks,
 * order of conditions and letter case count too. An empty statement means that there is nothing to
 * search for, and several rows rely on that. Most tests are tables of input and expected result,
 * with one test function run for each row.
 */
#include "TestMain.h"
#include "lookup/PoetrySearch.h"

using namespace mozhi;
using namespace mozhi::poetry;

class TestPoetrySearch : public QObject {
    Q_OBJECT
private slots:
    void advancedStatement_data() {
        QTest::addColumn<QString>("dynasty");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // The condition 1=1 is true for each row, so every real condition can be added as " and …"
        // without asking whether it is the first. The blank at the end meets the one before "and",
        // which makes two in the expected text.
        const QString head = "select id,tm as 作品,zz as 作者 from sici where 1=1 ";
        // Without a condition the result is empty, not a select of the whole table.
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "";
        // The hint counts as no condition even with blanks around it, so the box is trimmed before
        // the comparison.
        QTest::newRow("placeholders and blanks are no condition") << ""
                                                                  << ""
                                                                  << ""
                                                                  << "包含字"
                                                                  << "  包含字 "
                                                                  << "";
        QTest::newRow("blank boxes are no condition") << ""
                                                      << ""
                                                      << ""
                                                      << "   "
                                                      << ""
                                                      << "";
        QTest::newRow("dynasty only") << "唐"
                                      << ""
                                      << ""
                                      << "包含字"
                                      << "包含字" << head + " and nd like '%唐%'";
        // Only 五 goes into the pattern, so that poems filed under a longer name such as 五代十国 are
        // found as well.
        QTest::newRow("五代 matches 五") << "五代"
                                         << ""
                                         << ""
                                         << ""
                                         << "" << head + " and nd like '%五%'";
        QTest::newRow("魏晋 matches 晋") << "魏晋"
                                         << ""
                                         << ""
                                         << ""
                                         << "" << head + " and nd like '%晋%'";
        // Open at the right end only: 七绝 also finds a genre that continues after it, but none that
        // merely contains it.
        QTest::newRow("genre is a prefix") << ""
                                           << "七绝"
                                           << ""
                                           << ""
                                           << "" << head + " and tc like '七绝%'";
        QTest::newRow("category is exact") << ""
                                           << ""
                                           << "山水"
                                           << ""
                                           << "" << head + " and lb ='山水'";
        // The conditions come out in another order than the columns above: genre, category,
        // dynasty, author, title. The blanks around 李 are dropped.
        QTest::newRow("all five in order tc lb cd zz bt")
            << "宋"
            << "五律"
            << "送别"
            << " 李 "
            << "月"
            << head + " and tc like '五律%' and lb ='送别' and nd like '%宋%'"
                      " and zz like '%李%' and tm like '%月%'";
        // A single quote would end the SQL string early, so each one is doubled: O'Neil becomes
        // O''Neil.
        QTest::newRow("quotes in the boxes are doubled")
            << ""
            << ""
            << ""
            << "O'Neil"
            << "it's" << head + " and zz like '%O''Neil%' and tm like '%it''s%'";
    }
    void advancedStatement() {
        QFETCH(QString, dynasty);
        QFETCH(QString, genre);
        QFETCH(QString, category);
        QFETCH(QString, author);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        // The qualifier is needed because the test function of the same name hides the one in the
        // namespace. The braces fill the members by position: dynasty, genre, category, author,
        // title.
        QCOMPARE(poetry::advancedStatement({dynasty, genre, category, author, title}), expected);
    }

    void quickAndContentStatements() {
        QCOMPARE(quickStatement(Field::Title, "月'下"),
                 QStringLiteral("select id,tm as 作品,zz as 作者 from sici where tm like '%月''下%'"));
        QCOMPARE(quickStatement(Field::Author, "李白"),
                 QStringLiteral("select id,tm as 作品,zz as 作者 from sici where zz like '%李白%'"));
        // Selects ids only, unlike the title and author searches, which return columns ready to
        // show.
        QCOMPARE(contentStatement("明月"), QStringLiteral("SELECT id FROM sici where nr like '%明月%'"));
        // Typing ahead matches the beginning of the title, after trimming, and is sorted by id.
        QCOMPARE(typeAheadStatement(" 静夜 "),
                 QStringLiteral("select id,tm as 作品,zz as 作者 from sici where tm like '静夜%' order by id"));
        // The column name becomes the list's header, so it keeps the full 五代 while the pattern has
        // only 五.
        QCOMPARE(authorsStatement("五代"), QStringLiteral("select zz as 五代作者 from poet where nd like '%五%'"));
        QCOMPARE(worksStatement("李白"), QStringLiteral("select id,tm as \"李白作品\" from sici where zz ='李白'"));
        // Each place doubles its own kind of quote. In the column name, which stands in double
        // quotes, O'"K becomes O'""K; in the string, which stands in single quotes, it becomes
        // O''"K.
        QCOMPARE(worksStatement("O'\"K"),
                 QStringLiteral("select id,tm as \"O'\"\"K作品\" from sici where zz ='O''\"K'"));
    }

    // A Chinese character counts as two bytes and a letter as one: a月 makes 3 and fails, ab月 makes
    // 4 and passes. Counted in UTF-8, a月 would already reach 4.
    void contentNeedsFourBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enough");
        QTest::newRow("one Chinese character") << "月" << false;
        QTest::newRow("three letters") << "abc" << false;
        QTest::newRow("four letters") << "abcd" << true;
        QTest::newRow("two Chinese characters") << "明月" << true;
        QTest::newRow("a letter and a character") << "a月" << false;
        QTest::newRow("two letters and a character") << "ab月" << true;
    }
    void contentNeedsFourBytes() {
        QFETCH(QString, text);
        QFETCH(bool, enough);
        QCOMPARE(contentLongEnough(text), enough);
    }

    // One Chinese character anywhere is enough, even after letters, so half-typed pinyin such as
    // jingye starts no search. The test looks only at whether a statement is built, not at its
    // text.
    void typeAheadNeedsChinese_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searches");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Latin letters") << "jingye" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("one character") << "静" << true;
        QTest::newRow("letters then a character") << "ab静" << true;
    }
    void typeAheadNeedsChinese() {
        QFETCH(QString, text);
        QFETCH(bool, searches);
        QCOMPARE(!typeAheadStatement(text).isEmpty(), searches);
    }

    void poemEntry_data() {
        QTest::addColumn<QStringList>("fields"); // tm zz nd tc lb nr yw zs jx js
        QTest::addColumn<QString>("expected");
        // The fields hold the translation before the notes, while the entry prints the notes
        // first. The author's life follows its heading on the same line, unlike the other parts.
        QTest::newRow("all parts, notes before translation")
            << QStringList{"静夜思", "李白", "唐", "五绝", "抒怀", "床前明月光", "译文甲", "注释乙", "赏析丙", "字太白"}
            << "【标题】：静夜思\r\n【作者】：李白\r\n【朝代】：唐\r\n【体裁】：五绝\r\n【类别】：抒怀\r\n\r\n床前明月"
               "光\r\n"
               "\r\n【注释】\r\n注释乙\r\n\r\n【译文】\r\n译文甲\r\n\r\n【赏析】\r\n赏析丙\r\n\r\n【作者小传】字太白";
        // A part holding only blanks or a line break counts as empty and loses its heading too.
        QTest::newRow("none of the optional parts")
            << QStringList{"春晓", "孟浩然", "唐", " ", "", "春眠不觉晓", "", "\r\n", " ", ""}
            << "【标题】：春晓\r\n【作者】：孟浩然\r\n【朝代】：唐\r\n\r\n春眠不觉晓";
        QTest::newRow("title, author and dynasty go in even empty")
            << QStringList{"", "", "", "", "", "无题之诗", "", "", "", ""}
            << "【标题】：\r\n【作者】：\r\n【朝代】：\r\n\r\n无题之诗";
        // Each long dash is replaced singly, so 他说——好 becomes "他说- - 好". The two wide blanks that
        // indent the verse are not trimmed.
        QTest::newRow("curly quotes straight, long dash a hyphen and a blank, ideographic indent kept")
            << QStringList{"题", "某", "宋", "", "", "　　“春风”—又绿", "", "", "他说——好", ""}
            << "【标题】：题\r\n【作者】：某\r\n【朝代】：宋\r\n\r\n　　\"春风\"- 又绿\r\n\r\n【赏析】\r\n他说- - 好";
    }
    void poemEntry() {
        QFETCH(QStringList, fields);
        QFETCH(QString, expected);
        // Filled by position, so the lists above must keep the order of the members of Poem.
        const Poem p{fields[0], fields[1], fields[2], fields[3], fields[4],
                     fields[5], fields[6], fields[7], fields[8], fields[9]};
        QCOMPARE(formatPoem(p), expected);
    }
};

MOZHI_TEST_MAIN(TestPoetrySearch)
#include "tst_poetrysearch.moc"
