#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The parts of "kangxi.db" that can be tried on their own.
namespace mozhi::contentgen::kangxi {

// Stroke count of Kangxi radical number (1 to 214) as the Kangxi dictionary counts it
// (廴 3, 瓦 5, 鬼 10, 龜 16); 0 outside the range.
int radicalStrokes(int number);

// Page order of a kKangXi value ("PPPP.CCD", several values separated by spaces): page × 100 +
// position of the first value in the dictionary proper (D = 0), or -1 when the character only
// has a virtual position there (D = 1) or no page.
int pageOrder(const QString& kangXi);

// The readings of a kHanyuPinyin value ("10001.010:yī,yí 10002.030:yí"), each once, in order,
// joined by ", ".
QString hanyuReadings(const QString& hanyuPinyin);

// The characters of a variant value ("U+9F8D U+2A6D6"), each once; code points that are no
// characters are left out.
QString variantCharacters(const QString& variants);

// One entry of the dictionary's own text, as a volume file of the transcription (kx*.xml) gives it.
struct TextEntry {
    QString headword; // as printed: a character, or a glyph picture "&kxr-01629;"
    QString unicode;  // the headword's unicode attribute as written (sometimes another character's)
    QString volume;   // 卷: "子集上" …, "補遺 子集" and "備考 子集" for the two appendices
    int page = 0;     // page of the transcription's edition (<pb ed="twsj">), 0 before the first
    int strokes = -1; // strokes beyond the radical (<ps n="一部0畫">), -1 where not given
    QString variants; // the forms given under the headword (<an>), as they are printed
    // Reading sections (<ph/>), each a list of senses (<d/>); text before the first <ph/> opens a
    // section of its own. A glyph picture stays in the text as "&kxr-NNNNN;" (five digits).
    QList<QStringList> sections;
};

// The entries of one volume file. The file names its kind: "kx02-" volumes are the 補遺,
// "kx03-" the 備考. Headings that are no entry (a table of contents, the end) are left out. The
// pages run on from file to file: page is where the file begins (the page the file before
// ended on) and becomes the page it ends on. Throws std::runtime_error naming the file, line
// and column where the XML is not well formed.
QList<TextEntry> parseVolume(const QByteArray& xml, const QString& fileName, int& page);

// The text column: senses one per line, reading sections separated by an empty line.
QString joinSections(const QList<QStringList>& sections);

// The numbers ("00145") of the glyph pictures a text refers to, in order, each once.
QStringList glyphNumbers(const QString& text);

// The variants of a character that may lead to its text, in order of trust: its own Unihan
// values (traditional, Z, semantic, specialized semantic, compatibility variants), then the
// characters that name it among theirs, in code point order. Each once, never the character.
using VariantTable = QHash<char32_t, QList<char32_t>>; // one Unihan field: character → its values
QList<char32_t> variantsOf(char32_t character, const QList<const VariantTable*>& fields,
                           const QHash<char32_t, QList<char32_t>>& namedBy);

// The characters a character of the less common characters' set (one object of
// characters_N.json) names as the same as itself: its senses' "same" and "variant" values.
QList<char32_t> sameCharacters(const QJsonObject& entry);

// How an index character reached its text.
enum class TextMatch { Headword = 0, Variant = 1, Attribute = 2 };

// The entries of the text by their headword (NFC, so a compatibility ideograph finds its
// unified character) and by their unicode attribute.
struct TextIndex {
    QList<TextEntry> entries;
    QHash<QString, QList<int>> byHeadword;
    QHash<char32_t, QList<int>> byAttribute;
    explicit TextIndex(QList<TextEntry> all);
};
struct TextLink {
    QList<int> entries; // positions in TextIndex::entries, in text order
    TextMatch match;
};
// The text of an index character: the entries printed under the character itself; else under
// its first variant that has any; else the entries whose unicode attribute names it where the
// attribute agrees (the headword is a glyph picture, or the entry's strokes beyond the radical
// are the character's own). Nothing when none fits.
std::optional<TextLink> linkText(const TextIndex& index, char32_t character, int strokes,
                                 const QList<char32_t>& variants);

} // namespace mozhi::contentgen::kangxi
