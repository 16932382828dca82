/*
 * Fetches one http or https address into memory as a blocking call that still lets the window
 * paint. The request runs on a nested event loop that holds user input back: data is gathered as
 * it arrives, and the end of the reply, by success, failure or abort, quits the loop. The cause is
 * then sorted out in a fixed order, and the caller gets either the complete body or an Error
 * naming the address.
 */
#include "platform/Download.h"

#include "imaging/Error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace limner::app {

std::vector<std::uint8_t> Download(const QString& address, int timeoutMs, std::int64_t maxBytes) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Error("cannot download '" + address.toStdString() + "': not an http or https address");

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Limnerhaven/2.50"));
    QNetworkReply* reply = manager.get(request);

    std::vector<std::uint8_t> body;
    bool tooLarge = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        // Tested before the chunk is stored, so the body stays within the limit; exactly maxBytes
        // still passes.
        if (std::int64_t(body.size()) + chunk.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        body.insert(body.end(), chunk.begin(), chunk.end());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit its signal again, and waiting for it would
    // hang.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QNetworkReply::NetworkError error = reply->error();
    const QString message = reply->errorString();
    const QByteArray rest = tooLarge ? QByteArray() : reply->readAll();
    reply->deleteLater();
    const std::string name = "cannot download '" + address.toStdString() + "': ";
    // Comes first because abort() also leaves OperationCanceledError, which would otherwise read
    // as a timeout. The default limit of 200 << 20 bytes shifts back to 200 here.
    if (tooLarge)
        throw Error(name + "the picture is larger than " + std::to_string(maxBytes >> 20) + " MB");
    if (error == QNetworkReply::OperationCanceledError)
        throw Error(name + "no answer within " + std::to_string(timeoutMs / 1000) + " seconds");
    if (error != QNetworkReply::NoError)
        throw Error(name + message.toStdString());
    if (std::int64_t(body.size()) + rest.size() > maxBytes)
        throw Error(name + "the picture is larger than " + std::to_string(maxBytes >> 20) + " MB");
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

} // namespace limner::app
