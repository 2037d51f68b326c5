#pragma once

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace mozhi::contentgen::lit {

// Two columns of a collection table (a, b), or three for riddles (a, b, c).
struct TextPair {
    QString a;
    QString b;
};
struct Riddle {
    QString text;   // 谜面
    QString kind;   // 谜目: what the answer is ("打一字")
    QString answer; // 谜底
};

// A riddle whose kind closes it in parentheses, full-width or not ("倾心侣伴日月辉 （打一字）",
// "…\n(打一动物)"): the text without them and the kind. No kind when there is no closing
// parenthesis; nothing at all when an opening one is left unclosed (a riddle cut short).
std::optional<Riddle> splitRiddleKind(const QString& puzzle, const QString& answer);
// The kind as the Guess collection gives it ("(打一植物)", "射一字", "成語"), in the form of the
// other riddles: no parentheses or closing stop, 射 as 打, simplified.
QString normalizeRiddleKind(const QString& hint);
// True for the brain teasers of the Guess collection (their hint names 腦筋急轉彎).
bool isBrainTeaserHint(const QString& hint);

// Keeps the first of entries whose two parts are the same text once punctuation and blanks are
// ignored.
QList<TextPair> uniquePairs(const QList<TextPair>& entries);
// True for a two-part saying that its source split inside a bracket, losing letters there: the
// first part ends in an open bracket ("坐飞机撵（ni") that the second part closes ("n追赶）西北风").
// Neither half can be mended into the saying.
bool splitInsideBracket(const TextPair& saying);

// One entry of the fortune file: the saying and its attribution line (after "--"), colours
// removed; the attribution is empty when the entry has none.
struct Fortune {
    QString text;
    QString attribution;
};
QList<Fortune> parseFortunes(const QString& fileText);
enum class FortuneUse { Skip, Proverb, Saying };
// What a fortune is good for, by its attribution: 谚语 and 增广贤文 are proverbs; 论语, 菜根谭,
// 道德经 and lines of known classical poets (poets) are famous sayings; everything else (modern
// authors, software documentation) is left out. source is the normalized line after the dash.
FortuneUse classifyFortune(const QString& attribution, const QSet<QString>& poets, QString* source);

// The lines of a primer such as 增广贤文 joined into sayings: a line ending in a comma or
// semicolon goes on in the next one.
QStringList joinCouplets(const QStringList& lines);
// A tongue twister's text with the blank lines between its lines removed.
QString compactLines(const QString& text);

// A seven-character line of the dream book split into what was dreamt and what it means:
// "天光照主疾病除" -> ("天光照", "主疾病除").
TextPair splitDreamLine(const QString& line);

} // namespace mozhi::contentgen::lit
