#pragma once

#include "common/WindowTable.h"

#include <QWidget>

namespace mozhi {

// The single instances of the running program, as the suite created them. A window reaches a
// sibling through here (and a narrow interface), never through the sibling's header; a window
// that is not part of the build is simply absent (null).
namespace windows {

QWidget* find(WindowId id);
template <typename T> T* get(WindowId id) {
    return dynamic_cast<T*>(find(id));
}
void set(WindowId id, QWidget* window);
void clear();

// Hides nothing else: restores a window to normal size (not minimised, not maximised), shows it
// and brings it to the front.
void restoreAndShow(QWidget* window);
// Centres a window on the desktop's work area.
void centreOnDesktop(QWidget* window);
// Shows a window in its current state and brings it to the front.
void showInFront(QWidget* window);
// The same for one of the program's windows; nothing when it is not part of the build.
void showIfPresent(WindowId id);

} // namespace windows
} // namespace mozhi
