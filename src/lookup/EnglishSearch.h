#pragma once

#include "store/RowTable.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace mozhi {
class Database;
}

namespace mozhi::english {

inline const QString kIndexFile = QStringLiteral("enci.edt"); // short English headwords, keyed
inline const QString kFullFile = QStringLiteral("enci.dbf");  // every headword and its body

// Chinese text, and English text longer than 6 bytes, is searched in the full file alone; short
// English text in the keyed headword file first.
bool needsFullFile(const QString& text);

// The type-ahead statement for a box text; empty when the trimmed text is empty or begins with a
// digit (nothing is searched then).
QString typeAheadStatement(const QString& text);

enum class QuickMode { Start, End, Exact, Fuzzy };
// The quick search's statement on the trimmed text (escaped here).
QString quickStatement(QuickMode mode, const QString& text);

// One headword's entry, by number.
QString entryStatement(const QString& id);
// The start-up list: headwords of the browsing list above a random number.
QString startStatement(int above);

// A list row: the hidden number and the "单词" text, a space and the headword cut to 25 bytes.
struct ListRow {
    QString id;
    QString word;
};
QString listWord(const QString& title);

// A filled list and the number whose entry the fill shows: the last row of the first file whose
// title equals the search word byte for byte, else the first row.
struct ListFill {
    QList<ListRow> rows;
    QString pick;
};
using Query = std::function<RowTable(const QString& file, const QString& sql)>;
// Runs the fill. With twoFiles (showxx) the keyed headword file answers first, up to 800 rows;
// when it finds 1 to 149, up to 400 rows of the full file follow (they take no part in the pick,
// and may repeat rows). Without (showxx2) the full file alone answers, up to 800 rows. Nothing
// (no rows) when the file searched first finds nothing.
ListFill fillList(const Query& query, const QString& statement, const QString& searchWord, bool twoFiles);
// The same fill from rows handed over by file and limit (the statement's first rows).
using Rows = std::function<RowTable(const QString& file, int limit)>;
ListFill fillRows(const Rows& rows, const QString& searchWord, bool twoFiles);
// The fuzzy mode's fill through the text index of the files it reads (their connections given by
// name): the fill fillList makes of quickStatement(Fuzzy, text). None where a file's index cannot
// answer (no index, one character): the fill then scans.
using Connection = std::function<Database&(const QString& file)>;
std::optional<ListFill> fuzzyFill(const Connection& connection, const QString& text, bool twoFiles);

// The entry page of a headword: the page head, the word and the body, with the body's
// shorthand expanded over the whole page.
QString pageText(const QString& word, const QString& body);
// What the page's body holds: the word and the body, the shorthand expanded.
QString entryBody(const QString& word, const QString& body);
// "C=" → "class=", "</S" → "</span", "<S" → "<span", "||" → "<br>", in this order, case exact.
QString expandShorthand(const QString& text);
// The bytes of a page file: GBK, and every character GBK lacks (the phonetic symbols) as a
// numeric character reference. The web engine reads a page labelled gbk as GBK proper: the
// four-byte GB18030 sequences would show as garbage.
QByteArray pageBytes(const QString& page);
// The page counter after one more page: 1 to 6, then 1 again.
inline int nextPage(int counter) {
    return counter + 1 > 6 ? 1 : counter + 1;
}
// The page file of a counter value, relative to the program folder.
inline QString pageFile(int counter) {
    return QStringLiteral("html/%1.html").arg(counter);
}

// The maker's detailed page of a word: every space becomes '+'.
QString detailPath(const QString& word);

inline const QString kHelp =
    QStringLiteral("墨知英语词典为 英汉-汉英 双解词典 \r\n\r\n文本框内既可输入英语单词也可输入汉字！\r\n");

} // namespace mozhi::english
