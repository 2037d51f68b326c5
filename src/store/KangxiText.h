#pragma once

#include <QString>

// The Kangxi dictionary's own text as kangxi.db keeps it (table kxwen), shared by the content
// builder that writes it and the site that shows it.
namespace mozhi::kangxitext {

// A glyph the text prints that no character encodes is a picture: in the text it stands as
// "&kxr-NNNNN;" (five digits), and its picture lies in the program folder at glyphFile().
inline constexpr int kGlyphDigits = 5;
QString glyphReference(int number);
QString glyphFile(int number);
// The folder of the pictures in the program folder.
QString glyphFolder();
// The pattern of a reference in a text; its first capture is the number.
QString glyphPattern();

// Senses are separated by one line break, reading sections by an empty line.
inline constexpr char16_t kSenseBreak = u'\n';
QString sectionBreak();

} // namespace mozhi::kangxitext
