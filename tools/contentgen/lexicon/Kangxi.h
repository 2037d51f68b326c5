#pragma once

#include <QString>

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

} // namespace mozhi::contentgen::kangxi
