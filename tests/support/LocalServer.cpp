/*
 * Serves canned HTTP replies and records what was asked. A new connection is wired to serve(),
 * which gathers bytes until the request head is complete, notes the request, looks its path up and
 * replies. Signals drive this, so the owning thread's event loop must run, and a path's answer
 * must be set before its request arrives.
 */
#include "LocalServer.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace mozhi::test {

LocalServer::LocalServer() : m_server(new QTcpServer(this)) {
    // Port 0 lets the system pick a free port, which address() then reports.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        }
    });
}

LocalServer::~LocalServer() = default;

QString LocalServer::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

QStringList LocalServer::paths() const {
    QStringList out;
    for (const Request& r : requests)
        out << r.path;
    return out;
}

void LocalServer::serve(QTcpSocket* socket) {
    // Requests are small: collect until the end of the head, then answer once.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // A head can arrive in several pieces, so the bytes so far stay with their socket between
    // calls.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    Request request;
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1" as its second part.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.path = QString::fromLatin1(first.value(1));
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "user-agent")
            request.userAgent = value;
        else if (name == "accept")
            request.accept = value;
    }
    requests << request;

    const Answer a = m_answers.value(request.path, Answer{404, "not here"});
    // The request is already recorded here, and the socket stays open.
    if (a.silent)
        return;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.contentType +
                       "\r\nContent-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" +
                       a.body;
    socket->write(reply);
    // Pending bytes are still sent before the socket closes.
    socket->disconnectFromHost();
}

} // namespace mozhi::test
