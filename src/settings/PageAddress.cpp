/*
 * Turns a page's path into a full address, trying the animation server, the main server and the
 * registered local site in that order. It decides anew at each call, so changed settings or a
 * cleared local site count from the next page on.
 */
#include "settings/PageAddress.h"

#include "settings/SiteSettings.h"

namespace mozhi {

namespace {
struct Local {
    QString base;
    std::function<bool(const QString&)> serves;
};
Local& local() {
    static Local l;
    return l;
}
} // namespace

QString onlinePage(const QString& path, SiteServer server) {
    const SiteSettings& site = SiteSettings::current();
    if (server == SiteServer::Animations && !site.animationServer.isEmpty())
        return site.animationServer + path;
    if (site.online())
        return site.address(path);
    const Local& l = local();
    // Calling an empty std::function would throw.
    if (!l.base.isEmpty() && l.serves && l.serves(path))
        return l.base + path;
    return {};
}

namespace localsite {
void set(const QString& base, std::function<bool(const QString&)> serves) {
    local() = {base, std::move(serves)};
}
void clear() {
    local() = {};
}
QString base() {
    return local().base;
}
} // namespace localsite

} // namespace mozhi
