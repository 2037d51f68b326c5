/*
 * Both overloads go through one helper that sets up the shared dialog, runs it and returns its
 * text.
 */
#include "common/SearchText.h"

#include "common/Windows.h"

namespace mozhi {

namespace {
std::optional<QString> ask(const QString& caption, const QString* prompt) {
    auto* dialog = windows::get<SearchTextDialog>(WindowId::SearchWord);
    if (!dialog)
        return std::nullopt;
    dialog->setCaption(caption);
    // A null prompt means leaving alone whatever an earlier caller set, as the dialog keeps it
    // between calls.
    if (prompt)
        dialog->setPrompt(*prompt);
    if (!dialog->ask())
        return std::nullopt;
    return dialog->text();
}
} // namespace

std::optional<QString> askSearchText(const QString& caption) {
    return ask(caption, nullptr);
}

std::optional<QString> askSearchText(const QString& caption, const QString& prompt) {
    return ask(caption, &prompt);
}

} // namespace mozhi
