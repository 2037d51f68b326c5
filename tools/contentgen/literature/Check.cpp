// The literature files as the program opens them (bound connections with the catalogue's keys):
// the rows the poetry, library, collection, classical and synonym windows need at start-up, the
// library's id ranges and links, and a few spot values.

#include "literature/Literature.h"
#include "literature/Poetry.h"
#include "store/Catalogue.h"
#include "store/DatabaseError.h"

#include <QFileInfo>
#include <QSet>

namespace mozhi::contentgen {

namespace {

// Gathers the problems of all checks in the caller's list, which it holds by reference and which
// must outlive it. Statements run through expect() and number() turn a DatabaseError into an entry
// of that list, so the checks after them still run.
class Checker {
public:
    explicit Checker(QStringList& problems) : m_problems(problems) {}

    // Runs a statement; a problem when it fails or returns fewer rows than wanted.
    RowTable expect(Database& db, const QString& sql, int atLeast, const QString& what) {
        try {
            RowTable t = db.query(sql);
            // With atLeast 0 this asks only that the statement runs. A table that is too short is
            // reported but still returned, so callers test isEmpty() before they read a row.
            if (t.rowCount() < atLeast)
                m_problems << QStringLiteral("%1: %2 rows for %3, want at least %4")
                                  .arg(db.name())
                                  .arg(t.rowCount())
                                  .arg(what)
                                  .arg(atLeast);
            return t;
        } catch (const DatabaseError& e) {
            m_problems << QStringLiteral("%1: %2 (%3)").arg(db.name(), e.message(), what);
            return {};
        }
    }
    qint64 number(Database& db, const QString& sql) {
        try {
            return db.query(sql).value(0).toLongLong();
        } catch (const DatabaseError& e) {
            m_problems << QStringLiteral("%1: %2").arg(db.name(), e.message());
            // -1 can be no count, so a caller that wants exactly 0, or at least some number, fails
            // too and adds its own line to the problem already noted.
            return -1;
        }
    }
    void require(bool ok, const QString& problem) {
        if (!ok)
            m_problems << problem;
    }

private:
    QStringList& m_problems;
};

// Follows the path from list to text: "sici.idb" holds titles, authors and poets, "sici.dbf" the
// texts, and the two are joined by the id of a work. Most statements go through expect(); one that
// is run directly can throw out of this function and end the remaining poetry checks.
void checkPoetry(Checker& c) {
    Database index = Catalogue::openBound(QStringLiteral("sici.idb"));
    Database detail = Catalogue::openBound(QStringLiteral("sici.dbf"));
    c.expect(index, QStringLiteral("select id,tm as 作品,zz as 作者 from sici"), 100000,
             QStringLiteral("the browse list"));
    const RowTable tang = c.expect(index, QStringLiteral("select zz as 作者 from poet where nd like '%唐%'"), 1000,
                                   QStringLiteral("Tang poets"));
    bool hasLiBai = false;
    for (int i = 0; i < tang.rowCount(); ++i)
        hasLiBai = hasLiBai || tang.valueAt(i, 0) == QStringLiteral("李白");
    c.require(hasLiBai, QStringLiteral("sici.idb: 李白 is not among the Tang poets"));
    const RowTable works = c.expect(index, QStringLiteral("select id,tm as 作品 from sici where zz ='李白'"), 500,
                                    QStringLiteral("李白's works"));
    if (!works.isEmpty()) {
        const QString id = works.valueAt(0, QStringLiteral("id"));
        // The id taken from the list must be found in both files, first as an entry and then as a
        // text.
        c.expect(index, QStringLiteral("SELECT * FROM sici where id='%1' limit 1").arg(id), 1,
                 QStringLiteral("an entry"));
        const RowTable text = c.expect(detail, QStringLiteral("SELECT * FROM sici where id='%1' limit 1").arg(id), 1,
                                       QStringLiteral("its text"));
        c.require(!text.isEmpty() && !text.value(QStringLiteral("nr")).trimmed().isEmpty(),
                  QStringLiteral("sici.dbf: the first work of 李白 has no text"));
    }
    c.expect(index, QStringLiteral("select * from poet where zz='李白'"), 1, QStringLiteral("李白's biography"));
    // Every dynasty that has poems lists poets under its pattern.
    for (const QString& item :
         {QStringLiteral("秦"), QStringLiteral("汉"), QStringLiteral("唐"), QStringLiteral("五代"),
          QStringLiteral("宋"), QStringLiteral("元"), QStringLiteral("清")}) {
        // 五代 is looked up by its first character alone. In the statement below, "%%2%" is a
        // literal percent sign, the place marker %2 and another percent sign, so this item ends as
        // like '%五%' and 唐 as like '%唐%'.
        const QString pattern = item == QStringLiteral("五代") ? QStringLiteral("五") : item;
        c.expect(index, QStringLiteral("select zz as %1作者 from poet where nd like '%%2%'").arg(item, pattern), 1,
                 QStringLiteral("poets of %1").arg(item));
    }
    // The patterns match anywhere in nd, so a text holding both characters would put a poet in
    // both lists.
    c.require(c.number(index, QStringLiteral("select count(*) from poet where nd like '%唐%' and nd like '%五%'")) == 0,
              QStringLiteral("sici.idb: a dynasty text matches both 唐 and 五代"));
    // A genre may stand anywhere in tc, while a category further down must be the whole of lb.
    for (const QString& genre :
         {QStringLiteral("五律"), QStringLiteral("七绝"), QStringLiteral("七律"), QStringLiteral("五绝"),
          QStringLiteral("乐府"), QStringLiteral("五古"), QStringLiteral("七古"), QStringLiteral("杂言"),
          QStringLiteral("散曲"), QStringLiteral("四古"), QStringLiteral("五排")})
        c.expect(index,
                 QStringLiteral("select id,tm as 作品,zz as 作者 from sici where 1=1  and tc like '%1%'").arg(genre), 1,
                 QStringLiteral("genre %1").arg(genre));
    for (const QString& category :
         {QStringLiteral("送别"), QStringLiteral("边塞"), QStringLiteral("怀古"), QStringLiteral("山水")})
        c.expect(index,
                 QStringLiteral("select id,tm as 作品,zz as 作者 from sici where 1=1  and lb ='%1'").arg(category), 1,
                 QStringLiteral("category %1").arg(category));
    // Spot value: 静夜思 by 李白 with its text.
    const RowTable night = c.expect(
        index, QStringLiteral("select id,tm as 作品,zz as 作者 from sici where tm like '静夜思%' and zz='李白'"), 1,
        QStringLiteral("李白's 静夜思"));
    if (!night.isEmpty()) {
        // The title pattern also lets longer titles through; the text is read for the first row
        // returned.
        const RowTable text = detail.query(
            QStringLiteral("SELECT * FROM sici where id='%1' limit 1").arg(night.valueAt(0, QStringLiteral("id"))));
        // isEmpty() comes first so that value() is not asked of a table without rows.
        c.require(!text.isEmpty() && text.value(QStringLiteral("nr")).contains(QStringLiteral("床前")),
                  QStringLiteral("sici.dbf: 静夜思 does not read 床前明月光"));
    }
    c.require(c.number(index, QStringLiteral("select count(*) from sici where zz not in (select zz from poet)")) == 0,
              QStringLiteral("sici.idb: poems whose author has no poet row"));
}

// The table lb holds a tree of four levels: divisions (pid 0) and classes below id 43, books from
// 43 to 1449, volumes above 1450. A row's pid names the yid of its parent, not the parent's id.
// The checks go down level by level and then compare the volumes with their texts in "gdwx.dbf".
void checkLibrary(Checker& c) {
    Database catalogue = Catalogue::openBound(QStringLiteral("zclb.db"));
    Database texts = Catalogue::openBound(QStringLiteral("gdwx.dbf"));
    const RowTable top =
        c.expect(catalogue, QStringLiteral("select * from lb where pid=0"), 4, QStringLiteral("the divisions"));
    for (int i = 0; i < top.rowCount(); ++i) {
        const QString yid = top.valueAt(i, QStringLiteral("yid"));
        c.expect(catalogue, QStringLiteral("select * from lb where pid=%1").arg(yid), 1,
                 QStringLiteral("classes of %1").arg(top.valueAt(i, QStringLiteral("t"))));
    }
    // Each statement given to this counts the rows that break a rule, so 0 is the only good
    // answer; a statement that fails gives -1 and is reported as well.
    auto none = [&](const QString& sql, const QString& problem) {
        c.require(c.number(catalogue, sql) == 0, "zclb.db: " + problem);
    };
    // 1450 stays free as the border between books and volumes: the ranges elsewhere in this
    // function end at 1449 or start above 1450, so a row with that number would belong to no
    // level.
    none(QStringLiteral("select count(*) from lb where id=1450 or id<1"),
         QStringLiteral("a row numbered 1450 or below 1"));
    // The inner select names only the level directly above, here and in the next two checks. A
    // class that hangs from another class is therefore counted, although its parent exists.
    none(
        QStringLiteral(
            "select count(*) from lb where id<43 and pid<>0 and pid not in (select yid from lb where id<43 and pid=0)"),
        QStringLiteral("a class outside the divisions"));
    none(QStringLiteral("select count(*) from lb where id between 43 and 1449 and pid not in (select yid from lb where "
                        "id<43 and pid<>0)"),
         QStringLiteral("a book outside the classes"));
    none(QStringLiteral(
             "select count(*) from lb where id>1450 and pid not in (select yid from lb where id between 43 and 1449)"),
         QStringLiteral("a volume outside the books"));
    // This covers every level: a division with cnt 3 and two children is counted, and a row that
    // has no children must say 0.
    none(QStringLiteral("select count(*) from lb a where cnt <> (select count(*) from lb b where b.pid=a.yid)"),
         QStringLiteral("a child count that differs from the children"));
    // A yid has to be unique because children find their parent by it, and because the map of
    // volumes below is keyed by it.
    none(QStringLiteral("select count(*) from (select yid from lb group by yid having count(*)>1)"),
         QStringLiteral("a link number used twice"));
    none(QStringLiteral("select count(*) from lb where id between 43 and 1449 and (zz is null or zz='')"),
         QStringLiteral("a book without author"));
    c.require(c.number(catalogue, QStringLiteral("select count(*) from lb where id between 43 and 1449")) >= 300,
              QStringLiteral("zclb.db: fewer than 300 books"));
    // Every volume has its text, under its link number and with its book and row.
    QSet<qint64> volumes;
    const RowTable v = catalogue.query(QStringLiteral("select yid, pid, id from lb where id>1450"));
    // Maps a volume's yid to its pid and row id, the pair that the text row must repeat.
    QHash<qint64, QPair<qint64, qint64>> links;
    for (int i = 0; i < v.rowCount(); ++i)
        links.insert(v.valueAt(i, 0).toLongLong(), {v.valueAt(i, 1).toLongLong(), v.valueAt(i, 2).toLongLong()});
    // In wenxue the columns shift their meaning: id is the volume's yid, pid its book, and lbid
    // its row id in lb.
    const RowTable w = texts.query(QStringLiteral("select id, pid, lbid from wenxue where lbid>1450"));
    int mismatched = 0;
    for (int i = 0; i < w.rowCount(); ++i) {
        const qint64 id = w.valueAt(i, 0).toLongLong();
        const auto it = links.constFind(id);
        // A text whose id belongs to no volume counts as a mismatch too; testing for the end first
        // keeps the iterator from being read when nothing was found.
        if (it == links.constEnd() || it->first != w.valueAt(i, 1).toLongLong() ||
            it->second != w.valueAt(i, 2).toLongLong())
            ++mismatched;
        volumes.insert(id);
    }
    c.require(mismatched == 0,
              QStringLiteral("gdwx.dbf: %1 texts whose id, pid or lbid disagree with zclb.db").arg(mismatched));
    // Needs the check before it. With no mismatch, every text id is the id of a volume, so equal
    // sizes mean that no volume lacks a text. With volumes 7, 8 and 9 and texts for 7 and 8,
    // nothing mismatches, but 2 against 3 is reported.
    c.require(volumes.size() == links.size(),
              QStringLiteral("gdwx.dbf: %1 texts for %2 volumes").arg(volumes.size()).arg(links.size()));
    // Spot value: 论语's first chapter is 学而 and reads 学而时习之.
    const RowTable book = c.expect(catalogue, QStringLiteral("select * from lb where id>42 and id<1450 and t='论语'"),
                                   1, QStringLiteral("the book 论语"));
    if (!book.isEmpty()) {
        const RowTable first =
            catalogue.query(QStringLiteral("select * from lb where pid=%1").arg(book.value(QStringLiteral("yid"))));
        c.require(!first.isEmpty() && first.value(QStringLiteral("t")).startsWith(QStringLiteral("学而")),
                  QStringLiteral("zclb.db: 论语 does not begin with 学而"));
        if (!first.isEmpty()) {
            // The text is fetched by the volume's yid, the same link as in the comparison above.
            const RowTable text = texts.query(
                QStringLiteral("select * from wenxue where id=%1 limit 1").arg(first.value(QStringLiteral("yid"))));
            c.require(!text.isEmpty() && text.value(QStringLiteral("nr")).contains(QStringLiteral("学而时习之")),
                      QStringLiteral("gdwx.dbf: 学而 does not read 学而时习之"));
        }
    }
}

// Driven by a table: each list is opened with its statement, then its first entry is fetched by id
// as a full row. Further rules on single tables follow after the loop.
void checkRiched(Checker& c) {
    Database db = Catalogue::openBound(QStringLiteral("riched.dll"));
    // The statement must select id as its first column, since the loop takes the id of the first
    // entry from column 0.
    struct List {
        const char* sql;
        const char* table;
        int atLeast;
        const char* column; // the column besides a that the entry needs
    };
    // A minimum of 0 lets a table be empty, yet its statement must still run. fanyi stands here
    // twice because synonyms (c) and antonyms (b) are separate lists; each statement leaves out
    // the rows where its own column is empty, so the first entry is one that must have it.
    const List lists[] = {
        {"select id,b as 名人名言 from my", "my", 10000, "b"},
        {"select id,b as 谚语俗语 from yanyu", "yanyu", 1500, "b"},
        {"select id,a as 歇后语 from xhy", "xhy", 14000, "b"},
        {"select id,a as 谜面,b as 谜目 from miyu", "miyu", 40000, "c"},
        {"select id,a as 梦见 from meng", "meng", 900, "b"},
        {"select id,a as 题目 from naojin", "naojin", 100, "b"},
        {"select id,a as 绕口令 from rkouling", "rkouling", 40, "b"},
        {"select id, a as 笑话 from xiaohua", "xiaohua", 0, "b"},
        {"select id,a as 文言文字 from guzi", "guzi", 2000, "b"},
        {"select id,a as 文言,b as 释义 from guci", "guci", 5000, "b"},
        {"select id,a as 词语,c as 近义词 from fanyi where c<>''", "fanyi", 10000, "c"},
        {"select id, a as 词语,b as 反义词 from fanyi where b<>''", "fanyi", 1000, "b"},
    };
    for (const List& l : lists) {
        // The statements hold Chinese column names and so are read as UTF-8; table and column
        // names are plain Latin letters. The statement also serves as its own label in a problem.
        const RowTable t = c.expect(db, QString::fromUtf8(l.sql), l.atLeast, QString::fromUtf8(l.sql));
        if (t.isEmpty())
            continue;
        const RowTable entry = c.expect(
            db, QStringLiteral("SELECT * FROM %1 where id='%2' limit 1").arg(QLatin1String(l.table), t.valueAt(0, 0)),
            1, QStringLiteral("the first entry of %1").arg(QLatin1String(l.table)));
        if (!entry.isEmpty())
            c.require(!entry.value(QStringLiteral("a")).trimmed().isEmpty() &&
                          !entry.value(QString::fromLatin1(l.column)).trimmed().isEmpty(),
                      QStringLiteral("riched.dll: the first entry of %1 is empty").arg(QLatin1String(l.table)));
    }
    c.require(c.number(db, QStringLiteral("select count(*) from meng where a like '梦见%'")) == 0,
              QStringLiteral("riched.dll: dreams that start with 梦见 (the window adds it)"));
    // Nine tenths is compared in whole numbers, without division: 36000 of 40000 gives 360000 on
    // both sides and passes, 35999 gives 359990 and fails.
    c.require(c.number(db, QStringLiteral("select count(*) from miyu where b<>''")) * 10 >=
                  c.number(db, QStringLiteral("select count(*) from miyu")) * 9,
              QStringLiteral("riched.dll: fewer than nine riddles in ten have a kind"));
    // In a like pattern "?" is an ordinary character, so this finds the half-width mark alone; the
    // full-width "？" that guardQuestionMarks() puts in its place passes.
    c.require(c.number(db, QStringLiteral("select count(*) from guzi where b like '%?%'")) == 0,
              QStringLiteral("riched.dll: guzi holds '?', which the window shows as '·'"));
    c.expect(db, QStringLiteral("select id,a as 歇后语 from xhy where a like '%外甥打灯笼%' or  b like '%外甥打灯笼%'"),
             1, QStringLiteral("外甥打灯笼"));
    // "and" binds tighter than "or", so c<>'' belongs to the match on a alone. The match on c
    // needs no such test, because a c that contains 美丽 is not empty.
    c.expect(db,
             QStringLiteral(
                 "select id,a as 词语,c as 近义词 from fanyi where c<>''  and a like '%美丽%' or c like  '%美丽%' "),
             1, QStringLiteral("synonyms of 美丽"));
}

} // namespace

// Runs the checks group by group, a group being the files that one function opens together, and
// returns the problems in that order; an empty list means that none was found.
QStringList checkLiterature(const QString& folder) {
    Q_UNUSED(folder); // the catalogue's folder is already set to it
    QStringList problems;
    // The checker keeps a reference to the list, so the list is declared before it.
    Checker c(problems);
    const QList<QPair<QStringList, void (*)(Checker&)>> groups = {
        {{QStringLiteral("sici.idb"), QStringLiteral("sici.dbf")}, checkPoetry},
        {{QStringLiteral("zclb.db"), QStringLiteral("gdwx.dbf")}, checkLibrary},
        {{QStringLiteral("riched.dll")}, checkRiched}};
    for (const auto& [files, check] : groups) {
        // One absent file skips its whole group, as the functions open all the files of their
        // group.
        bool present = true;
        for (const QString& f : files)
            present = present && QFileInfo::exists(Catalogue::path(f));
        if (!present)
            continue; // not built in this run; main reports missing files it was asked for
        try {
            check(c);
        } catch (const DatabaseError& e) {
            problems << e.message();
        }
    }
    return problems;
}

} // namespace mozhi::contentgen
