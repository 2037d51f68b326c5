#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a user types is not always what a dictionary's search was made for: traditional characters
// and variants, pinyin with tone marks or numbers, ü, apostrophes, initials, full-width letters.
// These functions map such input onto the forms the searches take. A search runs the text as
// typed first and tries the mapped forms only when that finds nothing, so that what it was made
// for finds what it always found.
namespace mozhi::forms {

// Full-width letters, digits and punctuation made half-width, the ideographic space a blank,
// blanks (and control characters) at the ends dropped and inner runs of them made one blank.
QString narrowed(const QString& text);

// Traditional characters and variants as simplified (OpenCC's t2s, with its phrase table); the
// text unchanged where it has none, or where OpenCC's data cannot be loaded. Thread-safe.
QString simplified(const QString& text);

// Pinyin typed in any form, read.
struct Pinyin {
    QString plain;         // letters only, toneless, ü as v: "zhongguo"
    QString toned;         // tone numbers after the syllables that have one: "zhong1guo2"; empty
                           // when no tone was typed
    QStringList syllables; // the whole syllables ("zhong", "guo"); empty for initials
    QList<int> tones;      // the tone typed for each of them, 0 where none was
    bool initials = false; // letters that are not syllables, read as their initials ("zg")
    bool operator==(const Pinyin&) const = default;
};

// The text read as pinyin: letters a–z and ü (any case, full width too), tone marks, tone
// numbers 1–5 after a syllable, v for ü, blanks and apostrophes between syllables. A text whose
// letters split into syllables (the last may be begun only: "zhongg") is pinyin; letters that do
// not are initials, as input methods read them (at most 8: longer is not a word). Nothing for a
// text with anything else in it (Chinese, other digits or signs) or without letters.
std::optional<Pinyin> pinyin(const QString& text);

// A pinyin letter with a tone mark (ā … ǜ, ń, ḿ; ü and ê unmarked): the bare letter, ü as v, and
// its tone (0 for none); nullopt for any other character.
struct MarkedLetter {
    char letter;
    int tone;
};
std::optional<MarkedLetter> markedLetter(char16_t c);

// A pinyin key table (columns py: toneless syllables run together, tpy: each with its tone
// number, sp: their initials, all ASCII with ü as v; fr: how common, smaller for commoner) asked
// for pinyin typed: the rows whose py begins with the letters typed, those whose tones agree with
// the tones typed first, then by how common and how short they are together (each letter beyond
// weighs as much as a tenfold rarer word: 中国 before 中国画, 模糊 before a rare 馍), in pinyin
// order; initials ask for exactly those initials, the commoner first. Letters that are not yet a
// syllable ("zh") take the rows in pinyin order alone. Only letters and tone digits go into the text. Nothing for fewer
// than two letters.
struct KeyQuery {
    QString where; // "cipy.py>='zhongguo' AND cipy.py<'zhongguo{'"
    QString order; // "(cipy.tpy LIKE 'zhong1guo2%') DESC,(cipy.fr+10*length(cipy.py)),cipy.py"
};
std::optional<KeyQuery> keyQuery(const Pinyin& typed, const QString& table);

// Whether the text is a syllable of Mandarin, toneless, ü as v ("lve", "zhuang").
bool isSyllable(const QString& plain);

// The forms to try, in order, when the text as typed finds nothing: the text narrowed, pinyin
// written plain (toneless, ü as v, no blanks or apostrophes), Chinese made simplified. Never the
// typed text itself; no form twice.
QStringList alternatives(const QString& text);

} // namespace mozhi::forms
