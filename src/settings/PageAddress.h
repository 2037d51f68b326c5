#pragma once

#include <QString>
#include <functional>

namespace mozhi {

// The address of one of the maker's pages ("/zidian/58A8.html"): on the configured server when
// one is set; otherwise on the program's own local site when it serves that path; otherwise none
// (empty), and nothing is opened. The one place that decides where a page comes from.
// The stroke-order animations may come from a second server of their own.
enum class SiteServer { Main, Animations };
QString onlinePage(const QString& path, SiteServer server = SiteServer::Main);

namespace localsite {
// The local site, once it listens: its base ("http://127.0.0.1:<port>") and which paths it serves.
void set(const QString& base, std::function<bool(const QString& path)> serves);
void clear();
QString base();
} // namespace localsite

} // namespace mozhi
