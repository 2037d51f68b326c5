#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

namespace mozhi {

// A first-run value that could not be recorded; the main window falls back to its small tool bar.
struct FirstRunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline const QString kProgramKey = QStringLiteral("Software\\MoZhiKyt");
inline const QString kMenuExtKey = QStringLiteral("Software\\Microsoft\\Internet Explorer\\MenuExt");
inline const QString kMenuExtEntry = QStringLiteral("&墨知大辞典查询");

// The first-run steps against the registry layer, in order: records the first-run date, offers the
// desktop launcher once (askShortcut shows the question and makes the launcher on Yes), and adds
// the browser's context-menu entry under an existing key that lacks it. Returns the first-run date
// ("yyyymmdd", empty when the program key could not be opened); throws FirstRunError when a value
// cannot be written.
QString runFirstRunSteps(const QDate& today, const QString& lookupPage, const std::function<void()>& askShortcut);

// Where the first run's launcher goes: the desktop folder the user's settings name (made if they
// name one that is not there yet), else ~/Desktop where it exists, else the application menu.
struct LauncherPlace {
    QString folder;
    bool desktop = true;     // false: the application menu's folder
    bool makeFolder = false; // the folder is to be made first
};
// From the home folder, the text of the user's user-dirs.dirs (empty when there is none), the data
// folder ($XDG_DATA_HOME or ~/.local/share) and which folders exist.
LauncherPlace launcherPlace(const QString& home, const QString& userDirs, const QString& dataHome,
                            const std::function<bool(const QString&)>& isDir);
// The same for this user, from the environment and the files.
LauncherPlace currentLauncherPlace();
// The first run's question for that place.
QString launcherQuestion(const LauncherPlace& place);

// Makes the launcher of the running executable there, named by the application title; the
// failure as one sentence, empty on success.
QString makeLauncher(const LauncherPlace& place);
// The question of the first run; Yes makes the launcher (makeLauncher unless told otherwise) and
// a failure is reported in one message.
void askShortcut(QWidget* parent, const LauncherPlace& place = currentLauncherPlace(),
                 const std::function<QString(const LauncherPlace&)>& make = makeLauncher);

} // namespace mozhi
