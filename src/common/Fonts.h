#pragma once

#include <QString>

namespace mozhi {

// The face Chinese text is shown in wherever a window's own face lacks the characters. Left to
// the system's fallback, the Kai face installed for the character dictionary's large character
// would take over every Chinese text of the program.
inline QString chineseUiFamily() { return QStringLiteral("Noto Sans CJK SC"); }

} // namespace mozhi
