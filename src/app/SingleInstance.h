#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

namespace mozhi {

// One running program per user: the first start listens on a local socket in the user's runtime
// folder; a later start hands its request over and ends.
//
// A request is one line of UTF-8: "activate", or "lookup" (a dictionary shows the text) or
// "search" (the search over every dictionary shows it) followed by a tab and the text. The
// running program answers "ok" once it has taken the request.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The runtime folder's socket of this user.
    static QString defaultSocketPath();
    static QByteArray activateRequest();
    static QByteArray lookupRequest(const QString& text);
    static QByteArray searchRequest(const QString& text);

    // Hands a request to the program listening at the path; false when none is there.
    static bool handOver(const QString& socketPath, const QByteArray& request, int timeoutMs = 3000);

    // Starts listening. A socket left behind by a program that ended without closing it is
    // removed first; false when a running program still listens there.
    bool listen();

signals:
    void activateRequested();
    void lookupRequested(const QString& text);
    void searchRequested(const QString& text);

private:
    void serve();

    QString m_path;
    QLocalServer* m_server = nullptr;
};

} // namespace mozhi
