#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace mozhi::shortcut {

// The desktop's own launcher stands in for a shell link: a freedesktop ".desktop" file in place
// of a ".lnk" file, under the same naming and folder rules.
inline const QString kExtension = QStringLiteral(".desktop");

// The folder of a special-folder number: 0 the desktop, 26 the user's application data; other
// numbers name no folder here (empty).
QString specialFolder(int number);

// The launcher file of a link: a negative folder number with a folder puts it in that folder,
// which must exist; -1 with no folder, and any other number, into the special folder (26 under
// its quick-launch folder). Nothing when the folder is missing or the number names none.
std::optional<QString> launcherFile(const QString& linkName, int folderNumber, const QString& folder,
                                    const std::function<QString(int)>& special = specialFolder);

// The launcher's text: starts the target in its own folder, with the program's icon beside it.
QString launcherText(const QString& target, const QString& name);

// Makes the launcher; false when the target does not exist, the folder rules fail or the file
// cannot be written. An empty link name is the target's file name without extension.
bool create(const QString& target, const QString& linkName, int folderNumber, const QString& folder,
            const std::function<QString(int)>& special = specialFolder);

} // namespace mozhi::shortcut
