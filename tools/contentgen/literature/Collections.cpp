/*
 * Turns loosely formatted source texts (riddles, fortunes, primer and dream book lines, jokes)
 * into text pairs and small records. The parsers are independent functions that take text and
 * return values; they share constant patterns and the text helpers, not mutable state. The longest
 * path is the joke book: readJokeBook picks the section files, splitJokes cuts each into titles
 * and paragraphs with isJokeTitle, and quotesFromBlanks restores the marks in each paragraph.
 * Input that fits no pattern is dropped or gets a plainer result; no error is raised for it.
 */
#include "literature/Collections.h"

#include "base/Text.h"
#include "literature/Shared.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace mozhi::contentgen::lit {

// The closing parenthesis is tried first, so the check for an unclosed one sees only puzzles
// without a kind at their end. Parentheses with more text after them, as in "甲(乙)丙", belong to the
// riddle, which then gets an empty kind.
std::optional<Riddle> splitRiddleKind(const QString& puzzle, const QString& answer) {
    const QString p = puzzle.trimmed();
    // The captured part may hold no parenthesis of either width, so the match is the last pair.
    // The widths may be mixed, and one stop may follow.
    static const QRegularExpression closing(QStringLiteral("[（(]([^（()）]*)[）)]\\s*[。.]?$"));
    const QRegularExpressionMatch m = closing.match(p);
    if (m.hasMatch())
        return Riddle{normalizeLines(p.left(m.capturedStart())), m.captured(1).trimmed(), answer.trimmed()};
    // An opening parenthesis near the end that never closes: the riddle was cut short.
    const qsizetype open = std::max(p.lastIndexOf(QChar(u'（')), p.lastIndexOf(QLatin1Char('(')));
    if (open >= 0 && !p.mid(open).contains(QChar(u'）')) && !p.mid(open).contains(QLatin1Char(')')))
        return std::nullopt;
    return Riddle{normalizeLines(p), {}, answer.trimmed()};
}

// The order matters: a stop may stand inside the parentheses, so they go first. "（射一字。）" becomes
// "射一字。", then "射一字", then "打一字".
QString normalizeRiddleKind(const QString& hint) {
    QString k = toSimplified(hint.trimmed());
    static const QRegularExpression outer(QStringLiteral("^[（(](.*)[）)][。.]?$"));
    const QRegularExpressionMatch m = outer.match(k);
    if (m.hasMatch())
        k = m.captured(1).trimmed();
    while (k.endsWith(QChar(u'。')) || k.endsWith(QLatin1Char('.')))
        k.chop(1);
    if (k.startsWith(QChar(u'射')))
        k.replace(0, 1, QChar(u'打'));
    // "一字" becomes "打一字"; a lone 一 stays. A kind that began with 射 starts with 打 by now and gets
    // no second prefix.
    if (k.startsWith(QStringLiteral("一")) && k.size() > 1)
        k.prepend(QChar(u'打'));
    return k;
}

bool isBrainTeaserHint(const QString& hint) {
    return hint.contains(QStringLiteral("腦筋急轉彎")) || hint.contains(QStringLiteral("脑筋急转弯"));
}

QList<TextPair> uniquePairs(const QList<TextPair>& entries) {
    QSet<QString> seen;
    QList<TextPair> out;
    for (const TextPair& e : entries) {
        // The separator keeps the pairs ("ab", "c") and ("a", "bc") from sharing a key.
        const QString key = textKey(e.a) + QLatin1Char('|') + textKey(e.b);
        // A first part with an empty key drops the entry even when nothing like it was seen
        // before.
        if (textKey(e.a).isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        out << e;
    }
    return out;
}

QList<Fortune> parseFortunes(const QString& fileText) {
    static const QRegularExpression colour(QStringLiteral("\\x1b\\[[0-9;]*m"));
    static const QRegularExpression dash(QStringLiteral("^\\s*--\\s*(.*)$"));
    QString text = fileText;
    // Colours and CR go before the split, because the separator must be a % alone between plain
    // line feeds.
    text.remove(colour);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QList<Fortune> out;
    for (const QString& entry : text.split(QRegularExpression(QStringLiteral("\\n%\\n|^%\\n|\\n%$")))) {
        QStringList lines = entry.split(QLatin1Char('\n'));
        QString attribution;
        // Walks up from the end over blank lines to the last line with text. Only that line can be
        // the attribution; a "--" line higher up stays in the body.
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QRegularExpressionMatch m = dash.match(lines.at(i));
            if (m.hasMatch()) {
                attribution = m.captured(1).trimmed();
                lines = lines.mid(0, i);
                break;
            }
            if (!lines.at(i).trimmed().isEmpty())
                break;
        }
        const QString body = normalizeLines(lines.join(QLatin1Char('\n')));
        if (!body.isEmpty())
            out << Fortune{body, attribution};
    }
    return out;
}

// The first test that fits decides: exclusions, then named works, then poets. source may be null,
// and it is written only for a proverb or a saying, so after Skip it still holds what the caller
// had in it.
FortuneUse classifyFortune(const QString& attribution, const QSet<QString>& poets, QString* source) {
    static const QStringList modern = {QStringLiteral("钱钟书"), QStringLiteral("鲁迅"),   QStringLiteral("老舍"),
                                       QStringLiteral("巴金"),   QStringLiteral("冰心"),   QStringLiteral("吴军"),
                                       QStringLiteral("毛泽东"), QStringLiteral("赫拉利"), QStringLiteral("Debian")};
    QString a = attribution.trimmed();
    auto set = [&](const QString& s) {
        if (source)
            *source = s;
    };
    if (a.isEmpty())
        return FortuneUse::Skip;
    // Matched anywhere in the attribution and before the poets are consulted, so a listed name is
    // skipped even if poets contains it.
    for (const QString& m : modern) {
        if (a.contains(m))
            return FortuneUse::Skip;
    }
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    if (a.contains(latin))
        return FortuneUse::Skip;
    if (a == QStringLiteral("《谚语》")) {
        set(QStringLiteral("谚语"));
        return FortuneUse::Proverb;
    }
    if (a == QStringLiteral("《增广贤文》")) {
        set(QStringLiteral("《增广贤文》"));
        return FortuneUse::Proverb;
    }
    if (a.contains(QStringLiteral("论语"))) {
        // Captures a chapter written after the title, without its 篇: "《论语》学而篇" gives "《论语·学而》".
        // When nothing follows the title, or the pattern does not match, the source is plain
        // "《论语》".
        static const QRegularExpression chapter(QStringLiteral("论语[》，,\\s]*([^》，,\\s]*?)篇?$"));
        const QRegularExpressionMatch m = chapter.match(a);
        const QString c = m.hasMatch() ? m.captured(1) : QString();
        set(c.isEmpty() ? QStringLiteral("《论语》") : QStringLiteral("《论语·%1》").arg(c));
        return FortuneUse::Saying;
    }
    if (a == QStringLiteral("《菜根谭》")) {
        set(QStringLiteral("洪应明《菜根谭》"));
        return FortuneUse::Saying;
    }
    if (a == QStringLiteral("《道德经》")) {
        set(QStringLiteral("老子《道德经》"));
        return FortuneUse::Saying;
    }
    // The shape alone is not enough: the one to six characters before the title must also be a
    // name in poets, otherwise the attribution goes on to the next pattern.
    static const QRegularExpression byPoet(QStringLiteral("^([^《》，,\\s]{1,6})《(.+)》$"));
    QRegularExpressionMatch m = byPoet.match(a);
    if (m.hasMatch() && poets.contains(m.captured(1))) {
        set(a);
        return FortuneUse::Saying;
    }
    // The reverse order, work then poet, is rewritten to the usual form: "静夜思，李白" gives "李白《静夜思》".
    static const QRegularExpression workThenPoet(QStringLiteral("^([^《》，,]+)[，,]\\s*([^《》，,\\s]{1,6})$"));
    m = workThenPoet.match(a);
    if (m.hasMatch() && poets.contains(m.captured(2))) {
        set(QStringLiteral("%1《%2》").arg(m.captured(2), m.captured(1).trimmed()));
        return FortuneUse::Saying;
    }
    return FortuneUse::Skip;
}

QStringList joinCouplets(const QStringList& lines) {
    QStringList out;
    QString pending;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // A blank line does not end a saying; a half that is still pending waits for the next line
        // with text.
        if (line.isEmpty())
            continue;
        pending += line;
        if (line.endsWith(QChar(u'；')) || line.endsWith(QChar(u'，')) || line.endsWith(QChar(u'：')))
            continue;
        out << pending;
        pending.clear();
    }
    // A last line that ends in a comma has nothing to join, but is kept.
    if (!pending.isEmpty())
        out << pending;
    return out;
}

QString compactLines(const QString& text) {
    QStringList out;
    for (const QString& line : normalizeLines(text).split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            out << line;
    }
    return out.join(QLatin1Char('\n'));
}

bool splitInsideBracket(const TextPair& saying) {
    // The first pattern wants an opening bracket that no closing one follows, the second a closing
    // bracket that no opening one precedes. A half whose brackets are all paired matches neither.
    static const QRegularExpression open(QStringLiteral("[（(][^）)]*$")), close(QStringLiteral("^[^（(]*[）)]"));
    return open.match(saying.a).hasMatch() && close.match(saying.b).hasMatch();
}

// The rules run from the clearest marker to a cut by length, and the first that fits wins, so
// changing their order changes the split of lines that hold several markers.
TextPair splitDreamLine(const QString& line) {
    const QString s = line.trimmed();
    // Tidies the dream half only. The size checks keep a dream of one character from becoming
    // empty.
    auto dream = [](QString d) {
        if (d.endsWith(QChar(u'者')) && d.size() > 1)
            d.chop(1);
        // "见笋" reads "梦见见笋" after the window's prefix: the leading 见 goes.
        if (d.startsWith(QChar(u'见')) && d.size() > 1)
            d.remove(0, 1);
        return d;
    };
    // The reading usually starts with 主 ("主疾病除") or follows 者 ("针线得者百事就").
    const qsizetype lord = s.indexOf(QChar(u'主'), 1);
    // Starting at 1 and stopping two short of the size leaves text before 主 and at least one
    // character after it. 主 stays with the meaning; a 者 just before it is removed by dream.
    if (lord >= 1 && lord <= s.size() - 2)
        return {dream(s.left(lord)), s.mid(lord)};
    // Here the marker belongs to neither half: "针线得者百事就" gives "针线得" and "百事就".
    const qsizetype one = s.indexOf(QChar(u'者'), 1);
    if (one >= 1 && one <= s.size() - 2)
        return {dream(s.left(one)), s.mid(one + 1)};
    // A closing verdict of good or bad luck.
    for (const QString& end :
         {QStringLiteral("大吉利"), QStringLiteral("大吉"), QStringLiteral("大凶"), QStringLiteral("吉利")}) {
        // 大吉利 has to be tried before 吉利, which would leave 大 on the dream. At least four
        // characters must remain for the dream.
        if (s.endsWith(end) && s.size() - end.size() >= 4)
            return {dream(s.left(s.size() - end.size())), end};
    }
    const qsizetype noble = s.indexOf(QStringLiteral("贵人"), 2);
    if (noble >= 2 && noble <= 3)
        return {dream(s.left(noble)), s.mid(noble)};
    // Most lines read four characters of dream and three of meaning.
    const qsizetype cut = s.size() > 4 ? 4 : s.size() / 2;
    // Seven characters split 4 and 3, four split 2 and 2; a single character goes wholly to the
    // meaning.
    return {dream(s.left(cut)), s.mid(cut)};
}

namespace {

// Blanks that pad a line: ASCII and ideographic.
bool isPad(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}

// Punctuation that ends a sentence or a clause: never in a title.
bool isClausePunctuation(QChar c) {
    return QStringLiteral("，。？！：；、").contains(c);
}

// A joke's line without the padding at its start (ideographic indent, tabs) and CR: a single
// ASCII blank at either end is a quotation mark and stays.
QString joinedLine(QString line) {
    line.remove(QLatin1Char('\r'));
    qsizetype a = 0;
    while (a < line.size() && (line.at(a) == QChar(0x3000) || line.at(a) == QLatin1Char('\t')))
        ++a;
    return line.mid(a);
}

} // namespace

bool isJokeTitle(const QString& line) {
    const QString t = normalizeLines(line);
    if (t.isEmpty() || codePoints(t) > 12 || !hasHan(t))
        return false;
    for (QChar c : t) {
        if (isClausePunctuation(c) || isPad(c) || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

// Reads the line once with a stack of open quotations. In "曰： 此何店？ 旁人" the first blank follows a
// colon and opens “, the second follows ？ and closes it: "曰：“此何店？”旁人".
QString quotesFromBlanks(const QString& line) {
    static const QString opening = QStringLiteral("“‘"), closing = QStringLiteral("”’");
    static const QString speechEnds = QStringLiteral("。？！…”’");
    QString out;
    out.reserve(line.size());
    QList<bool> open; // the quotations open, innermost last: true for speech (after a colon)
    for (QChar c : line) {
        if (c != QLatin1Char(' ')) {
            out += c;
            continue;
        }
        // Taken from the output, not the input, so a mark just written for the previous blank
        // counts as the character before this one.
        const QChar before = out.isEmpty() ? QChar() : out.back();
        const bool opens = open.isEmpty() || QStringLiteral("：，、").contains(before) || opening.contains(before) ||
                           (open.back() && !speechEnds.contains(before));
        if (!opens) {
            // After the removal the size is the depth of the quotation being closed: 0 picks ”, 1
            // picks ’.
            open.removeLast();
            out += closing.at(open.size());
            continue;
        }
        if (open.size() == 2) {
            open << false; // deeper than the marks go
            break;
        }
        out += opening.at(open.size());
        open << (before == QChar(u'：'));
    }
    // Reached with a quotation open when the pairing failed or went too deep. The marks guessed so
    // far are discarded, and the result is built again from the untouched line.
    if (!open.isEmpty()) {
        QString bare = line;
        return bare.remove(QLatin1Char(' '));
    }
    return out;
}

QList<TextPair> splitJokes(const QString& sectionText) {
    static const QRegularExpression footnote(QStringLiteral("[\\x{2460}-\\x{2473}]"));
    QStringList lines;
    // Blank lines go first, so that the look at the next line below finds the next line with text.
    for (const QString& l : sectionText.split(QLatin1Char('\n'))) {
        if (!normalizeLines(l).isEmpty())
            lines << joinedLine(l);
    }
    QList<TextPair> out;
    QString title;
    QStringList paragraphs;
    // Closes the current joke. A title without text and text without a title are both dropped
    // here, which is how a preface disappears.
    auto finish = [&] {
        const QString text = normalizeLines(paragraphs.join(QLatin1Char('\n')));
        if (!title.isEmpty() && !text.isEmpty())
            out << TextPair{title, text};
        paragraphs.clear();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (isJokeTitle(line)) {
            finish();
            title = normalizeLines(line);
            continue;
        }
        // The next joke's title at the end of this line, its text on the next.
        QString glued;
        const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
        // The tail counts as a title only if a sentence ends before the blank and the next line is
        // not a title itself; otherwise a short closing phrase would be taken for one. blank > 0
        // keeps the look at the character before it in range.
        if (blank > 0 && i + 1 < lines.size() && !isJokeTitle(lines.at(i + 1)) && isJokeTitle(line.mid(blank + 1)) &&
            QStringLiteral("。？！…").contains(line.at(blank - 1))) {
            glued = normalizeLines(line.mid(blank + 1));
            // The blank itself is kept, as it may stand for the closing mark of the joke's last
            // speech.
            line.truncate(blank + 1);
        }
        // Must come before the quotation marks: in "？③ " the number would hide the ？, and the
        // blank would open a quotation instead of closing one.
        line.remove(footnote);
        paragraphs << quotesFromBlanks(line);
        // The line belongs to the joke before, so that joke is finished under its old title before
        // the new one is set.
        if (!glued.isEmpty()) {
            finish();
            title = glued;
        }
    }
    finish();
    return out;
}

const QStringList& jokeBookSections() {
    static const QStringList sections = {QStringLiteral("古艳部"), QStringLiteral("腐流部"), QStringLiteral("术业部"),
                                         QStringLiteral("形体部"), QStringLiteral("殊禀部"), QStringLiteral("闺风部"),
                                         QStringLiteral("世讳部"), QStringLiteral("僧道部"), QStringLiteral("贪吝部"),
                                         QStringLiteral("贫窭部"), QStringLiteral("讥刺部"), QStringLiteral("谬误部")};
    return sections;
}

const QStringList& jokeSectionsLeftOut() {
    static const QStringList sections = {QStringLiteral("古艳部"), QStringLiteral("闺风部")};
    return sections;
}

QList<JokeSection> readJokeBook(const QString& bookFolder) {
    const QDir book(bookFolder);
    QStringList found = book.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList order;
    for (const QString& s : jokeBookSections()) {
        // Known sections move to order in book sequence; what is left in found is unknown folders,
        // already sorted by name.
        if (found.removeAll(s))
            order << s;
    }
    order << found;
    QList<JokeSection> out;
    QSet<QString> seen;
    for (const QString& name : std::as_const(order)) {
        const QString file = book.filePath(name + QStringLiteral("/text.txt"));
        // Sections left out are skipped before reading, so their jokes never enter seen and cannot
        // suppress a copy in another section.
        if (jokeSectionsLeftOut().contains(name) || !QFileInfo::exists(file))
            continue;
        JokeSection section{name, {}};
        for (const TextPair& joke : splitJokes(readText(file))) {
            // seen spans all sections and holds the joke's text alone, so a repeat under another
            // title is dropped too.
            const QString key = textKey(joke.b);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            section.jokes << joke;
        }
        out << section;
    }
    return out;
}

} // namespace mozhi::contentgen::lit
