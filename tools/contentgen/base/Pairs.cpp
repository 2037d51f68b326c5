/*
 * Repairs unpaired quotation marks and brackets in one pass over the text. Opening marks wait on a
 * stack until a closing mark of their family arrives. Marks that find no partner become edits,
 * recorded by position in the original text and applied together at the end. The text itself does
 * not change during the pass, so positions and line lookups stay valid throughout.
 */
#include "base/Pairs.h"

#include <QList>
#include <algorithm>

namespace mozhi::contentgen {

namespace {

struct Pair {
    char16_t open;
    char16_t close;
    bool quote; // quotation marks may run over lines; brackets end with theirs
    int family; // full-width and ASCII brackets close each other: "(1989年）" reads as a pair
};

// The lookups return the first row that matches, and the row number is what the rest of the code
// calls a pair. Rows 5 and 6 share family 5, so "(" may be closed by "）".
constexpr Pair kPairs[] = {
    {u'“', u'”', true, 0},    {u'‘', u'’', true, 1},    {u'「', u'」', true, 2},   {u'『', u'』', true, 3},
    {u'"', u'"', true, 4},    {u'（', u'）', false, 5}, {u'(', u')', false, 5},    {u'《', u'》', false, 7},
    {u'〈', u'〉', false, 8}, {u'【', u'】', false, 9}, {u'〔', u'〕', false, 10}, {u'［', u'］', false, 11},
    {u'[', u']', false, 11},
};
// A row number of kPairs, not a family. A row inserted above the ASCII quotation mark would shift
// it.
constexpr int kAsciiQuote = 4;

int openerOf(QChar c) {
    for (int i = 0; i < int(std::size(kPairs)); ++i)
        if (kPairs[i].open == c.unicode())
            return i;
    return -1;
}

int closerOf(QChar c) {
    for (int i = 0; i < int(std::size(kPairs)); ++i)
        if (kPairs[i].close == c.unicode())
            return i;
    return -1;
}

// A rare Han character outside the basic plane takes two surrogates, which are not letters by
// themselves. Without that test a quotation of such characters would look empty.
bool isWord(QChar c) {
    return c.isLetterOrNumber() || c.isSurrogate();
}

// The limit takes in accented letters such as ā (0x101), so an apostrophe after pinyin is
// recognised, but one after a Han character is not.
bool isLatin(QChar c) {
    return c.unicode() < 0x250 && c.isLetterOrNumber();
}

bool isSentenceEnd(QChar c) {
    return QStringView(u"。！？…!?").contains(c);
}

bool isNumeral(QChar c) {
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || QStringView(u"一二三四五六七八九十").contains(c);
}

// An edit of the text: at pos, remove the character there (remove) and/or put text before it.
struct Edit {
    // An index into the original text. With remove and insert both set, the character there is
    // replaced.
    qsizetype pos;
    bool remove = false;
    QString insert;
};

// Keeps a reference to the text, which must outlive the object.
class Balancer {
public:
    explicit Balancer(const QString& text) : m_text(text), m_openerOfCloser(text.size(), -1) {}
    QString run();

private:
    struct Open {
        int pair;
        qsizetype pos;
        bool continued = false; // a quotation going on over paragraphs
    };

    qsizetype lineStart(qsizetype pos) const;
    qsizetype lineEnd(qsizetype pos) const;
    bool atLineStart(qsizetype pos) const;
    bool opensQuotation(qsizetype pos) const;
    bool onlyPunctuation(qsizetype from, qsizetype to) const;
    bool isListNumber(qsizetype pos) const;
    int openIndex(int pair) const;
    void closeUnpaired(const Open& open, qsizetype clauseEnd);
    void open(int pair, qsizetype pos);
    void close(int pair, qsizetype pos);

    const QString& m_text;
    QList<Open> m_stack;
    QList<Edit> m_edits;
    QList<qsizetype> m_openerOfCloser; // where the mark closed at each position opened
};

// Meant for positions above 0, since lastIndexOf reads a start of -1 as the last character.
// atLineStart still answers true at 0, because its loop does not run.
qsizetype Balancer::lineStart(qsizetype pos) const {
    const qsizetype nl = m_text.lastIndexOf(QLatin1Char('\n'), pos - 1);
    return nl < 0 ? 0 : nl + 1;
}

qsizetype Balancer::lineEnd(qsizetype pos) const {
    const qsizetype nl = m_text.indexOf(QLatin1Char('\n'), pos);
    return nl < 0 ? m_text.size() : nl;
}

bool Balancer::atLineStart(qsizetype pos) const {
    for (qsizetype i = lineStart(pos); i < pos; ++i)
        if (!m_text.at(i).isSpace())
            return false;
    return true;
}

// After a colon (speech, a citation) or at the start of a line.
bool Balancer::opensQuotation(qsizetype pos) const {
    qsizetype i = pos - 1;
    while (i >= 0 && m_text.at(i).isSpace() && m_text.at(i) != QLatin1Char('\n'))
        --i;
    return i < 0 || m_text.at(i) == QLatin1Char('\n') || m_text.at(i) == u'：' || m_text.at(i) == QLatin1Char(':');
}

bool Balancer::onlyPunctuation(qsizetype from, qsizetype to) const {
    for (qsizetype i = from; i < to; ++i)
        if (isWord(m_text.at(i)))
            return false;
    return true;
}

// "1）", "a)", "二）" at the start of a line or after a stop or comma.
bool Balancer::isListNumber(qsizetype pos) const {
    // Looks back over at most two numerals. "12）" counts as a list number after a comma, while
    // "2019）" does not, because a third numeral stands before the two.
    qsizetype i = pos - 1;
    while (i >= 0 && pos - i <= 2 && isNumeral(m_text.at(i)))
        --i;
    if (i == pos - 1 || (i >= 0 && isNumeral(m_text.at(i))))
        return false;
    return i < 0 || m_text.at(i).isSpace() || QStringView(u"。；，：、;,:").contains(m_text.at(i));
}

// Searches from the innermost mark outwards and compares families, so the mark found may be of the
// other width.
int Balancer::openIndex(int pair) const {
    for (qsizetype i = m_stack.size() - 1; i >= 0; --i)
        if (kPairs[m_stack.at(i).pair].family == kPairs[pair].family)
            return int(i);
    return -1;
}

// Decides what becomes of an opening mark that found no partner. In "他说：“好" the mark follows a
// colon, so ” is added after 好. In "他“好" it introduces nothing and is removed.
void Balancer::closeUnpaired(const Open& o, qsizetype clauseEnd) {
    const Pair& p = kPairs[o.pair];
    qsizetype end = clauseEnd;
    // Only a quotation that was seen to go on over paragraphs may be closed beyond the line it
    // opened on.
    if (!p.quote || !o.continued)
        end = std::min(end, lineEnd(o.pos));
    while (end > o.pos + 1 && m_text.at(end - 1).isSpace())
        --end;
    if (onlyPunctuation(o.pos + 1, end) || (p.quote && !opensQuotation(o.pos))) {
        m_edits.append({o.pos, true, {}});
        return;
    }
    // A quotation ends before its source: "…了。（毛泽东《…》）".
    if (p.quote && m_text.at(end - 1) == u'）') {
        // The entry is -1 when the bracket was never paired, and the test below then fails. In
        // "：“走。（书）" the bracket opened at 4, right after a full stop, so ” goes in at 4 and the
        // source stays outside.
        const qsizetype source = m_openerOfCloser.at(end - 1);
        if (source > o.pos + 1 && isSentenceEnd(m_text.at(source - 1)))
            end = source;
    }
    m_edits.append({end, false, QString(QChar(p.close))});
}

void Balancer::open(int pair, qsizetype pos) {
    const Pair& p = kPairs[pair];
    if (p.quote && !m_stack.isEmpty() && m_stack.last().pair == pair) {
        // The opening mark of a paragraph that goes on quoting.
        if (atLineStart(pos) && pos > 0 && lineStart(pos) > m_stack.last().pos) {
            // The repeated mark is not pushed, so one closing mark ends the whole quotation.
            m_stack.last().continued = true;
            return;
        }
        // An opening mark where the quotation ends is its closing mark typed the wrong way.
        if (onlyPunctuation(pos + 1, lineEnd(pos))) {
            // "“好“" becomes "“好”": nothing but punctuation follows the second mark on its line.
            m_edits.append({pos, true, QString(QChar(p.close))});
            m_stack.removeLast();
            return;
        }
    }
    m_stack.append({pair, pos});
}

void Balancer::close(int pair, qsizetype pos) {
    const int at = openIndex(pair);
    if (at < 0) {
        if (kPairs[pair].quote && opensQuotation(pos)) {
            m_edits.append({pos, true, QString(QChar(kPairs[pair].open))});
            m_stack.append({pair, pos});
        } else {
            m_edits.append({pos, true, {}});
        }
        return;
    }
    // Marks opened inside this pair and still open are settled before its closing mark. In "“《a”》"
    // the 》 goes in before ”, and the later 》, now without a partner, is dropped.
    while (m_stack.size() > at + 1)
        closeUnpaired(m_stack.takeLast(), pos);
    m_openerOfCloser[pos] = m_stack.takeLast().pos;
}

QString Balancer::run() {
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c == QLatin1Char('"')) {
            // Opening and closing look the same here, so whether one is already open decides which
            // this is.
            if (openIndex(kAsciiQuote) >= 0)
                close(kAsciiQuote, i);
            else if (i == 0 || !m_text.at(i - 1).isDigit()) // not 5'6"
                open(kAsciiQuote, i);
            continue;
        }
        if (const int pair = openerOf(c); pair >= 0) {
            open(pair, i);
            continue;
        }
        const int pair = closerOf(c);
        if (pair < 0)
            continue;
        // The exceptions below hold only while no mark of the family is open. Otherwise the
        // character closes that mark.
        if (openIndex(pair) < 0) {
            if (c == u'’' && i > 0 && isLatin(m_text.at(i - 1)))
                continue; // an apostrophe: Xi’an, don’t
            if ((c == u'）' || c == u')') && isListNumber(i))
                continue;
        }
        close(pair, i);
    }
    // Taken from the innermost outwards, which gives closing marks added at the same place their
    // right nesting.
    while (!m_stack.isEmpty())
        closeUnpaired(m_stack.takeLast(), m_text.size());
    if (m_edits.isEmpty())
        return m_text;

    // Closing marks added at one place go in the order they were added (innermost first).
    std::stable_sort(m_edits.begin(), m_edits.end(), [](const Edit& a, const Edit& b) { return a.pos < b.pos; });
    QString out;
    out.reserve(m_text.size() + m_edits.size());
    qsizetype from = 0;
    for (const Edit& e : std::as_const(m_edits)) {
        out += QStringView(m_text).mid(from, std::max<qsizetype>(0, e.pos - from));
        out += e.insert;
        // Steps over a removed mark, and never moves back when several edits share a position.
        from = std::max(from, e.pos + (e.remove ? 1 : 0));
    }
    out += QStringView(m_text).mid(from);
    return out;
}

} // namespace

// Most of the work is skipped for a text without any mark, which is returned after this scan.
QString balancePairs(const QString& text) {
    for (const QChar c : text) {
        if (openerOf(c) >= 0 || closerOf(c) >= 0)
            return Balancer(text).run();
    }
    return text;
}

} // namespace mozhi::contentgen
