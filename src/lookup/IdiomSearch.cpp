/*
 * Builds the SQL text for finding idioms, lays out a found entry, and plays the idiom chain and
 * fill-in games. Nothing here runs a statement: the functions return strings, and the chain gets
 * its idioms through a callback. A mode search passes through effectiveMode first; modes 0 to 4
 * then yield list rows directly, while the detail modes yield ids that must be put into yy before
 * detailListStatement can list them.
 */
#include "lookup/IdiomSearch.h"

#include "lookup/EntryText.h"
#include "store/Gbk.h"
#include "store/Sql.h"

namespace mozhi::idioms {

namespace {

// Ends in "where", so a condition has to follow.
const QString kList = QStringLiteral("select id,chengyu,py2 from chengyu where ");

// One letter is matched against py2 alone; from two on, sp is tried too. The "or" stands without
// brackets, so a further "and" appended here would bind to the sp half only. Each like needs its
// own escape part.
QString pinyinStatement(const QString& text) {
    const LikeText l = likeText(text);
    if (gbk::byteLength(text) < 2)
        return kList + QStringLiteral("py2 like '") + l.text + QStringLiteral("%'") + l.escape;
    return kList + QStringLiteral("py2 like '") + l.text + QStringLiteral("%'") + l.escape +
           QStringLiteral(" or sp like '") + l.text + QStringLiteral("%'") + l.escape;
}

} // namespace

QString typeAheadStatement(const QString& text) {
    const QString s = text.trimmed();
    // An empty text would turn into like '%' and match every idiom.
    if (sqlEscape(s).isEmpty())
        return {};
    if (!gbk::containsDoubleByte(s))
        return pinyinStatement(s);
    const LikeText l = likeText(s);
    return kList + QStringLiteral("chengyu like '") + l.text + QStringLiteral("%'") + l.escape +
           QStringLiteral(" limit 400");
}

// Passes on the refusal of forms::keyQuery, for instance for a single letter. The order part names
// columns of cypy, so that table must stay in the join although only chengyu's columns are
// selected.
std::optional<QString> keyStatement(const forms::Pinyin& typed) {
    const std::optional<forms::KeyQuery> key = forms::keyQuery(typed, QStringLiteral("cypy"));
    if (!key)
        return std::nullopt;
    return QStringLiteral(
               "select chengyu.id as id,chengyu.chengyu as chengyu,chengyu.py2 as py2 from cypy,chengyu where ") +
           key->where + QStringLiteral(" and chengyu.id=cypy.id order by ") + key->order + QStringLiteral(" limit 400");
}

int effectiveMode(int chosenMode, const QString& text) {
    return gbk::containsDoubleByte(text) ? chosenMode : Pinyin;
}

// Relies on Explanation, Source and Example standing next to each other in Mode.
bool isDetailMode(int mode) {
    return mode >= Explanation && mode <= Example;
}

// Takes the text as it is given, without trimming it, and does not apply effectiveMode. Exact uses
// sqlEscape since "=" knows no wildcards; the other modes need the pattern escaping of likeText.
QString modeStatement(int mode, const QString& text) {
    const LikeText l = likeText(text);
    switch (mode) {
    case Fuzzy:
        return kList + QStringLiteral("chengyu like '%") + l.text + QStringLiteral("%'") + l.escape;
    case Exact:
        return kList + QStringLiteral("chengyu = '") + sqlEscape(text) + QStringLiteral("'");
    case Start:
        return kList + QStringLiteral("chengyu like '") + l.text + QStringLiteral("%'") + l.escape;
    case End:
        return kList + QStringLiteral("chengyu like '%") + l.text + QStringLiteral("'") + l.escape;
    case Pinyin:
        return pinyinStatement(text);
    case Explanation:
        return QStringLiteral("SELECT  id  from chengyu where DianGu like '%") + l.text + QStringLiteral("%'") +
               l.escape;
    case Source:
        return QStringLiteral("SELECT  id  from chengyu where ChuChu like '%") + l.text + QStringLiteral("%'") +
               l.escape;
    case Example:
        return QStringLiteral("SELECT  id  from chengyu where LiZi like '%") + l.text + QStringLiteral("%'") + l.escape;
    }
    return {};
}

// Call it only for a mode that isDetailMode accepts: any value other than Explanation and Source
// searches lizi.
textsearch::Contains detailSearch(int mode, const QString& text) {
    const QString column = mode == Explanation ? QStringLiteral("diangu")
                           : mode == Source    ? QStringLiteral("chuchu")
                                               : QStringLiteral("lizi");
    return {QStringLiteral("chengyu"), {column}, text};
}

// yy must hold each id once, as a repeated id would repeat its idiom in the join.
QString detailListStatement() {
    return QStringLiteral("select chengyu.id as id,chengyu.chengyu as chengyu,chengyu.py2 as py2 from chengyu ,yy "
                          "where yy.id=chengyu.id");
}

QString formatEntry(const IdiomEntry& e, EntryFormat format) {
    const bool full = format == EntryFormat::Full;
    QString text;
    text += entryLine(QStringLiteral("【成语】："), e.chengyu);
    text += entryLine(QStringLiteral("【拼音】："), e.pingyin);
    text += entryLine(QStringLiteral("【简拼】："), e.sp);
    text += entryLine(QStringLiteral("【解释】："), e.diangu);
    // Holds pointers into e, so the values are not copied; the four fields above are written even
    // when empty.
    const std::pair<const char*, const QString*> optional[] = {
        {"【出处】：", &e.chuchu}, {"【示例】：", &e.lizi}, {"【近义词】：", &e.jinyi}, {"【反义词】：", &e.fanyi}};
    for (const auto& [label, value] : optional)
        if (full || !value->isEmpty())
            text += entryLine(QString::fromUtf8(label), *value);
    text += e.oth;
    return replaceDashPairs(plainQuotes(text), QStringLiteral(" -- "));
}

QString lastChar(const QString& text) {
    if (text.isEmpty())
        return {};
    // A character outside the basic plane takes two UTF-16 units, and half of it would find no
    // idiom.
    if (text.size() >= 2 && text.back().isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate())
        return text.right(2);
    return text.right(1);
}

// Follows the first candidate each time and uses the second only as a sign that another choice
// exists. The retry after a dead end depends on the callback's random order to bring a different
// idiom to the front.
QStringList chain(const QString& startChar, int count, const Candidates& candidates) {
    QStringList lines;
    int found = 0;
    int attempts = 0;
    QString previousStart = startChar;
    int previousCandidates = 0;
    QString c = startChar;
    while (true) {
        // Bounds the retries: with a count of 5 the loop ends after 15 calls at the latest, even
        // if fewer idioms were found.
        if (count + 9 < attempts || found >= count)
            break;
        const QStringList got = candidates(c);
        ++attempts;
        if (!got.isEmpty()) {
            lines << got.first();
            ++found;
            previousStart = c;
            previousCandidates = int(got.size());
            c = lastChar(got.first());
            continue;
        }
        // A dead end: with a second candidate before, drop the last idiom and try again from the
        // character it started with (the found count stays as it was).
        if (previousCandidates < 2)
            break;
        if (!lines.isEmpty())
            lines.removeLast();
        c = previousStart;
    }
    return lines;
}

// Boxes 七, empty, 八, empty accept 七上八下. Boxes after the fourth are ignored, and a box holding more
// than one character matches nothing.
bool fillInMatches(const QString& idiom, const QStringList& boxes) {
    const QList<uint> chars = idiom.toUcs4();
    for (qsizetype i = 0; i < boxes.size() && i < 4; ++i) {
        const QString box = boxes.at(i).trimmed();
        if (box.isEmpty())
            continue;
        const QList<uint> want = box.toUcs4();
        if (i >= chars.size() || want.size() != 1 || chars.at(i) != want.first())
            return false;
    }
    return true;
}

QString puzzleSummary(const QString& label, const QStringList& idioms) {
    if (idioms.isEmpty())
        return {};
    QString text = label + QStringLiteral(" 成语共") + QString::number(idioms.size()) + QStringLiteral("个：") + kCrLf;
    for (const QString& i : idioms)
        text += i + kCrLf;
    return text;
}

IdiomEntry entryOf(const RowTable& index, const RowTable& detail) {
    IdiomEntry e;
    e.chengyu = index.value(QStringLiteral("chengyu"));
    e.pingyin = index.value(QStringLiteral("pingyin"));
    e.sp = index.value(QStringLiteral("sp"));
    // Without a detail row those fields stay empty, and the short format then drops their lines.
    if (!detail.isEmpty()) {
        e.diangu = detail.value(QStringLiteral("diangu"));
        e.chuchu = detail.value(QStringLiteral("chuchu"));
        e.lizi = detail.value(QStringLiteral("lizi"));
        e.jinyi = detail.value(QStringLiteral("jinyi"));
        e.fanyi = detail.value(QStringLiteral("fanyi"));
        e.oth = detail.value(QStringLiteral("oth"));
    }
    return e;
}

} // namespace mozhi::idioms
