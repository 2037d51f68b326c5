#pragma once

#include <QPalette>
#include <QString>
#include <optional>

namespace mozhi {

// A skin file ("skin/<n>.skn" below the working directory) holds a palette and a style sheet,
// applied together to the whole application:
//
//   ; comment
//   [palette]
//   window = #d6e4f5          one line per colour role (names as in palette(), lower case, dashed)
//   ...
//   [style]
//   QMenuBar { ... }          the rest of the file is a Qt style sheet
struct Skin {
    QPalette palette;
    QString styleSheet;
};

// The skin a file's text describes, or nothing when the text is not a skin (no [palette] or
// [style] section, an unknown role, a colour that does not parse).
std::optional<Skin> parseSkin(const QString& text, const QPalette& base);

// Applies a skin file to every window; a file that is missing or broken changes nothing and
// returns false.
bool loadSkin(const QString& file);
// Back to the look the program has without a skin.
void resetSkin();
QString skinFile(const QString& number);

} // namespace mozhi
