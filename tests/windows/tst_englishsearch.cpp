/*
 * Checks the rules behind the English lookup without a window or a database: which file a text is
 * searched in, the exact SQL, how the answers of two files are merged and which entry is picked,
 * how headwords are cut for the list, and how a page is built, encoded and numbered. The list
 * filling asks for its rows through a callback, so the tests hand it made-up rows and note what it
 * asked. Most tests take their cases from a data function, where the row's name states the rule.
 */
#include "TestMain.h"
#include "lookup/EnglishSearch.h"

using namespace mozhi;
using namespace mozhi::english;

namespace {

// Rows "id|title" as a file's answer.
RowTable table(const QStringList& rows) {
    // Each row is split at the bar and matched to the columns by position, so a title in these
    // tests cannot contain a bar itself.
    QList<QStringList> values;
    for (const QString& r : rows)
        values << r.split(QLatin1Char('|'));
    return RowTable({QStringLiteral("id"), QStringLiteral("title")}, values);
}

// n rows numbered from first, all titled title.
QStringList numbered(int first, int n, const QString& title) {
    // For example, numbered(1, 3, "a") gives 1|a, 2|a and 3|a: different ids under the same title.
    QStringList rows;
    for (int i = 0; i < n; ++i)
        rows << QStringLiteral("%1|%2").arg(first + i).arg(title);
    return rows;
}

} // namespace

// The tests share no state, so there is no init or cleanup and their order does not matter.
class TestEnglishSearch : public QObject {
    Q_OBJECT
private slots:
    // full means that enci.dbf is searched alone. Up to six single-byte characters go to the short
    // headword file first; the seventh, or one double-byte character at whatever length, switches
    // to the full file.
    void fillChoice_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("full");
        QTest::newRow("one letter") << "a" << false;
        QTest::newRow("six letters") << "making" << false;
        QTest::newRow("six bytes with a blank") << "ice ax" << false;
        QTest::newRow("seven letters") << "example" << true;
        QTest::newRow("one chinese character") << "好" << true;
        QTest::newRow("letter and chinese") << "a好" << true;
        // Four characters, well under the limit, but é takes two bytes in GBK and is treated like
        // a Chinese character.
        QTest::newRow("accented letter is double-byte") << "café" << true;
    }
    void fillChoice() {
        QFETCH(QString, text);
        QFETCH(bool, full);
        QCOMPARE(needsFullFile(text), full);
    }

    // The statements are compared to the last blank. fillList appends its limit to them, so a
    // changed ending also changes the queries expected in twoFileFill.
    void statements_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("type-ahead, trimmed")
            << typeAheadStatement(" hel ") << "SELECT * FROM enci where title like 'hel%' order by id asc ";
        QTest::newRow("type-ahead, quote doubled")
            << typeAheadStatement("it's") << "SELECT * FROM enci where title like 'it''s%' order by id asc ";
        // An empty statement is the sign for "do not search"; the caller then leaves its list as
        // it is.
        QTest::newRow("type-ahead, digit first") << typeAheadStatement("3d") << "";
        // The blanks are trimmed before the first character is examined, so they cannot hide a
        // digit.
        QTest::newRow("type-ahead, digit after blanks") << typeAheadStatement("  7") << "";
        QTest::newRow("type-ahead, empty") << typeAheadStatement("   ") << "";
        QTest::newRow("type-ahead, digit later")
            << typeAheadStatement("a4") << "SELECT * FROM enci where title like 'a4%' order by id asc ";
        QTest::newRow("start") << quickStatement(QuickMode::Start, "ab")
                               << "SELECT * FROM enci where title like 'ab%' order by id asc ";
        QTest::newRow("end, two trailing blanks") << quickStatement(QuickMode::End, "tion")
                                                  << "select * from enci where title like '%tion' order by id asc  ";
        QTest::newRow("fuzzy") << quickStatement(QuickMode::Fuzzy, "模糊")
                               << "select * from enci where title like '%模糊%' order by id asc ";
        QTest::newRow("exact, quote doubled") << quickStatement(QuickMode::Exact, "o'clock")
                                              << "select * from enci where title = 'o''clock' order by id asc ";
        // The typed percent sign is escaped and the second one is the wildcard of the type-ahead.
        // The escape clause is added only when there is something to escape, so ordinary
        // statements keep their short form.
        QTest::newRow("type-ahead, percent typed")
            << typeAheadStatement("a%") << "SELECT * FROM enci where title like 'a\\%%' escape '\\' order by id asc ";
        QTest::newRow("fuzzy, underscore typed")
            << quickStatement(QuickMode::Fuzzy, "a_b")
            << "select * from enci where title like '%a\\_b%' escape '\\' order by id asc ";
        // A comparison with = knows no wildcards. Escaping here would look for a backslash that
        // the title does not have.
        QTest::newRow("exact, percent as it is")
            << quickStatement(QuickMode::Exact, "50%") << "select * from enci where title = '50%' order by id asc ";
        QTest::newRow("entry") << entryStatement("24693") << "SELECT * FROM enci where id='24693' limit 1";
        QTest::newRow("start-up list") << startStatement(59999) << "select * from enci2 where id>59999";
    }
    void statements() {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(statement, expected);
    }

    // The first query may bring 800 rows, the second 400. The second is asked only if two files
    // are allowed and the first gave at least 1 and fewer than 150 rows.
    void twoFileFill_data() {
        QTest::addColumn<int>("firstRows");
        QTest::addColumn<bool>("twoFiles");
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<int>("listed");
        const QString s = QStringLiteral("SELECT * FROM enci where title like 'a%' order by id asc ");
        const QStringList both = {"enci.edt:" + s + " limit 800", "enci.dbf:" + s + " limit 400"};
        QTest::newRow("n = 0: nothing, no second pass") << 0 << true << QStringList{both.first()} << 0;
        QTest::newRow("n = 1: second pass appended") << 1 << true << both << 1 + 2;
        // The 149 rows share the title "a" and all stay: repeats are dropped from the second
        // answer, not within the first. Of the second answer's three rows, 1|a is dropped and two
        // are added, giving 151.
        QTest::newRow("n = 149: second pass appended") << 149 << true << both << 149 + 2;
        QTest::newRow("n = 150: no second pass") << 150 << true << QStringList{both.first()} << 150;
        // One row would be few enough for a second pass, but the full file has already been read,
        // so there is nothing to add.
        QTest::newRow("full file alone, n = 1") << 1 << false << QStringList{"enci.dbf:" + s + " limit 800"} << 1;
    }
    void twoFileFill() {
        QFETCH(int, firstRows);
        QFETCH(bool, twoFiles);
        QFETCH(QStringList, queries);
        QFETCH(int, listed);
        QStringList asked;
        const RowTable first = table(numbered(1, firstRows, QStringLiteral("a")));
        const RowTable second = table({"1|a", "900|ab", "901|abc"}); // repeats row 1: listed once
        const Query query = [&](const QString& file, const QString& sql) {
            // Noted before answering, so the size is 1 during the first call and later calls get
            // the second table.
            asked << file + QLatin1Char(':') + sql;
            return asked.size() == 1 ? first : second;
        };
        const ListFill fill =
            fillList(query, QStringLiteral("SELECT * FROM enci where title like 'a%' order by id asc "), "a", twoFiles);
        QCOMPARE(asked, queries);
        QCOMPARE(fill.rows.size(), listed);
        if (listed > firstRows) { // the full file's new rows follow the first file's, in order
            QCOMPARE(fill.rows.at(firstRows).id, QStringLiteral("900"));
            QCOMPARE(fill.rows.last().word, QStringLiteral(" abc"));
        }
    }

    // pick is the id of the entry to show, which need not be the first row of the list.
    void exactMatchPick_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("pick");
        QTest::newRow("no equal title: the first row") << QStringList{"5|hello", "6|helm"} << QStringList{} << "hel"
                                                       << "5";
        QTest::newRow("equal title further down")
            << QStringList{"5|hell", "6|hello", "7|helm"} << QStringList{} << "hello"
            << "6";
        // Rows 5 and 9 both equal the word; 9 comes later and replaces 5.
        QTest::newRow("last equal row wins") << QStringList{"5|hello", "6|helm", "9|hello"} << QStringList{} << "hello"
                                             << "9";
        QTest::newRow("case counts") << QStringList{"5|Hello", "6|hello"} << QStringList{} << "Hello"
                                     << "5";
        // Row 9 of the second answer equals the word as well, but the pick is settled among the
        // first answer's rows and stays 6.
        QTest::newRow("second pass takes no part")
            << QStringList{"5|hel", "6|helm"} << QStringList{"8|help", "9|helm"} << "helm"
            << "6";
    }
    void exactMatchPick() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, word);
        QFETCH(QString, pick);
        int calls = 0;
        const Query query = [&](const QString&, const QString&) { return table(calls++ == 0 ? first : second); };
        // The statement's text does not matter here, since the callback answers by the number of
        // the call.
        const ListFill fill = fillList(query, QStringLiteral("s"), word, true);
        QCOMPARE(fill.pick, pick);
        QCOMPARE(fill.rows.first().id, first.first().section(QLatin1Char('|'), 0, 0)); // the first row stays first
    }

    // The limit is 24 bytes in the GBK encoding, not 24 characters; the blank in front is added
    // after the cut and not counted.
    void listCut_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("word");
        QTest::newRow("short: a blank in front") << "hello"
                                                 << " hello";
        QTest::newRow("24 bytes fit whole") << "abcdefghijklmnopqrstuvwx"
                                            << " abcdefghijklmnopqrstuvwx";
        QTest::newRow("25 bytes are cut to 24 and the blank") << "abcdefghijklmnopqrstuvwxy"
                                                              << " abcdefghijklmnopqrstuvwx";
        // One byte for the letter and two for each character: 1 + 11 × 2 = 23 fits, a twelfth
        // character would make 25. The word ends at 23 bytes, leaving no half character behind.
        QTest::newRow("a character is not split") << "a中华人民共和国中央人民政府"
                                                  << " a中华人民共和国中央人民";
        // The 22 letters leave two bytes free, but this character needs four, so it is left out
        // whole.
        QTest::newRow("a four-byte phonetic is not split") << "abcdefghijklmnopqrstuv\U00020000"
                                                           << " abcdefghijklmnopqrstuv";
    }
    void listCut() {
        QFETCH(QString, title);
        QFETCH(QString, word);
        QCOMPARE(listWord(title), word);
    }

    // The expansion is a series of plain, case-sensitive replacements, so their order shows in the
    // result; the two "order" rows fix it.
    void shorthand_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("span with class") << "<S C=\"pos\">n.</S>"
                                         << "<span class=\"pos\">n.</span>";
        QTest::newRow("double bars") << "a||b||"
                                     << "a<br>b<br>";
        QTest::newRow("lower case stays") << "<s c=\"x\">y</s>"
                                          << "<s c=\"x\">y</s>";
        // C= first: "<SC=" turns into "<Sclass=" and then "<spanclass=".
        QTest::newRow("order: C= before <S") << "<SC=x>"
                                             << "<spanclass=x>";
        // </S before <S: a closing tag does not become "<span/S".
        QTest::newRow("order: </S before <S") << "</S>"
                                              << "</span>";
        // Bars are paired from the left: the first two become a line break and the third stays.
        QTest::newRow("three bars") << "|||"
                                    << "<br>|";
    }
    void shorthand() {
        QFETCH(QString, body);
        QFETCH(QString, expanded);
        QCOMPARE(expandShorthand(body), expanded);
    }

    void pageTextWhole() {
        // The whole page is compared, tab and line ends included. The charset named in the head
        // has to match the bytes written by pageBytes, and the relative link expects the style
        // sheet in the same folder as the page.
        const QString page = pageText(QStringLiteral("hello"), QStringLiteral("<S C=\"phonetic\">[həˈləu]</S>||喂"));
        QCOMPARE(page,
                 QStringLiteral("<html><head><meta http-equiv=\"content-type\" content=\"text/html;charset=gbk\">"
                                "<link href=\"./encd.css\" rel=\"stylesheet\" type=\"text/css\" /></head><body>\t"
                                "<div class=\"post\"><div class=\"content\" style=\"padding-top:2px;\">\r\n"
                                "<p class=\"word\">hello</p>\r\n<span class=\"phonetic\">[həˈləu]</span><br>喂\r\n"
                                "<br></div></div></body></html>"));
    }

    void pageBytesKeepWhatGbkLacks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "<p>a</p>" << QByteArray("<p>a</p>");
        QTest::newRow("chinese as gbk") << "喂" << QByteArray("\xce\xb9");
        // The schwa is U+0259, decimal 601. GBK has no code for it, and as a numeric reference the
        // browser still shows it.
        QTest::newRow("phonetic schwa as a reference") << "[hə]" << QByteArray("[h&#601;]");
        // U+20000 is 131072 in decimal. QString stores it as two surrogates, which must be joined
        // into one reference; two separate ones would not show the character.
        QTest::newRow("beyond the basic plane") << "\U00020000" << QByteArray("&#131072;");
    }
    void pageBytesKeepWhatGbkLacks() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(pageBytes(text), bytes);
    }

    // 0 means that no page has been written yet. From then on the counter runs from 1 to 6 and
    // starts over, which limits the page files to six.
    void pageCounter_data() {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("next");
        QTest::newRow("creation") << 0 << 1;
        QTest::newRow("middle") << 3 << 4;
        QTest::newRow("sixth") << 5 << 6;
        QTest::newRow("wraps") << 6 << 1;
    }
    void pageCounter() {
        QFETCH(int, counter);
        QFETCH(int, next);
        QCOMPARE(nextPage(counter), next);
        // The path is relative; the window puts its program or cache folder in front.
        QCOMPARE(pageFile(next), QStringLiteral("html/%1.html").arg(next));
    }

    void detailPathReplacesBlanks() {
        QCOMPARE(detailPath("ice cream cone"), QStringLiteral("/en/ice+cream+cone.html"));
    }
};

MOZHI_TEST_MAIN(TestEnglishSearch)
#include "tst_englishsearch.moc"
