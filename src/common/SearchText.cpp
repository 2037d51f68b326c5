#include "common/SearchText.h"

#include "common/Windows.h"

namespace mozhi {

std::optional<QString> askSearchText(const QString& caption) {
    auto* dialog = windows::get<SearchTextDialog>(WindowId::dig);
    if (!dialog)
        return std::nullopt;
    dialog->setCaption(caption);
    if (!dialog->ask())
        return std::nullopt;
    return dialog->text();
}

} // namespace mozhi
