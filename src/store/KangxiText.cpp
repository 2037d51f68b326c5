/*
 * Builds glyph references and picture paths from a number, zero-padded to the width the pattern
 * expects: 42 gives "&kxr-00042;" and "kangxi/kxr-00042.png".
 */
#include "store/KangxiText.h"

namespace mozhi::kangxitext {

QString glyphReference(int number) {
    return QStringLiteral("&kxr-%1;").arg(number, kGlyphDigits, 10, QLatin1Char('0'));
}

QString glyphFolder() {
    return QStringLiteral("kangxi");
}

QString glyphFile(int number) {
    return glyphFolder() + QStringLiteral("/kxr-%1.png").arg(number, kGlyphDigits, 10, QLatin1Char('0'));
}

QString glyphPattern() {
    return QStringLiteral("&kxr-([0-9]{%1});").arg(kGlyphDigits);
}

QString sectionBreak() {
    return QStringLiteral("\n\n");
}

} // namespace mozhi::kangxitext
