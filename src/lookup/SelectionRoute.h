#pragma once

#include <QString>
#include <functional>

// What text selected (or copied) in another program is looked up as, for the pop-up that shows it.
namespace mozhi::selection {

// The most of a selection that is read: a longer one is cut (a whole page selected by accident
// must not hold the program up).
inline constexpr int kMostRead = 2000;
// The longest text looked up as one word or idiom, and the longest English phrase.
inline constexpr int kLongestWord = 12;
inline constexpr int kLongestEnglish = 64;

enum class Kind {
    None,      // nothing to look up: blank, digits or signs only
    Character, // one Chinese character
    Word,      // a word or idiom of the dictionaries (isHeadword), as it stands
    Sentence,  // Chinese text longer than a word: its words one by one
    English,   // text without Chinese that has Latin letters
};

struct Route {
    Kind kind = Kind::None;
    QString text;     // the text looked up: cleaned, Chinese made simplified where the typed form is
                      // not a headword, cut to kMostRead
    bool cut = false; // the selection was longer than kMostRead
    bool operator==(const Route&) const = default;
};

// The selection cleaned (control characters and blanks made one blank, full-width letters
// narrowed, trimmed, cut to kMostRead) and routed. isHeadword tells whether the word or idiom
// dictionary has a text as a headword; simplify makes traditional text simplified.
Route route(const QString& selection, const std::function<bool(const QString&)>& isHeadword,
            const std::function<QString(const QString&)>& simplify);

} // namespace mozhi::selection
