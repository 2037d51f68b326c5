/*
 * Writes a desktop entry that starts a given program. create checks the target and settles the
 * name, launcherFile turns a folder number or a folder path into the file's place, and
 * launcherText composes the contents. The lookup of numbered folders is passed in as a function,
 * so a caller may supply one other than specialFolder.
 */
#include "common/DesktopShortcut.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace mozhi::shortcut {

namespace {

// An argument of the Exec key: quoted, with the characters the quoting rules reserve escaped,
// then the backslashes doubled once more for the string value, and '%' (a field code) doubled.
QString execArgument(const QString& path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The enclosing quotes are added after the loop, which would otherwise escape them too. A path
    // /opt/a$b%c becomes "/opt/a\$b%c" here and "/opt/a\\$b%%c" after the doubling below.
    quoted = u'"' + quoted + u'"';
    return quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
}

// A plain string value: no line breaks, backslashes escaped.
QString stringValue(const QString& text) {
    QString v = text;
    // Backslashes go first; done later, this step would double the ones that the line break
    // escapes bring in.
    return v.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

QString withoutTrailingDelimiter(QString folder) {
    // Stops at one character, so the root "/" stays itself, while "/home/a//" becomes "/home/a".
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

} // namespace

QString specialFolder(int number) {
    switch (number) {
    case 0:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case 26:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    default:
        // Empty for an unknown number, which launcherFile turns into no file at all.
        return {};
    }
}

std::optional<QString> launcherFile(const QString& linkName, int folderNumber, const QString& folder,
                                    const std::function<QString(int)>& special) {
    // -1 stands for the given folder; with no folder given it falls back to number 0, the desktop.
    if (folder.isEmpty() && folderNumber == -1)
        folderNumber = 0;
    if (folderNumber < 0) {
        const QString dir = withoutTrailingDelimiter(folder);
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            return std::nullopt;
        return dir + u'/' + linkName + kExtension;
    }
    const QString base = special(folderNumber);
    if (base.isEmpty())
        return std::nullopt;
    // The subfolder is not created here. Where it does not exist, opening the file fails and
    // create returns false.
    if (folderNumber == 26)
        return base + QStringLiteral("/Microsoft/Internet Explorer/Quick Launch/") + linkName + kExtension;
    return base + u'/' + linkName + kExtension;
}

QString launcherText(const QString& target, const QString& name) {
    const QFileInfo t(target);
    // Absolute paths throughout, as a relative target would depend on the directory the launcher
    // is started from.
    const QString folder = t.absolutePath();
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=") +
           stringValue(name) + QStringLiteral("\nExec=") + execArgument(t.absoluteFilePath()) +
           QStringLiteral("\nPath=") + stringValue(folder) + QStringLiteral("\nIcon=") +
           stringValue(folder + QStringLiteral("/mozhi.png")) + QStringLiteral("\nTerminal=false\n");
}

bool create(const QString& target, const QString& linkName, int folderNumber, const QString& folder,
            const std::function<QString(int)>& special) {
    const QFileInfo t(target);
    if (!t.isFile())
        return false;
    // Drops just the last suffix: "tool.v2.exe" is named "tool.v2".
    const QString name = linkName.isEmpty() ? t.completeBaseName() : linkName;
    const std::optional<QString> file = launcherFile(name, folderNumber, folder, special);
    if (!file)
        return false;
    // The text goes to a temporary file that replaces the real one at commit, so a failed write
    // leaves an earlier launcher as it was. A write error also shows in the result of commit.
    QSaveFile out(*file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(launcherText(target, name).toUtf8());
    if (!out.commit())
        return false;
    // Desktops start only launchers that are marked executable (a "trusted" launcher).
    QFile::setPermissions(*file, QFile::permissions(*file) | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup |
                                     QFile::ExeOther);
    return true;
}

} // namespace mozhi::shortcut
