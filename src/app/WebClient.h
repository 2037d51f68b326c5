#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QObject;

namespace mozhi::web {

// The user agents the maker's server counts its visitors by: the menu check's web client, and the
// ticker's page loads.
QByteArray clientUserAgent();
QByteArray tickerUserAgent();

// What a browser shows of a page: the text of an HTML body (tags dropped, entities decoded), or
// a plain answer as it stands, decoded by the charset the server names (UTF-8 when it names none).
QString pageText(const QByteArray& body, const QByteArray& contentType);

// GETs an address and waits for the answer with a local event loop, so the windows keep painting;
// nothing on any failure: no connection, an error status, or no answer within limitMs.
std::optional<QString> fetchWaiting(QNetworkAccessManager& network, const QUrl& address, const QByteArray& userAgent,
                                    int limitMs);

// GETs an address in the background; done gets the page text, or nothing on any failure. Nothing
// is called once context is gone.
void fetch(QNetworkAccessManager& network, const QUrl& address, const QByteArray& userAgent, QObject* context,
           std::function<void(std::optional<QString>)> done);

// Sends a request and forgets it: the answer is neither read nor examined.
void ping(QNetworkAccessManager& network, const QUrl& address, const QByteArray& userAgent);

} // namespace mozhi::web
