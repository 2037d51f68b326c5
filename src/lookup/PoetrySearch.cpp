/*
 * Builds the statements for finding poems by title, author, content, dynasty or a mix of
 * conditions, and lays out a found poem as entry text. Each search function returns SQL for the
 * caller to run; an empty string from typeAheadStatement() or advancedStatement() means there is
 * nothing to search for. A content search takes two steps: the numbers found by contentStatement()
 * or contentSearch() go into tmpid, and contentListStatement() lists the poems from there.
 * Browsing goes from a dynasty to its authors, then to an author's works.
 */
#include "lookup/PoetrySearch.h"

#include "lookup/EntryText.h"
#include "store/Gbk.h"
#include "store/Sql.h"

namespace mozhi::poetry {

namespace {

const QString kListHead = QStringLiteral("select id,tm as 作品,zz as 作者 from sici");
// The condition 1=1 is there so that each further condition can begin with " and", whichever of
// them comes first.
const QString kAdvancedHead = QStringLiteral("select id,tm as 作品,zz as 作者 from sici where 1=1 ");

// Trimming drops blanks and control characters at both ends, but not the ideographic space a
// poem may be indented with.
QString trimBlanks(const QString& text) {
    // For two blanks, "ab" and a CR LF, begin stops at 2 and end at 4, leaving "ab". A text of
    // blanks alone ends with begin equal to end and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// An optional line or block: empty when its field, trimmed, is empty.
QString optional(const QString& field, const QString& before, const QString& after) {
    // Trimming serves the test alone; the field goes in as stored, with its own indentation.
    return trimBlanks(field).isEmpty() ? QString() : before + field + after;
}

} // namespace

// These items serve as search patterns through dynastyPattern() and as part of a column name in
// authorsStatement(), so a new item must suit both.
const QStringList& dynasties() {
    static const QStringList items = {"秦", "汉", "魏晋", "南北", "隋", "唐",   "五代", "宋",
                                      "辽", "金", "元",   "明",   "清", "近代", "现代"};
    return items;
}

const QStringList& genres() {
    static const QStringList items = {"五律", "七绝", "七律", "五古", "乐府", "五排", "五绝", "七古",
                                      "杂言", "散曲", "七言", "四古", "五言", "七排", "六古"};
    return items;
}

const QStringList& categories() {
    static const QStringList items = {"怀古", "记时", "静物", "动物",   "山水", "酬赠", "答谢", "边塞", "送别",
                                      "记景", "羁旅", "田园", "论人生", "记物", "闺情", "题物", "记人", "代简",
                                      "论政", "留别", "记兵", "记事",   "人民", "怀人", "题画", "记游", "抒怀"};
    return items;
}

// The result is placed between % signs, so the shorter form finds more: 晋 matches an nd of 晋 as
// well as 魏晋.
QString dynastyPattern(const QString& dynasty) {
    if (dynasty == QStringLiteral("五代"))
        return QStringLiteral("五");
    if (dynasty == QStringLiteral("魏晋"))
        return QStringLiteral("晋");
    return dynasty;
}

QString quickStatement(Field field, const QString& text) {
    // Everything but Author falls to the title column, Content included, so a content search has
    // to use contentStatement() or contentSearch() instead.
    const QString column = field == Field::Author ? QStringLiteral("zz") : QStringLiteral("tm");
    const LikeText l = likeText(text);
    return kListHead + QStringLiteral(" where ") + column + QStringLiteral(" like '%") + l.text + QStringLiteral("%'") +
           l.escape;
}

bool contentLongEnough(const QString& text) {
    // Counts bytes, not characters: 春 gives 2 and is too short, 春风 gives 4 and passes. The text is
    // measured as given, so outer blanks count unless the caller trims them.
    return gbk::byteLength(text) >= 4;
}

QString contentStatement(const QString& text) {
    const LikeText l = likeText(text);
    return QStringLiteral("SELECT id FROM sici where nr like '%") + l.text + QStringLiteral("%'") + l.escape;
}

textsearch::Contains contentSearch(const QString& text) {
    // The text is handed over as typed, without the LIKE escaping that contentStatement() applies.
    return {QStringLiteral("sici"), {QStringLiteral("nr")}, text};
}

QString contentListStatement() {
    return QStringLiteral(
        "select sici.id as id,sici.tm as 作品,sici.zz as 作者 from sici ,tmpid where tmpid.id=sici.id");
}

QString typeAheadStatement(const QString& text) {
    const QString t = text.trimmed();
    // Stops before any SQL is built, so letters typed on the way to a Chinese word start no
    // search.
    if (!gbk::containsDoubleByte(t))
        return {};
    // Stored order, said outright: the title index that finds the matches would return them in
    // title order.
    const LikeText l = likeText(t);
    return kListHead + QStringLiteral(" where tm like '") + l.text + QStringLiteral("%'") + l.escape +
           QStringLiteral(" order by id");
}

bool boxIsSet(const QString& typed) {
    const QString t = typed.trimmed();
    return !t.isEmpty() && t != kContainsPlaceholder;
}

// Conditions add up with "and". 五代 with the author 李白 gives nd like '%五%' and zz like '%李白%'. The
// list items differ in how they match: genre as a prefix, category exactly, dynasty anywhere in
// nd. The typed boxes go through likeText(), since a user may enter wildcard characters.
QString advancedStatement(const AdvancedQuery& q) {
    QString conditions;
    if (!q.genre.isEmpty())
        conditions += QStringLiteral(" and tc like '") + sqlEscape(q.genre) + QStringLiteral("%'");
    if (!q.category.isEmpty())
        conditions += QStringLiteral(" and lb ='") + sqlEscape(q.category) + QStringLiteral("'");
    if (!q.dynasty.isEmpty())
        conditions += QStringLiteral(" and nd like '%") + sqlEscape(dynastyPattern(q.dynasty)) + QStringLiteral("%'");
    if (boxIsSet(q.author)) {
        const LikeText l = likeText(q.author.trimmed());
        conditions += QStringLiteral(" and zz like '%") + l.text + QStringLiteral("%'") + l.escape;
    }
    if (boxIsSet(q.title)) {
        const LikeText l = likeText(q.title.trimmed());
        conditions += QStringLiteral(" and tm like '%") + l.text + QStringLiteral("%'") + l.escape;
    }
    // With no condition set, the head alone would list the whole table, so nothing is returned
    // instead.
    return conditions.isEmpty() ? QString() : kAdvancedHead + conditions;
}

// For 五代 the column is called 五代作者 while the pattern is 五. The label stands unquoted in the SQL,
// so the argument has to be a plain word such as the items of dynasties().
QString authorsStatement(const QString& dynasty) {
    // The item names the column; it comes from our own fixed list, but goes through the rule
    // all the same in case a list ever holds a quote.
    return QStringLiteral("select zz as ") + dynasty + QStringLiteral("作者 from poet where nd like '%") +
           sqlEscape(dynastyPattern(dynasty)) + QStringLiteral("%'");
}

QString worksStatement(const QString& author) {
    // The author's name is also the column's label: quoted as an identifier, so that a name
    // holding a blank or a quote still makes one column.
    QString label = author + QStringLiteral("作品");
    // Inside a quoted identifier a double quote is written twice: a"b gives the label "a""b作品".
    // The same name in the where clause is a string literal and takes sqlEscape() instead.
    label.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("select id,tm as \"") + label + QStringLiteral("\" from sici where zz ='") +
           sqlEscape(author) + QStringLiteral("'");
}

QString poemStatement(const QString& id) {
    return QStringLiteral("SELECT * FROM sici where id='") + sqlEscape(id) + QStringLiteral("' limit 1");
}

// Matches the whole name, unlike the author search of quickStatement(), which finds it anywhere in
// zz.
QString poetStatement(const QString& author) {
    return QStringLiteral("select * from poet where zz='") + sqlEscape(author) + QStringLiteral("'");
}

// Title, author, dynasty and text are written even when empty; the other parts vanish together
// with their labels when blank, so no bare heading is left. The biography is built first but
// placed last.
QString formatPoem(const Poem& p) {
    const QString biography = optional(p.js, kCrLf + QStringLiteral("【作者小传】"), kCrLf);
    QString text = QStringLiteral("【标题】：") + p.tm + kCrLf + QStringLiteral("【作者】：") + p.zz + kCrLf +
                   QStringLiteral("【朝代】：") + p.nd + kCrLf + optional(p.tc, QStringLiteral("【体裁】："), kCrLf) +
                   optional(p.lb, QStringLiteral("【类别】："), kCrLf) + kCrLf + p.nr + kCrLf +
                   optional(p.zs, kCrLf + QStringLiteral("【注释】") + kCrLf, kCrLf) +
                   optional(p.yw, kCrLf + QStringLiteral("【译文】") + kCrLf, kCrLf) +
                   optional(p.jx, kCrLf + QStringLiteral("【赏析】") + kCrLf, kCrLf) + biography;
    // Cleaning waits until the text is whole, so one pass covers all the fields.
    text = plainQuotes(text);
    // Replaces each dash by itself, so the usual double "——" becomes "- - ".
    text.replace(QChar(0x2014), QStringLiteral("- "));
    // Removes the line breaks left after the last block, whichever block that turns out to be.
    return trimBlanks(text);
}

} // namespace mozhi::poetry
