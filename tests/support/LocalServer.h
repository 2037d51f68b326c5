#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace mozhi::test {

// A tiny HTTP server on 127.0.0.1 standing in for the maker's server: each path answers with
// the status and body a test chose, or never answers; every request is recorded.
class LocalServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        bool silent = false; // accept the connection, never answer
    };
    struct Request {
        QString path; // with the query
        QByteArray userAgent;
        QByteArray accept;
    };

    LocalServer();
    ~LocalServer() override;

    // "http://127.0.0.1:<port>"
    QString address() const;
    void answer(const QString& path, const Answer& answer) { m_answers.insert(path, answer); }
    void answer(const QString& path, const QByteArray& body) { m_answers.insert(path, Answer{200, body}); }
    QList<Request> requests;
    QStringList paths() const;

private:
    void serve(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QString, Answer> m_answers;
};

} // namespace mozhi::test
