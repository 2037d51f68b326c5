#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The translation aid's reading of a text: English words, and Chinese cut into the longest
// headwords the dictionary knows.
namespace mozhi::gloss {

struct Piece {
    enum Kind { English, Chinese, Other };
    QString text;
    Kind kind = Other;
    bool operator==(const Piece&) const = default;
};

// The longest Chinese headword tried at any position, in characters.
inline constexpr int kLongest = 8;

// Every text a Chinese headword could be: each run of ideographs' substrings of 1 to kLongest
// characters. What the dictionary holds of them is looked up at once.
QStringList chineseCandidates(const QString& text);

// The text cut into pieces: runs of Latin letters (with inner apostrophes and hyphens) are
// English words; runs of ideographs are cut greedily from the left into the longest headword
// found in known, else one character; everything else (blanks, digits, punctuation) is Other.
QList<Piece> segment(const QString& text, const QSet<QString>& known);

} // namespace mozhi::gloss
