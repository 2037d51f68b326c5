#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace mozhi {

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), m_path(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("mozhi.socket"));
}

QByteArray SingleInstance::activateRequest() {
    return QByteArrayLiteral("activate\n");
}

namespace {

QByteArray request(const QByteArray& verb, const QString& text) {
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return verb + '\t' + oneLine.toUtf8() + '\n';
}

} // namespace

QByteArray SingleInstance::lookupRequest(const QString& text) {
    return request(QByteArrayLiteral("lookup"), text);
}

QByteArray SingleInstance::searchRequest(const QString& text) {
    return request(QByteArrayLiteral("search"), text);
}

bool SingleInstance::handOver(const QString& socketPath, const QByteArray& request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    // The request is with the running program. Its answer only says it has been read: a program
    // busy with a long search reads it later, and the request is not lost meanwhile.
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return true;
}

bool SingleInstance::listen() {
    if (m_server)
        return true;
    {
        // A program that is running accepts the connection even while it is busy; only a socket
        // left behind by a program that crashed refuses it.
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(1000))
            return false;
    }
    QLocalServer::removeServer(m_path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::serve);
    return true;
}

void SingleInstance::serve() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64 * 1024) // no request is that long
                    socket->abort();
                return;
            }
            const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write("ok\n");
            socket->flush();
            if (line == QLatin1String("activate"))
                emit activateRequested();
            else if (line.startsWith(QLatin1String("lookup\t")))
                emit lookupRequested(line.mid(7));
            else if (line.startsWith(QLatin1String("search\t")))
                emit searchRequested(line.mid(7));
        });
    }
}

} // namespace mozhi
