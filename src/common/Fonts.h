#pragma once

#include <QString>
#include <QStringList>

namespace mozhi {

// The face Chinese text is shown in wherever a window's own face lacks the characters. Left to
// the system's fallback, the Kai face installed for the character dictionary's large character
// would take over every Chinese text of the program.
inline QString chineseUiFamily() {
    return QStringLiteral("Noto Sans CJK SC");
}

// After it, the faces that hold the rare characters of old texts: the CJK extension blocks B
// and beyond, which the Chinese face lacks (Hanazono Mincho, Debian's fonts-hanazono).
inline QStringList rareCharacterFamilies() {
    return {QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB")};
}

} // namespace mozhi
