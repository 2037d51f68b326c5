#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>

// Readers of the input formats that several lexicon builders share (INPUTS.md describes them).
namespace mozhi::contentgen::formats {

// Folder of the Debian data files (/usr/share). MOZHI_SYSTEM_SHARE replaces it, so that the
// builders can run on a miniature tree of samples.
QString systemShare(const QString& relative);

// A UTF-8 text file, or its bzip2-compressed form (path + ".bz2") when only that exists.
QString readMaybeCompressed(const QString& path);
// A JSON file; throws std::runtime_error when it is missing or does not parse.
QJsonDocument readJson(const QString& path);
// A list of JSON objects, one per line and separated by commas, with or without the brackets
// of an array around them (char_base.json).
QJsonArray parseObjectLines(const QString& text);

// Unihan "U+XXXX<TAB>field<TAB>value" lines: field → code point → value, for the fields asked for.
using UnihanFields = QHash<QString, QHash<char32_t, QString>>;
UnihanFields parseUnihan(const QString& text, const QStringList& fields);
// "U+58A8" → 0x58A8; 0 when it is no code point.
char32_t codePointOf(QStringView text);
// The first value of a space-separated list ("8 9" → "8").
QString firstValue(const QString& value);

// CJKRadicals.txt: radical number ("1" to "214", "120'" for a simplified form) → its
// unified ideograph (一, 纟).
QHash<QString, QString> parseCjkRadicals(const QString& text);
// The radical number of a radical-stroke value ("203.3" → "203", "120'.3" → "120'"; of a list
// of values the first).
QString radicalNumberOf(const QString& radicalStroke);

// The data lines of a Rime dictionary: after the header that ends with "...", without the
// disabled entries (lines beginning with '#') and blank lines.
QStringList rimeBody(const QString& text);
// The full code of each single character of a Rime Wubi dictionary: the longest code, the more
// frequent one among codes of that length; codes beginning with 'z' (the pinyin key) are no Wubi.
QHash<QString, QString> longestCodes(const QStringList& lines);
// The stroke sequence of each character of the Rime stroke dictionary, as digits
// (h s p n z → 1 2 3 4 5, anything else dropped). Where a character has several lines the last
// one wins: the mainland supplement follows the main table.
QHash<QString, QString> strokeSequences(const QStringList& lines);
// "hspnz" letters → "12345" digits.
QString strokeDigits(const QString& letters);

// Comma-separated values with double-quoted fields ("" inside quotes is one quote).
QList<QStringList> parseCsv(const QString& text);

// One CC-CEDICT line: "Traditional Simplified [pin1 yin1] /sense 1/sense 2/".
struct CedictEntry {
    QString traditional;
    QString simplified;
    QString pinyin; // as written, with tone numbers
    QStringList senses;
};
// False for comments, blank and malformed lines.
bool parseCedictLine(const QString& line, CedictEntry& entry);
// The English glosses of CC-CEDICT entries as a Chinese dictionary shows them: a heading that
// marks them as English, then one line per reading ("[mò] ink stick; China ink").
QString cedictGloss(const QList<CedictEntry>& entries);
// Every entry of a CC-CEDICT file, in file order.
QList<CedictEntry> readCedict(const QString& path);

// How common each word and character of pinyin-pro's complete list is, as a rank: 10 times the
// negative logarithm of its frequency, rounded ("中国", 1.29e-07 → 69), so a smaller rank is a
// commoner word. kUnranked for what the list lacks.
inline constexpr int kUnranked = 1000;
QHash<QString, int> readFrequencyRanks(const QString& completeJson);
// A sense as readers want it: a reference "塊|块[kuai4]" becomes "块[kuài]", pinyin in
// brackets gets tone marks, the measure-word label "CL:" becomes "量词：".
QString readableSense(const QString& sense);

} // namespace mozhi::contentgen::formats
