/*
 * Tests the steps that turn book folders into a library: reading Chinese numerals, ordering
 * chapter folders, composing chapter titles, laying out catalogue rows in fixed id ranges and
 * formatting chapter text. initTestCase parses the repository's catalogue once into m_catalogue,
 * which chapterOrder and repositoryCatalogue then read without changing it. For the ordering
 * cases, siblingsOf rebuilds the folders of one book from a sample listing, and the book's own
 * order list comes from the catalogue. The other tests build their input inline.
 */
#include "TestMain.h"
#include "literature/Library.h"
#include "literature/Shared.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <stdexcept>

using namespace mozhi::contentgen::lit;

namespace {

// MOZHI_SAMPLES has to expand to a string literal, because it is joined to the folder name at
// compile time.
QString sample(const QString& name) {
    return QStringLiteral(MOZHI_SAMPLES "/literature/") + name;
}

// The chapter folders of one book in the sample listing: folder path below the book -> its subfolders.
QHash<QString, QStringList> siblingsOf(const QString& book) {
    QFile f(sample(QStringLiteral("guwen-chapters.sample.txt")));
    // An unreadable sample gives an empty map, which chapterOrder reports through its check for a
    // non-empty list of names.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, QStringList> out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('/'));
        if (parts.first() != book)
            continue;
        const QStringList below = parts.mid(1);
        // Each prefix of the path becomes a parent of the component after it. A line 公羊传/隐公/元年
        // records 隐公 under the empty path and 元年 under 隐公.
        for (int depth = 0; depth < below.size(); ++depth) {
            // At depth 0 the join yields an empty string. A null QString compares and hashes equal
            // to it, so the cases that leave the parent as QString() find the top level.
            const QString at = below.mid(0, depth).join(QLatin1Char('/'));
            // A parent folder comes back on the line of each of its chapters, so a repeat is
            // dropped and the order of first appearance is kept.
            if (!out[at].contains(below.at(depth)))
                out[at] << below.at(depth);
        }
    }
    return out;
}

} // namespace

class TestLiteratureLibrary : public QObject {
    Q_OBJECT

    LibraryCatalogue m_catalogue;

    // The pointer leads into m_catalogue.books and stays valid because nothing changes that list
    // after initTestCase. An unknown title gives nullptr, which the caller has to check.
    const CatalogueBook* book(const QString& title) const {
        for (const CatalogueBook& b : m_catalogue.books) {
            if (b.title == title)
                return &b;
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        const QString content = contentFolder();
        // When a check fails in initTestCase, Qt Test does not run the test functions, so they
        // need no check of their own that the catalogue was loaded.
        QVERIFY2(!content.isEmpty(), "content folder not found");
        m_catalogue =
            parseCatalogue(readJson(QDir(content).filePath(QStringLiteral("library/catalogue.json"))).object());
    }

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs that one once
    // per row.
    void chineseNumbers_data() {
        QTest::addColumn<QString>("numerals");
        QTest::addColumn<int>("value");
        QTest::newRow("ten") << QStringLiteral("十") << 10;
        QTest::newRow("twelve") << QStringLiteral("十二") << 12;
        QTest::newRow("twenty") << QStringLiteral("二十") << 20;
        QTest::newRow("hundred and twenty-two") << QStringLiteral("一百二十二") << 122;
        // 零 only fills the gap of the missing tens: 100 + 1 gives 101.
        QTest::newRow("hundred and one") << QStringLiteral("一百零一") << 101;
        QTest::newRow("廿 form") << QStringLiteral("廿三") << 23;
        // Without 十 or 百 the characters are decimal places: 1, 0, 3, 7 read in turn make 1037.
        QTest::newRow("digit by digit") << QStringLiteral("一〇三七") << 1037;
        // -1 is the answer for text that is no number, so it can't be confused with a real chapter
        // number.
        QTest::newRow("not a numeral") << QStringLiteral("卷") << -1;
    }
    void chineseNumbers() {
        QFETCH(QString, numerals);
        QFETCH(int, value);
        QCOMPARE(chineseNumber(numerals), value);
    }

    // Real folder names of the corpus, which the archive lists in no useful order.
    void chapterOrder_data() {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("parent");
        // Only the head and the tail of the sorted list are pinned; the order in between is not
        // compared.
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("drama: 楔子 before the numbered acts")
            << QStringLiteral("窦娥冤") << QString()
            << QStringList{QStringLiteral("楔子"), QStringLiteral("第一折"), QStringLiteral("第二折"),
                           QStringLiteral("第三折")}
            << QStringLiteral("第四折");
        QTest::newRow("论语 by its own order")
            << QStringLiteral("论语") << QString()
            << QStringList{QStringLiteral("学而篇"), QStringLiteral("为政篇"), QStringLiteral("八佾篇")}
            << QStringLiteral("尧曰篇");
        // 元年 holds no numeral but means year one, so it has to come before 二年. 十一年 at the end
        // shows that 11 is compared as a value and not character by character.
        QTest::newRow("元年 first, numerals as numbers")
            << QStringLiteral("公羊传") << QStringLiteral("隐公")
            << QStringList{QStringLiteral("元年"), QStringLiteral("二年"), QStringLiteral("三年")}
            << QStringLiteral("十一年");
        QTest::newRow("volumes numbered past ten")
            << QStringLiteral("百战奇略") << QString()
            << QStringList{QStringLiteral("第一卷"), QStringLiteral("第二卷")} << QStringLiteral("第十卷");
        // 补遗卷三 carries the number 3 as well, yet belongs at the end and not beside 卷三.
        QTest::newRow("preface first, supplement last")
            << QStringLiteral("万历野获编") << QString()
            << QStringList{QStringLiteral("序"), QStringLiteral("卷一"), QStringLiteral("卷二"), QStringLiteral("卷三")}
            << QStringLiteral("补遗卷三");
        // 列传 is both fourth and last. As siblingsOf gives no name twice, the book has exactly
        // these four parts.
        QTest::newRow("history parts in the order of every dynastic history")
            << QStringLiteral("金史") << QString()
            << QStringList{QStringLiteral("本纪"), QStringLiteral("表"), QStringLiteral("志"), QStringLiteral("列传")}
            << QStringLiteral("列传");
    }
    void chapterOrder() {
        QFETCH(QString, book);
        QFETCH(QString, parent);
        QFETCH(QStringList, first);
        QFETCH(QString, last);
        const QStringList names = siblingsOf(book).value(parent);
        QVERIFY2(!names.isEmpty(), qPrintable(book));
        // The fetched variable book hides the method of that name, hence this->.
        const CatalogueBook* b = this->book(book);
        QVERIFY(b);
        const QStringList sorted = sortChapters(names, b->order, m_catalogue.order);
        // Sorting may neither lose nor add a chapter. This also keeps last() below from running on
        // an empty list, since names was found non-empty.
        QCOMPARE(sorted.size(), names.size());
        QCOMPARE(sorted.mid(0, first.size()), first);
        QCOMPARE(sorted.last(), last);
    }

    void frontAndBackMatter() {
        // Both order lists are empty, so the result rests on the built-in rules alone.
        const QStringList sorted = sortChapters({QStringLiteral("卷二"), QStringLiteral("附录"), QStringLiteral("序"),
                                                 QStringLiteral("卷十"), QStringLiteral("卷一"), QStringLiteral("跋")},
                                                {}, {});
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE(sorted.mid(0, 4), (QStringList{QStringLiteral("序"), QStringLiteral("卷一"), QStringLiteral("卷二"),
                                                QStringLiteral("卷十")}));
        // Compared as a set: 附录 and 跋 must follow the volumes, but their order between themselves
        // is left open.
        QCOMPARE(QSet<QString>(sorted.cbegin() + 4, sorted.cend()),
                 (QSet<QString>{QStringLiteral("附录"), QStringLiteral("跋")}));
        // A book's list that places too few siblings does not pull those few ahead.
        const QStringList few =
            sortChapters({QStringLiteral("秦王谓甘茂"), QStringLiteral("甘茂亡秦"), QStringLiteral("楚王问于范环")},
                         {QStringLiteral("秦"), QStringLiteral("齐")}, {});
        // This name was passed in last and is expected first, so falling back does not mean
        // keeping the input order.
        QCOMPARE(few.first(), QStringLiteral("楚王问于范环"));
    }

    void chapterTitles_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("title");
        QTest::newRow("flat") << QStringList{QStringLiteral("学而篇")} << QStringLiteral("学而篇");
        QTest::newRow("part and chapter") << QStringList{QStringLiteral("梁惠王章句上"), QStringLiteral("第一节")}
                                          << QStringLiteral("梁惠王章句上·第一节");
        // 冲脉为病 already begins with the part's name, so joining the two would say 冲脉 twice.
        QTest::newRow("chapter repeating the part")
            << QStringList{QStringLiteral("冲脉"), QStringLiteral("冲脉为病")} << QStringLiteral("冲脉为病");
        // 全文 says nothing about which text it is, so the part's name stands alone.
        QTest::newRow("whole text of a part")
            << QStringList{QStringLiteral("道原经"), QStringLiteral("全文")} << QStringLiteral("道原经");
    }
    void chapterTitles() {
        QFETCH(QStringList, folders);
        QFETCH(QString, title);
        QCOMPARE(chapterTitle(folders), title);
    }

    // The ids the window relies on: ranges by kind, parents' link numbers, child counts.
    void catalogueRowsKeepTheRanges() {
        QList<LibraryDivisionNode> tree;
        tree << LibraryDivisionNode{
            QStringLiteral("经部"),
            {LibraryClassNode{QStringLiteral("四书类"),
                              {LibraryBookNode{QStringLiteral("论语"),
                                               QStringLiteral("孔子弟子"),
                                               {QStringLiteral("学而篇"), QStringLiteral("为政篇")}},
                               LibraryBookNode{QStringLiteral("孟子"),
                                               QStringLiteral("孟轲"),
                                               {QStringLiteral("梁惠王章句上·第一节")}}}},
             LibraryClassNode{QStringLiteral("乐类"), {}}}};
        tree << LibraryDivisionNode{
            QStringLiteral("史部"),
            {LibraryClassNode{
                QStringLiteral("正史类"),
                {LibraryBookNode{QStringLiteral("史记"), QStringLiteral("司马迁"), {QStringLiteral("五帝本纪")}}}}}};
        const QList<LbRow> rows = catalogueRows(tree);
        // The map holds pointers into rows, which is const and outlives it.
        QHash<qint64, const LbRow*> byYid;
        QHash<qint64, int> children;
        // Starting from 0 also demands that the first id is positive, and the strict comparison
        // below rules out equal ids.
        qint64 previous = 0;
        for (const LbRow& r : rows) {
            QVERIFY2(r.id > previous, "rows out of id order");
            previous = r.id;
            QVERIFY(r.id != 1450);
            QVERIFY(!byYid.contains(r.yid));
            byYid.insert(r.yid, &r);
            // pid refers to the parent's yid and not to its id, so the children are counted under
            // that key.
            ++children[r.pid];
        }
        // Two divisions, two classes with books, three books and four chapters: 11 rows.
        QCOMPARE(rows.size(), 2 + 2 + 3 + 4); // the empty class is left out
        for (const LbRow& r : rows) {
            // A row without children has no entry in the hash, and value() then gives 0, the count
            // expected for a chapter.
            QCOMPARE(r.cnt, qint64(children.value(r.yid)));
            const LbRow* parent = byYid.value(r.pid);
            if (r.id < 43) {
                // Ids below 43 cover two levels: divisions with pid 0 and classes whose parent is
                // such a division.
                QVERIFY(r.pid == 0 || (parent && parent->pid == 0));
            } else if (r.id < 1450) {
                // The parent must be a class; a division is ruled out by its pid of 0.
                QVERIFY(parent && parent->id < 43 && parent->pid != 0);
                QVERIFY(!r.zz.isEmpty());
            } else {
                QVERIFY(r.id > 1450);
                QVERIFY(parent && parent->id >= 43 && parent->id < 1450);
                QCOMPARE(r.zz, parent->zz);
            }
        }
        // The two divisions stand next to each other, so a division's classes do not follow it
        // directly.
        QCOMPARE(rows.first().t, QStringLiteral("经部"));
        QCOMPARE(rows.at(1).t, QStringLiteral("史部"));
    }

    void tooManyCategoriesIsAnError() {
        // One division and 42 classes make 43 categories, one more than the ids below 43 can hold.
        LibraryDivisionNode d{QStringLiteral("子部"), {}};
        // Each class gets a book because an empty class is left out of the rows and would not use
        // up an id.
        for (int i = 0; i < 42; ++i)
            d.classes << LibraryClassNode{QStringLiteral("类%1").arg(i),
                                          {LibraryBookNode{QStringLiteral("书"), QStringLiteral("某"), {}}}};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, catalogueRows({d}));
    }

    // The catalogue file of the repository: classes within the 42 categories, every book with an
    // author, no title twice.
    void repositoryCatalogue() {
        int classes = 0;
        for (const CatalogueDivision& d : m_catalogue.divisions)
            classes += int(d.classes.size());
        // Divisions and classes draw on the same 42 ids, so they are added up. Classes without
        // books are counted here too.
        QVERIFY(m_catalogue.divisions.size() + classes <= 42);
        QSet<QString> titles;
        for (const CatalogueBook& b : m_catalogue.books) {
            QVERIFY2(!b.author.isEmpty(), qPrintable(b.title));
            // book() returns the first match by title, so a second book of the same title could
            // never be reached through it.
            QVERIFY2(!titles.contains(b.title), qPrintable(b.title));
            titles.insert(b.title);
            QVERIFY(b.source == QLatin1String("guwen") || b.source.startsWith(QLatin1String("poetry/")));
        }
        // A faulty catalogue has to stop the parser with an exception instead of giving a partial
        // result.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, parseCatalogue(readJson(sample(QStringLiteral("catalogue.bad.sample.json"))).object()));
    }

    void chapterText() {
        // Blank lines and the carriage return go, each paragraph loses its own indent and gets two
        // full-width blanks, and no line break is left at the end.
        QCOMPARE(formatChapterText(QStringLiteral("子曰：学而时习之。\n\n  有朋自远方来。\r\n")),
                 QStringLiteral("　　子曰：学而时习之。\n　　有朋自远方来。"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it or
// the meta-object code would be missing at link time.
MOZHI_TEST_MAIN(TestLiteratureLibrary)
#include "tst_literature_library.moc"
