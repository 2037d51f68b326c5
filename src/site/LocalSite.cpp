#include "site/LocalSite.h"

#include "settings/PageAddress.h"
#include "site/SitePages.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace mozhi {

namespace {

// The longest request line looked at; a longer one is not a request of this site.
constexpr qsizetype kLongestLine = 8192;

// Whether the first line of a connection is an HTTP request line: "METHOD target HTTP/1.x".
// The parser behind the server gives up on anything else without closing the socket.
enum class LineVerdict { Unfinished, Http10, Http11, NotHttp };
LineVerdict judgeLine(const QByteArray& seen) {
    for (qsizetype i = 0; i < seen.size() && seen.at(i) != ' '; ++i)
        if (seen.at(i) < 'A' || seen.at(i) > 'Z')
            return LineVerdict::NotHttp;
    const qsizetype end = seen.indexOf('\n');
    if (end < 0)
        return seen.size() > kLongestLine ? LineVerdict::NotHttp : LineVerdict::Unfinished;
    QByteArray line = seen.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
        return LineVerdict::NotHttp;
    if (parts[2] == "HTTP/1.0")
        return LineVerdict::Http10;
    if (parts[2] == "HTTP/1.1")
        return LineVerdict::Http11;
    return LineVerdict::NotHttp;
}

// Watches one connection: its first line, its idle time and how long its request takes. A child
// of the socket, so it goes with it.
class ConnectionWatch : public QObject {
public:
    ConnectionWatch(QTcpSocket* socket, const ConnectionLimits& limits, int& open)
        : QObject(socket), m_socket(socket), m_open(open) {
        setObjectName(name());
        ++m_open;
        m_idle.setSingleShot(true);
        m_idle.setInterval(limits.idleMs);
        m_request.setSingleShot(true);
        m_request.setInterval(limits.requestMs);
        connect(&m_idle, &QTimer::timeout, this, &ConnectionWatch::close);
        connect(&m_request, &QTimer::timeout, this, &ConnectionWatch::close);
        // Connected before the server's own handler, so the bytes are seen before it reads them.
        connect(socket, &QTcpSocket::readyRead, this, &ConnectionWatch::received);
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { m_idle.start(); });
        m_idle.start();
        m_request.start();
    }
    ~ConnectionWatch() override { --m_open; }

    // The watch of a socket of the site; none for any other socket. (No meta-object of its own:
    // found by name.)
    static ConnectionWatch* of(QTcpSocket* socket) {
        return static_cast<ConnectionWatch*>(socket->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    // A response went out: the next request has its own time.
    void responded() {
        m_request.start();
        m_idle.start();
    }
    bool http10() const { return m_verdict == LineVerdict::Http10; }

private:
    static QString name() { return QStringLiteral("mozhi-connection-watch"); }
    void received() {
        m_idle.start();
        if (m_verdict != LineVerdict::Unfinished)
            return;
        m_firstLine += m_socket->peek(m_socket->bytesAvailable());
        m_verdict = judgeLine(m_firstLine);
        if (m_verdict != LineVerdict::Unfinished)
            m_firstLine.clear();
        if (m_verdict == LineVerdict::NotHttp)
            close();
    }
    // Queued: the server's own handlers of this very signal still run, and must find the socket.
    void close() {
        QMetaObject::invokeMethod(
            m_socket,
            [socket = m_socket] {
                socket->abort();
                socket->deleteLater();
            },
            Qt::QueuedConnection);
    }

    QTcpSocket* m_socket;
    int& m_open;
    QTimer m_idle;
    QTimer m_request;
    QByteArray m_firstLine;
    LineVerdict m_verdict = LineVerdict::Unfinished;
};

} // namespace

// Accepts the site's connections and keeps their number bounded: at the limit it stops accepting
// (the rest wait in the listen queue) until one closes. The server accepts in a loop for as long
// as fewer than the "pending" maximum wait to be taken, so a maximum of none ends the loop.
class SiteListener : public QTcpServer {
public:
    SiteListener(const ConnectionLimits& limits, QObject* parent) : QTcpServer(parent), m_limits(limits) {
        setListenBacklogSize(256);
    }
    int open() const { return m_open; }

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        auto* watch = new ConnectionWatch(socket, m_limits, m_open);
        connect(watch, &QObject::destroyed, this, [this] {
            if (m_open < m_limits.maxOpen && maxPendingConnections() == 0) {
                setMaxPendingConnections(kPending);
                resumeAccepting();
            }
        });
        if (m_open >= m_limits.maxOpen) {
            setMaxPendingConnections(0);
            pauseAccepting();
        }
        addPendingConnection(socket);
    }

private:
    static constexpr int kPending = 30; // the server's own default
    ConnectionLimits m_limits;
    int m_open = 0;
};

LocalSite::LocalSite(QObject* parent) : QAbstractHttpServer(parent) {}

LocalSite::~LocalSite() {
    if (m_port != 0 && localsite::base() == base())
        localsite::clear();
}

bool LocalSite::start(quint16 preferredPort) {
    auto listener = std::make_unique<SiteListener>(m_limits, this);
    bool listening = listener->listen(QHostAddress::LocalHost, preferredPort);
    if (!listening && preferredPort != 0)
        listening = listener->listen(QHostAddress::LocalHost, 0);
    if (!listening)
        return false;
    m_port = listener->serverPort();
    m_listener = listener.release();
    bind(m_listener);
    localsite::set(base(), [](const QString& path) { return site::serves(path); });
    return true;
}

QString LocalSite::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

int LocalSite::openConnections() const {
    return m_listener ? m_listener->open() : 0;
}

bool LocalSite::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    ConnectionWatch* watch = ConnectionWatch::of(socket);
    const QByteArray connection = request.value(QByteArrayLiteral("connection")).toLower();
    const bool closeAfter =
        connection.contains("close") || (watch && watch->http10() && !connection.contains("keep-alive"));
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        if (!site::hostAllowed(request.value(QByteArrayLiteral("host")), m_port)) {
            responder.write(QByteArrayLiteral("wrong host"), {{"Content-Type", "text/plain"}},
                            QHttpServerResponder::StatusCode::Forbidden);
        } else if (request.method() != QHttpServerRequest::Method::Get) {
            responder.write(QByteArrayLiteral("GET only"), {{"Content-Type", "text/plain"}},
                            QHttpServerResponder::StatusCode::MethodNotAllowed);
        } else {
            const QUrl url = request.url();
            QString path = url.path(QUrl::FullyEncoded);
            if (url.hasQuery())
                path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
            const site::Page page = site::render(path);
            if (page.anyOrigin)
                responder.write(page.body,
                                {{"Content-Type", page.contentType},
                                 {"X-Content-Type-Options", "nosniff"},
                                 {"Access-Control-Allow-Origin", "*"}},
                                static_cast<QHttpServerResponder::StatusCode>(page.status));
            else
                responder.write(page.body, {{"Content-Type", page.contentType}, {"X-Content-Type-Options", "nosniff"}},
                                static_cast<QHttpServerResponder::StatusCode>(page.status));
        }
    }
    if (watch)
        watch->responded();
    if (closeAfter)
        socket->disconnectFromHost(); // once the response has gone out
    return true;
}

void LocalSite::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

} // namespace mozhi
