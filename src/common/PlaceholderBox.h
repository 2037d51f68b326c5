#pragma once

#include <QString>

class QAbstractButton;
class QLineEdit;

namespace mozhi {

// What a click does in a box that shows its placeholder (the placeholder is ordinary text, drawn
// in purple; there is no separate empty state).
enum class PlaceholderClick {
    A, // placeholder showing: select all, clear, normal text colour
    B, // placeholder showing: clear; the colour stays as designed
    C, // placeholder showing: clear; in every case the normal text colour
};

// Puts the placeholder into the box in purple and installs the click behaviour. Call it before
// connecting the box's own text handlers, so that setting the placeholder runs no search.
void installPlaceholder(QLineEdit* box, const QString& placeholder, PlaceholderClick behaviour);
bool showsPlaceholder(const QLineEdit* box);
// Puts the placeholder back (in purple) without announcing a change of text: the box no longer
// claims a text that what it filters does not show.
void restorePlaceholder(QLineEdit* box);
QString placeholderOf(const QLineEdit* box);

// Enter in the box acts as a click on the button.
void enterClicks(QLineEdit* box, QAbstractButton* button);

// Keeps the box's text within capacity GBK bytes.
void limitBytes(QLineEdit* box, int capacity);

} // namespace mozhi
