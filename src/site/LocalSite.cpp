#include "site/LocalSite.h"

#include "settings/PageAddress.h"
#include "site/SitePages.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>

namespace mozhi {

LocalSite::LocalSite(QObject* parent) : QAbstractHttpServer(parent) {}

LocalSite::~LocalSite() {
    if (m_port != 0 && localsite::base() == base())
        localsite::clear();
}

bool LocalSite::start(quint16 preferredPort) {
    m_port = listen(QHostAddress::LocalHost, preferredPort);
    if (m_port == 0 && preferredPort != 0)
        m_port = listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        return false;
    localsite::set(base(), [](const QString& path) { return site::serves(path); });
    return true;
}

QString LocalSite::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool LocalSite::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    if (!site::hostAllowed(request.value(QByteArrayLiteral("host")), m_port)) {
        responder.write(QByteArrayLiteral("wrong host"), {{"Content-Type", "text/plain"}},
                        QHttpServerResponder::StatusCode::Forbidden);
        return true;
    }
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write(QByteArrayLiteral("GET only"), {{"Content-Type", "text/plain"}},
                        QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    const QUrl url = request.url();
    QString path = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    const site::Page page = site::render(path);
    responder.write(page.body, {{"Content-Type", page.contentType}, {"X-Content-Type-Options", "nosniff"}},
                    static_cast<QHttpServerResponder::StatusCode>(page.status));
    return true;
}

void LocalSite::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

} // namespace mozhi
