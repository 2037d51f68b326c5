/*
 * Runs the store layer against small database files written for the test at hand and compares what
 * comes back. Two ways in are covered: the direct path through Catalogue::query and
 * Catalogue::direct, and the bound path through Catalogue::openBound and BoundQuery. A typical
 * test writes rows with the folder's kit, opens the file by its name, then checks the decoded text
 * or the message of the DatabaseError thrown. Files have to be written before they are opened, and
 * a connection Catalogue still holds is closed before its file is written again. The raw-key
 * switch in derivedkeys outlives the folder, so cleanup puts it back.
 */
#include "FixtureKit.h"
#include "TestMain.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/DerivedKeys.h"
#include "store/LikePrefix.h"
#include "store/ResultList.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "store/WorkTable.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// Turns a thrown DatabaseError into its message so that errors can be compared like values. A
// normal return gives a marker text instead, so a comparison with an expected message fails
// readably; exceptions of other types pass through to the caller.
QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

// Qt Test runs the private slots as tests, feeding a slot from the one of the same name ending in
// _data. init and cleanup run around each data row too, so rows of one table never see each
// other's files.
class TestStore : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;

    // Writes the same three idioms to two files that both name their table chengyu: the .edt file
    // is keyed, the .dbf file is not. Fields are split at the bar in the order of the header, and
    // \N stands for NULL. Several tests count on exactly three rows with ids 1 to 3, so adding a
    // row here changes their expected values.
    void writeIdioms() {
        m_folder->kit()
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp",
                  {"1|一心一意|yi|yī xīn yī yì|yxyy", "2|一马当先|yi|yī mǎ dāng xiān|ymdx",
                   "3|马到成功|ma|mǎ dào chéng gōng|mdcg"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi",
                  {"1|形容做事专心。|\\N|他做事总是一心一意。", "2|作战时策马冲在前面。|《宋史》|\\N",
                   "3|形容工作顺利。|元·无名氏|“马到成功”——好兆头"})
            .write();
    }

private slots:
    // A new folder for each run keeps rows, keys and locks of one test away from the next.
    void init() { m_folder = std::make_unique<ProgramFolder>(); }
    void cleanup() {
        m_folder.reset();
        derivedkeys::reset(); // raw keys back on after a test that turned them off
    }

    // Separates three cases that could be confused: a column holding NULL, a column the schema
    // declares but the fixture never filled, and a column the result lacks. The first two read as
    // an empty string, the last throws.
    void rowTableReadsNullAsEmptyAndColumnsWithoutCase() {
        writeIdioms();
        RowTable t = Catalogue::query(QStringLiteral("chengyu.dbf"),
                                      QStringLiteral("SELECT * FROM chengyu where id='1' limit 1"));
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.value(QStringLiteral("DIANGU")), QStringLiteral("形容做事专心。"));
        QCOMPARE(t.value(QStringLiteral("chuchu")), QString()); // NULL
        QCOMPARE(t.value(QStringLiteral("jinyi")), QString());  // never written
        QCOMPARE(errorOf([&] { t.value(QStringLiteral("nosuch")); }), QStringLiteral("Field 'nosuch' not found"));
        // value() reads the row the table stands on, and a fresh table stands on its first row.
        // With one row, a single next() moves past the end.
        QVERIFY(!t.eof());
        t.next();
        QVERIFY(t.eof());
    }

    void directPathOnKeyedAndUnkeyedFiles() {
        writeIdioms();
        // The statement goes to SQLite as GBK: a Chinese prefix must find its rows.
        RowTable t = Catalogue::query(QStringLiteral("chengyu.edt"),
                                      QStringLiteral("select id,chengyu,py2 from chengyu where chengyu like '一%' "
                                                     "order by id"));
        // Ids 1 and 2 begin with 一, id 3 with 马. If the pattern reached SQLite in another encoding
        // than the stored text, the count would be 0.
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.valueAt(0, QStringLiteral("chengyu")), QStringLiteral("一心一意"));
        QCOMPARE(t.valueAt(1, QStringLiteral("id")), QStringLiteral("2"));
        RowTable d =
            Catalogue::query(QStringLiteral("chengyu.dbf"), QStringLiteral("select lizi from chengyu where id=3"));
        // Reads by column position rather than name. The curly quotes and the long dash also have
        // to come back unchanged from GBK.
        QCOMPARE(d.value(0), QStringLiteral("“马到成功”——好兆头"));
    }

    void textIsStoredAsGbkBytes() {
        writeIdioms();
        // hex() is worked out inside SQLite, so it shows the stored bytes before any decoding.
        // Four characters give 8 bytes, or 16 digits; UTF-8 would take 12 bytes.
        RowTable t = Catalogue::query(QStringLiteral("chengyu.edt"),
                                      QStringLiteral("select hex(chengyu) as h from chengyu where id=1"));
        QCOMPARE(t.value(0), QStringLiteral("D2BBD0C4D2BBD2E2")); // 一心一意 in GBK
    }

    void quotesAndRareCharactersSurviveTheStore() {
        // The row without an apostrophe is there to show that the quote is matched and not
        // dropped: don't must find id 1 and leave id 3 out. The character 𠀀 has no two-byte GBK
        // code and needs the four-byte form of GB18030.
        m_folder->kit().rows("enci.edt", "enci", "id|title", {"1|don't", "2|𠀀字", "3|dont"}).write();
        const QString typed = QStringLiteral("don't");
        RowTable t =
            Catalogue::query(QStringLiteral("enci.edt"), QStringLiteral("select id from enci where title like '") +
                                                             sqlEscape(typed) + QStringLiteral("%'"));
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.value(0), QStringLiteral("1"));
        RowTable r =
            Catalogue::query(QStringLiteral("enci.edt"), QStringLiteral("select title from enci where title='𠀀字'"));
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.value(0), QStringLiteral("𠀀字"));
        // A NUL typed or pasted into a search box does not cut the statement short.
        const QString withNul = QStringLiteral("don\0't");
        // A statement ending at the NUL would stop inside the quoted literal, which SQLite
        // rejects. Getting a row back shows that the text after it, with the closing quote,
        // arrived.
        RowTable n =
            Catalogue::query(QStringLiteral("enci.edt"), QStringLiteral("select id from enci where title like '") +
                                                             sqlEscape(withNul) + QStringLiteral("%'"));
        QCOMPARE(n.rowCount(), 1);
    }

    // LIKE walks GBK characters, not UTF-8 ones: substring and one-character patterns find the
    // right rows whatever bytes the neighbouring characters have.
    void likeOnGbkText_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("ids");
        QTest::newRow("substring") << "chengyu like '%风%'"
                                   << "1,2";
        QTest::newRow("prefix") << "chengyu like '笑话%'"
                                << "3";
        QTest::newRow("prefix of a name") << "chengyu like '李%'"
                                          << "4";
        // The underscore has to swallow the whole two-byte 一 before 帆 can match. Taken byte by
        // byte it would stop in the middle of the character and find nothing.
        QTest::newRow("one character") << "chengyu like '_帆%'"
                                       << "1";
        QTest::newRow("suffix") << "chengyu like '%大全'"
                                << "3";
        QTest::newRow("ascii without case") << "py2 like 'YI%'"
                                            << "1,2";
        // With ! as the escape mark the pattern reads: anything, a literal percent sign, anything.
        // Only 100% in row 5 has one.
        QTest::newRow("escaped wildcard") << "py2 like '%!%%' escape '!'"
                                          << "5";
        QTest::newRow("rare character") << "chengyu like '%𠀀%'"
                                        << "5";
        QTest::newRow("no match") << "chengyu like '%卷二%'"
                                  << "";
        QTest::newRow("not like") << "chengyu not like '%风%' and id<4"
                                  << "3";
        // Row 3 holds xiao and row 6 holds XI. Both must be found, so range bounds added to speed
        // up a prefix search have to ignore case as LIKE does.
        QTest::newRow("prefix with capitals in the data") << "py2 like 'xi%'"
                                                          << "3,6";
        QTest::newRow("prefix or prefix") << "py2 like 'li%' or chengyu like '王%'"
                                          << "4,5";
        // A negated LIKE must not be narrowed to the prefix range, or it would return the opposite
        // rows. Only row 1 starts with 一, so the other six remain.
        QTest::newRow("not a prefix") << "chengyu not like '一%'"
                                      << "2,3,4,5,6,7";
        // The doubled quote is one apostrophe inside the SQL literal, so the prefix is o' and
        // matches o'k in row 7.
        QTest::newRow("prefix with a quote") << "py2 like 'o''%'"
                                             << "7";
        QTest::newRow("one letter, capitals in the data") << "py2 like 'X%'"
                                                          << "3,6";
        QTest::newRow("one letter or one letter") << "py2 like 'o%' or py2 like 'l%'"
                                                  << "4,7";
    }
    void likeOnGbkText() {
        QFETCH(QString, where);
        QFETCH(QString, ids);
        m_folder->kit()
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2",
                  {"1|一帆风顺|yi", "2|意气风发|yi", "3|笑话大全|xiao", "4|李白|li", "5|王𠀀|100%", "6|喜|XI",
                   "7|哦|o'k"})
            .write();
        // The ids are joined into one string so that a whole result compares in one step; the
        // inner select sorts them first. No match makes group_concat return NULL, which reads as
        // the empty string. The condition goes in through a single arg() call, so its own percent
        // signs are not taken for place markers.
        const RowTable t = Catalogue::query(
            QStringLiteral("chengyu.edt"),
            QStringLiteral("select group_concat(id) from (select id from chengyu where %1 order by id)").arg(where));
        QCOMPARE(t.value(0), ids);
    }

    // What the user types is matched as typed: LIKE's % and _ in it are not wildcards, and the
    // escape mark is never read inside a GBK character whose second byte is a backslash.
    void typedTextMatchesLiterally_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("ids");
        // Rows 2 and 3, 150 and 500, are decoys: a percent sign read as a wildcard would find
        // both, while the literal text 50% is in row 1 alone.
        QTest::newRow("percent inside") << "50%" << false << "1";
        QTest::newRow("percent as prefix") << "50%" << true << "1";
        // As a wildcard this would return all ten rows; as typed it finds the three that contain a
        // percent sign.
        QTest::newRow("percent alone") << "%" << false << "1,8,9";
        QTest::newRow("underscore") << "_" << false << "4";
        // Row 5, axb, would match if the underscore stood for any character.
        QTest::newRow("underscore in a prefix") << "a_" << true << "4";
        // Rows 7 and 9 must stay out: the second GBK byte of their characters equals a backslash,
        // but no backslash character is there.
        QTest::newRow("backslash") << "\\" << false << "6";
        QTest::newRow("character with a backslash byte") << "嘰" << false << "7,9";
        // No title has an underscore after 淺. Read as a wildcard it would take 嘰 and find rows 7
        // and 9.
        QTest::newRow("such a character and a wildcard") << "淺_" << false << "";
        // Row 7 is the same text without the percent sign, so only row 9 may match.
        QTest::newRow("such a character and a percent") << "淺嘰%" << true << "9";
        QTest::newRow("plain prefix") << "a" << true << "4,5";
        QTest::newRow("quote") << "o'k" << false << "10";
    }
    void typedTextMatchesLiterally() {
        QFETCH(QString, typed);
        QFETCH(bool, prefix);
        QFETCH(QString, ids);
        m_folder->kit()
            .rows("enci.edt", "enci", "id|title",
                  {"1|50%", "2|150", "3|500", "4|a_b", "5|axb", "6|c\\\\d", "7|淺嘰", "8|100%好", "9|淺嘰%", "10|o'k"})
            .write();
        // likeText returns two parts that belong together: the text goes inside the quotes, the
        // escape clause after the closing quote. Leaving the clause out would make the escape
        // marks part of the searched text.
        const LikeText l = likeText(typed);
        // The trailing wildcard is there in both modes; the leading one only when the text may
        // stand anywhere in the title.
        const QString pattern = (prefix ? QString() : QStringLiteral("%")) + l.text + QStringLiteral("%");
        const RowTable t =
            Catalogue::query(QStringLiteral("enci.edt"),
                             QStringLiteral("select group_concat(id) from (select id from enci where title like '") +
                                 pattern + QStringLiteral("'") + l.escape + QStringLiteral(" order by id)"));
        QCOMPARE(t.value(0), ids);
    }
    // Text without wildcards must get no escape clause, because accelerateLikePrefixes leaves a
    // LIKE with one untouched and the search would lose its range bounds. The quote is still
    // doubled.
    void plainTextKeepsThePlainStatement() {
        QCOMPARE(likeText(QStringLiteral("一心")).text, QStringLiteral("一心"));
        QVERIFY(likeText(QStringLiteral("一心")).escape.isEmpty());
        QCOMPARE(likeText(QStringLiteral("don't")).text, QStringLiteral("don''t"));
    }

    // The rewrite keeps the LIKE and adds bounds that an index can serve: for hel%, from hel up
    // to, but not including, hel followed by byte ff. That byte is used by neither GBK nor UTF-8
    // text, so it sorts after whatever can follow the prefix. NOCASE on both bounds keeps rows
    // that differ only in the case of ASCII letters.
    void likePrefixRewrite_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefix") << "select id from enci where title like 'hel%' limit 800"
                                << "select id from enci where (title like 'hel%' AND title >= 'hel' COLLATE NOCASE AND "
                                   "title < ('hel' || x'ff') COLLATE NOCASE) limit 800";
        // The column is repeated with its qualifier in both bounds, and the prefix stays in its
        // escaped form, since it is pasted back into SQL.
        QTest::newRow("qualified column, doubled quote")
            << "where a.t LIKE 'o''k%'"
            << "where (a.t LIKE 'o''k%' AND a.t >= 'o''k' COLLATE NOCASE AND a.t < ('o''k' || x'ff') COLLATE NOCASE)";
        // A one-letter prefix gets a further test on the first character, folded to lower case on
        // both sides: Y becomes 'y'. Two patterns in one statement are each rewritten in their own
        // parentheses, so the OR between them still joins two whole conditions.
        QTest::newRow("two one-letter prefixes, first letter folded")
            << "py2 like 'Y%' or sp like 'y%'"
            << "(py2 like 'Y%' AND py2 >= 'Y' COLLATE NOCASE AND py2 < ('Y' || x'ff') COLLATE NOCASE AND "
               "lower(substr(py2,1,1)) = 'y') or (sp like 'y%' AND sp >= 'y' COLLATE NOCASE AND sp < ('y' || x'ff') "
               "COLLATE NOCASE AND lower(substr(sp,1,1)) = 'y')";
        // The extra first-letter test is for ASCII letters; a Chinese character has no case to
        // fold.
        QTest::newRow("one chinese character: range only")
            << "where t like '一%'"
            << "where (t like '一%' AND t >= '一' COLLATE NOCASE AND t < ('一' || x'ff') COLLATE NOCASE)";
        // Forms that must come back unchanged: a leading wildcard, an underscore in the prefix, no
        // wildcard at all, an empty prefix, a negation, an escape clause, and the words of a LIKE
        // inside a string literal. The bounds would be wrong or of no use for these.
        const char* untouched[] = {"where t like '%a%'",       "where t like 'a_b%'",   "where t like 'a'",
                                   "where t like '%'",         "where t not like 'a%'", "where t like 'a%' escape '!'",
                                   "where t = 'x like ''a%'''"};
        // The statement serves as row name, input and expected output at once.
        for (const char* u : untouched)
            QTest::newRow(u) << u << u;
    }
    void likePrefixRewrite() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(accelerateLikePrefixes(sql), expected);
    }

    void openErrors_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("writtenWith"); // "-" = do not write the file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "chengyu.edt" << QByteArray("-")
                                      << "Failed to open database \"chengyu.edt\" : unable to open database file";
        QTest::newRow("wrong key")
            << "chengyu.edt" << QByteArray("Xz7k")
            << "Failed to open database \"chengyu.edt\" : file is encrypted or is not a database";
        // Keyed with the whole key: the direct path only hands over four bytes.
        QTest::newRow("whole key on the direct path")
            << "hanzi.edt" << QByteArray("Mz7kY3tQ9pX")
            << "Failed to open database \"hanzi.edt\" : file is encrypted or is not a database";
        // The reverse mistake: the entry has no key, so the encrypted bytes are read as a plain
        // database and its header is not recognised.
        QTest::newRow("keyed file where none is expected")
            << "hanzi.dbf" << QByteArray("Mz7k")
            << "Failed to open database \"hanzi.dbf\" : file is encrypted or is not a database";
    }
    // No statement is run here, so direct() itself has to report a bad key. SQLCipher does not
    // notice one when the key is set, only when the file is first read. The message carries the
    // file name, not the folder's path.
    void openErrors() {
        QFETCH(QString, file);
        QFETCH(QByteArray, writtenWith);
        QFETCH(QString, message);
        if (writtenWith != "-")
            m_folder->kit().withKey(file, writtenWith).write();
        QCOMPARE(errorOf([&] { Catalogue::direct(file); }), message);
    }

    // A keyed file's key is derived once (ahead, on a worker) and then handed to SQLCipher raw;
    // what it opens must be exactly what the passphrase opens.
    void derivedKeysOpenWhatThePassphraseOpens() {
        writeIdioms();                                                         // chengyu.edt keyed for the direct path
        // Passing the same rows under another file name gives the bound path a keyed file of its
        // own, so both key lengths are tried in this test.
        m_folder->kit().rows("ciyu.edt", "ciyu", "id|ci", {"1|一心"}).write(); // the bound path's whole key
        Catalogue::deriveKeysAhead();
        const QString idioms = Catalogue::path(QStringLiteral("chengyu.edt"));
        const QByteArray raw = derivedkeys::rawKeyFor(idioms, "Mz7k");
        // SQLCipher takes a blob literal of 64 hex digits, 32 bytes, as the key itself and skips
        // its slow derivation. Any other shape would be treated as a passphrase.
        QVERIFY2(QRegularExpression(QStringLiteral("^x'[0-9a-f]{64}'$")).match(QString::fromLatin1(raw)).hasMatch(),
                 raw);
        // Asking again must give the same key, and another passphrase for the same file a
        // different one.
        QCOMPARE(derivedkeys::rawKeyFor(idioms, "Mz7k"), raw);
        QVERIFY(derivedkeys::rawKeyFor(idioms, "Mz7kY3tQ9pX") != raw);

        // A derived key the library did not take would have been replaced by the passphrase, and
        // raw keys turned off.
        QCOMPARE(
            Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select count(*) from chengyu")).value(0),
            QStringLiteral("3"));
        Database ciyu = Catalogue::openBound(QStringLiteral("ciyu.edt"));
        QCOMPARE(ciyu.query(QStringLiteral("select ci from ciyu")).value(0), QStringLiteral("一心"));
        QVERIFY(derivedkeys::isOn());

        // The file made again has a new salt, so a new key.
        Catalogue::closeDirect();
        // The direct connection was closed above, so the next query opens the new file instead of
        // reading on through the old handle. Rows and passphrase are the same as before; a key
        // remembered by path alone would now be stale.
        writeIdioms();
        QVERIFY(derivedkeys::rawKeyFor(idioms, "Mz7k") != raw);
        QCOMPARE(
            Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select count(*) from chengyu")).value(0),
            QStringLiteral("3"));
        QVERIFY(derivedkeys::isOn());
        // Files with nothing to derive from: none there, or empty.
        QVERIFY(derivedkeys::rawKeyFor(Catalogue::path(QStringLiteral("nosuch.edt")), "Mz7k").isEmpty());
    }

    // A library that derives keys otherwise: here a passphrase SQLCipher itself reads as a raw
    // key, so our derivation from it cannot match. The file still opens, and raw keys go off.
    void aKeyTheLibraryDerivesOtherwiseFallsBackToThePassphrase() {
        // Has the shape of a raw key but is passed as the passphrase. The library uses its 32
        // bytes as they are, while derivedkeys would hash the text, so the two keys differ.
        const QByteArray ownRaw = "x'" + QByteArray(64, '7') + "'";
        m_folder->kit()
            .rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意"})
            .withKey("chengyu.edt", ownRaw)
            .write();
        const QString path = Catalogue::path(QStringLiteral("chengyu.edt"));
        // Opening must still succeed: the derived key is refused, then the passphrase itself is
        // tried.
        Database db = Database::open(path, QStringLiteral("chengyu.edt"), ownRaw, TextEncoding::Gbk);
        QCOMPARE(db.query(QStringLiteral("select chengyu from chengyu")).value(0), QStringLiteral("一心一意"));
        // The switch holds for the whole process, not just this file. While it is off rawKeyFor
        // returns nothing, so later opens use the passphrase; cleanup turns it back on.
        QVERIFY(!derivedkeys::isOn());
        QVERIFY(derivedkeys::rawKeyFor(path, ownRaw).isEmpty());
    }

    // The key depends on both the entry and the path. For the same file the direct path uses the
    // first four bytes of the eleven-byte database key and the bound path all of them; zclb.db
    // takes one byte more. An entry without a key gives a null array.
    void keyLengths() {
        const CatalogueEntry& edt = Catalogue::entry(QStringLiteral("chengyu.edt"));
        QCOMPARE(Catalogue::keyFor(edt, AccessPath::Direct), QByteArray("Mz7k"));
        QCOMPARE(Catalogue::keyFor(edt, AccessPath::Bound), QByteArray("Mz7kY3tQ9pX"));
        QCOMPARE(Catalogue::keyFor(Catalogue::entry(QStringLiteral("zclb.db")), AccessPath::Bound),
                 QByteArray("Mz7kY3tQ9pXL"));
        QVERIFY(Catalogue::keyFor(Catalogue::entry(QStringLiteral("riched.dll")), AccessPath::Bound).isNull());
        QCOMPARE(Catalogue::keys().database.size(), 11);
    }

    // The file opens, so the message is SQLite's own text without the opening prefix seen in
    // openErrors.
    void missingTableIsAnError() {
        writeIdioms();
        QCOMPARE(
            errorOf([] { Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select * from nosuch")); }),
            QStringLiteral("no such table: nosuch"));
    }

    void boundPathFetchesInBatches() {
        QStringList rows;
        for (int i = 1; i <= 600; ++i)
            rows << QStringLiteral("%1|词%2").arg(i).arg(i, 3, 10, QLatin1Char('0'));
        m_folder->kit().rows("ciyu.edt", "ciyu", "id|ci", rows).write();
        Database db = Catalogue::openBound(QStringLiteral("ciyu.edt"));
        BoundQuery q(db);
        // The spy has to be attached before setStatement, which already reports the move to the
        // first row.
        QSignalSpy scrolled(&q, &BoundQuery::afterScroll);
        q.setStatement(QStringLiteral("select id,ci as 词语 from ciyu"));
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(q.rowCount(), BoundQuery::BatchSize);
        QVERIFY(q.canFetchMore({}));
        QCOMPARE(q.headerData(1, Qt::Horizontal).toString(), QStringLiteral("词语"));
        QCOMPARE(q.currentRow(), 0);
        QCOMPARE(q.value(QStringLiteral("词语")), QStringLiteral("词001"));
        // Moving to a row not yet fetched has to load further batches until it is there. Rows
        // count from 0, so row 299 holds id 300.
        q.setCurrentRow(299); // past the first batch
        QCOMPARE(scrolled.count(), 2);
        QCOMPARE(q.value(QStringLiteral("ID")), QStringLiteral("300"));
        q.setCurrentRow(299); // no change, no notification
        QCOMPARE(scrolled.count(), 2);
        // Asking for the total reads the result to its end, which is why nothing is left to fetch
        // afterwards.
        QCOMPARE(q.totalRowCount(), 600);
        QVERIFY(!q.canFetchMore({}));

        // A new statement replaces the old result along with its count and position; the value is
        // bound to the question mark, not pasted into the SQL.
        q.setStatement(QStringLiteral("select id,ci from ciyu where ci=?"), {QStringLiteral("词007")});
        QCOMPARE(q.totalRowCount(), 1);
        QCOMPARE(q.value(QStringLiteral("id")), QStringLiteral("7"));
        q.setStatement(QStringLiteral("select id,ci from ciyu where id<0"));
        // An empty result has no current row, shown as -1. A known column then reads as empty, but
        // an unknown name is still an error, so a misspelt column does not hide behind a search
        // without hits.
        QVERIFY(q.isEmpty());
        QCOMPARE(q.currentRow(), -1);
        QCOMPARE(q.value(QStringLiteral("ci")), QString());
        QCOMPARE(errorOf([&] { q.value(QStringLiteral("nosuch")); }), QStringLiteral("Field 'nosuch' not found"));
    }

    void boundPathUsesTheWholeKeyAndUtf8ForKangxi() {
        m_folder->kit()
            .rows("ciyu.edt", "ciyu", "id|ci", {"1|一心"})
            .rows("kangxi.db", "kangxi", "id|zi|bs", {"5|𠀀|一"})
            .write();
        Database ciyu = Catalogue::openBound(QStringLiteral("ciyu.edt"));
        QCOMPARE(ciyu.query(QStringLiteral("select ci from ciyu")).value(0), QStringLiteral("一心"));
        Database kangxi = Catalogue::openBound(QStringLiteral("kangxi.db"));
        // The bound parameter must be encoded like the file as well: sent as GB18030 it would not
        // equal the stored UTF-8 bytes, and no row would come back.
        RowTable k =
            kangxi.query(QStringLiteral("select id, hex(zi) as h from kangxi where zi=?"), {QStringLiteral("𠀀")});
        QCOMPARE(k.value(QStringLiteral("id")), QStringLiteral("5"));
        QCOMPARE(k.value(QStringLiteral("h")), QStringLiteral("F0A08080")); // UTF-8, not GB18030
        // The same file keyed for the direct path does not open on the bound path.
        m_folder->kit().withKey("sici.idb", "Mz7k").write();
        QVERIFY(errorOf([] {
                    Catalogue::openBound(QStringLiteral("sici.idb"));
                }).startsWith("Failed to open database \"sici.idb\""));
    }

    void workTableFills_data() {
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rows one by one") << false << QList<qint64>{3, 1} << "1,3";
        // Id 2 comes twice. Because the statement is a REPLACE, the second insert takes the place
        // of the first and does not fail, leaving 2 and 3.
        QTest::newRow("in one transaction") << true << QList<qint64>{2, 3, 2} << "2,3";
        QTest::newRow("nothing found still empties") << true << QList<qint64>{} << "";
    }
    void workTableFills() {
        QFETCH(bool, inTransaction);
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, expected);
        // The old row 9 appears in no expected result, so it shows that the delete ran, even when
        // there are no ids to insert.
        m_folder->kit().rows("chengyu.edt", "yy", "id|chengyu|py2", {"9|旧的|jiu"}).write();
        Database& db = Catalogue::direct(QStringLiteral("chengyu.edt"));
        // The insert is built around each id: for 3 it becomes replace INTO yy(id) VALUES (3);
        WorkTableFill fill{QStringLiteral("delete from yy"), QStringLiteral("replace INTO yy(id) VALUES ("),
                           QStringLiteral(");"), inTransaction};
        fillWorkTable(db, fill, ids);
        // Neither mode may leave a transaction open, or the next one on this shared connection
        // would be refused.
        QVERIFY(!db.inTransaction());
        RowTable t = db.query(QStringLiteral("select group_concat(id) from (select id from yy order by id)"));
        QCOMPARE(t.value(0), expected);
    }

    void transactions() {
        writeIdioms();
        Database& db = Catalogue::direct(QStringLiteral("chengyu.edt"));
        {
            // The inner block ends the transaction by scope alone. The nested one throws in its
            // constructor, so its destructor never runs and the outer transaction stays open until
            // the closing brace rolls it back.
            Transaction tx(db);
            db.execute(QStringLiteral("replace INTO yy(id) VALUES (5);"));
            QCOMPARE(errorOf([&] { Transaction nested(db); }),
                     QStringLiteral("cannot start a transaction within a transaction"));
        } // not committed: rolled back
        QCOMPARE(db.query(QStringLiteral("select count(*) from yy")).value(0), QStringLiteral("0"));
        Transaction tx(db);
        db.execute(QStringLiteral("replace INTO yy(id) VALUES (5);"));
        tx.commit();
        QCOMPARE(db.query(QStringLiteral("select count(*) from yy")).value(0), QStringLiteral("1"));
    }

    void lockedFileIsBusy() {
        writeIdioms();
        // A second connection of its own, apart from the one Catalogue uses, since a connection is
        // not blocked by its own lock. The key is empty because this file has none.
        Database other = Database::open(Catalogue::path(QStringLiteral("chengyu.dbf")), QStringLiteral("chengyu.dbf"),
                                        {}, TextEncoding::Gbk);
        other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        QCOMPARE(
            errorOf([] { Catalogue::query(QStringLiteral("chengyu.dbf"), QStringLiteral("select * from chengyu")); }),
            QStringLiteral("SQLite is Busy"));
        // Once the lock is gone the same path must work again, so the busy error may not leave the
        // Catalogue connection unusable.
        other.execute(QStringLiteral("COMMIT"));
        QCOMPARE(
            Catalogue::query(QStringLiteral("chengyu.dbf"), QStringLiteral("select count(*) from chengyu")).value(0),
            QStringLiteral("3"));
    }

    void resultListCutsToCapacityAndShowsPlaceholder() {
        writeIdioms();
        ResultList list;
        // A column is given as its field name, its heading and its capacity in bytes. Capacity
        // counts GBK bytes, so 6 holds three Chinese characters.
        const QList<ResultColumn> columns = {{QStringLiteral("id"), QString(), 0},
                                             {QStringLiteral("chengyu"), QStringLiteral("成语"), 6},
                                             {QStringLiteral("py2"), QStringLiteral("拼音"), 10}};
        list.fill(columns, Catalogue::query(QStringLiteral("chengyu.edt"),
                                            QStringLiteral("select id,chengyu,py2 from chengyu order by id")));
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(list.key(1), QStringLiteral("2"));
        QCOMPARE(list.value(0, 1), QStringLiteral("一心一")); // 8 bytes cut to 6
        QCOMPARE(list.headerData(2, Qt::Horizontal).toString(), QStringLiteral("拼音"));
        // Replaces the three rows with a single one whose key is 0, an id no fixture row has. The
        // message is twelve bytes in GBK and still comes back whole from a column with capacity 6,
        // so the cut does not apply to it.
        list.setPlaceholder(QStringLiteral("无此开头成语"));
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.key(0), QStringLiteral("0"));
        QCOMPARE(list.value(0, QStringLiteral("chengyu")), QStringLiteral("无此开头成语"));
        // Asking the result for a column it lacks is an error, and leaves the list as it was.
        QVERIFY(!errorOf([&] {
                     list.fill(
                         {{QStringLiteral("nosuch"), QString(), 0}},
                         Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select id from chengyu")));
                 }).isEmpty());
    }

    // Every content file's schema is valid SQL and declares the tables the program reads.
    void schemaOfEveryFile() {
        for (const CatalogueEntry& e : Catalogue::entries()) {
            // Passing the file name makes a failure say which entry of the catalogue has no
            // tables.
            QVERIFY2(!schema::tables(e.fileName).isEmpty(), qPrintable(e.fileName));
        }
        QVERIFY(schema::columns(QStringLiteral("chengyu.edt"), QStringLiteral("yy")).contains(QStringLiteral("py2")));
        QVERIFY(schema::tables(QStringLiteral("riched.dll")).contains(QStringLiteral("fanyi")));
    }
};

// Stays after the class, as does the moc include below it: the class is declared in a .cpp file,
// so its generated code has to be compiled here, where the full definition is visible.
MOZHI_TEST_MAIN(TestStore)
#include "tst_store.moc"
