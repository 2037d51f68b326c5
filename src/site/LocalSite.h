#pragma once

#include <QAbstractHttpServer>

namespace mozhi {

class SiteListener;

// How long and how many connections the site keeps: any local process may connect, so none of
// them may hold the program's sockets for good.
struct ConnectionLimits {
    int maxOpen = 100;     // more wait in the listen queue until one closes
    int idleMs = 5000;     // nothing received or sent for this long: closed
    int requestMs = 10000; // a request not complete this long after the last one began: closed
};

// The program's own site on the loopback interface: serves the pages of the maker's server from
// the content files, so every page and link works without a network. GET only, fixed routes.
// A connection is closed after its response when the request asks for that (HTTP/1.0 without
// keep-alive, "Connection: close"), when it starts with anything but an HTTP request line (a TLS
// hello, garbage), and when it idles or dawdles past the limits.
class LocalSite : public QAbstractHttpServer {
public:
    explicit LocalSite(QObject* parent = nullptr);
    ~LocalSite() override;

    // Before start(); tests shorten the times.
    void setLimits(const ConnectionLimits& limits) { m_limits = limits; }
    // Listens on 127.0.0.1, on the preferred port or, when that one is taken, on a free one, and
    // makes the windows' page addresses point here. False when it cannot listen at all.
    bool start(quint16 preferredPort);
    quint16 port() const { return m_port; }
    QString base() const;
    int openConnections() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    ConnectionLimits m_limits;
    SiteListener* m_listener = nullptr;
    quint16 m_port = 0;
};

} // namespace mozhi
