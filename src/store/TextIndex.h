#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace mozhi {

class Database;

// The text index: for each column that a search reads with LIKE '%text%', the content builder
// keeps in the same file, for every pair of adjacent characters (a bigram) of the column's texts,
// the numbers of the rows that hold it. A text of two characters or more is then found among the
// rows that hold all of its bigrams instead of in every row; the store's LIKE still decides each
// of those rows, so the index only narrows, it never judges.
//
// Characters are GB18030 characters as the store's LIKE walks them (one, two or four bytes from
// the start of the text), ASCII letters folded to lower case as LIKE compares them. Two tables
// per file: "textindex" (one row per indexed column: its format and the rows it covers) and one
// "textindex_<table>_<column>" (bigram, row numbers as delta varints) per column. Neither is in
// the schema scripts: a file without them (an older build, a test fixture) is searched by a scan.
namespace textindex {

// A column some search reads with LIKE '%text%'. table.id is the rowid.
struct Column {
    QString file;
    QString table;
    QString column;
};

// Every indexed column of the content files.
const QList<Column>& columns();
QList<Column> columnsOf(const QString& fileName);

// The name of the bigram table of a column.
QString gramTable(const QString& table, const QString& column);

struct BuildFigures {
    QString file, table, column;
    qint64 rows = 0;     // rows indexed (texts that are not NULL)
    qint64 grams = 0;    // distinct bigrams
    qint64 postings = 0; // (bigram, row) pairs
    qint64 bytes = 0;    // bytes of the row lists
    qint64 ms = 0;       // time to build
};

// Builds (or builds again) the index of table.column in db, which must be a GBK file. Runs in the
// caller's transaction when one is open.
BuildFigures build(Database& db, const QString& table, const QString& column);

// The bigram keys of a text as the index stores them: distinct, ascending. Fewer than two
// characters give none.
std::vector<qint64> gramsOf(QByteArrayView text);

// The rows whose column may hold text (GB18030 bytes of the literal searched for), ascending: a
// superset of the rows whose column holds it on a character boundary. None (std::nullopt) where
// the index cannot answer: the file has no index of the column, or one of another format or of
// other rows, or the text has fewer than two characters.
std::optional<std::vector<qint64>> candidates(Database& db, const QString& table, const QString& column,
                                              QByteArrayView text);
// The rows the index of table.column covers (those whose text is not NULL), 0 without an index.
qint64 indexedRows(Database& db, const QString& table, const QString& column);

} // namespace textindex
} // namespace mozhi
