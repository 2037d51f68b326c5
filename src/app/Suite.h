#pragma once

#include "common/Windows.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

namespace mozhi {

class MainWindow;

// Creates and owns every window, once, hidden, in the fixed order; windows are shown and hidden
// afterwards, never destroyed until the program ends. Each is registered in the window table
// (common/Windows.h) as it is created, so later windows may rely on earlier ones. A window whose
// content files cannot be used (or whose content fails while it is made) is left out: it is absent
// from the table like a window not built, and the suite knows why.
class Suite {
public:
    // mainMade, when given, runs as soon as the main window is made, before any other window: the
    // program shows it then, and the user sees it while the rest are made.
    explicit Suite(const std::function<void(MainWindow*)>& mainMade = {});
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

    // Why a window of the table is not part of the suite (its content); empty when it is.
    QString unavailable(WindowId id) const { return m_unavailable.value(id); }
    // One text per content file that cannot be used, naming the windows left out for it; empty
    // when every window's content opened.
    QStringList contentProblems() const { return m_problems; }

private:
    bool contentUsable(WindowId id);
    void add(WindowId id, QWidget* window);
    void release();

    QList<QWidget*> m_created; // in creation order, released in reverse
    QHash<WindowId, QString> m_unavailable;
    QStringList m_problems;
};

} // namespace mozhi
