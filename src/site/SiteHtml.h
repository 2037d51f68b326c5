#pragma once

#include "site/SitePages.h"

#include <QList>
#include <QString>
#include <utility>

// The pieces every page of the local site is made of. Every text that came from content or from a
// request goes through htmlEscape() here or in the page that places it.
namespace mozhi::site {

// The shared style sheet, served at "/site.css".
QByteArray styleSheet();

// A whole page: the shared head (style sheet, title), the header bar, the body, the footer.
QString pageHtml(const QString& title, const QString& body);
Page html(const QString& title, const QString& body);
Page notFound();

// An entry text as a block that keeps its line breaks.
QString entryBlock(const QString& text);
// Name/value rows; rows with an empty value are left out.
QString factsTable(const QList<std::pair<QString, QString>>& rows);
// A link within the site; href and text both escaped.
QString link(const QString& href, const QString& text);
// A value for a query string or a path segment: UTF-8, percent-encoded.
QString urlPart(const QString& text);

} // namespace mozhi::site
