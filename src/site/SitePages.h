#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mozhi::site {

// One answer of the local site.
struct Page {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
};

// Text made safe for HTML: & < > " ' escaped.
QString htmlEscape(const QString& text);

// Whether the site has a page at this path (with its query): only fixed routes with valid
// parameters are served, so an address is never formed for a page that would not answer.
bool serves(const QString& pathAndQuery);

// The page at a path: read from the content files through the store and rendered as UTF-8 HTML;
// 404 for anything else (a route with a bad parameter or a record that does not exist).
Page render(const QString& pathAndQuery);

// A request's Host header names this site (the loopback address or "localhost", with our port);
// anything else is refused, so a page of another site cannot reach us by a name that resolves
// to 127.0.0.1.
bool hostAllowed(const QByteArray& host, quint16 port);

// Route parameters, validated.
std::optional<QString> codePoint(const QString& text); // 4 to 6 hex digits, upper case, a real character
std::optional<int> recordId(const QString& text);      // 1 to 9 decimal digits

} // namespace mozhi::site
