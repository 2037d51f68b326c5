#pragma once

#include <QAbstractHttpServer>

namespace mozhi {

// The program's own site on the loopback interface: serves the pages of the maker's server from
// the content files, so every page and link works without a network. GET only, fixed routes.
class LocalSite : public QAbstractHttpServer {
public:
    explicit LocalSite(QObject* parent = nullptr);
    ~LocalSite() override;

    // Listens on 127.0.0.1, on the preferred port or, when that one is taken, on a free one, and
    // makes the windows' page addresses point here. False when it cannot listen at all.
    bool start(quint16 preferredPort);
    quint16 port() const { return m_port; }
    QString base() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    quint16 m_port = 0;
};

} // namespace mozhi
