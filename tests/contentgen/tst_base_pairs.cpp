// Quotation marks and brackets put in pairs, on texts as the idiom and character sources give
// them; web markup written out of texts; and the writer that mends the columns it is told to.

#include "TestMain.h"
#include "base/ContentWriter.h"
#include "base/Pairs.h"
#include "base/Report.h"
#include "base/Text.h"
#include "store/Catalogue.h"
#include "store/Database.h"

#include <QTemporaryDir>

using namespace mozhi;
using namespace mozhi::contentgen;

// Gives single texts to balancePairs and withoutMarkup and compares the whole result, so a change
// in one mark or line break shows. The same two steps are then tried inside ContentWriter: rows go
// into a table in a temporary folder, finish() ends the file, and Database reads it back with the
// key and encoding of its Catalogue entry. In each writer test one column is exempt from the step
// and must come back unchanged.
class TestBasePairs : public QObject {
    Q_OBJECT

private slots:
    void balancePairs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // Left alone: marks that pair up, and what only looks like a mark.
        for (const char* text : {
                 "",
                 "只有一个心眼儿，没有别的考虑。",
                 "《三国志·魏志·杜恕传》：“古之圣君……‘一心一意’。”（陈寿）",
                 "子曰：“学而时习之。”\n“有朋自远方来。”",
                 "他说：“第一段，\n“第二段，\n“第三段。”", // a quotation over three paragraphs
                 "1）形容心里慌乱。2）比喻犹豫。",
                 "a) first b) second",
                 "Xi’an, don’t",
                 "a man 5'11\" tall",
                 "相当于简谱的\"7\"。",
                 "（明·冯梦龙《警世通言》卷二八)", // full-width and ASCII brackets pair
                 "[yín háng] bank; 量词：家[jiā]",
             })
            QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(text);

        // Closing marks without an opening one.
        QTest::newRow("阿鼻地狱: stray closing quote")
            << "阿鼻梵语的译音，意译为无间”，即痛苦无有间断之意。常用来比喻黑暗的社会和严酷的牢狱。"
            << "阿鼻梵语的译音，意译为无间，即痛苦无有间断之意。常用来比喻黑暗的社会和严酷的牢狱。";
        QTest::newRow("a bracket closed twice") << "～，若无所容。（晋·陆机《谢平原内史表》））"
                                                << "～，若无所容。（晋·陆机《谢平原内史表》）";
        QTest::newRow("stray title mark") << "魏书·逸士传·李谧》：“丈夫拥书万卷，何假南面百城！”"
                                          << "魏书·逸士传·李谧：“丈夫拥书万卷，何假南面百城！”";
        QTest::newRow("stray quote after a quotation")
            << "此时四处～，我勉强做了一部《旧唐书》。”（清·李汝珍《镜花缘》）"
            << "此时四处～，我勉强做了一部《旧唐书》。（清·李汝珍《镜花缘》）";

        // Opening marks left open.
        QTest::newRow("牙白口清: source without its closing bracket")
            << "说道：“姐姐，这事要爹妈作主，怎生的只管问起妹子来？”（清·文康《儿女英雄传》第九回"
            << "说道：“姐姐，这事要爹妈作主，怎生的只管问起妹子来？”（清·文康《儿女英雄传》第九回）";
        // Both 《 and （ are open at the end; the inner one closes first, giving 》 and then ）.
        QTest::newRow("two brackets cut off") << "也就～。（鲁迅《花边文学·小品文的"
                                              << "也就～。（鲁迅《花边文学·小品文的》）";
        // The ） arrives while 《 is still open inside the bracket, so 》 is put in before it and not
        // at the end of the text.
        QTest::newRow("title closed inside its bracket") << "（鲁迅《且介亭杂文二集·五论“文人相轻”—明术）"
                                                         << "（鲁迅《且介亭杂文二集·五论“文人相轻”—明术》）";
        QTest::newRow("citation without its end") << "《孟子·滕文公上》：“当尧之时，天下犹未平，洪水横流。"
                                                  << "《孟子·滕文公上》：“当尧之时，天下犹未平，洪水横流。”";
        QTest::newRow("inner quotation closed with the outer")
            << "《论语·子罕》：“子在川上曰：‘逝者如斯夫，不舍昼夜。”"
            << "《论语·子罕》：“子在川上曰：‘逝者如斯夫，不舍昼夜。’”";
        // The missing ” belongs after 。 and before the bracket that names the source; closing at
        // the end of the text would take the source into the quotation.
        QTest::newRow("quotation closed before its source")
            << "汤峻岩说：“杀两个叫花子开张！这两个叫花子就是这样～了。（毛泽东《湖南农民运动考察报告》）"
            << "汤峻岩说：“杀两个叫花子开张！这两个叫花子就是这样～了。”（毛泽东《湖南农民运动考察报告》）";
        // （ is closed where its line ends, so the second sense on the next line stays outside the
        // bracket.
        QTest::newRow("bracket closed at the end of its line") << "比喻（古代\n第二义。"
                                                               << "比喻（古代）\n第二义。";
        QTest::newRow("empty title mark dropped") << "“此陛下之～也。”（南史·冯道要列传《）"
                                                  << "“此陛下之～也。”（南史·冯道要列传）";
        // Unlike the speech after 说： above, this “ follows no colon, and it is removed, not closed
        // at the end of the sentence.
        QTest::newRow("word quotation without its end dropped")
            << "至诚又是个“书朋友，他的观察力却与大哥～。（朱自清《序》）"
            << "至诚又是个书朋友，他的观察力却与大哥～。（朱自清《序》）";
        QTest::newRow("garbled corner mark dropped") << "银，银印；紫，紫绶『制，相国皆紫绶。"
                                                     << "银，银印；紫，紫绶制，相国皆紫绶。";

        // Marks typed the wrong way round.
        QTest::newRow("opening mark at the end") << "《石点头》：“莫要碍口识羞，两相耽误。“"
                                                 << "《石点头》：“莫要碍口识羞，两相耽误。”";
        // The first ” follows a colon and turns into “, which gives the last ” its partner;
        // without that both would be closing marks with nothing open.
        QTest::newRow("closing mark after a colon") << "元·关汉卿《谢天香》第二折：”便使尽些伎俩，觅不的个谎。”"
                                                    << "元·关汉卿《谢天香》第二折：“便使尽些伎俩，觅不的个谎。”";
        // Two mends meet here: ’ after the colon is turned into ‘, and as that is still open when
        // ” comes, a ’ is added before it.
        QTest::newRow("inner quotation opened the wrong way")
            << "《西湖二集》：“巡海夜叉道：’你那里得这几件物事，在此兴妖作怪！”"
            << "《西湖二集》：“巡海夜叉道：‘你那里得这几件物事，在此兴妖作怪！’”";
        // The ASCII mark opens and closes with the same character, so a lone one gets a second at
        // the end, while the inch mark in 5'11" above stays alone.
        QTest::newRow("ASCII quotation without its end") << "He said: \"fine"
                                                         << "He said: \"fine\"";
    }
    void balancePairs() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString balanced = contentgen::balancePairs(text);
        QCOMPARE(balanced, expected);
        QCOMPARE(contentgen::balancePairs(balanced), balanced); // nothing left to mend
    }

    // Only the columns asked for are mended, and the changed texts are counted per column.
    void writerMendsChosenColumns() {
        QTemporaryDir dir;
        const QString stray = QStringLiteral("意译为无间”，即痛苦");
        {
            ContentWriter dbf(dir.path(), "chengyu.dbf");
            // chuchu gets the same stray mark as diangu but is not named here; it shows that the
            // mending is bound to the chosen columns.
            auto& t = dbf.table("chengyu", {"id", "diangu", "chuchu", "lizi"}).mendPairs({"diangu", "lizi"});
            t.add({1, stray, stray, "（清·文康《儿女英雄传》第九回"});
            t.add({2, "只有一个心眼儿。", QVariant(), QVariant()});
            dbf.finish();
            // One changed text in each chosen column; the balanced text and the nulls of row 2 add
            // nothing. The report then sums them for the file, 1 + 1 = 2 texts.
            QCOMPARE(dbf.mended(), (QMap<QString, qint64>{{"chengyu.diangu", 1}, {"chengyu.lizi", 1}}));
            Report report;
            report.mended(dbf);
            QVERIFY2(report.text().contains("chengyu.dbf: 2 texts"), qPrintable(report.text()));
        }
        const CatalogueEntry& e = Catalogue::entry("chengyu.dbf");
        // The finished file is opened under its temporary name, while the key and encoding are
        // those the catalogue holds for chengyu.dbf.
        Database db = Database::open(dir.filePath(temporaryName("chengyu.dbf")), "chengyu.dbf",
                                     Catalogue::keyFor(e, e.access), e.encoding);
        const RowTable rows = db.query("select diangu, chuchu, lizi from chengyu order by id");
        QCOMPARE(rows.valueAt(0, 0), QStringLiteral("意译为无间，即痛苦"));
        QCOMPARE(rows.valueAt(0, 1), stray);
        QCOMPARE(rows.valueAt(0, 2), QStringLiteral("（清·文康《儿女英雄传》第九回）"));
        QCOMPARE(rows.valueAt(1, 0), QStringLiteral("只有一个心眼儿。"));
    }

    // Web markup left in a source's text is written out; what only looks like it stays.
    void markupWrittenOut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("the library's 百家姓 entry") << "卓姓源流<br/><strong>家族名人</strong><br/>卓文君"
                                                    << "卓姓源流\n家族名人\n卓文君";
        // The break tag takes the line ending the text already uses, so the result does not mix CR
        // LF with a bare LF.
        QTest::newRow("CR LF text keeps CR LF") << "一\r\n二<br>三"
                                                << "一\r\n二\r\n三";
        // The two empty paragraphs shrink to one empty line, that is two line breaks between 甲 and
        // 乙.
        QTest::newRow("paragraphs, at most one empty line") << "<p>甲</p><p></p><p></p><p>乙</p>"
                                                            << "甲\n\n乙";
        QTest::newRow("attributes and case") << "<SPAN class=\"x\">红</SPAN><font color=red>字</font>"
                                             << "红字";
        // 20013 is 4E2D in hexadecimal, the code of 中. The angle brackets that come from entities
        // stay as text and are not taken for a tag afterwards.
        QTest::newRow("entities") << "A&amp;B&nbsp;&lt;C&gt; &quot;D&quot; &#20013;"
                                  << "A&B <C> \"D\" 中";
        // 55296 is D800 in hexadecimal, half of a surrogate pair and no character by itself, so
        // the entity is left as typed; the tag beside it still goes.
        QTest::newRow("a surrogate number stays") << "x&#55296;<b>y</b>"
                                                  << "x&#55296;y";
        QTest::newRow("a less-than sign in a sentence") << "a < b, c > d"
                                                        << "a < b, c > d";
        QTest::newRow("book-title marks are no tags") << "《论语》<不是标签>"
                                                      << "《论语》<不是标签>";
        QTest::newRow("an ampersand alone") << "AT&T"
                                            << "AT&T";
        // The limit of one empty line is not applied to a text without markup: these four breaks
        // in a row stay.
        QTest::newRow("no markup, line breaks untouched") << "甲\n\n\n\n乙\n"
                                                          << "甲\n\n\n\n乙\n";
    }
    void markupWrittenOut() {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(withoutMarkup(text), plain);
    }

    // Every text column loses its markup as rows go in, except those that keep it; the run counts them.
    void writerWritesMarkupOut() {
        QTemporaryDir dir;
        // The counts are static and shared by the writers of the whole run, so the test notes the
        // value from before and expects one more.
        const qint64 before = ContentWriter::markupCleaned().value("enci.dbf enci.title");
        {
            ContentWriter dbf(dir.path(), "enci.dbf");
            auto& t = dbf.table("enci", {"id", "title", "a"}).keepMarkup({"a"});
            t.add({1, "<b>hello</b>", "<S C=\"trans\">你好</S>||<br>"});
            t.add({2, "plain", "plain"});
            dbf.finish();
        }
        QCOMPARE(ContentWriter::markupCleaned().value("enci.dbf enci.title"), before + 1);
        QVERIFY(!ContentWriter::markupCleaned().contains("enci.dbf enci.a"));
        const CatalogueEntry& e = Catalogue::entry("enci.dbf");
        Database db = Database::open(dir.filePath(temporaryName("enci.dbf")), "enci.dbf",
                                     Catalogue::keyFor(e, e.access), e.encoding);
        const RowTable rows = db.query("select title, a from enci order by id");
        QCOMPARE(rows.valueAt(0, 0), QStringLiteral("hello"));
        QCOMPARE(rows.valueAt(0, 1), QStringLiteral("<S C=\"trans\">你好</S>||<br>"));
        QCOMPARE(rows.valueAt(1, 0), QStringLiteral("plain"));
    }
};

MOZHI_TEST_MAIN(TestBasePairs)
#include "tst_base_pairs.moc"
