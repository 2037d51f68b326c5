#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace mozhi {

// The shared search-text dialog, as the windows that ask for a search word reach it. Its prompt
// and text stay as the last caller left them; a caller sets only the caption.
class SearchTextDialog {
public:
    virtual ~SearchTextDialog() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setPrompt(const QString& prompt) = 0;
    // Shows the dialog modally; true when the user confirmed it.
    virtual bool ask() = 0;
    virtual QString text() const = 0;
};

// Asks through the suite's dialog under the given caption: the confirmed text, untrimmed, or
// nothing when the dialog was cancelled or is not part of the build.
std::optional<QString> askSearchText(const QString& caption);
// The same with a prompt of the caller's own.
std::optional<QString> askSearchText(const QString& caption, const QString& prompt);

} // namespace mozhi
