#pragma once

#include "lookup/InputForms.h"
#include "lookup/TextSearch.h"
#include "store/RowTable.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace mozhi::idioms {

// The idiom list's statement for a type-ahead text: pinyin (every character single-byte) by the
// pinyin key, and also the abbreviated pinyin from two letters on; Chinese by the idiom's
// beginning, at most 400 rows. Empty for an empty text.
QString typeAheadStatement(const QString& text);

// The type-ahead statement for pinyin in any form (forms::pinyin) on the pinyin table that newer
// files have: the idioms whose whole pinyin begins with it (forms::keyQuery), at most 400.
std::optional<QString> keyStatement(const forms::Pinyin& typed);

enum Mode { Fuzzy, Exact, Start, End, Pinyin, Explanation, Source, Example };
constexpr int ModeCount = 8;

// Pinyin when the text is all single-byte characters, whatever mode was chosen.
int effectiveMode(int chosenMode, const QString& text);
bool isDetailMode(int mode);
// The statement of a mode search on the escaped, trimmed text: for modes 0 to 4 the list
// statement on the index file; for 5 to 7 the id statement on the detail file.
QString modeStatement(int mode, const QString& text);
// A detail mode's search as the text index answers it (lookup/TextSearch: the same rows as the
// mode's statement, in order).
textsearch::Contains detailSearch(int mode, const QString& text);
// The list statement after a detail search has filled yy.
QString detailListStatement();

// One idiom's columns, index and detail.
struct IdiomEntry {
    QString chengyu, pingyin, sp;                    // index
    QString diangu, chuchu, lizi, jinyi, fanyi, oth; // detail
};
// The entry of an index row (chengyu.edt) and its detail row (chengyu.dbf; may be empty).
IdiomEntry entryOf(const RowTable& index, const RowTable& detail);

enum class EntryFormat { Full, Short };
// The labelled lines; the short format leaves out empty optional lines. Quotes and dash pairs
// are cleaned.
QString formatEntry(const IdiomEntry& entry, EntryFormat format);

// The idiom chain: candidates(c) gives at most two idioms beginning with c, in random order.
// Returns the chain's idioms in order (the typed idiom is not part of it).
using Candidates = std::function<QStringList(const QString& startChar)>;
QStringList chain(const QString& startChar, int count, const Candidates& candidates);
// The chain as the entry view shows it.
inline QString chainText(const QStringList& idioms) {
    return idioms.join(QStringLiteral(" --> ")).trimmed();
}
// The last character (code point) of a text.
QString lastChar(const QString& text);

// The fill-in pattern: every non-empty box i must equal the idiom's i-th character.
bool fillInMatches(const QString& idiom, const QStringList& boxes);
// The summary of a puzzle result: label, count and the idioms, one per line.
QString puzzleSummary(const QString& label, const QStringList& idioms);

inline const QString kModeHelp = QStringLiteral("请在文本框中输入搜索关键字！\r\n可选择以下方式查找：\r\n\r\n模糊：包含"
                                                "关键字的所有成语\r\n精确：完全和关键字匹配的成语\r\n"
                                                "词首：以关键字开头的成语\r\n词尾：以关键字结尾的成语\r\n拼音：按成语简"
                                                "拼或首字拼音查找\r\n解释：成语解释包含关键字的成语\r\n"
                                                "出处：成语出处包含关键字的成语\r\n示例：成语示例包含关键字的成语\r\n");
inline const QString kChainHelp = QStringLiteral(
    "请在文本框中输入接龙的成语或者汉字  \r\n\r\n选择要接龙的成语条数即可！\r\n\r\n接龙游戏仅供参考,请勿参与接龙游戏, "
    "以免失去小游戏乐趣\r\n");
inline const QString kPuzzleHelp =
    QStringLiteral("此功能成语填空可以找出类似\r\n七（）八（）,有（）有（）,无（）（）力的成语"
                   "\r\n\r\n请在文本框中依次输入四个汉字  \r\n不能确定或者要填空的汉字请留空");

} // namespace mozhi::idioms
