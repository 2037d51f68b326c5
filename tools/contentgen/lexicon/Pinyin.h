#pragma once

#include <QString>
#include <QStringList>

// Pinyin helpers shared by the character, idiom, word and English builders.
namespace mozhi::contentgen::pinyin {

// The syllables of a pinyin text: split on white space, punctuation and other non-letters
// dropped ("āi  mò，dà" → āi, mò, dà). Tone marks are kept.
QStringList syllables(const QString& text);

// A reading or syllable without tone, ü written v, lower case, spaces dropped: the form the
// pinyin keys compare ("Nǚ" → "nv", "ê̄" → "e", "m̀" → "m", "jiā lún" → "jialun").
QString plain(const QString& pinyin);

// Abbreviated pinyin (简拼): the first letter of every syllable, toneless ("yxyy").
QString initials(const QStringList& syllables);
// The first syllable without tone, ü written v ("nǚ ér" → "nv"); empty without syllables.
QString firstToneless(const QStringList& syllables);
// All syllables toneless and run together ("yixinyiyi").
QString joinedToneless(const QStringList& syllables);

// All syllables toneless, each followed by its tone number, run together ("zhong1guo2", "ma5").
QString joinedNumbered(const QStringList& syllables);

// Tone of a syllable with tone marks: 1 to 4, or 5 for an unmarked (neutral) syllable.
int toneOf(const QString& syllable);

// A syllable with a tone number as CC-CEDICT writes it ("mo4", "lu:4", "Mo4", "r5") to tone
// marks ("mò", "lǜ", "Mò", "r"). Text that is no numbered syllable comes back unchanged.
QString markedFromNumbered(const QString& syllable);

// Every numbered syllable of a text to tone marks ("Mo4 xi1 ge1" → "Mò xī gē").
QString markedFromNumberedText(const QString& text);

// Dictionaries cite 一 and 不 in their own tones (yī, bù); word lists often carry the tone they
// take in speech before another syllable (yì dīng, bú shì). Given the word and one syllable per
// character, puts 一 and 不 back to yī and bù. Syllables that do not line up with the
// characters are returned unchanged.
QStringList citationTones(const QString& word, const QStringList& syllables);

// A key that orders pinyin as a dictionary does: by the toneless syllables (a shorter syllable
// before a longer one that begins the same way), then by tones.
QString sortKey(const QStringList& syllables);

} // namespace mozhi::contentgen::pinyin
