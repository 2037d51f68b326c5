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
// Where a window with its frame goes on a work area: moved (and, where larger than the area,
// shrunk towards its minimum) so that the frame lies inside it; where even the minimum does not
// fit, the title bar stays visible at the top left. Returns the window's own (client) geometry.
QRect fittedGeometry(const QRect& client, const QMargins& frame, const QRect& available, const QSize& minimum);
// Fits a shown window into the desktop's work area as above. A window whose frame the window
// manager has not told yet is assumed to have a title bar of the style's height.
void fitIntoScreen(QWidget* window);
// Fits every top-level window of the program as it is shown, and once more as soon as its frame
// is known. Returns the filter that does it (owned by the application; deleting it stops it).
QObject* fitWindowsAsShown(QObject* application);
// Shows a window in its current state and brings it to the front.
void showInFront(QWidget* window);
// The same for one of the program's windows; nothing when it is not part of the build.
void showIfPresent(WindowId id);

} // namespace windows
} // namespace mozhi
