#pragma once

#include <QString>
#include <functional>

namespace mozhi {

struct ProgramOptions {
    QString programFolder;       // where the content, assets and settings lie
    bool quitAfterStart = false; // smoke check: start, show the main window, end
    bool splash = true;          // false: no splash screen this start, whatever the setting
    // Runs the user-interface loop; tests replace it to see whether it ran.
    std::function<int()> runLoop;
    // Runs once the main window is up (a lookup asked for on the command line).
    std::function<void()> afterStart;
};

// The start sequence: splash (modal), title, every window created in order, then the loop, but
// only if the splash ended with OK. The splash is skipped when the options or the user's setting
// (splashShown) say so. Returns the process exit code.
int runProgram(const ProgramOptions& options);

// The user's choice to see the splash screen at start ("启动时显示启动画面"), kept in tts.ini;
// shown unless the user turned it off.
bool splashShown();
bool setSplashShown(bool shown);

} // namespace mozhi
