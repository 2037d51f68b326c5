#pragma once

#include <QString>

class QTextEdit;

namespace mozhi {

// Marks every occurrence of word in a rich-text view red, without regard to case, replacing each
// by replacement (callers pass the word itself, so only the colour changes; the found text keeps
// its own letter case then). Returns the
// positions, in characters, of the occurrences.
QList<int> RearchAndReplace(QTextEdit* view, const QString& word, const QString& replacement);

} // namespace mozhi
