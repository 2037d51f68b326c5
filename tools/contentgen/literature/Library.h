#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace mozhi::contentgen::lit {

// content/library/catalogue.json: the four divisions with their classes, the books in tree order
// with class, author and source, and the inherent order of chapter names.
struct CatalogueBook {
    QString title;
    QString cls;       // the class (subdivision) it is filed under
    QString author;    // author or compiler, as shown after the heading
    QString source;    // "guwen" (a folder of the classical corpus) or "poetry/<name>"
    QStringList order; // chapter names (or their beginnings) in their inherent order
};
struct CatalogueDivision {
    QString name;
    QStringList classes;
};
struct LibraryCatalogue {
    QList<CatalogueDivision> divisions;
    QStringList order; // sibling names whose order holds in every book (本纪 before 列传 ...)
    QList<CatalogueBook> books;
};
// Throws std::runtime_error for a book whose class no division lists.
LibraryCatalogue parseCatalogue(const QJsonObject& json);

// The value of a run of Chinese numerals: "十二" 12, "一百二十二" 122, "二十" 20, "廿三" 23,
// "一〇三七" 1037 (digit by digit when no unit appears); -1 for anything else.
int chineseNumber(const QString& numerals);

// Chapter names of one level of one book, sorted: front matter (序, 题辞, 卷首 ...) first; then the
// names the book's order list places (matched by beginning, the longest entry winning, used only
// when it places at least half of the siblings) or the shared order list places (whole names);
// then the rest by their text with numbers compared as numbers ("卷二" before "卷十", "元年"
// first, a closing 上/中/下 as 1/2/3); back matter (附录, 跋, 补遗, 后序 ...) last.
QStringList sortChapters(const QStringList& names, const QStringList& bookOrder, const QStringList& sharedOrder);

// The title of a chapter file's node from its folders below the book: "学而篇", or for a chapter
// inside a part "梁惠王章句上·第一节" (just the part where both are the same, the chapter where it
// already begins with the part's name).
QString chapterTitle(const QStringList& folders);

// A chapter text as the library shows it: paragraphs indented by two ideographic spaces, one per
// line, blank lines dropped.
QString formatChapterText(const QString& text);

// The catalogue tree as rows of the lb table.
struct LibraryBookNode {
    QString title;
    QString author;
    QStringList volumes;
};
struct LibraryClassNode {
    QString name;
    QList<LibraryBookNode> books;
};
struct LibraryDivisionNode {
    QString name;
    QList<LibraryClassNode> classes;
};
struct LbRow {
    qint64 id = 0;
    QString t;
    qint64 pid = 0;
    qint64 yid = 0;
    qint64 cnt = 0;
    QString zz;
};
// Numbers the nodes as the window expects: categories (divisions, then their classes) from 1 up to
// 42, books from 43 up to 1449, volumes from 1451 on; the link number yid is the row's own id, so
// a volume's text in wenxue has the volume's id; pid is the parent's yid (0 at the top) and cnt the
// number of children. Classes without books are left out. Rows come in id order, which is the tree
// order the window shows. Throws std::runtime_error when a range overflows.
QList<LbRow> catalogueRows(const QList<LibraryDivisionNode>& tree);

} // namespace mozhi::contentgen::lit
