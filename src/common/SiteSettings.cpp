/*
 * Reads the site's addresses, contacts and content keys from an INI file and keeps one
 * process-wide copy. load() only builds a value; nothing takes effect until setCurrent() stores it
 * and passes its keys on to Catalogue.
 */
#include "common/SiteSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace mozhi {

namespace {

SiteSettings& currentSettings()
{
    static SiteSettings s;
    return s;
}

} // namespace

SiteSettings SiteSettings::load(const QString& iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    SiteSettings s;
    auto text = [&](const char* key, const QString& def = {}) {
        return ini.value(QString::fromLatin1(key), def).toString().trimmed();
    };
    s.server = text("site/server");
    // Loops, so that "host//" also ends as "host".
    while (s.server.endsWith(QLatin1Char('/')))
        s.server.chop(1);
    s.homePage = text("site/home");
    s.donatePage = text("site/donate");
    s.lookupPage = text("site/lookup");
    s.qq = text("contact/qq");
    s.email = text("contact/email");
    s.web = text("contact/web");
    // The defaults stand in for missing entries only; an entry that is present but blank gives an
    // empty string.
    const ContentKeys defaults;
    s.keys.database = text("content/key", defaults.database);
    s.keys.literature = text("content/literature_key", defaults.literature);
    return s;
}

QString SiteSettings::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("site.ini"));
}

const SiteSettings& SiteSettings::current() { return currentSettings(); }

// Assigns in place, so references handed out by current() see the new values.
void SiteSettings::setCurrent(const SiteSettings& settings)
{
    currentSettings() = settings;
    Catalogue::setKeys(settings.keys);
}

} // namespace mozhi
