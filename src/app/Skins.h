#pragma once

#include <QString>

namespace mozhi {

// A skin is a style sheet file ("skin/<n>.skn" below the working directory) applied to every
// window of the application. A file that cannot be read leaves the current look.
bool loadSkin(const QString& file);
QString skinFile(const QString& number);

} // namespace mozhi
