#pragma once

#include <QString>
#include <functional>

namespace mozhi {

struct ProgramOptions {
    QString programFolder;       // where the content, assets and settings lie
    bool quitAfterStart = false; // smoke check: start, show the main window, end
    // Runs the user-interface loop; tests replace it to see whether it ran.
    std::function<int()> runLoop;
    // Runs once the main window is up (a lookup asked for on the command line).
    std::function<void()> afterStart;
};

// The start sequence: splash (modal), title, every window created in order, then the loop, but
// only if the splash ended with OK. Returns the process exit code.
int runProgram(const ProgramOptions& options);

} // namespace mozhi
