/*
 * Cuts a selection down to a lookup text by the given rule and hands it to another dictionary's
 * window, which is brought forward afterwards.
 */
#include "common/CrossLookup.h"

#include "store/Gbk.h"

namespace mozhi {

std::optional<QString> lookupText(LookupRule rule, const QString& selection) {
    const int chars = gbk::charCount(selection);
    switch (rule) {
    case LookupRule::Character: {
        const QString first = gbk::leftChars(selection, 1);
        if (!gbk::containsDoubleByte(first))
            return std::nullopt;
        return first;
    }
    case LookupRule::Word: {
        // The cut comes before the test: "a中文" gives "a中" and passes, while "ab中" gives "ab" and
        // yields nothing.
        const QString text = chars > 1 ? gbk::leftChars(selection, 2) : selection;
        if (!gbk::containsDoubleByte(text))
            return std::nullopt;
        return text;
    }
    case LookupRule::English:
        if (gbk::containsDoubleByte(selection) && chars > 1)
            return gbk::leftChars(selection, 2);
        return selection;
    }
    return std::nullopt;
}

void crossLookup(LookupDictionary target, LookupRule rule, const QString& selection, const QWidget* sender) {
    const std::optional<QString> text = lookupText(rule, selection.trimmed());
    if (!text)
        return;
    QWidget* window = windows::find(windowOf(target));
    // The cast gives null both for a window that was not found and for one that takes no lookups.
    auto* receiver = dynamic_cast<LookupTarget*>(window);
    if (!receiver)
        return;
    receiver->searchFromOutside(*text);
    // A sender looking up in itself still searches; just the restoring is skipped.
    if (window != sender)
        windows::restoreAndShow(window);
}

} // namespace mozhi
