#pragma once

#include <QString>

#include <optional>

namespace mozhi {

// Asks for a search text through the small search dialog, under the caller's title. The text
// as entered when "确定" closes it; nothing when it is cancelled or not part of the program.
std::optional<QString> askSearchText(const QString& title);

} // namespace mozhi
