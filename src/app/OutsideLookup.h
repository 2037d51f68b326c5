#pragma once

#include "common/CrossLookup.h"

#include <QString>
#include <functional>
#include <optional>

namespace mozhi {

// A lookup started from outside the program (`mozhi TEXT`, a second start, the desktop entry's
// action): which dictionary receives the text.
struct LookupRoute {
    LookupDictionary dictionary;
    QString text;
};

// One Chinese character: the character dictionary; two to four Chinese characters that form an
// idiom: the idiom dictionary; other Chinese text: the word dictionary; text without Chinese: the
// English dictionary. The text is trimmed, stripped of control characters and cut to
// MaxLookupLength characters; an empty text has no route.
inline constexpr int MaxLookupLength = 64;
std::optional<LookupRoute> routeLookup(const QString& text, const std::function<bool(const QString&)>& isIdiom);

// Whether the idiom table has exactly this idiom.
bool isIdiom(const QString& text);

// Routes the text and hands it to its dictionary, shown in front. Where that dictionary is not
// part of the program, Chinese text goes to the idiom dictionary and anything else only brings
// the main window forward.
void lookupFromOutside(const QString& text);

// Opens the search over every dictionary (查全部) in front, with the text.
void searchEverywhere(const QString& text);

} // namespace mozhi
