#pragma once

#include "common/Windows.h"

#include <QList>

namespace mozhi {

class MainWindow;

// Creates and owns every window, once, hidden, in the fixed order; windows are shown and hidden
// afterwards, never destroyed until the program ends. Each is registered in the window table
// (common/Windows.h) as it is created, so later windows may rely on earlier ones.
class Suite {
public:
    Suite();
    ~Suite();
    Suite(const Suite&) = delete;
    Suite& operator=(const Suite&) = delete;

    // The suite of the running program (the last one created).
    static Suite* instance();

    QWidget* window(WindowId id) const { return windows::find(id); }
    template <typename T> T* get(WindowId id) const { return windows::get<T>(id); }
    MainWindow* mainWindow() const;

    // Puts a window in an empty place of the suite, which then owns it (tests use this to stand
    // in for windows that are not part of the build).
    void adopt(WindowId id, QWidget* window);
    // Puts a stand-in in the place of one of the suite's windows (tests): the suite owns it, and
    // the window it replaces stays, hidden and unreachable, until the suite ends.
    void replace(WindowId id, QWidget* standIn);

private:
    void add(WindowId id, QWidget* window);
    void release();

    QList<QWidget*> m_created; // in creation order, released in reverse
};

} // namespace mozhi
