#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace mozhi::recordings {

// Recordings of a human voice beside the program, in its folder "audio/":
//   syllables/cmn-zhong1.mp3   one toned syllable (ü written v, 5 the neutral tone; the few
//                              syllables outside the usual table with a leading underscore,
//                              cmn-_hm1.mp3, cmn-_lvan2.mp3)
//   words/cmn-中国.mp3          one word or character as a whole
// Nothing here reads the disk: callers pass whether a file (relative to that folder) is there.
using Exists = std::function<bool(const QString& relativePath)>;

// A reading with tone marks as the entries show it, as the recordings name it: "zhōng" →
// "zhong1", "lǜ" → "lv4", "de" → "de5", "M̀" → "m4". Empty when it is no plain syllable (blank,
// ê, digits, anything but Latin letters and the tone marks).
QString numbered(const QString& reading);

// The readings of a character's pinyin field ("zhōng,zhòng"): split at commas (either width)
// and blanks, trimmed, each once, in order.
QStringList readingsOf(const QString& pinyin);

// The recording of one reading, relative to the folder; empty when there is none.
QString syllableFile(const QString& reading, const Exists& exists);

// The recording of a word or character as a whole, relative to the folder; empty when there is
// none or the text cannot be a file's name (a separator, a leading dot, longer than any word).
QString wordFile(const QString& text, const Exists& exists);

// Words of at most this many characters without a recording of their own are read syllable by
// syllable.
constexpr int kShortWord = 4;

// The syllables of a word's pinyin as its entry writes them ("nǐ hǎo", "xī'ān"), in order,
// repeats kept: split at blanks, apostrophes (either kind) and hyphens.
QStringList syllablesOf(const QString& pinyin);

// A short word's syllables, one recording per character in order: a syllable with an r added
// (erhua, "huār") plays as its syllable and then 儿, and a neutral "er" as 儿 read alone when its
// neutral tone has no recording. Empty unless every syllable has a recording and they match the
// characters one for one.
QStringList syllableSequence(const QString& text, const QString& pinyin, const Exists& exists);

// What plays for a reading of text, in order: for one character with its readings given, the
// syllable of every reading when each has one; otherwise the word's own recording; otherwise, for
// a word of at most kShortWord characters with its pinyin given, its syllables in turn. Empty:
// none fits, and the speech voice reads the text.
QStringList forReading(const QString& text, const QString& pinyin, const Exists& exists);

} // namespace mozhi::recordings
