#pragma once

#include "store/Catalogue.h"

#include <QString>

namespace mozhi {

// What one installation knows about its maker: the web server and pages, the contact lines and
// the content keys. They live in "site.ini" in the program folder, beside the content files.
// With no server set, nothing goes to the network.
struct SiteSettings {
    QString server;          // e.g. "https://example.org", no trailing slash
    QString animationServer; // the stroke-order animations' own server; the main one when empty
    QString homePage;
    QString donatePage;
    QString lookupPage;
    QString qq;
    QString email;
    QString web;
    // The port of the program's own site on 127.0.0.1, used when no server is set.
    static constexpr quint16 kDefaultSitePort = 18431;
    quint16 sitePort = kDefaultSitePort;
    ContentKeys keys;

    bool online() const { return !server.isEmpty(); }
    // server + path, or empty when no server is set.
    QString address(const QString& path) const { return online() ? server + path : QString(); }

    static SiteSettings load(const QString& iniPath);
    // "site.ini" of a program folder.
    static QString pathIn(const QString& programFolder);
    static const SiteSettings& current();
    static void setCurrent(const SiteSettings& settings);
};

} // namespace mozhi
