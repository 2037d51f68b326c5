/*
 * Derives the labels of a poem (genre, dynasty, category, title) from its text, tone pattern and
 * tags, and tidies titles and biographies. For a genre, shiGenre first looks for a ballad by
 * section or title and otherwise lets genreFromForm judge by the number and length of the clauses.
 * walkClauses cuts both the text and its tone pattern, so the two break at the same places and
 * isRegulated can test them side by side. The title checks share baseTitle, which strips numbering
 * and notes. Nothing is kept between calls except constant tables, so the functions can be called
 * in any order.
 */
#include "literature/Poetry.h"

#include "literature/Shared.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace mozhi::contentgen::lit {

namespace {

// dynastyItemsMatching returns its matches in the order of this list.
const QStringList& dynastyList() {
    static const QStringList items = {QStringLiteral("秦"),   QStringLiteral("汉"),   QStringLiteral("魏晋"),
                                      QStringLiteral("南北"), QStringLiteral("隋"),   QStringLiteral("唐"),
                                      QStringLiteral("五代"), QStringLiteral("宋"),   QStringLiteral("辽"),
                                      QStringLiteral("金"),   QStringLiteral("元"),   QStringLiteral("明"),
                                      QStringLiteral("清"),   QStringLiteral("近代"), QStringLiteral("现代")};
    return items;
}

// Unknown stands for any symbol other than the two tone marks; it takes part in no check, so a gap
// in the pattern counts neither for nor against the poem.
enum class Tone { Level, Oblique, Unknown };

Tone toneOf(QChar c) {
    if (c == QChar(0x5E73)) // 平
        return Tone::Level;
    if (c == QChar(0x4EC4)) // 仄
        return Tone::Oblique;
    return Tone::Unknown;
}

// The regulated-verse rules on a tone pattern: the even positions of a line alternate, the two lines
// of a couplet are opposed on the second character and each couplet sticks to the one before, and
// the couplets rhyme on a level tone. A few breaches are allowed (one in five checks), as poets
// allowed themselves and as polyphonic characters blur the pattern.
bool isRegulated(const QStringList& clauses, const QStringList& pattern, int length) {
    // toneClauses returns an empty list when the pattern does not fit the text, and such a poem
    // ends here as not regulated.
    if (pattern.size() != clauses.size())
        return false;
    // Every line must have exactly the expected length, which also keeps the fixed positions read
    // below within range.
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        if (pattern.at(i).size() != length)
            return false;
    }
    // Positions count from zero: 1, 3 and 5 are the second, fourth and sixth characters. The
    // caller passes only 5 or 7 as length.
    const QList<int> even = length == 5 ? QList<int>{1, 3} : QList<int>{1, 3, 5};
    int checks = 0, breaches = 0;
    // The last argument says whether the two tones should be equal; a pair that does the opposite
    // is a breach.
    auto check = [&](Tone a, Tone b, bool same) {
        if (a == Tone::Unknown || b == Tone::Unknown)
            return;
        ++checks;
        if ((a == b) != same)
            ++breaches;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString& line = pattern.at(i);
        for (qsizetype j = 0; j + 1 < even.size(); ++j)
            check(toneOf(line.at(even.at(j))), toneOf(line.at(even.at(j + 1))), false);
        // An odd index is the second line of a couplet: its second character must oppose that of
        // the line before, and its last character must be level.
        if (i % 2 == 1) {
            check(toneOf(pattern.at(i - 1).at(1)), toneOf(line.at(1)), false);
            check(toneOf(line.at(length - 1)), Tone::Level, true);
        } else if (i > 0) {
            // The first line of a later couplet must agree with the line before it on the second
            // character.
            check(toneOf(pattern.at(i - 1).at(1)), toneOf(line.at(1)), true);
        }
    }
    // Eight full lines of five give 8 checks inside the lines, 8 for opposition and rhyme and 3
    // between couplets: 19, so 3 breaches pass. Short poems may have one breach, and a pattern
    // without a single usable check is not regulated.
    return checks > 0 && breaches <= std::max(1, checks / 5);
}

// Reduces a title to its bare name: "塞下曲六首（其一）" becomes "塞下曲". Trimming has to come before the cut
// at the first space, or a leading space would leave nothing. The ordinal goes before the count
// because both are anchored at the end: "秋兴八首其一" becomes "秋兴八首" and then "秋兴".
QString baseTitle(const QString& title) {
    static const QRegularExpression brackets(QStringLiteral("（[^）]*）|\\([^)]*\\)"));
    static const QRegularExpression counted(QStringLiteral("[一二三四五六七八九十百]+首$"));
    static const QRegularExpression ordinal(QStringLiteral("其[一二三四五六七八九十百〇]+$"));
    QString t = title;
    t.remove(brackets);
    t = t.trimmed();
    t = t.section(QLatin1Char(' '), 0, 0);
    t.remove(ordinal);
    t.remove(counted);
    return t.trimmed();
}

} // namespace

// There is no default case, so a compiler can warn when a new collection is not handled; the empty
// result after the switch is only for values outside the cases.
QString dynastyOf(PoemCollection collection) {
    switch (collection) {
    case PoemCollection::Shijing:
    case PoemCollection::Chuci:
        return QStringLiteral("先秦");
    case PoemCollection::Caocao:
        return QStringLiteral("东汉");
    case PoemCollection::Tang:
        return QStringLiteral("唐");
    case PoemCollection::Wudai:
        return QStringLiteral("五代");
    case PoemCollection::SongShi:
    case PoemCollection::SongCi:
        return QStringLiteral("宋");
    case PoemCollection::Yuanqu:
        return QStringLiteral("元");
    case PoemCollection::Nalan:
        return QStringLiteral("清");
    }
    return {};
}

// Matches by containment, so "先秦" finds "秦" and "东汉" finds "汉", and a text naming two dynasties,
// such as "隋唐", returns both. Two items are searched by one character, so that "西晋" still finds
// "魏晋".
QStringList dynastyItemsMatching(const QString& nd) {
    QStringList out;
    for (const QString& item : dynastyList()) {
        QString pattern = item;
        if (item == QStringLiteral("五代"))
            pattern = QStringLiteral("五");
        else if (item == QStringLiteral("魏晋"))
            pattern = QStringLiteral("晋");
        if (nd.contains(pattern))
            out << item;
    }
    return out;
}

namespace {

// Any white space ends a clause, the ideographic space included. The range test comes first
// because the cast to 16 bits would cut a larger code point down to an unrelated character.
bool isClauseBreak(char32_t c) {
    static const QString marks = QStringLiteral("，。？！；：、,.?!;:");
    return QChar::isSpace(c) || (c < 0x10000 && marks.contains(QChar(char16_t(c))));
}

// Walks one line of text, leaving out bracketed notes and marks; with tones (the line's tone
// pattern, one symbol per character of the line) it collects the tone of each kept character too.
bool walkClauses(const QString& line, const QString* tones, QStringList& clauses, QStringList* toneClauses) {
    // Works on whole code points, so that a rare character outside the 16-bit range takes one
    // position, as its tone symbol does.
    const QList<uint> text = line.toUcs4();
    QList<uint> pattern;
    if (tones) {
        // The pattern must mirror the line symbol for symbol, punctuation included; otherwise the
        // line is refused before anything is appended.
        pattern = tones->toUcs4();
        if (pattern.size() != text.size())
            return false;
    }
    static const QString open = QStringLiteral("（([【");
    static const QString close = QStringLiteral("）)]】");
    // One counter serves all kinds of brackets, so nested notes are skipped whole. It starts anew
    // with each line: an unclosed bracket drops the rest of its own line only.
    int depth = 0;
    QString clause, tone;
    // Clause and tones are added together, which keeps the two lists parallel. Empty clauses are
    // skipped, so a mark followed by a space does not produce one.
    auto flush = [&] {
        if (!clause.isEmpty()) {
            clauses << clause;
            if (toneClauses)
                *toneClauses << tone;
        }
        clause.clear();
        tone.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i);
        if (c < 0x10000 && open.contains(QChar(char16_t(c)))) {
            ++depth;
            continue;
        }
        if (c < 0x10000 && close.contains(QChar(char16_t(c)))) {
            // A stray closing bracket is ignored; a negative depth would cancel the next opening
            // one and let its note into the verse.
            depth = std::max(0, depth - 1);
            continue;
        }
        if (depth > 0)
            continue;
        if (isClauseBreak(c)) {
            flush();
            continue;
        }
        // The test below relies on the order of Qt's category values, where the punctuation and
        // symbol categories lie next to each other.
        const QChar::Category cat = QChar::category(c);
        // Quotes and other marks inside a clause are not characters of the verse; "□" stands for a
        // lost character and counts.
        if (c != 0x25A1 && cat >= QChar::Punctuation_Connector && cat <= QChar::Symbol_Other)
            continue;
        clause += QString::fromUcs4(&c, 1);
        if (tones) {
            const char32_t t = pattern.at(i);
            // A symbol outside the 16-bit range becomes a single "?", so the clause has one unit
            // per character, as the length test in isRegulated needs, and toneOf reads it as
            // unknown.
            tone += t < 0x10000 ? QChar(char16_t(t)) : QChar(u'?');
        }
    }
    // The last clause of a line often has no closing mark and would be lost without this.
    flush();
    return true;
}

// Tone clauses aligned with the clauses of the text, or none when the pattern does not mirror the
// text character by character.
QStringList toneClauses(const QStringList& lines, const QStringList& strains) {
    // All or nothing: a single line that does not fit discards the whole pattern, since the tone
    // clauses would no longer line up with those of the text.
    if (lines.size() != strains.size())
        return {};
    QStringList clauses, tones;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!walkClauses(lines.at(i), &strains.at(i), clauses, &tones))
            return {};
    }
    return tones;
}

} // namespace

// The end of a line closes a clause even without a mark. The result of walkClauses can be ignored,
// because it fails only when a tone pattern is given.
QStringList poemClauses(const QString& text) {
    QStringList clauses;
    for (const QString& line : text.split(QLatin1Char('\n')))
        walkClauses(line, nullptr, clauses, nullptr);
    return clauses;
}

// Chooses by clause length first, then by number of clauses, and asks for the tones only where
// they decide between two names. Text without any clause gives an empty genre.
QString genreFromForm(const QStringList& lines, const QStringList& strains) {
    const QStringList clauses = poemClauses(lines.join(QLatin1Char('\n')));
    if (clauses.isEmpty())
        return {};
    QHash<int, int> byLength;
    for (const QString& c : clauses)
        ++byLength[codePoints(c)];
    int length = 0, most = 0;
    for (auto it = byLength.cbegin(); it != byLength.cend(); ++it) {
        // On a tie the longer length wins, so the result does not depend on the order of the hash:
        // four clauses of 5 and four of 7 give 7.
        if (it.value() > most || (it.value() == most && it.key() > length)) {
            length = it.key();
            most = it.value();
        }
    }
    const int count = int(clauses.size());
    // Means something only for lengths 5 and 7; the branches below use it only once the length is
    // known to be one of these.
    const QString prefix = length == 5 ? QStringLiteral("五") : QStringLiteral("七");
    // Three quarters of the clauses must have the main length: of 20 clauses, 15 of seven
    // characters give "七古", while 14 give "杂言".
    if (byLength.size() > 1) {
        // A long poem with a few lines of other lengths is still an old-style poem of its main length.
        if ((length == 5 || length == 7) && most * 4 >= count * 3)
            return prefix + QStringLiteral("古");
        return QStringLiteral("杂言");
    }
    if (length == 4)
        return QStringLiteral("四古");
    if (length == 6)
        return QStringLiteral("六古");
    if (length != 5 && length != 7)
        return QStringLiteral("杂言");
    // Four clauses are enough for this name; their tones are not tested.
    if (count == 4)
        return prefix + QStringLiteral("绝");
    if (count < 4)
        return prefix + QStringLiteral("言");
    // An odd number of clauses cannot form couplets, so the tone pattern is not even cut up for
    // it.
    const bool regulated = count % 2 == 0 && isRegulated(clauses, toneClauses(lines, strains), length);
    if (count == 8)
        return prefix + (regulated ? QStringLiteral("律") : QStringLiteral("古"));
    if (count >= 10 && count % 2 == 0)
        return prefix + (regulated ? QStringLiteral("排") : QStringLiteral("古"));
    // Reached with five to seven clauses and with odd numbers above eight.
    return prefix + QStringLiteral("古");
}

// Drops a leading section name, which must be followed by white space and further text: "相和歌辞 长歌行"
// becomes "长歌行". Without a match the title comes back exactly as given. The section pointer may be
// null.
QString stripBalladSection(const QString& title, bool* section) {
    static const QRegularExpression re(QStringLiteral("^(?:\\p{Han}{2}[歌曲]辞|杂歌谣辞|新乐府辞)\\s+(\\S.*)$"));
    const QRegularExpressionMatch m = re.match(title.trimmed());
    if (section)
        *section = m.hasMatch();
    return m.hasMatch() ? m.captured(1).trimmed() : title;
}

bool isBalladTitle(const QString& title) {
    static const QStringList old = {
        QStringLiteral("将进酒"),     QStringLiteral("出塞"),         QStringLiteral("入塞"),
        QStringLiteral("关山月"),     QStringLiteral("蜀道难"),       QStringLiteral("行路难"),
        QStringLiteral("长相思"),     QStringLiteral("塞下曲"),       QStringLiteral("塞上曲"),
        QStringLiteral("从军行"),     QStringLiteral("清平调"),       QStringLiteral("子夜歌"),
        QStringLiteral("子夜吴歌"),   QStringLiteral("子夜四时歌"),   QStringLiteral("凉州词"),
        QStringLiteral("长干曲"),     QStringLiteral("长干行"),       QStringLiteral("渭城曲"),
        QStringLiteral("游子吟"),     QStringLiteral("列女操"),       QStringLiteral("玉阶怨"),
        QStringLiteral("秋夜曲"),     QStringLiteral("江南曲"),       QStringLiteral("江南词"),
        QStringLiteral("采莲曲"),     QStringLiteral("燕歌行"),       QStringLiteral("少年行"),
        QStringLiteral("兵车行"),     QStringLiteral("丽人行"),       QStringLiteral("老将行"),
        QStringLiteral("桃源行"),     QStringLiteral("洛阳女儿行"),   QStringLiteral("琵琶引"),
        QStringLiteral("哀江头"),     QStringLiteral("哀王孙"),       QStringLiteral("独不见"),
        QStringLiteral("金缕衣"),     QStringLiteral("白头吟"),       QStringLiteral("梁甫吟"),
        QStringLiteral("短歌行"),     QStringLiteral("乌夜啼"),       QStringLiteral("陌上桑"),
        QStringLiteral("长歌行"),     QStringLiteral("猛虎行"),       QStringLiteral("战城南"),
        QStringLiteral("春江花月夜"), QStringLiteral("杨柳枝"),       QStringLiteral("竹枝词"),
        QStringLiteral("长信怨"),     QStringLiteral("有所思"),       QStringLiteral("巫山高"),
        QStringLiteral("侠客行"),     QStringLiteral("妾薄命"),       QStringLiteral("昭君怨"),
        QStringLiteral("明妃曲"),     QStringLiteral("饮马长城窟行"), QStringLiteral("苦寒行"),
        QStringLiteral("陇西行"),     QStringLiteral("陇头吟"),       QStringLiteral("折杨柳"),
        QStringLiteral("公无渡河"),   QStringLiteral("箜篌引"),       QStringLiteral("乌栖曲"),
        QStringLiteral("襄阳歌")};
    // Endings that mark a short title as a ballad even when the list above does not have it.
    static const QString suffixes = QStringLiteral("行曲引吟谣词辞操");
    const QString base = baseTitle(title);
    if (base.isEmpty())
        return false;
    for (const QString& o : old) {
        // Names of three or more characters also count at the end of a longer title. Two-character
        // names must match whole, since they could too easily close an unrelated title.
        if (base == o || (o.size() >= 3 && base.endsWith(o)))
            return true;
    }
    // "琵琶行" passes through its ending, "长恨歌" does not, and "宫词" is excluded although its ending
    // would fit.
    return base.size() >= 2 && base.size() <= 4 && suffixes.contains(base.back()) && base != QStringLiteral("宫词");
}

// The ballad test comes before the form: a ballad of four seven-character lines is "乐府", not "七绝".
// The title has to be simplified already, as the list of names is.
QString shiGenre(const QStringList& lines, const QStringList& strains, const QString& simplifiedTitle,
                 bool balladSection) {
    if (balladSection || isBalladTitle(simplifiedTitle))
        return QStringLiteral("乐府");
    return genreFromForm(lines, strains);
}

// Joins the tune name, cut at its first dot, with the first clause: "水调歌头" and "明月几时有，把酒问青天。" give
// "水调歌头·明月几时有". If one of the two is missing the other stands alone.
QString ciTitle(const QString& rhythmic, const QStringList& lines) {
    static const QRegularExpression dot(QStringLiteral("[・·]"));
    const QString tune = rhythmic.section(dot, 0, 0).trimmed();
    // Only the first line is looked at; value() gives an empty string for a poem without lines,
    // where at() would be out of range.
    const QStringList clauses = poemClauses(lines.value(0));
    const QString opening = clauses.value(0);
    if (tune.isEmpty())
        return opening.isEmpty() ? QStringLiteral("无题") : opening;
    return opening.isEmpty() ? tune : tune + QStringLiteral("·") + opening;
}

// Unifies the two forms of the middle dot and turns each run of blanks into one plain space. The
// result is never empty, so it can be used as a node or poem title directly.
QString cleanTitle(const QString& title) {
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]+"));
    QString t = title;
    t.replace(QChar(0x30FB), QChar(0x00B7));
    t.replace(blanks, QStringLiteral(" "));
    t = t.trimmed();
    return t.isEmpty() ? QStringLiteral("无题") : t;
}

QString categoryFromTags(const QStringList& tags) {
    static const QSet<QString> categories = {
        QStringLiteral("怀古"),   QStringLiteral("记时"), QStringLiteral("静物"), QStringLiteral("动物"),
        QStringLiteral("山水"),   QStringLiteral("酬赠"), QStringLiteral("答谢"), QStringLiteral("边塞"),
        QStringLiteral("送别"),   QStringLiteral("记景"), QStringLiteral("羁旅"), QStringLiteral("田园"),
        QStringLiteral("论人生"), QStringLiteral("记物"), QStringLiteral("闺情"), QStringLiteral("题物"),
        QStringLiteral("记人"),   QStringLiteral("代简"), QStringLiteral("论政"), QStringLiteral("留别"),
        QStringLiteral("记兵"),   QStringLiteral("记事"), QStringLiteral("人民"), QStringLiteral("怀人"),
        QStringLiteral("题画"),   QStringLiteral("记游"), QStringLiteral("抒怀")};
    // Tags that name the same theme in other words.
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("写景"), QStringLiteral("记景")},     {QStringLiteral("咏物"), QStringLiteral("题物")},
        {QStringLiteral("咏物诗"), QStringLiteral("题物")},   {QStringLiteral("闺怨"), QStringLiteral("闺情")},
        {QStringLiteral("咏史怀古"), QStringLiteral("怀古")}, {QStringLiteral("咏史"), QStringLiteral("怀古")},
        {QStringLiteral("离别"), QStringLiteral("送别")},     {QStringLiteral("写人"), QStringLiteral("记人")},
        {QStringLiteral("思乡"), QStringLiteral("羁旅")},     {QStringLiteral("题画诗"), QStringLiteral("题画")},
        {QStringLiteral("战争"), QStringLiteral("记兵")},     {QStringLiteral("哲理"), QStringLiteral("论人生")},
        {QStringLiteral("忧国忧民"), QStringLiteral("论政")}, {QStringLiteral("思念"), QStringLiteral("怀人")},
        {QStringLiteral("叙事"), QStringLiteral("记事")},     {QStringLiteral("田园诗"), QStringLiteral("田园")},
        {QStringLiteral("山水诗"), QStringLiteral("山水")},   {QStringLiteral("边塞诗"), QStringLiteral("边塞")},
        {QStringLiteral("送别诗"), QStringLiteral("送别")},   {QStringLiteral("抒情"), QStringLiteral("抒怀")}};
    // The first alias found is only remembered: an exact category later in the list still wins.
    // "写景", "送别" gives "送别", while "写景", "思乡" gives "记景". Without any match the result is empty.
    QString alias;
    for (const QString& tag : tags) {
        if (categories.contains(tag))
            return tag;
        if (alias.isEmpty())
            alias = aliases.value(tag);
    }
    return alias;
}

QString replaceComponents(const QString& text, const QHash<QString, QString>& components) {
    if (!text.contains(QLatin1Char('{')))
        return text;
    // The match includes the braces, so the keys of components must include them too. A
    // description longer than 16 characters is left alone.
    static const QRegularExpression re(QStringLiteral("\\{[^{}]{1,16}\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString ch = components.value(m.captured());
        // A description without an entry stays in the text as it was instead of vanishing.
        out += ch.isEmpty() ? m.captured() : ch;
        last = m.capturedEnd();
    }
    // Adds what follows the last match, or the whole text when nothing matched.
    out += text.mid(last);
    return out;
}

// Returns one entry per poem, in the same order: an index into ranks, or -1. The pairs in poems
// must be author first, then title, like the keys.
QList<int> matchRanks(const QList<QPair<QString, QString>>& poems, const QList<RankEntry>& ranks) {
    QHash<QPair<QString, QString>, QList<int>> byKey;
    for (int i = 0; i < ranks.size(); ++i)
        byKey[{ranks.at(i).author, ranks.at(i).title}] << i;
    QList<int> out;
    out.reserve(poems.size());
    for (const auto& p : poems) {
        auto it = byKey.find(p);
        if (it == byKey.end() || it->isEmpty()) {
            out << -1;
            continue;
        }
        // Takes the index out of the list, so each rank is given away once. If ranks 3 and 7 share
        // author and title, three such poems get 3, 7 and -1.
        out << it->takeFirst();
    }
    return out;
}

bool isGenericTitle(const QString& title) {
    static const QSet<QString> generic = {QStringLiteral("句"),     QStringLiteral("又"),   QStringLiteral("诗一首"),
                                          QStringLiteral("詩一首"), QStringLiteral("失题"), QStringLiteral("失題"),
                                          QStringLiteral("断句"),   QStringLiteral("斷句"), QStringLiteral("残句"),
                                          QStringLiteral("殘句"),   QStringLiteral("诗"),   QStringLiteral("詩"),
                                          QStringLiteral("偈"),     QStringLiteral("颂"),   QStringLiteral("頌")};
    // The numbering is stripped first, so "失题二首" is found as "失题". A base of one character or none
    // counts as generic whatever it is.
    const QString base = baseTitle(title);
    return base.size() <= 1 || generic.contains(base);
}

// Compares the whole name, so a longer name that merely contains one of these is not taken as
// unknown.
bool isUnknownAuthor(const QString& name) {
    static const QStringList unknown = {QStringLiteral("佚名"),   QStringLiteral("无名氏"), QStringLiteral("不详"),
                                        QStringLiteral("无名"),   QStringLiteral("阙名"),   QStringLiteral("失名"),
                                        QStringLiteral("無名氏"), QStringLiteral("闕名")};
    return unknown.contains(name.trimmed());
}

QString cleanBiography(const QString& text) {
    QString s = text.trimmed();
    const qsizetype note = s.indexOf(QStringLiteral("底本"));
    // Cuts at the last ideographic space before the note, so the sentence leading into it goes as
    // well. Without such a space the text stays whole.
    if (note > 0) {
        const qsizetype cut = s.lastIndexOf(QChar(0x3000), note);
        if (cut > 0)
            s = s.left(cut);
    }
    // Ci poets' files join two biographies with "--": keep the first.
    const qsizetype second = s.indexOf(QStringLiteral("--"));
    // Only the first "--" is considered, and one within the first 41 characters cuts nothing, as
    // it would leave just a fragment of a biography.
    if (second > 40)
        s = s.left(second);
    return normalizeLines(s);
}

} // namespace mozhi::contentgen::lit
