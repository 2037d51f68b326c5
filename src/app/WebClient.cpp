/*
 * Sends GET requests and turns replies into plain text. fetchWaiting() and fetch() differ only in
 * how they wait, and both end in answerOf(), which yields no value for a failed request and
 * otherwise passes the body through pageText(). ping() ignores its reply. Each reply is released
 * with deleteLater().
 */
#include "app/WebClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <QTimer>

namespace mozhi::web {

namespace {

QNetworkRequest request(const QUrl& address, const QByteArray& userAgent) {
    QNetworkRequest r(address);
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/html"));
    r.setRawHeader("Accept", "text/html, */*");
    r.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    // Redirects are followed, except from https to http.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return r;
}

std::optional<QString> answerOf(QNetworkReply* reply) {
    if (reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    // A missing status attribute converts to 0 and is accepted; otherwise only 200 to 299 counts
    // as an answer.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status >= 300))
        return std::nullopt;
    return pageText(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
}

// The character set comes from the header alone: "text/html; charset=GBK" is read as gbk and
// decoded as GB18030. A missing or unknown name falls back to UTF-8.
QString decode(const QByteArray& body, const QByteArray& contentType) {
    static const QRegularExpression charsetRx(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9_\\-]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString charset = charsetRx.match(QString::fromLatin1(contentType)).captured(1).toLower();
    if (charset == QLatin1String("gbk") || charset == QLatin1String("gb2312"))
        charset = QStringLiteral("GB18030"); // its superset, as browsers read it
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}

} // namespace

QByteArray clientUserAgent() {
    return QByteArrayLiteral(
        "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; SLCC2; .NET CLR 2.0.50727; "
        ".NET CLR 3.5.30729; .NET CLR 3.0.30729; Media Center PC 6.0; Tablet PC 2.0; .NET4.0C; "
        ".NET4.0E)");
}

QByteArray tickerUserAgent() {
    return QByteArrayLiteral("Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.1; Trident/4.0)");
}

QString pageText(const QByteArray& body, const QByteArray& contentType) {
    const QString text = decode(body, contentType);
    // Text is taken for HTML if the header says so or if its first visible character is "<";
    // anything else is returned unchanged.
    if (!contentType.toLower().contains("html") && !text.trimmed().startsWith(QLatin1Char('<')))
        return text;
    // Only the body counts, as a browser's document body does.
    static const QRegularExpression bodyRx(QStringLiteral("<body[^>]*>(.*)</body>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = bodyRx.match(text);
    // Without a complete body element the whole text is converted.
    return QTextDocumentFragment::fromHtml(m.hasMatch() ? m.captured(1) : text).toPlainText();
}

// Events keep being handled while this waits, so the caller can be entered again and must guard
// against that.
std::optional<QString> fetchWaiting(QNetworkAccessManager& network, const QUrl& address, const QByteArray& userAgent,
                                    int limitMs) {
    QNetworkReply* reply = network.get(request(address, userAgent));
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    // A reply that is already finished would not signal again, and the loop would run until the
    // limit.
    if (!reply->isFinished())
        loop.exec();
    std::optional<QString> answer;
    // The loop ends for either reason, so the reply's own state decides; after a timeout the
    // request is aborted and the result has no value.
    if (reply->isFinished())
        answer = answerOf(reply);
    else
        reply->abort();
    reply->deleteLater();
    return answer;
}

// Returns at once. done gets no value on failure, and it is not called at all if context is
// destroyed first, because that removes the connection.
void fetch(QNetworkAccessManager& network, const QUrl& address, const QByteArray& userAgent, QObject* context,
           std::function<void(std::optional<QString>)> done) {
    QNetworkReply* reply = network.get(request(address, userAgent));
    QObject::connect(reply, &QNetworkReply::finished, context,
                     [reply, done = std::move(done)] { done(answerOf(reply)); });
    // Goes whether or not its context is still there.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void ping(QNetworkAccessManager& network, const QUrl& address, const QByteArray& userAgent) {
    QNetworkReply* reply = network.get(request(address, userAgent));
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

} // namespace mozhi::web
