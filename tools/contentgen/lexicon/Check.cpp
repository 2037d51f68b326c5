// Checks of the built lexicon files, made through the store as the windows make them: the
// statements each window runs when it is created must find their rows, and a few entries must
// read as expected.

#include "lexicon/Lexicon.h"
#include "store/Catalogue.h"
#include "store/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace mozhi::contentgen {

namespace {

// Collects problems as sentences instead of stopping at the first one, so a single run can report
// many. The check functions use it in steps: rows() reports a missing row, and the caller looks at
// values only inside an isEmpty() test, so one missing entry does not add a string of follow-up
// messages about its columns.
class Checker {
public:
    // Kept in the order found and returned by checkLexicon. An empty list means that nothing
    // failed, which is also the result when no group had its files.
    QStringList problems;

    // Runs a group of checks on the files when they exist; a database error is a problem too.
    void files(const QStringList& names, const std::function<void()>& checks) {
        // One missing file skips the whole group without a problem, so a folder that holds only
        // some of the lexicon files can still be checked.
        for (const QString& n : names)
            if (!QFile::exists(Catalogue::path(n)))
                return;
        // The first database error ends this group, but the caller goes on with the next one.
        // Problems noted before the error are kept. Exceptions of other types pass through.
        try {
            checks();
        } catch (const DatabaseError& e) {
            problems << QStringLiteral("%1: %2").arg(names.join(QLatin1Char('/')), e.message());
        }
    }
    // The table of a statement on a direct-path file; a problem when it has no row.
    RowTable rows(const QString& file, const QString& sql) {
        RowTable t = Catalogue::query(file, sql);
        // The two-argument arg() fills both places in one pass, so a sequence such as %1 inside
        // the SQL would stay as it is. The empty table is still returned, and callers that read
        // values must test it.
        if (t.isEmpty())
            problems << QStringLiteral("%1: no rows for \"%2\"").arg(file, sql);
        return t;
    }
    // The same check on an already open database, with params for the placeholders of the
    // statement.
    RowTable rows(Database& db, const QString& sql, const QVariantList& params = {}) {
        RowTable t = db.query(sql, params);
        if (t.isEmpty())
            problems << QStringLiteral("%1: no rows for \"%2\"").arg(db.name(), sql);
        return t;
    }
    // Compares exact text, numbers included: a stroke count has to read "15", and a different
    // spelling of the same number would be a problem.
    void expect(const QString& what, const QString& have, const QString& want) {
        if (have != want)
            problems << QStringLiteral("%1 is \"%2\", expected \"%3\"").arg(what, have, want);
    }
    // For columns whose exact content is not pinned here. Text made of white space alone counts as
    // empty.
    void expectText(const QString& what, const QString& have) {
        if (have.trimmed().isEmpty())
            problems << QStringLiteral("%1 is empty").arg(what);
    }
};

// Follows one character, 墨, from the index file to its text in the second file, then runs the list
// statements, which only have to return rows.
void checkHanzi(Checker& c) {
    const QString edt = QStringLiteral("hanzi.edt"), dbf = QStringLiteral("hanzi.dbf");
    // The where clause gives each row the same py, so bhs alone decides which character comes
    // first.
    RowTable yi = c.rows(edt, QStringLiteral("select * from zipy where py = 'yi' order by py asc, bhs asc"));
    if (!yi.isEmpty())
        c.expect(QStringLiteral("first character of the \"yi\" list"), yi.valueAt(0, QStringLiteral("zi")),
                 QStringLiteral("一"));
    // The key is the code point of 墨 (U+58A8) in upper-case hex without the "U+".
    RowTable mo = c.rows(edt, QStringLiteral("SELECT * FROM azi where ucode='58A8' limit 1"));
    if (!mo.isEmpty()) {
        c.expect(QStringLiteral("azi.zi of 58A8"), mo.value(QStringLiteral("zi")), QStringLiteral("墨"));
        c.expect(QStringLiteral("azi.bhs of 墨"), mo.value(QStringLiteral("bhs")), QStringLiteral("15"));
        c.expect(QStringLiteral("azi.wu86 of 墨"), mo.value(QStringLiteral("wu86")), QStringLiteral("lfof"));
        // The py column can hold several readings separated by commas; only the part before the
        // first comma is compared.
        c.expect(QStringLiteral("first reading of 墨"), mo.value(QStringLiteral("py")).section(QLatin1Char(','), 0, 0),
                 QStringLiteral("mò"));
        for (const char* column : {"bs", "wu98", "bishun", "swf"})
            c.expectText(QStringLiteral("azi.%1 of 墨").arg(QLatin1String(column)), mo.value(QLatin1String(column)));
        // The id read from hanzi.edt is used as the key in hanzi.dbf, so this fails when the two
        // files are not numbered alike.
        RowTable text =
            c.rows(dbf, QStringLiteral("SELECT * FROM bzi where id='%1' limit 1").arg(mo.value(QStringLiteral("id"))));
        if (!text.isEmpty())
            c.expectText(QStringLiteral("bzi.jbjs of 墨"), text.value(QStringLiteral("jbjs")));
    }
    c.rows(edt, QStringLiteral("select * from py order by p asc,py asc"));
    c.rows(edt, QStringLiteral("select * from bs order by shu asc "));
    c.rows(edt, QStringLiteral("select * from zibs where bs='土' order by bhs asc"));
    c.rows(edt, QStringLiteral("select zi,py,bhs,bs,ucode from azi where bhs = '12' order by bhs asc"));
    c.rows(edt, QStringLiteral(
                    "select id,py,bs,wu86,bhs,zi,ucode from azi where wu86 like 'gg%' order by bhs asc limit 1000"));
    // count(*) gives one row even for an empty table, so the value is read without a test for
    // emptiness.
    c.expect(QStringLiteral("number of characters"),
             Catalogue::query(edt, QStringLiteral("select count(*) from azi")).value(0), QStringLiteral("20924"));
}

// Finds the idiom by its text, then uses the id of that row for the detail statements on both
// files and for the search in the ABAC list.
void checkChengyu(Checker& c) {
    const QString edt = QStringLiteral("chengyu.edt"), dbf = QStringLiteral("chengyu.dbf");
    // The start page lists up to 1000 idioms above a random number up to 4499.
    const RowTable start = c.rows(edt, QStringLiteral("select id,chengyu,py2 from chengyu where id>4499 limit 1000"));
    // 4499 is the highest number drawn, so it leaves the fewest idioms above it: when 1000 remain
    // here, lower draws fill the page too. An empty result adds two problems, this one and the one
    // from rows().
    if (start.rowCount() < 1000)
        c.problems << QStringLiteral("chengyu.edt: only %1 idioms above 4499").arg(start.rowCount());
    RowTable one = c.rows(edt, QStringLiteral("select id,chengyu,py2 from chengyu where chengyu = '一心一意'"));
    if (!one.isEmpty()) {
        const QString id = one.value(QStringLiteral("id"));
        RowTable idx = c.rows(edt, QStringLiteral("SELECT * FROM chengyu where id=") + id);
        if (!idx.isEmpty()) {
            c.expect(QStringLiteral("py2 of 一心一意"), idx.value(QStringLiteral("py2")), QStringLiteral("yi"));
            c.expect(QStringLiteral("pingyin of 一心一意"), idx.value(QStringLiteral("pingyin")),
                     QStringLiteral("yī xīn yī yì"));
            c.expect(QStringLiteral("sp of 一心一意"), idx.value(QStringLiteral("sp")), QStringLiteral("yxyy"));
        }
        RowTable text = c.rows(dbf, QStringLiteral("SELECT * FROM chengyu where id='%1' limit 1").arg(id));
        if (!text.isEmpty())
            c.expectText(QStringLiteral("diangu of 一心一意"), text.value(QStringLiteral("DianGu")));
        // 一心一意 has the same first and third character, which makes it an ABAC idiom. The list is
        // searched in code and the statement stays free of an extra condition, as it is itself
        // under test. With no rows, typed stays false and this is reported as well.
        bool typed = false;
        RowTable abac = c.rows(edt, QStringLiteral("select id,chengyu,py2 from xx where ts = 'ABAC' order by id asc"));
        for (int i = 0; i < abac.rowCount(); ++i)
            typed = typed || abac.valueAt(i, QStringLiteral("id")) == id;
        if (!typed)
            c.problems << QStringLiteral("chengyu.edt: 一心一意 is not listed as ABAC");
    }
    // 一心一意 is expected to have py2 "yi" and sp "yxyy", so it meets this condition through sp and
    // not through py2.
    c.rows(edt, QStringLiteral("select id,chengyu,py2 from chengyu where py2 like 'yx%' or sp like 'yx%'"));
    c.rows(edt, QStringLiteral("select id,chengyu,py2 from chengyu where chengyu like '一%' limit 400"));
}

// Opens both files once with openBound and passes the databases to rows(), where the idiom and
// character checks hand over a file name with each statement.
void checkCiyu(Checker& c) {
    Database edt = Catalogue::openBound(QStringLiteral("ciyu.edt"));
    Database dbf = Catalogue::openBound(QStringLiteral("ciyu.dbf"));
    // The whole list relies on stored order: its rows must come by id.
    const RowTable all = c.rows(edt, QStringLiteral("select id,ci as 词语 from ciyu limit 3"));
    // Row i counts from 0 and ids from 1, so the three rows must read "1", "2" and "3". The
    // statement has no order by, which is why the order in the file itself matters.
    for (int i = 0; i < all.rowCount(); ++i)
        c.expect(QStringLiteral("id of word list row %1").arg(i + 1), all.valueAt(i, QStringLiteral("id")),
                 QString::number(i + 1));
    RowTable word = c.rows(edt, QStringLiteral("select * from ciyu where ci='墨水'"));
    if (!word.isEmpty()) {
        // The id found in ciyu.edt must lead to the same word in ciyu.dbf; the readings compared
        // below would differ if the numbering had shifted.
        RowTable text = c.rows(
            dbf, QStringLiteral("SELECT * FROM ciyu where id='%1' limit 1").arg(word.value(QStringLiteral("id"))));
        if (!text.isEmpty()) {
            c.expect(QStringLiteral("py of 墨水"), text.value(QStringLiteral("py")), QStringLiteral("mò shuǐ"));
            c.expect(QStringLiteral("py1 of 墨水"), text.value(QStringLiteral("py1")), QStringLiteral("moshui"));
            c.expectText(QStringLiteral("nr of 墨水"), text.value(QStringLiteral("nr")));
        }
    }
    c.rows(edt, QStringLiteral("SELECT id,ci as 词语 FROM ciyu where ci like '一%' order by ci asc"));
}

// Checks the output of buildEnci from three sides: an English word through both files, the
// browsing list at the two ends of its range, and a Chinese headword.
void checkEnci(Checker& c) {
    const QString edt = QStringLiteral("enci.edt"), dbf = QStringLiteral("enci.dbf");
    RowTable hello = c.rows(edt, QStringLiteral("select * from enci where title = 'hello' order by id asc  limit 800"));
    if (!hello.isEmpty()) {
        RowTable body = c.rows(
            dbf, QStringLiteral("SELECT * FROM enci where id='%1' limit 1").arg(hello.value(QStringLiteral("id"))));
        if (!body.isEmpty()) {
            // Reading the title back through the id shows that enci.edt and enci.dbf gave the word
            // the same number.
            c.expect(QStringLiteral("enci.dbf title of hello's id"), body.value(QStringLiteral("title")),
                     QStringLiteral("hello"));
            // This must match what span() writes for the class "trans", character for character. A
            // change of the shorthand or of the class name has to be made here too.
            if (!body.value(QStringLiteral("a")).contains(QStringLiteral("<S C=\"trans\">")))
                c.problems << QStringLiteral("enci.dbf: the entry of hello has no translation");
        }
    }
    // The start-up list: up to 800 rows of enci2 above a random number up to 59,999, each with
    // its entry in enci.dbf.
    for (const int r : {0, 59999}) {
        // The two values of r are the ends of the range of the draw. The upper one is the tight
        // case: with 61000 numbered browsing words, 1001 ids lie above 59999, enough for a list of
        // 800.
        RowTable list = c.rows(dbf, QStringLiteral("select * from enci2 where id>%1 limit 800").arg(r));
        // rows() has already reported the empty list, and there is no word to follow.
        if (list.isEmpty())
            continue;
        if (list.rowCount() < 800)
            c.problems << QStringLiteral("enci.dbf: only %1 browsing words above %2").arg(list.rowCount()).arg(r);
        RowTable first = c.rows(
            dbf, QStringLiteral("SELECT * FROM enci where id='%1' limit 1").arg(list.value(QStringLiteral("id"))));
        if (!first.isEmpty())
            c.expect(QStringLiteral("title of browsing word %1").arg(list.value(QStringLiteral("id"))),
                     first.value(QStringLiteral("title")), list.value(QStringLiteral("title")));
    }
    // Asked of enci.dbf alone, because buildEnci writes the Chinese headwords there and not into
    // enci.edt.
    RowTable chinese =
        c.rows(dbf, QStringLiteral("select * from enci where title = '墨水' order by id asc  limit 800"));
    if (!chinese.isEmpty())
        c.expectText(QStringLiteral("entry of 墨水"), chinese.value(QStringLiteral("a")));
}

void checkKangxi(Checker& c) {
    Database db = Catalogue::openBound(QStringLiteral("kangxi.db"));
    // There is no order by, so the first row in stored order has to be 一 with the number 1.
    const RowTable all = c.rows(db, QStringLiteral("select id as ID,zi as 汉字,bs as 部首 from kangxi limit 1"));
    if (!all.isEmpty()) {
        c.expect(QStringLiteral("first Kangxi entry"), all.value(QStringLiteral("汉字")), QStringLiteral("一"));
        c.expect(QStringLiteral("its number"), all.value(QStringLiteral("ID")), QStringLiteral("1"));
    }
    // Here the character is bound as a parameter and not written into the SQL, so the statement is
    // tried together with its placeholder. The next one does the same with a radical.
    const RowTable mo = c.rows(db, QStringLiteral("select id as ID,zi as 汉字,bs as 部首 from kangxi where zi=:A"),
                               {QStringLiteral("墨")});
    if (!mo.isEmpty()) {
        c.expect(QStringLiteral("Kangxi radical of 墨"), mo.value(QStringLiteral("部首")), QStringLiteral("土"));
        c.rows(db, QStringLiteral("select id as ID,zi as 汉字,bs as 部首 from kangxi where bs=:B"),
               {QStringLiteral("土")});
    }
    // The number of rows is compared as text and without a test for emptiness, so an empty table
    // gives two problems.
    const RowTable radicals = c.rows(db, QStringLiteral("select * from kxbs order by shu asc "));
    c.expect(QStringLiteral("number of Kangxi radicals"), QString::number(radicals.rowCount()), QStringLiteral("214"));
    // The page of 一 opens with the dictionary's own text, its first reading.
    const RowTable text = c.rows(db, QStringLiteral("select zi,wen from kxzw join kxwen on kxwen.id=kxzw.wid "
                                                    "where kxzw.id=1 order by kxzw.wid"));
    if (!text.isEmpty()) {
        c.expect(QStringLiteral("headword of the text of 一"), text.value(QStringLiteral("zi")), QStringLiteral("一"));
        // left(4) takes four UTF-16 units, which here are the two title marks and the two
        // characters between them.
        c.expect(QStringLiteral("beginning of the text of 一"), text.value(QStringLiteral("wen")).left(4),
                 QStringLiteral("《唐韻》"));
    }
}

} // namespace

// Runs the groups one after another on the files in folder and returns their problems in that
// order. It goes through the Catalogue, whose folder is shared, so the setting made here is still
// in force after the return.
QStringList checkLexicon(const QString& folder) {
    // Canonical paths are compared so that two spellings of one folder, or a symbolic link to it,
    // do not cause a needless switch.
    if (QDir(Catalogue::folder()).canonicalPath() != QDir(folder).canonicalPath())
        Catalogue::setFolder(folder);
    Checker c;
    // The lambdas hold c by reference; files() calls them before it returns, so c outlives each
    // use.
    c.files({QStringLiteral("hanzi.edt"), QStringLiteral("hanzi.dbf")}, [&] { checkHanzi(c); });
    c.files({QStringLiteral("chengyu.edt"), QStringLiteral("chengyu.dbf")}, [&] { checkChengyu(c); });
    c.files({QStringLiteral("ciyu.edt"), QStringLiteral("ciyu.dbf")}, [&] { checkCiyu(c); });
    c.files({QStringLiteral("enci.edt"), QStringLiteral("enci.dbf")}, [&] { checkEnci(c); });
    c.files({QStringLiteral("kangxi.db")}, [&] { checkKangxi(c); });
    return c.problems;
}

} // namespace mozhi::contentgen
