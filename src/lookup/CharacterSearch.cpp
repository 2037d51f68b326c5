/*
 * Turns typed text, picker choices and character facts into SQL statements and display texts; it
 * runs no query itself. A search leaves here as a ListSearch, which carries the statement together
 * with the column mode and the reaction to an empty result, so the caller needs no knowledge of
 * the search kind. Entry statements fetch a single row, and the explanation texts read for it come
 * back through entryText. The copy texts are built up from the same fact lines as the basic block.
 */
#include "lookup/CharacterSearch.h"

#include "lookup/EntryText.h"
#include "store/Sql.h"

#include <QList>

namespace mozhi::characters {

namespace {

// Ends in "where " so that a condition can be appended directly.
const QString kAziList = QStringLiteral("select id,py,bs,wu86,bhs,zi,ucode from azi where ");

// Both parts of one likeText result belong together: the escape part goes straight after the
// pattern's closing quote, before the order clause. "zh" gives py like 'zh%'.
ListSearch pinyinPrefix(const QString& text, NotFound notFound) {
    const LikeText l = likeText(text);
    return {QStringLiteral("select * from zipy where py like '") + l.text + QStringLiteral("%'") + l.escape +
                QStringLiteral(" order by py asc ,bhs asc"),
            PinyinColumn, notFound};
}

// The column name goes into the statement as it is, so it must be a fixed name and not typed text.
// The limit applies after the sort, so beyond 1000 matches the rows with the highest bhs are
// dropped.
ListSearch aziPrefix(const QString& column, const QString& text, int columnMode, NotFound notFound) {
    const LikeText l = likeText(text);
    return {kAziList + column + QStringLiteral(" like '") + l.text + QStringLiteral("%'") + l.escape +
                QStringLiteral(" order by bhs asc limit 1000"),
            columnMode, notFound};
}

// QChar::isLetter would also accept Chinese characters and send radicals to the pinyin search.
bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
// QChar::isDigit would also accept full-width digits; here those count as radical text.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The stroke digits come last and without a line break, because namedFactLines adds the stroke
// names to that same line.
QString factLines(const CharacterFacts& f) {
    return f.title + kCrLf + QStringLiteral("部首:") + f.radical + kCrLf + QStringLiteral("拼音:") + f.pinyin + kCrLf +
           QStringLiteral("86版五笔:") + f.wubi86 + kCrLf + QStringLiteral("98版五笔:") + f.wubi98 + kCrLf +
           QStringLiteral("Unicode:") + f.code + kCrLf + QStringLiteral("总笔画数:") + f.strokes + kCrLf +
           QStringLiteral("书写笔顺:") + f.strokeDigits;
}

// Digits "12" end the block with "12(横竖)".
QString namedFactLines(const CharacterFacts& f) {
    return factLines(f) + QLatin1Char('(') + zhuanbishun(f.strokeDigits) + QLatin1Char(')');
}

// Brings its own leading line break, so callers append it directly.
QString sourceLine() {
    return kCrLf + QStringLiteral("数据来源：") + kSource;
}

} // namespace

std::optional<ListSearch> quickSearch(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // front() needs a non-empty string, which the blank check above ensures. Only this character
    // picks the branch; the whole trimmed text is then searched.
    const QChar first = t.front();
    if (isAsciiLetter(first))
        return pinyinPrefix(t, NotFound::Quiet);
    // The radical must match in full. A miss asks the caller to try characterRetry, since the
    // typed text may be a character that is not a radical.
    if (!isAsciiDigit(first))
        return ListSearch{QStringLiteral("select * from zibs where bs='") + sqlEscape(t) +
                              QStringLiteral("' order by bhs asc"),
                          RadicalColumn, NotFound::RetryAsCharacter};
    // An exact comparison, so "1" does not bring in 10 to 19 as a prefix would.
    return ListSearch{QStringLiteral("select zi,py,bhs,bs,ucode from azi where bhs = '") + sqlEscape(t) +
                          QStringLiteral("' order by bhs asc"),
                      StrokeCountColumn, NotFound::Quiet};
}

// Trims as quickSearch does, so both look for the same text. The column mode stays that of the
// radical search, and Quiet keeps a second miss from asking for another retry.
ListSearch characterRetry(const QString& text) {
    return {QStringLiteral("select * from azi where zi='") + sqlEscape(text.trimmed()) +
                QStringLiteral("' order by bhs asc"),
            RadicalColumn, NotFound::Quiet};
}

// Equality, not a prefix: 'yi%' would also list "yin" and "ying".
ListSearch startList() {
    return {QStringLiteral("select * from zipy where py = 'yi' order by py asc, bhs asc"), PinyinColumn,
            NotFound::Quiet};
}

// Just one of the two statements is filled, and an empty entryStatement tells the caller to use
// the list. The text is not trimmed here.
MainSearch mainSearch(Field field, const QString& text) {
    switch (field) {
    case Field::Character:
        return {entryByCharacter(text), {}};
    case Field::Pinyin:
        return {{}, pinyinPrefix(text, NotFound::Warn)};
    case Field::Wubi:
        return {{}, aziPrefix(QStringLiteral("wu86"), text, WubiColumn, NotFound::Warn)};
    case Field::StrokeSequence:
        return {{}, aziPrefix(QStringLiteral("bishun"), text, WubiColumn, NotFound::Warn)};
    case Field::Unicode:
        return {{}, aziPrefix(QStringLiteral("ucode"), text, PinyinColumn, NotFound::Warn)};
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new field is not handled.
    return {};
}

QString entryByCode(const QString& ucode) {
    return QStringLiteral("SELECT * FROM azi where ucode='") + sqlEscape(ucode) + QStringLiteral("' limit 1");
}

QString entryByCharacter(const QString& character) {
    return QStringLiteral("SELECT * FROM azi where zi='") + sqlEscape(character) + QStringLiteral("' limit 1");
}

std::optional<QString> formStatement(const QString& text) {
    const QString t = text.trimmed();
    // Counts code points: a character beyond the basic plane takes two QChars but is still one
    // character here.
    if (t.toUcs4().size() != 1)
        return std::nullopt;
    return QStringLiteral("select zi from ziti where ti='") + sqlEscape(t) + QStringLiteral("' limit 1");
}

QString explanationById(const QString& id) {
    return QStringLiteral("SELECT * FROM bzi where id='") + sqlEscape(id) + QStringLiteral("' limit 1");
}

// Matches the whole syllable, unlike the prefix search for typed pinyin.
ListSearch pinyinSyllable(const QString& syllable) {
    return {QStringLiteral("select * from zipy where py = '") + sqlEscape(syllable) +
                QStringLiteral("' order by py asc ,bhs asc"),
            PinyinColumn, NotFound::Quiet};
}

// The pattern's "%" and "_" must keep working as wildcards, so it gets sqlEscape and not likeText,
// and no "%" is added.
ListSearch wubiPattern(const QString& pattern) {
    return {kAziList + QStringLiteral("wu86 like '") + sqlEscape(pattern) +
                QStringLiteral("' order by bhs asc limit 1000"),
            WubiColumn, NotFound::Quiet};
}

ListSearch strokeSequence(const QString& digits) {
    return aziPrefix(QStringLiteral("bishun"), digits, WubiColumn, NotFound::Quiet);
}

// The position in names is the digit less one, so the order of that string is the mapping: "3"
// takes index 2, 撇. "1250" becomes "横竖折0".
QString zhuanbishun(const QString& digits) {
    static const QString names = QStringLiteral("横竖撇捺折");
    QString out;
    out.reserve(digits.size());
    for (const QChar c : digits)
        out += (c >= u'1' && c <= u'5') ? names.at(c.unicode() - u'1') : c;
    return out;
}

std::optional<QString> wubiKeysPattern(const QString& k1, const QString& k2, const QString& k3, const QString& k4) {
    const QString z = QStringLiteral("Z");
    if (k1 == z && k2 == z && k3 == z && k4 == z)
        return std::nullopt;
    // Stands as it is when the last key is set: A, Z, B, C ends as "A_BC".
    QString pattern = k1 + k2 + k3 + k4;
    // The longest run of trailing "Z"s is tested first, because the shorter tests are true for it
    // too. With k4 alone tested first, A, Z, Z, Z would become "A__%" and miss codes shorter than
    // three keys.
    if (k2 == z && k3 == z && k4 == z)
        pattern = k1 + QLatin1Char('%');
    else if (k3 == z && k4 == z)
        pattern = k1 + k2 + QLatin1Char('%');
    else if (k4 == z)
        pattern = k1 + k2 + k3 + QLatin1Char('%');
    // Done last, when the trailing "Z"s are already gone, so only leading and inner ones become
    // "_": Z, A, Z, Z gives "_A%".
    return pattern.replace(z, QStringLiteral("_"));
}

QString basicBlock(const CharacterFacts& facts) {
    return factLines(facts);
}

QString basicCopy(const CharacterFacts& facts) {
    return namedFactLines(facts) + sourceLine();
}

// The fact lines end without a line break, so one is put before the entry.
QString entryCopy(const CharacterFacts& facts, const QString& entry) {
    return namedFactLines(facts) + kCrLf + entry + sourceLine();
}

QString entryText(const QString& jbjs, const QString& xxjs, const CharacterFacts& facts) {
    QString text = jbjs;
    // A blank detailed text is skipped with its heading, which would otherwise stand over nothing.
    if (!xxjs.trimmed().isEmpty())
        text += kCrLf + kCrLf + QStringLiteral("≡字义详解≡") + kCrLf + xxjs;
    // Runs on the joined text so that both explanations are treated alike.
    text = replaceDashPairs(plainQuotes(text), QStringLiteral(" -- "));
    if (text.trimmed().isEmpty())
        return basicBlock(facts);
    return text;
}

// Without a count the whole clause drops out, its closing comma included, and the sentence starts
// at the next part.
QString intro(std::optional<qint64> characters) {
    const QString count = characters ? QStringLiteral("收录汉字%1个，").arg(*characters) : QString();
    return QStringLiteral("墨知新华字典\r\n\r\n") + count +
           QStringLiteral(
               "每个汉字给出部首、拼音、86版和98版五笔编码、Unicode编码、总笔画数和书写笔顺；"
               "绝大多数汉字附有中文解释（多附英文释义，繁体字附其简体字的解释），"
               "许多附有引文与词例的字义详解。\r\n\r\n"
               "查字方法：\r\n"
               "1. 在左边的检索框中输入拼音、部首或笔画数，即时列出汉字；\r\n"
               "2. 在\"快速查字\"中输入汉字、拼音、五笔编码、笔顺数字或Unicode编码，选择查找方式后点击\"查找\"；\r\n"
               "3. 使用\"拼音索引\"、\"部首检字\"、\"总笔画检字\"、\"五笔检字\"、\"笔顺检字\"逐步找到汉字。\r\n\r\n"
               "带有书写笔顺动画的汉字，点击右边的大字即可观看笔顺演示；\"笔顺学习\"可练习汉字的书写笔顺。");
}

QString wubiOfCharacter(const QString& text) {
    return QStringLiteral("select id,zi,wu86,wu98 from azi where zi = '") + sqlEscape(text) + QStringLiteral("'");
}

// Sorted before the limit, so a short prefix gives the first 100 codes in order.
QString charactersOfWubi(const QString& code) {
    return QStringLiteral("select id,zi,wu86,wu98 from azi where wu86 like  '") + sqlEscape(code) +
           QStringLiteral("%' order by wu86 asc limit 100");
}

QString wubiLine(const QString& zi, const QString& wu86, const QString& wu98) {
    return QStringLiteral("【汉字】") + zi + QStringLiteral("  【86版】") + wu86 + QStringLiteral("  【98版】") + wu98;
}

} // namespace mozhi::characters
