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

// 笑林广记 in the classical corpus: a folder per section (部), its text.txt one joke after another,
// each a title on a line of its own and the joke on the lines after it. The corpus lost the
// quotation marks: a blank stands where each was ("曰： 此何店？ 旁人答曰： …").
//
// True for a line that is a joke's title: at most twelve characters, Han among them, no sentence
// punctuation and no blank inside.
bool isJokeTitle(const QString& line);
// A line with its quotation marks put back where blanks stand for them. A blank opens a quotation
// outside one, after a colon, comma or enumeration comma, after an opening mark, and inside speech
// (a quotation opened after a colon) after anything but the end of a sentence ("曰： 上节 乡人傩 ，"
// quotes 乡人傩 inside the speech); anywhere else it closes the innermost one. Inside a quotation
// the marks are ‘’. A line whose blanks do not pair up that way, or go deeper than a quotation
// inside a quotation, only loses its blanks.
QString quotesFromBlanks(const QString& line);
// The jokes of one section's text, title (a) and joke (b), in their order: blank lines between
// them or inside a joke are nothing; the lines of a joke are its paragraphs; a title the corpus
// glued to the end of the joke before it ("…只是文理不通。 杨相公" with the joke on the next line)
// is split off; footnote numbers whose notes the corpus lacks ("由③是个") go; lines before the
// first title (a preface) are no joke.
QList<TextPair> splitJokes(const QString& sectionText);

// The sections of the joke book in the book's order.
const QStringList& jokeBookSections();
// The sections the collection leaves out (bawdy).
const QStringList& jokeSectionsLeftOut();
struct JokeSection {
    QString name;
    QList<TextPair> jokes;
};
// The sections of the book's folder (<section>/text.txt) that the collection takes, in the
// book's order, sections it does not know after them by name; a joke whose text an earlier one
// already had is left out.
QList<JokeSection> readJokeBook(const QString& bookFolder);

} // namespace mozhi::contentgen::lit
