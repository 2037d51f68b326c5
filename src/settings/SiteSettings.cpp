/*
 * Reads site.ini into a SiteSettings and keeps one current copy for the whole process. Loading
 * alone changes nothing: the result counts once it is given to setCurrent(), and until then
 * current() returns the defaults.
 */
#include "settings/SiteSettings.h"

#include "store/IniFile.h"

#include <QDir>

namespace mozhi {

namespace {

SiteSettings& currentSettings() {
    static SiteSettings s;
    return s;
}

} // namespace

SiteSettings SiteSettings::load(const QString& iniPath) {
    // Values are read whole: an address or a key may hold "," or ";".
    const IniFile ini = IniFile::load(iniPath);
    SiteSettings s;
    auto text = [&](const char* path, const QString& def = {}) {
        const QString p = QString::fromLatin1(path);
        const qsizetype slash = p.indexOf(QLatin1Char('/'));
        return ini.value(p.left(slash), p.mid(slash + 1), def).trimmed();
    };
    s.server = text("site/server");
    while (s.server.endsWith(QLatin1Char('/')))
        s.server.chop(1);
    s.animationServer = text("site/animation_server");
    while (s.animationServer.endsWith(QLatin1Char('/')))
        s.animationServer.chop(1);
    s.homePage = text("site/home");
    s.donatePage = text("site/donate");
    s.lookupPage = text("site/lookup");
    bool ok = false;
    const uint port = text("site/port").toUInt(&ok);
    // Anything but 1 to 65535, also an empty or non-numeric value, leaves the default port.
    if (ok && port > 0 && port < 65536)
        s.sitePort = quint16(port);
    s.qq = text("contact/qq");
    s.email = text("contact/email");
    s.web = text("contact/web");
    s.keys = ContentKeys::fromSiteIni(ini);
    return s;
}

QString SiteSettings::pathIn(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("site.ini"));
}

const SiteSettings& SiteSettings::current() {
    return currentSettings();
}

void SiteSettings::setCurrent(const SiteSettings& settings) {
    currentSettings() = settings;
    // The catalogue has its own keys, which must change together with the settings.
    Catalogue::setKeys(settings.keys);
}

} // namespace mozhi
