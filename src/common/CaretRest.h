#pragma once

#include <QObject>

namespace mozhi {

// Lets the text caret stop blinking once the user has left the program alone for a while, as
// desktops do, and blink again at the next key or click. A window with a web view is composed
// whole whenever any part of it changes, so a caret blinking in its search box redrew the whole
// window twice a second for as long as it stood open. Returns the filter (owned by the
// application; deleting it lets the caret blink for good).
QObject* restCaretWhenIdle(QObject* application, int idleMs = 10000);

} // namespace mozhi
