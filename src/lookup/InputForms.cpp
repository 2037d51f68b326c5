/*
 * Turns typed text into the forms a lookup can use: narrowed characters, simplified Chinese, and
 * pinyin read into syllables and tones. The pinyin reader narrows the text, cuts it into chunks at
 * blanks, apostrophes and tone numbers, and splits each chunk against the syllable table; keyQuery
 * then turns the result into SQL conditions. Throughout, ü is written v, so table, reader and keys
 * must agree on that. The syllable tables and the OpenCC converter are set up on first use and
 * kept for the life of the process.
 */
#include "lookup/InputForms.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>
#include <mutex>
#include <opencc/opencc.h>

namespace mozhi::forms {

namespace {

// The syllables of Mandarin in pinyin, toneless, ü written v. The syllabic nasals (m, n, ng, hm,
// hng) are left out: with them, initials such as "mn" would read as two syllables.
const char* const kSyllables[] = {
    "a",     "ai",    "an",    "ang",   "ao",     "ba",     "bai",   "ban",   "bang",   "bao",   "bei",   "ben",
    "beng",  "bi",    "bian",  "biao",  "bie",    "bin",    "bing",  "bo",    "bu",     "ca",    "cai",   "can",
    "cang",  "cao",   "ce",    "cen",   "ceng",   "cha",    "chai",  "chan",  "chang",  "chao",  "che",   "chen",
    "cheng", "chi",   "chong", "chou",  "chu",    "chua",   "chuai", "chuan", "chuang", "chui",  "chun",  "chuo",
    "ci",    "cong",  "cou",   "cu",    "cuan",   "cui",    "cun",   "cuo",   "da",     "dai",   "dan",   "dang",
    "dao",   "de",    "dei",   "den",   "deng",   "di",     "dia",   "dian",  "diao",   "die",   "ding",  "diu",
    "dong",  "dou",   "du",    "duan",  "dui",    "dun",    "duo",   "e",     "ei",     "en",    "eng",   "er",
    "fa",    "fan",   "fang",  "fei",   "fen",    "feng",   "fo",    "fou",   "fu",     "ga",    "gai",   "gan",
    "gang",  "gao",   "ge",    "gei",   "gen",    "geng",   "gong",  "gou",   "gu",     "gua",   "guai",  "guan",
    "guang", "gui",   "gun",   "guo",   "ha",     "hai",    "han",   "hang",  "hao",    "he",    "hei",   "hen",
    "heng",  "hong",  "hou",   "hu",    "hua",    "huai",   "huan",  "huang", "hui",    "hun",   "huo",   "ji",
    "jia",   "jian",  "jiang", "jiao",  "jie",    "jin",    "jing",  "jiong", "jiu",    "ju",    "juan",  "jue",
    "jun",   "ka",    "kai",   "kan",   "kang",   "kao",    "ke",    "kei",   "ken",    "keng",  "kong",  "kou",
    "ku",    "kua",   "kuai",  "kuan",  "kuang",  "kui",    "kun",   "kuo",   "la",     "lai",   "lan",   "lang",
    "lao",   "le",    "lei",   "leng",  "li",     "lia",    "lian",  "liang", "liao",   "lie",   "lin",   "ling",
    "liu",   "lo",    "long",  "lou",   "lu",     "luan",   "lun",   "luo",   "lv",     "lve",   "ma",    "mai",
    "man",   "mang",  "mao",   "me",    "mei",    "men",    "meng",  "mi",    "mian",   "miao",  "mie",   "min",
    "ming",  "miu",   "mo",    "mou",   "mu",     "na",     "nai",   "nan",   "nang",   "nao",   "ne",    "nei",
    "nen",   "neng",  "ni",    "nian",  "niang",  "niao",   "nie",   "nin",   "ning",   "niu",   "nong",  "nou",
    "nu",    "nuan",  "nun",   "nuo",   "nv",     "nve",    "o",     "ou",    "pa",     "pai",   "pan",   "pang",
    "pao",   "pei",   "pen",   "peng",  "pi",     "pian",   "piao",  "pie",   "pin",    "ping",  "po",    "pou",
    "pu",    "qi",    "qia",   "qian",  "qiang",  "qiao",   "qie",   "qin",   "qing",   "qiong", "qiu",   "qu",
    "quan",  "que",   "qun",   "ran",   "rang",   "rao",    "re",    "ren",   "reng",   "ri",    "rong",  "rou",
    "ru",    "rua",   "ruan",  "rui",   "run",    "ruo",    "sa",    "sai",   "san",    "sang",  "sao",   "se",
    "sen",   "seng",  "sha",   "shai",  "shan",   "shang",  "shao",  "she",   "shei",   "shen",  "sheng", "shi",
    "shou",  "shu",   "shua",  "shuai", "shuan",  "shuang", "shui",  "shun",  "shuo",   "si",    "song",  "sou",
    "su",    "suan",  "sui",   "sun",   "suo",    "ta",     "tai",   "tan",   "tang",   "tao",   "te",    "tei",
    "teng",  "ti",    "tian",  "tiao",  "tie",    "ting",   "tong",  "tou",   "tu",     "tuan",  "tui",   "tun",
    "tuo",   "wa",    "wai",   "wan",   "wang",   "wei",    "wen",   "weng",  "wo",     "wu",    "xi",    "xia",
    "xian",  "xiang", "xiao",  "xie",   "xin",    "xing",   "xiong", "xiu",   "xu",     "xuan",  "xue",   "xun",
    "ya",    "yan",   "yang",  "yao",   "ye",     "yi",     "yin",   "ying",  "yo",     "yong",  "you",   "yu",
    "yuan",  "yue",   "yun",   "za",    "zai",    "zan",    "zang",  "zao",   "ze",     "zei",   "zen",   "zeng",
    "zha",   "zhai",  "zhan",  "zhang", "zhao",   "zhe",    "zhei",  "zhen",  "zheng",  "zhi",   "zhong", "zhou",
    "zhu",   "zhua",  "zhuai", "zhuan", "zhuang", "zhui",   "zhun",  "zhuo",  "zi",     "zong",  "zou",   "zu",
    "zuan",  "zui",   "zun",   "zuo",   "lue",    "nue"};

// The length of zhuang, chuang and shuang. A longer entry in kSyllables would not be found by
// split unless this grows too.
constexpr int kLongestSyllable = 6;
// Longer runs that do not split into syllables are refused as initials.
constexpr int kMostInitials = 8;

struct Tables {
    QSet<QString> syllables;
    QSet<QString> prefixes; // every beginning of a syllable, the syllables included
    Tables() {
        // For zhong this stores z, zh, zho, zhon and zhong as prefixes, which lets split accept a
        // last syllable still being typed.
        for (const char* s : kSyllables) {
            const QString syllable = QString::fromLatin1(s);
            syllables.insert(syllable);
            for (int n = 1; n <= syllable.size(); ++n)
                prefixes.insert(syllable.left(n));
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// lue and nue are how many type lüe and nüe.
QString spelled(const QString& syllable) {
    // Runs after the split, so lue and nue must be in kSyllables to be recognised at all, yet the
    // result holds one spelling only. Both spellings have three letters, so offsets into the
    // letters stay valid.
    if (syllable == QLatin1String("lue"))
        return QStringLiteral("lve");
    if (syllable == QLatin1String("nue"))
        return QStringLiteral("nve");
    return syllable;
}

// A run of letters between blanks, apostrophes or a tone number: its letters and the tone marked
// on each (0 for none), and the tone number after it.
struct Chunk {
    QString letters;
    // Runs parallel to letters: whoever appends a letter must append its mark, as the tones are
    // read by letter position.
    QList<int> marks;
    int tone = 0;
};

// Splits letters into whole syllables, longest first; the last piece may be only begun when
// openEnd. False when they do not split.
bool split(const QString& letters, int from, bool openEnd, QList<int>& ends) {
    // Reaching the end means the pieces chosen so far cover everything. ends then holds the offset
    // after each piece, and must have been empty at the first call.
    if (from == letters.size())
        return true;
    const Tables& t = tables();
    // Longest first, with backtracking: nangu tries nang, finds that u starts no syllable, and
    // settles on nan and gu, giving ends 3 and 5. With openEnd, zhongg gives 5 and 6, the g being
    // only begun.
    for (int n = std::min(kLongestSyllable, int(letters.size()) - from); n >= 1; --n) {
        const QString piece = letters.mid(from, n);
        const bool last = from + n == letters.size();
        if (!t.syllables.contains(piece) && !(openEnd && last && t.prefixes.contains(piece)))
            continue;
        ends << from + n;
        if (split(letters, from + n, openEnd, ends))
            return true;
        // Takes back the piece whose remainder did not split, so a failed attempt leaves ends as
        // it was.
        ends.removeLast();
    }
    return false;
}

} // namespace

QString narrowed(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The full-width forms lie at a fixed distance from ASCII: Ａ, 0xFF21, becomes 0x41.
        if (u >= 0xFF01 && u <= 0xFF5E)
            out += QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000 || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    // Trims the ends and joins runs of blanks into one, including those just made from control and
    // format characters.
    return out.simplified();
}

// Returns the text unchanged when OpenCC cannot be opened or the conversion fails, so callers need
// no error path. One lock covers both opening and converting, so calls from several threads take
// turns on the shared converter.
QString simplified(const QString& text) {
    static std::mutex lock;
    static opencc_t converter = nullptr;
    static bool tried = false;
    const std::lock_guard<std::mutex> guard(lock);
    if (!tried) {
        // Set before opening, so that a failed attempt is not repeated at each call.
        tried = true;
        converter = opencc_open("t2s.json");
        // opencc_open reports failure as -1 rather than null; mapping it to null lets one test
        // below cover it.
        if (converter == reinterpret_cast<opencc_t>(-1))
            converter = nullptr;
    }
    if (!converter || text.isEmpty())
        return text;
    const QByteArray in = text.toUtf8();
    char* out = opencc_convert_utf8(converter, in.constData(), size_t(in.size()));
    if (!out)
        return text;
    const QString result = QString::fromUtf8(out);
    // The buffer belongs to OpenCC and must go back through its own function, after the copy into
    // result.
    opencc_convert_utf8_free(out);
    return result;
}

// Expects lower case without tones and ü as v: lv is found, lü is not.
bool isSyllable(const QString& plain) {
    return tables().syllables.contains(plain);
}

// Gives the plain letter and its tone: ǚ becomes v with 3, while ü and ê have tone 0. Plain
// letters yield nothing, and so do capitals and letters with a separate combining mark, so the
// text must be lowered and composed beforehand.
std::optional<MarkedLetter> markedLetter(char16_t c) {
    struct Marked {
        char16_t mark;
        MarkedLetter letter;
    };
    static constexpr Marked kMarked[] = {
        {u'ā', {'a', 1}}, {u'á', {'a', 2}}, {u'ǎ', {'a', 3}}, {u'à', {'a', 4}}, {u'ē', {'e', 1}}, {u'é', {'e', 2}},
        {u'ě', {'e', 3}}, {u'è', {'e', 4}}, {u'ī', {'i', 1}}, {u'í', {'i', 2}}, {u'ǐ', {'i', 3}}, {u'ì', {'i', 4}},
        {u'ō', {'o', 1}}, {u'ó', {'o', 2}}, {u'ǒ', {'o', 3}}, {u'ò', {'o', 4}}, {u'ū', {'u', 1}}, {u'ú', {'u', 2}},
        {u'ǔ', {'u', 3}}, {u'ù', {'u', 4}}, {u'ǖ', {'v', 1}}, {u'ǘ', {'v', 2}}, {u'ǚ', {'v', 3}}, {u'ǜ', {'v', 4}},
        {u'ü', {'v', 0}}, {u'ń', {'n', 2}}, {u'ň', {'n', 3}}, {u'ǹ', {'n', 4}}, {u'ḿ', {'m', 2}}, {u'ê', {'e', 0}}};
    for (const Marked& m : kMarked)
        if (m.mark == c)
            return m.letter;
    return std::nullopt;
}

std::optional<Pinyin> pinyin(const QString& text) {
    // Composition joins a letter and a combining tone mark into the single character that
    // markedLetter knows.
    const QString typed = narrowed(text).normalized(QString::NormalizationForm_C).toLower();
    // Starts with one empty chunk, so last() is valid from the first character on.
    QList<Chunk> chunks(1);
    bool separated = false; // a blank, an apostrophe or a tone number was typed
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z') {
            chunks.last().letters += c;
            chunks.last().marks << 0;
            continue;
        }
        if (u >= '1' && u <= '5') {
            // A tone number needs letters directly before it: "3ma", "ma33" and "ma 3" are all
            // refused.
            if (chunks.last().letters.isEmpty())
                return std::nullopt;
            chunks.last().tone = u == '5' ? 5 : int(u - '0');
            chunks << Chunk{};
            separated = true;
            continue;
        }
        // A new chunk starts only after letters, so several separators in a row leave no empty
        // chunk in the middle.
        if (u == ' ' || u == '\'' || u == 0x2019) {
            if (!chunks.last().letters.isEmpty())
                chunks << Chunk{};
            separated = true;
            continue;
        }
        const std::optional<MarkedLetter> marked = markedLetter(u);
        if (!marked)
            return std::nullopt;
        chunks.last().letters += QLatin1Char(marked->letter);
        chunks.last().marks << marked->tone;
    }
    // A final tone number or separator leaves an empty chunk behind; removing it also makes the
    // last real chunk the one that may be unfinished.
    if (chunks.last().letters.isEmpty())
        chunks.removeLast();
    if (chunks.isEmpty())
        return std::nullopt;

    Pinyin result;
    bool anyTone = false;
    for (int i = 0; i < chunks.size(); ++i) {
        const Chunk& chunk = chunks[i];
        QList<int> ends;
        // Only the last syllable can still be in the making, and a tone number closes it: "zhong
        // g" is read, "g zhong" is not.
        const bool openEnd = i == chunks.size() - 1 && chunk.tone == 0;
        if (!split(chunk.letters, 0, openEnd, ends)) {
            // Letters typed in one go that are not syllables are initials (zg: 中国), without
            // tones of any kind; ü and tone marks belong to syllables.
            const bool marked = std::any_of(chunk.marks.begin(), chunk.marks.end(), [](int m) { return m != 0; });
            if (chunks.size() != 1 || separated || marked || chunk.letters.size() > kMostInitials ||
                chunk.letters.contains(QLatin1Char('v')) || typed.contains(QChar(u'ü')))
                return std::nullopt;
            // The letters go into plain, with syllables and tones left empty. "zh" does not get
            // here, as it begins a syllable and split accepts it.
            return Pinyin{chunk.letters, {}, {}, {}, true};
        }
        int from = 0;
        for (int e = 0; e < ends.size(); ++e) {
            const QString piece = spelled(chunk.letters.mid(from, ends[e] - from));
            int tone = 0;
            // A tone mark may sit on any letter of the syllable, so its whole range is scanned.
            // The number typed after a chunk goes to its last syllable and overrides a mark there:
            // zhongguo2 gives tones 0 and 2 and the toned form zhongguo2.
            for (int k = from; k < ends[e]; ++k)
                tone = chunk.marks[k] ? chunk.marks[k] : tone;
            if (e == ends.size() - 1 && chunk.tone)
                tone = chunk.tone;
            anyTone = anyTone || tone != 0;
            result.plain += piece;
            result.toned += tone ? piece + QString::number(tone) : piece;
            // A piece only begun enters plain but not syllables, so plain can be longer than the
            // syllables joined; keyQuery finds the unfinished rest by that difference.
            if (isSyllable(piece)) {
                result.syllables << piece;
                result.tones << tone;
            }
            from = ends[e];
        }
    }
    // An empty toned form tells keyQuery that no tone was typed and no tone ordering is needed.
    if (!anyTone)
        result.toned.clear();
    return result;
}

// Builds the condition and the order separately, for the caller to set into its own statement. The
// table name is inserted as given, and the table must have the columns py, sp, tpy and fr.
std::optional<KeyQuery> keyQuery(const Pinyin& typed, const QString& table) {
    static const QRegularExpression letters(QStringLiteral("^[a-z]{2,}$"));
    // A single letter is refused, and so is anything but a to z, since plain is placed between SQL
    // quotes without escaping.
    if (!letters.match(typed.plain).hasMatch())
        return std::nullopt;
    const QString t = table + QLatin1Char('.');
    // Initials must equal the whole sp: zg finds two-syllable keys such as that of 中国, not longer
    // ones beginning with zg.
    if (typed.initials)
        return KeyQuery{t + QStringLiteral("sp='") + typed.plain + QLatin1Char('\''),
                        t + QStringLiteral("fr,") + t + QStringLiteral("py")};
    // "{" follows "z" in ASCII, so the range from zhong up to zhong{ holds the keys that begin
    // with zhong. Rows sort by fr plus 10 for each letter, lowest first: fr 30 with 8 letters
    // gives 110 and comes before fr 5 with 12 letters, 125.
    KeyQuery q{t + QStringLiteral("py>='") + typed.plain + QStringLiteral("' AND ") + t + QStringLiteral("py<'") +
                   typed.plain + QStringLiteral("{'"),
               QStringLiteral("(") + t + QStringLiteral("fr+10*length(") + t + QStringLiteral("py)),") + t +
                   QStringLiteral("py")};
    // Letters that are no syllable yet ("zh") begin thousands of rows: those are taken in the
    // index's order, which needs no sorting.
    if (typed.syllables.isEmpty())
        q.order = t + QStringLiteral("py");
    if (!typed.toned.isEmpty()) {
        // A syllable typed without its tone takes any tone: one character of the pattern. A
        // syllable only begun ends the pattern as it was typed.
        QString pattern;
        for (int i = 0; i < typed.syllables.size(); ++i)
            pattern +=
                typed.syllables[i] + (typed.tones.value(i) ? QString::number(typed.tones[i]) : QStringLiteral("_"));
        // Adds the unfinished rest: zhong1g has the one syllable zhong and the plain form zhongg,
        // so the pattern becomes zhong1g.
        pattern += typed.plain.mid(typed.syllables.join(QString()).size());
        static const QRegularExpression safe(QStringLiteral("^[a-z1-5_]+$"));
        // The tone match only sorts and filters nothing: LIKE gives 1 or 0, and DESC puts the
        // matching rows first. For zhongguo2 the pattern is zhong_guo2%, and keys with other tones
        // still follow.
        if (safe.match(pattern).hasMatch())
            q.order = QStringLiteral("(") + t + QStringLiteral("tpy LIKE '") + pattern + QStringLiteral("%') DESC,") +
                      q.order;
    }
    return q;
}

// Lists further spellings to try after the text itself, which is left out along with empty and
// repeated forms. For "nǐ hǎo" that is nihao; for 漢字 it is 汉字.
QStringList alternatives(const QString& text) {
    QStringList out;
    const auto add = [&](const QString& form) {
        if (!form.isEmpty() && form != text && !out.contains(form))
            out << form;
    };
    const QString n = narrowed(text);
    add(n);
    // Initials are passed over, as their letters are an abbreviation and not another spelling.
    if (const std::optional<Pinyin> p = pinyin(n); p && !p->initials)
        add(p->plain);
    add(simplified(n));
    return out;
}

} // namespace mozhi::forms
