/*
 * Holds the fixed descriptions of the six short-text windows and the text work they share:
 * building SQL statements and laying out entries. A window takes its description from spec() and
 * keeps the reference. A search runs from searchText() over searchStatement() to a list statement.
 * A chosen row runs from entryStatement() over formatEntry(), which places the columns, to
 * finishEntry(), which cleans the whole laid-out text and settles its line ends.
 */
#include "windows/collections/CollectionSpec.h"

#include "lookup/EntryText.h"
#include "store/Sql.h"

namespace mozhi::collections {

namespace {

using enum EntryFormat;
using enum LineEnds;
using counts::Count;

const QString kIdeographicSpace = QStringLiteral("　");
// Fullwidth hyphens, not U+2014, so the dash replacement in finishEntry() leaves them alone.
const QString kFullWidthDash = QStringLiteral("－－ ");

// Built on the first call and kept until the program ends, so references into it stay valid. The
// order must be that of the Collection enum, as spec() uses the enum value as index: Miyu is 2 and
// finds the Riddles record.
const QList<CollectionSpec>& all() {
    // Each list and search statement selects id, which showing an entry needs, while the widths
    // count the other columns: Riddles has two, 118 and 60. A search's int picks the list it
    // refills: 1 for 搜谚语, the second tab. The closing bools are plainBackground, set for Riddles,
    // and dropsDreamWord, set for DreamInterpretation.
    static const QList<CollectionSpec> specs = {
        {WindowId::Sayings,
         QStringLiteral("fmingyan"),
         QStringLiteral("名人名言+谚语俗语"),
         {{Count::Sayings, "名言", "条"}, {Count::Proverbs, "谚语", "条"}},
         QStringLiteral("名言+谚语"),
         QStringLiteral("名言+谚语"),
         QStringLiteral("mingyan"),
         {{QStringLiteral("名人名言"),
           QStringLiteral("select id,b as 名人名言 from my"),
           {168},
           QStringLiteral("my"),
           Saying,
           Linefeeds},
          {QStringLiteral("谚语俗语"),
           QStringLiteral("select id,b as 谚语俗语 from yanyu"),
           {168},
           QStringLiteral("yanyu"),
           Saying,
           Linefeeds}},
         {{QStringLiteral("搜名言"),
           QStringLiteral("名人名言"),
           QStringLiteral("select id,b as 名人名言 from my where b like '%{t}%'"),
           0,
           {168}},
          {QStringLiteral("搜谚语"),
           QStringLiteral("谚语俗语"),
           QStringLiteral("select id,b as 谚语俗语 from yanyu where b like '%{t}%'"),
           1,
           {168}}}},
        {WindowId::TwoPartSayings,
         QStringLiteral("fxhy"),
         QStringLiteral("歇后语大全"),
         {{Count::TwoPartSayings, "歇后语", "条"}},
         QStringLiteral("歇后语"),
         QStringLiteral("歇后语"),
         QStringLiteral("xhy"),
         {{QString(),
           QStringLiteral("select id,a as 歇后语 from xhy"),
           {178},
           QStringLiteral("xhy"),
           TwoPart,
           Linefeeds}},
         {{QStringLiteral("搜歇后语"),
           QStringLiteral("歇后语"),
           QStringLiteral("select id,a as 歇后语 from xhy where a like '%{t}%' or  b like '%{t}%'"),
           0,
           {178}}}},
        {WindowId::Riddles,
         QStringLiteral("fmiyu"),
         QStringLiteral("谜语灯谜"),
         {{Count::Riddles, "谜语", "条"}},
         QStringLiteral("谜语灯谜"),
         QStringLiteral("谜语灯谜"),
         QStringLiteral("miyu"),
         {{QString(),
           QStringLiteral("select id,a as 谜面,b as 谜目 from miyu"),
           {118, 60},
           QStringLiteral("miyu"),
           Riddle,
           Linefeeds}},
         {{QStringLiteral("搜谜面"),
           QStringLiteral("谜语"),
           QStringLiteral("select id,a as 谜面,b as 谜目 from miyu where a like '%{t}%'"),
           0,
           {120, 60}},
          {QStringLiteral("搜谜目"),
           QStringLiteral("谜语"),
           QStringLiteral("select id,a as 谜面,b as 谜目 from miyu where b like '%{t}%'"),
           0,
           {118, 60}},
          {QStringLiteral("搜谜底"),
           QStringLiteral("谜语"),
           QStringLiteral("select id,a as 谜面,b as 谜目 from miyu where c like '%{t}%'"),
           0,
           {118, 60}}},
         true},
        {WindowId::DreamInterpretation,
         QStringLiteral("fmeng"),
         QStringLiteral("周公解梦"),
         {},
         QStringLiteral("周公解梦"),
         QStringLiteral("周公解梦"),
         QStringLiteral("meng"),
         {{QString(), QStringLiteral("select id,a as 梦见 from meng"), {178}, QStringLiteral("meng"), Dream, NoBars}},
         {{QStringLiteral("解梦搜索"),
           QStringLiteral("周公解梦"),
           QStringLiteral("select id,a as 梦见 from meng where a like '%{t}%' or b like '%{t}%'"),
           0,
           {178}}},
         false,
         true},
        {WindowId::BrainTeasers,
         QStringLiteral("fnaojin"),
         QStringLiteral("脑筋急转弯+绕口令"),
         {{Count::BrainTeasers, "脑筋急转弯", "个"}, {Count::TongueTwisters, "绕口令", "个"}},
         QStringLiteral("急转弯+绕口令"),
         QStringLiteral("脑筋急转弯+绕口令"),
         QStringLiteral("naojin"),
         {{QStringLiteral("急转弯"),
           QStringLiteral("select id,a as 题目 from naojin"),
           {168},
           QStringLiteral("naojin"),
           Teaser,
           EscapedBreaks},
          {QStringLiteral("绕口令"),
           QStringLiteral("select id,a as 绕口令 from rkouling"),
           {168},
           QStringLiteral("rkouling"),
           Teaser,
           EscapedBreaks}},
         {{QStringLiteral("搜急转弯"),
           QStringLiteral("脑筋急转弯"),
           QStringLiteral("select id,a as 题目 from naojin where a like '%{t}%'"),
           0,
           {168}},
          {QStringLiteral("搜绕口令"),
           QStringLiteral("绕口令"),
           QStringLiteral("select id,a as 绕口令 from rkouling where b like '%{t}%'"),
           1,
           {168}}}},
        {WindowId::Jokes,
         QStringLiteral("fxiaohua"),
         QStringLiteral("开心辞典 笑话大全"),
         {{Count::Jokes, "笑话", "条"}},
         QStringLiteral("笑话大全"),
         QStringLiteral("笑话大全"),
         QStringLiteral("xiaohua"),
         {{QString(),
           QStringLiteral("select id, a as 笑话 from xiaohua"),
           {178},
           QStringLiteral("xiaohua"),
           Joke,
           NoBars}},
         {{QStringLiteral("搜索笑话"),
           QStringLiteral("笑话大全"),
           QStringLiteral("select id, a as 笑话 from xiaohua where a like '%{t}%'"),
           0,
           {178}}}},
    };
    return specs;
}

// Every line feed a line break: lone LFs and lone CRs become CR LF, CR LF stays.
QString lineBreaks(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += kCrLf;
            // The LF of a CR LF pair is skipped, so the pair gives one break; CR CR LF gives two,
            // the first for the lone CR.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += kCrLf;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString formatEntry(EntryFormat format, const EntryFields& f) {
    switch (format) {
    case Saying:
        // The saying is column b and its source column a, the reverse of TwoPart, where a opens
        // the line.
        return kCrLf + f.b + kCrLf + kCrLf + kIdeographicSpace.repeated(8) + kFullWidthDash + f.a + kCrLf;
    case TwoPart:
        return kCrLf + f.a + kIdeographicSpace.repeated(3) + kFullWidthDash + f.b + kCrLf;
    case Riddle:
        return QStringLiteral("【谜面】：") + f.a + kCrLf + QStringLiteral("【谜目】：") + f.b + kCrLf +
               QStringLiteral("【谜底】：") + f.c + kCrLf;
    case Dream:
        return QStringLiteral("梦见") + f.a + kCrLf + kCrLf + f.b + kCrLf;
    case Teaser:
        return f.a + kCrLf + kCrLf + kCrLf + f.b + kCrLf;
    case Joke:
        return f.a + kCrLf + kCrLf + f.b + kCrLf;
    }
    return {};
}

QString finishEntry(const QString& text, LineEnds ends) {
    QString t = plainQuotes(text);
    // Replaced one character at a time, so a doubled ellipsis becomes six dots and a doubled dash
    // becomes "- - ".
    t.replace(QChar(0x2026), QStringLiteral("..."));
    t.replace(QChar(0x2014), QStringLiteral("- "));
    switch (ends) {
    case Linefeeds:
        return lineBreaks(t);
    case EscapedBreaks:
        // The pattern is four visible characters, backslash r backslash n. Turning it into CR LF
        // first lets lineBreaks() keep it as one break while it still converts real lone CRs and
        // LFs.
        t.replace(QStringLiteral("\\r\\n"), kCrLf);
        return lineBreaks(t);
    case NoBars:
        // Line ends inside the columns stay as stored here; lineBreaks() is not run.
        t.remove(QLatin1Char('|'));
        return t;
    }
    return t;
}

const CollectionSpec& spec(Collection collection) {
    return all().at(int(collection));
}

QString searchStatement(const SearchSpec& search, const QString& text) {
    // Every pattern holds the text as '%{t}%': matched as typed, wildcards and all.
    const LikeText l = likeText(text);
    QString s = search.pattern;
    // The escape goes in while the quoted placeholder is still there to mark the spot; once the
    // text had replaced it, nothing would match. A pattern with two conditions, as in
    // TwoPartSayings, gets both at each.
    s.replace(QStringLiteral("'%{t}%'"), QStringLiteral("'%{t}%'") + l.escape);
    return s.replace(QStringLiteral("{t}"), l.text);
}

// The table name comes from the fixed specs and goes in as it is; the id is quoted and escaped,
// and the limit leaves at most one row.
QString entryStatement(const ListSpec& list, const QString& id) {
    return QStringLiteral("SELECT * FROM ") + list.table + QStringLiteral(" where id='") + sqlEscape(id) +
           QStringLiteral("' limit 1");
}

QString searchText(const QString& typed, bool dropsDreamWord) {
    QString t = typed.trimmed();
    // formatEntry() puts 梦见 before column a itself, so the word is not part of the dream searched
    // for: 梦见水 searches for 水, and 梦见 alone leaves an empty text.
    if (dropsDreamWord)
        t.remove(QStringLiteral("梦见"));
    return t;
}

} // namespace mozhi::collections
