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
    bool anyOrigin = false; // readable by the program's own local pages (file:), as data
};

// Text made safe for HTML: & < > " ' escaped.
QString htmlEscape(const QString& text);

// Whether the site has a page at this path (with its query): only fixed routes with valid
// parameters are served, so an address is never formed for a page that would not answer.
// The path may come as a window forms it (raw text) or as a request carries it (percent-encoded).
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
// An English headword of a page address: '+' and percent escapes decoded; letters, digits,
// blanks, hyphens, apostrophes and dots, 1 to 64 of them.
std::optional<QString> englishWord(const QString& encoded);
// A poet's name of a query: decoded, 1 to 32 characters, no control characters.
std::optional<QString> authorName(const QString& encoded);
// The text of the translation aid: decoded and cut to kGlossLimit characters (never inside a
// surrogate pair); control characters other than line breaks and tabs become blanks.
QString glossText(const QString& encoded);
inline constexpr int kGlossLimit = 500;
// The longest text the pinyin data reads (the 汉字转拼音 page's box).
inline constexpr int kPinyinLimit = 20000;

// A query value as forms send it: '+' is a blank, then percent escapes in UTF-8.
QString formDecode(const QString& value);

} // namespace mozhi::site
