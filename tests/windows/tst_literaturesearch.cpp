/*
 * Checks the literature search from the typed text to the rows it finds: which inputs are refused
 * and with what message, which SQL the catalogue modes produce, how an entry is laid out, and how
 * a text is matched inside GBK bytes. Functions ending in _data fill a table, and Qt Test runs the
 * function of the same name once per row. The last two tests go further: one compares the byte
 * matcher with a plain string search on random rows, the other scans a small database and records
 * what the hooks report and in what order.
 */
#include "FixtureKit.h"
#include "TestMain.h"
#include "lookup/LiteratureSearch.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Gbk.h"

#include <QRandomGenerator>
#include <cstring>

using namespace mozhi;
using namespace mozhi::literature;
using mozhi::test::ProgramFolder;

namespace {

// Characters whose GBK bytes, side by side, also spell 中 (D6D0) and 国 (B9FA) across their
// boundaries: B0D6 D0B9 FAA1 holds D6D0B9FA from its second byte on.
QString fromBytes(const char* bytes) {
    // The array is built up to the first zero byte, so the literals passed in must not contain
    // one.
    return gbk::decode(QByteArray(bytes));
}
const QString kTrailD6 = fromBytes("\xB0\xD6");
const QString kD0B9 = fromBytes("\xD0\xB9");
const QString kFAA1 = fromBytes("\xFA\xA1");
// One character but two QChars, a surrogate pair, so neither QString::size() nor two bytes per
// character gives its encoded length.
const QString kExtB = QString::fromUcs4(U"\U00020000"); // four bytes in GB18030: 95 32 82 36

} // namespace

class TestLiteratureSearch : public QObject {
    Q_OBJECT
private slots:
    // An empty warning means that the text is accepted.
    void searchText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << ""
                               << "请输入要查询的内容?";
        QTest::newRow("latin only") << "abc"
                                    << "请输入汉字再检索?";
        // Four bytes long and still refused: without a Chinese character the length does not
        // count.
        QTest::newRow("digits only") << "2024"
                                     << "请输入汉字再检索?";
        QTest::newRow("one character") << "天"
                                       << "数据多,至少要输入两个汉字检索！";
        // Two bytes for 天 and one for the letter make 3, one short of the 4 bytes that two Chinese
        // characters take.
        QTest::newRow("one character and one letter") << "天a"
                                                      << "数据多,至少要输入两个汉字检索！";
        // 2 + 1 + 1 = 4 bytes, as many as 天下 has, so this passes with only one Chinese character.
        QTest::newRow("one character and two letters") << "天ab"
                                                       << "";
        QTest::newRow("two characters") << "天下"
                                        << "";
        // A single character is enough here, since it fills four bytes alone.
        QTest::newRow("one four-byte character") << kExtB << "";
    }
    void searchText() {
        QFETCH(QString, text);
        QFETCH(QString, warning);
        // No problem becomes an empty string, which compares equal to the empty warning in the
        // table.
        QCOMPARE(searchTextProblem(text).value_or(QString()), warning);
    }

    void statements_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("statements");
        // Adjacent literals join into one string, so this list holds four statements: two that
        // empty the work tables, one that collects ids and one that copies the rows belonging to
        // them. The quote in 周'易 has to arrive as '' or it would end the SQL literal early.
        QTest::newRow("book titles, quote doubled")
            << int(SearchMode::Books) << "周'易"
            << QStringList{"delete from tmplb", "delete from tmpid",
                           "replace into tmpid select yid from lb  where id>42 and id<1450 and  t like '%周''易%' "
                           "order by id asc",
                           "replace into tmplb select lb.id,lb.t,lb.pid,lb.yid,lb.cnt from lb ,tmpid where  "
                           "lb.pid=tmpid.id or lb.yid=tmpid.id order by lb.id asc"};
        // This mode fills tmplb in one step, with no id range and no second work table.
        QTest::newRow("compilers")
            << int(SearchMode::Compilers) << "王弼"
            << QStringList{
                   "delete from tmplb",
                   "replace into tmplb select id,t,pid,yid,cnt from lb  where  zz like '%王弼%' order by id asc"};
        // Both quotes belong to the search text and each is doubled. The id range starts above
        // 1450 here, and the last statement takes the matching row itself as well as the rows
        // whose yid equals its pid.
        QTest::newRow("volume titles, quote doubled")
            << int(SearchMode::VolumeTitles) << "'本纪'"
            << QStringList{"delete from tmplb", "delete from tmpid2",
                           "replace into tmpid2 select id,pid from lb  where id>1450 and  t like '%''本纪''%' "
                           "order by id asc",
                           "replace into tmplb select lb.id,lb.t,lb.pid,lb.yid,lb.cnt from lb ,tmpid2 where  "
                           "lb.id=tmpid2.id or lb.yid=tmpid2.pid order by lb.id asc"};
        QTest::newRow("full text has none") << int(SearchMode::FullText) << "天下" << QStringList{};
    }
    void statements() {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, statements);
        // The lists are compared whole, so the order counts (tables are emptied before they are
        // filled) and so does each space inside a statement.
        QCOMPARE(catalogueStatements(SearchMode(mode), text), statements);
    }

    void entryStatements() {
        QCOMPARE(textStatement(1451), QStringLiteral("select * from wenxue where id=1451 limit 1"));
        // The catalogue statement is derived from the text statement: the id 1451 is carried over
        // and looked up as yid.
        QCOMPARE(catalogueStatementFor(textStatement(1451)), QStringLiteral("select * from lb where yid=1451 limit 1"));
        QCOMPARE(resultBooksStatement(), QStringLiteral("select * from tmplb where id<1450 "));
        QCOMPARE(resultVolumesStatement(43), QStringLiteral("select * from tmplb where pid=43"));
        QCOMPARE(browseLevelStatement(0), QStringLiteral("select * from lb where pid=0"));
    }

    void entryFormat() {
        const QString h = heading(QStringLiteral("乾卦"), QStringLiteral("王弼"));
        QCOMPARE(h, QStringLiteral("【乾卦】　　王弼"));
        // Each □ is dropped wherever it stands, while the line break inside the text stays a bare
        // \n. Only the gap after the heading is \r\n\r\n.
        QCOMPARE(entryText(h, QStringLiteral("□□天行健，□君子\n以自强不息。□")),
                 QStringLiteral("【乾卦】　　王弼\r\n\r\n天行健，君子\n以自强不息。"));
        // An empty heading still leaves its blank line in front of the text.
        QCOMPARE(entryText(QString(), QStringLiteral("文")), QStringLiteral("\r\n\r\n文"));
    }

    void byteSearch_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at"); // byte offset, -1 for none
        // 中国 is D6 D0 B9 FA, and those bytes start at offset 1 here, in the middle of the first
        // character.
        const QString across = kTrailD6 + kD0B9 + kFAA1;
        QTest::newRow("bytes across character boundaries are no hit") << across << "中国" << -1;
        // The false match at byte 1 must not end the search: the three characters before the real
        // one take 6 bytes.
        QTest::newRow("...but a real occurrence later is") << across + "中国"
                                                           << "中国" << 6;
        QTest::newRow("after single-byte characters") << "ab1中国"
                                                      << "中国" << 3;
        QTest::newRow("after a four-byte character") << kExtB + "中国"
                                                     << "中国" << 4;
        // The false match now starts at byte 5. A matcher that stepped over the first character as
        // two bytes or as one would have to get back in step to reject it.
        QTest::newRow("across boundaries after a four-byte character") << kExtB + across << "中国" << -1;
        QTest::newRow("four-byte character in the text") << "甲" + kExtB + "乙" << kExtB + "乙" << 2;
        QTest::newRow("case counts") << "Ab中"
                                     << "ab中" << -1;
        QTest::newRow("mixed text") << "xAb中"
                                    << "Ab中" << 1;
        QTest::newRow("at the very start") << "中国人"
                                           << "中国" << 0;
        QTest::newRow("at the very end") << "人中国"
                                         << "中国" << 2;
        QTest::newRow("longer than the row") << "中"
                                             << "中国" << -1;
        QTest::newRow("empty row") << ""
                                   << "中国" << -1;
    }
    void byteSearch() {
        QFETCH(QString, row);
        QFETCH(QString, text);
        QFETCH(int, at);
        const QByteArray bytes = gbk::encode(row);
        const ByteNeedle needle(text);
        // QCOMPARE wants both sides of the same type, hence the cast from int.
        QCOMPARE(needle.indexIn(bytes), qsizetype(at));
        QCOMPARE(needle.foundIn(bytes), at >= 0);
    }

    // The byte search agrees with a search of the decoded text on rows built from characters
    // whose bytes run into one another.
    void byteSearchAgreesWithDecodedSearch() {
        // 中 and 国 appear twice, as characters and as their bytes, which makes them more likely to
        // be drawn. The digits 2 and 6 are the bytes 32 and 36, which also occur inside the
        // four-byte character 95 32 82 36, where they must not be found.
        const QStringList alphabet = {QStringLiteral("a"),
                                      QStringLiteral("中"),
                                      QStringLiteral("国"),
                                      kExtB,
                                      kTrailD6,
                                      kD0B9,
                                      kFAA1,
                                      fromBytes("\xD6\xD0"),
                                      fromBytes("\xB9\xFA"),
                                      QStringLiteral("2"),
                                      QStringLiteral("6"),
                                      QStringLiteral("\n")};
        // The fixed seed gives the same rows on each run, so a failure can be repeated.
        QRandomGenerator random(20261215);
        auto pick = [&](int n) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += alphabet.at(int(random.bounded(alphabet.size())));
            return s;
        };
        int hits = 0, nearMisses = 0;
        for (int i = 0; i < 20000; ++i) {
            // Rows have 0 to 13 characters and may be empty; the text has 1 to 3 and never is.
            const QString row = pick(int(random.bounded(14)));
            const QString text = pick(1 + int(random.bounded(3)));
            const QByteArray bytes = gbk::encode(row), needle = gbk::encode(text);
            const bool expected = row.contains(text);
            if (ByteNeedle(text).foundIn(bytes) != expected)
                QFAIL(qPrintable(QStringLiteral("row %1, text %2").arg(row, text)));
            hits += expected;
            // A near miss is a row whose bytes contain the text's bytes although its characters do
            // not. Without enough of them a plain byte search would pass this test too.
            nearMisses += !expected && memmem(bytes.constData(), size_t(bytes.size()), needle.constData(),
                                              size_t(needle.size())) != nullptr;
        }
        // Both kinds of case were there to be told apart.
        QVERIFY(hits > 100);
        QVERIFY(nearMisses > 100);
    }

    void scan() {
        ProgramFolder folder;
        folder.kit()
            .rows("gdwx.dbf", "wenxue", "id|nr|pid|lbid",
                  {"43|书中有天下二字|43|43", // a book's own text: never a hit
                   "1451|天下之所以治|43|1451", "1452|天下|43|1452", "1453|天" + kTrailD6 + kD0B9 + "|45|1453",
                   "1454|\\N|45|1454", "10000|无|45|10000", "10001|以天下为己任|46|10001"})
            .write();
        Database texts = Catalogue::openBound(QStringLiteral("gdwx.dbf"));
        QList<qint64> hits, progress;
        int started = 0;
        ScanHooks hooks;
        // The hooks write to local variables by reference, so these must outlive the scan.
        hooks.started = [&] { ++started; };
        hooks.onHit = [&](qint64 id) { hits << id; };
        QList<int> booksSoFar; // the books found, as each hit hands them over
        hooks.onFound = [&](const ScanResult& soFar) { booksSoFar << int(soFar.books.size()); };
        hooks.onProgress = [&](qint64 id) { progress << id; };
        const ScanResult r = scanTexts(texts, ByteNeedle(QStringLiteral("天下")), hooks);
        QCOMPARE(started, 1);
        // Hits come in row order. Row 43 contains the text but is left out, and 1453 has 天 without
        // 下.
        QCOMPARE(hits, (QList<qint64>{1451, 1452, 10001}));
        // Of the seven ids only 10000 is reported as progress, and it is no hit itself.
        QCOMPARE(progress, (QList<qint64>{10000}));
        // The links hold each hit and its pid, sorted and without repeats: 1451 and 1452 both
        // bring in 43, 10001 brings in 46.
        QCOMPARE(QList<qint64>(r.links.begin(), r.links.end()), (QList<qint64>{43, 46, 1451, 1452, 10001}));
        QCOMPARE(QList<qint64>(r.books.begin(), r.books.end()), (QList<qint64>{43, 46}));
        // The book is added before onFound is called: 43 makes 1, 1452 adds nothing new, 46 makes
        // 2.
        QCOMPARE(booksSoFar, (QList<int>{1, 1, 2}));
        // Rows that cannot be hits are counted as well, such as 43 and 1454.
        QCOMPARE(r.rows, 7);
    }
};

// The moc output is included after this line because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code compiled in the same file.
MOZHI_TEST_MAIN(TestLiteratureSearch)
#include "tst_literaturesearch.moc"
