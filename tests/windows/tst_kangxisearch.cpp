/*
 * Checks how a typed text becomes an ordered series of searches over the Kangxi index, run against
 * a small kangxi.db written for each test. The searches are tried in turn and the first with rows
 * wins, so the expected ids state the priority between kinds of match as well as the matches. The
 * two flags stand for files that lack the tables kxzi or kxty, and the presence test for such
 * tables is checked separately.
 */
#include "FixtureKit.h"
#include "TestMain.h"
#include "lookup/KangxiSearch.h"
#include "store/Catalogue.h"
#include "store/Database.h"

#include <optional>

using namespace mozhi;
using mozhi::test::ProgramFolder;

class TestKangxiSearch : public QObject {
    Q_OBJECT
    std::optional<ProgramFolder> m_folder;

    // The ids of the first search that finds rows, as the window runs them.
    QStringList found(const QString& text, bool withFacts, bool withForms) {
        Database db = Catalogue::openBound(QStringLiteral("kangxi.db"));
        for (const kangxi::Search& search : kangxi::characterSearches(text, withFacts, withForms)) {
            const RowTable rows = db.query(search.sql, search.params);
            QStringList ids;
            for (int r = 0; r < rows.rowCount(); ++r)
                ids << rows.valueAt(r, QStringLiteral("ID"));
            if (!ids.isEmpty())
                return ids;
        }
        return {};
    }

private slots:
    void init() {
        // The folder is built anew for each test, so the table dropped in hasTable() is back for
        // the next one.
        m_folder.emplace();
        // 无 is a character of the index and the simplified form of 無; 发 of both 發 and 髮.
        m_folder->kit()
            .rows("kangxi.db", "kangxi", "id|zi|bs",
                  {"1|仁|人", "2|馬|馬", "3|發|癶", "4|髮|髟", "5|无|无", "6|無|火", "7|\U00020000|一", "8|乾|乙",
                   "9|淸|水", "10|敎|攴"})
            .rows("kangxi.db", "kxzi", "id|traditional|simplified",
                  {"1||", "2||马", "3||发", "4||发", "5|無|", "6||无", "7||", "8|乾|乾干", "9||", "10||"})
            .rows("kangxi.db", "kxty", "ti|id", {"清|9", "教|10", "马|9"})
            .write();
    }
    void cleanup() { m_folder.reset(); }

    void characterSearches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withFacts");
        QTest::addColumn<bool>("withForms");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("a headword as typed") << "仁" << true << true << QStringList{"1"};
        // The character takes two UTF-16 units in a QString, so a length check that counted units
        // would reject it like the two-character rows below.
        QTest::newRow("beyond the basic plane") << "\U00020000" << true << true << QStringList{"7"};
        QTest::newRow("simplified to its traditional headword") << "马" << true << true << QStringList{"2"};
        QTest::newRow("simplified form of two headwords, in index order")
            << "发" << true << true << QStringList{"3", "4"};
        // 无 is also the simplified form in row 6, yet 6 is not expected: the headword search
        // already found row 5 and found() stops there.
        QTest::newRow("a headword that is also a simplified form keeps its own row")
            << "无" << true << true << QStringList{"5"};
        // Row 8 holds 乾干 in one field, so the match is on a character within the field, not on the
        // whole field.
        QTest::newRow("one of several simplified forms") << "干" << true << true << QStringList{"8"};
        QTest::newRow("a file without the facts") << "马" << false << false << QStringList{};
        QTest::newRow("untrimmed: two characters") << " 马" << true << true << QStringList{};
        QTest::newRow("two characters") << "马发" << true << true << QStringList{};
        // Joined into the statement, the quote would close the literal and "or 1=1" would match
        // the whole table. As a parameter it is merely a text that equals nothing.
        QTest::newRow("bound, never spliced") << "马') or 1=1 or ('" << true << true << QStringList{};
        QTest::newRow("absent") << "仨" << true << true << QStringList{};
        QTest::newRow("another form of a headword") << "清" << true << true << QStringList{"9"};
        QTest::newRow("another form, a file without the forms") << "教" << true << false << QStringList{};
        // 马 leads to row 2 through kxzi and to row 9 through kxty; 9 must not appear.
        QTest::newRow("a simplified form before another form") << "马" << true << true << QStringList{"2"};
    }
    void characterSearches() {
        QFETCH(QString, text);
        QFETCH(bool, withFacts);
        QFETCH(bool, withForms);
        QTEST(found(text, withFacts, withForms), "ids");
    }

    void hasTable() {
        {
            Database db = Catalogue::openBound(QStringLiteral("kangxi.db"));
            QVERIFY(kangxi::hasTable(db, QStringLiteral("kxzi")));
            QVERIFY(kangxi::hasTable(db, QStringLiteral("kxty")));
            db.execute(QStringLiteral("DROP TABLE kxzi"));
        }
        // The block above has closed its connection, so the dropped table is judged through a
        // freshly opened one.
        Database db = Catalogue::openBound(QStringLiteral("kangxi.db"));
        QVERIFY(!kangxi::hasTable(db, QStringLiteral("kxzi")));
        QVERIFY(kangxi::hasTable(db, QStringLiteral("kxty")));
        // Spliced between quotes, this name would add a condition that holds for whatever tables
        // exist.
        QVERIFY(!kangxi::hasTable(db, QStringLiteral("kx' or '1")));
    }
};

MOZHI_TEST_MAIN(TestKangxiSearch)
#include "tst_kangxisearch.moc"
