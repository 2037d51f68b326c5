/*
 * Carries out the steps of a first run and finds a place for the program's launcher. The registry
 * steps leave marks behind, so a later run skips what is already done; the shortcut question
 * reaches them as a callback. The place is worked out from the user's folder settings, then worded
 * into a question and, on a yes, turned into a launcher. Registry failures are thrown as
 * FirstRunError, while launcher failures come back as text to show.
 */
#include "app/FirstRun.h"

#include "app/Registry.h"
#include "common/DesktopShortcut.h"
#include "common/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace mozhi {

namespace {

using Root = Registry::Root;

// Turns a failed write into an exception, which ends runFirstRunSteps() at that point and skips
// its remaining steps.
void write(Root root, const QString& key, const QString& name, const QString& value) {
    if (!Registry::writeString(root, key, name, value))
        throw FirstRunError("the registry cannot be written");
}

} // namespace

// Returns the date stored by the first run as yyyyMMdd, for example 20240305 for 5 March 2024, or
// an empty string when the machine key does not exist and could not be made.
QString runFirstRunSteps(const QDate& today, const QString& lookupPage, const std::function<void()>& askShortcut) {
    const QString stamp = today.toString(QStringLiteral("yyyyMMdd"));
    QString firstRun;

    // The result is not looked at: the keyExists() test that follows decides, and without the key
    // both the stamp and the question are skipped.
    Registry::createKey(Root::LocalMachine, kProgramKey);
    if (Registry::keyExists(Root::LocalMachine, kProgramKey)) {
        if (!Registry::valueExists(Root::LocalMachine, kProgramKey, QStringLiteral("kyttime")))
            write(Root::LocalMachine, kProgramKey, QStringLiteral("kyttime"), stamp);
        // Read back rather than taken from stamp, because on later runs the stored date is older
        // than today.
        firstRun = Registry::readString(Root::LocalMachine, kProgramKey, QStringLiteral("kyttime"));
        if (!Registry::valueExists(Root::LocalMachine, kProgramKey, QStringLiteral("kytshort"))) {
            askShortcut();
            // Whatever the answer: the question is asked once per machine.
            write(Root::LocalMachine, kProgramKey, QStringLiteral("kytshort"), stamp);
        }
    }

    // Only a browser that keeps such entries has the key; the user is neither asked nor told.
    const QString entry = kMenuExtKey + QLatin1Char('\\') + kMenuExtEntry;
    // An entry that already exists is left as it is, even if it holds a different page.
    if (!lookupPage.isEmpty() && Registry::keyExists(Root::CurrentUser, kMenuExtKey) &&
        !Registry::keyExists(Root::CurrentUser, entry))
        write(Root::CurrentUser, entry, QString(), lookupPage);
    return firstRun;
}

namespace {

// XDG_DESKTOP_DIR of a user-dirs.dirs text, with $HOME put in; empty when the text names none.
QString namedDesktop(const QString& userDirs, const QString& home) {
    // The pattern must fill a whole line, so a line commented out with # does not count. The first
    // matching line wins.
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_DESKTOP_DIR\\s*=\\s*\"([^\"]*)\"\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(userDirs);
    if (!m.hasMatch())
        return {};
    QString path = m.captured(1);
    // With home /home/u, "$HOME/Desk" loses its five leading characters and becomes /home/u/Desk.
    // Any other path that is not absolute counts as no name.
    if (path.startsWith(QLatin1String("$HOME")))
        path = home + path.mid(5);
    else if (!path.startsWith(QLatin1Char('/')))
        return {};
    return QDir::cleanPath(path);
}

} // namespace

// Tries the named desktop, then the usual one, then the applications menu folder. The disk is
// consulted only through isDir, so the choice depends on nothing but the arguments.
LauncherPlace launcherPlace(const QString& home, const QString& userDirs, const QString& dataHome,
                            const std::function<bool(const QString&)>& isDir) {
    const QString named = namedDesktop(userDirs, home);
    // A desktop set to the home folder itself is the way to say there is none.
    if (!named.isEmpty() && named != QDir::cleanPath(home))
        return {named, true, !isDir(named)};
    const QString usual = QDir::cleanPath(home + QStringLiteral("/Desktop"));
    // Reached with a name only when that name is the home folder; the usual desktop is then passed
    // over even if it exists.
    if (named.isEmpty() && isDir(usual))
        return {usual, true, false};
    const QString applications = QDir::cleanPath(dataHome + QStringLiteral("/applications"));
    return {applications, false, !isDir(applications)};
}

LauncherPlace currentLauncherPlace() {
    const QString home = QDir::homePath();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = home + QStringLiteral("/.config");
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = home + QStringLiteral("/.local/share");
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    // A file that cannot be opened gives an empty text, which launcherPlace() treats as naming no
    // desktop.
    const QString userDirs = dirs.open(QIODevice::ReadOnly) ? QString::fromUtf8(dirs.readAll()) : QString();
    return launcherPlace(home, userDirs, data, [](const QString& p) { return QFileInfo(p).isDir(); });
}

QString launcherQuestion(const LauncherPlace& place) {
    if (place.desktop)
        return QStringLiteral("初次运行") + appTitle() + QStringLiteral("，是否生成桌面快捷方式？");
    return QStringLiteral("初次运行") + appTitle() +
           QStringLiteral("。此桌面没有桌面文件夹，是否在应用程序菜单中添加") + appTitle() + QStringLiteral("？");
}

// Returns an empty string on success, otherwise the message for the user. A missing folder is made
// first, parents included, and if that fails no launcher is attempted.
QString makeLauncher(const LauncherPlace& place) {
    const QString file = place.folder + QLatin1Char('/') + appTitle() + shortcut::kExtension;
    if (place.makeFolder && !QDir().mkpath(place.folder))
        return QStringLiteral("无法建立文件夹“") + place.folder + QStringLiteral("”，快捷方式没有生成。");
    if (!shortcut::create(QCoreApplication::applicationFilePath(), appTitle(), -2, place.folder))
        return QStringLiteral("无法写入“") + file + QStringLiteral("”，快捷方式没有生成。");
    return {};
}

// A no ends here without calling make, whose result follows makeLauncher(): empty means success
// and shows nothing.
void askShortcut(QWidget* parent, const LauncherPlace& place,
                 const std::function<QString(const LauncherPlace&)>& make) {
    if (!askYesNo(parent, appTitle(), launcherQuestion(place)))
        return;
    const QString failure = make(place);
    if (!failure.isEmpty())
        warn(parent, failure);
}

} // namespace mozhi
