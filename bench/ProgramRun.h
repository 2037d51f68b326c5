#pragma once

// What a bench that runs the program's windows sets up first: boxes nobody answers, a registry
// aside (a machine the program has run on before: no first-run question), the program folder as
// the working directory and its site settings.

#include "app/Registry.h"
#include "common/Platform.h"
#include "settings/SiteSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace mozhi::bench {

class SilentMessages final : public MessageBoxes {
public:
    QMessageBox::StandardButton show(MessageKind, QWidget*, const QString&, const QString&,
                                     QMessageBox::StandardButtons) override {
        return QMessageBox::No;
    }
};

inline void prepareProgramRun(const QTemporaryDir& aside, const QString& folder) {
    Registry::setPath(aside.filePath(QStringLiteral("registry.ini")));
    for (const char* name : {"kyttime", "kytshort"})
        Registry::writeString(Registry::Root::LocalMachine, QStringLiteral("Software\\MoZhiKyt"),
                              QString::fromLatin1(name), QStringLiteral("20260101"));
    platform::setMessages(std::make_unique<SilentMessages>());
    QDir::setCurrent(folder);
    SiteSettings::setCurrent(SiteSettings::load(SiteSettings::pathIn(folder)));
}

} // namespace mozhi::bench
