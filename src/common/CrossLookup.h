#pragma once

#include "common/Windows.h"

#include <QString>
#include <optional>

namespace mozhi {

// A dictionary that other windows can hand a text to: it fills its search boxes, which runs its
// own type-ahead search.
class LookupTarget {
public:
    virtual ~LookupTarget() = default;
    virtual void searchFromOutside(const QString& text) = 0;
};

enum class LookupRule {
    Character, // the first character; nothing unless it is a double-byte character
    Word,      // the first two characters (or the whole of a one-character text); nothing
               // unless that contains a double-byte character
    English,   // Chinese of two or more characters: the first two; otherwise the whole text;
               // always handed over, even empty
};

// The lookup text of a (trimmed) selection under a rule, or nothing when the rule says so.
std::optional<QString> lookupText(LookupRule rule, const QString& selection);

// Takes the selection, trims it, derives the lookup text and hands it to the target dictionary,
// then shows and restores the target unless it is the sender itself. A target that is not part
// of the build, or a text that fails its rule, does nothing.
void crossLookup(LookupDictionary target, LookupRule rule, const QString& selection, const QWidget* sender);

} // namespace mozhi
