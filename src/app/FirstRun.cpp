#include "app/FirstRun.h"

#include "app/Registry.h"
#include "common/DesktopShortcut.h"
#include "common/Platform.h"

#include <QCoreApplication>

namespace mozhi {

namespace {

using Root = Registry::Root;

void write(Root root, const QString& key, const QString& name, const QString& value) {
    if (!Registry::writeString(root, key, name, value))
        throw FirstRunError("the registry cannot be written");
}

} // namespace

QString runFirstRunSteps(const QDate& today, const QString& lookupPage, const std::function<void()>& askShortcut) {
    const QString stamp = today.toString(QStringLiteral("yyyyMMdd"));
    QString firstRun;

    Registry::createKey(Root::LocalMachine, kProgramKey);
    if (Registry::keyExists(Root::LocalMachine, kProgramKey)) {
        if (!Registry::valueExists(Root::LocalMachine, kProgramKey, QStringLiteral("kyttime")))
            write(Root::LocalMachine, kProgramKey, QStringLiteral("kyttime"), stamp);
        firstRun = Registry::readString(Root::LocalMachine, kProgramKey, QStringLiteral("kyttime"));
        if (!Registry::valueExists(Root::LocalMachine, kProgramKey, QStringLiteral("kytshort"))) {
            askShortcut();
            // Whatever the answer: the question is asked once per machine.
            write(Root::LocalMachine, kProgramKey, QStringLiteral("kytshort"), stamp);
        }
    }

    // Only a browser that keeps such entries has the key; the user is neither asked nor told.
    const QString entry = kMenuExtKey + QLatin1Char('\\') + kMenuExtEntry;
    if (!lookupPage.isEmpty() && Registry::keyExists(Root::CurrentUser, kMenuExtKey) &&
        !Registry::keyExists(Root::CurrentUser, entry))
        write(Root::CurrentUser, entry, QString(), lookupPage);
    return firstRun;
}

void makeDesktopShortcut() {
    shortcut::create(QCoreApplication::applicationFilePath(), appTitle(), -1, QString()); // result not examined
}

void askShortcut(QWidget* parent, const std::function<void()>& make) {
    const QString question = QStringLiteral("初次运行") + appTitle() + QStringLiteral("，是否生成桌面快捷方式？");
    if (askYesNo(parent, appTitle(), question))
        make();
}

} // namespace mozhi
