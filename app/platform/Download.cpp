#include "platform/Download.h"

#include "imaging/Error.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace limner::app {

namespace {

std::string Duration(int ms) {
    const int seconds = std::max(1, (ms + 500) / 1000);
    if (seconds >= 120 && seconds % 60 == 0)
        return std::to_string(seconds / 60) + " minutes";
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string Size(std::int64_t bytes) {
    if (bytes >= (std::int64_t(1) << 20))
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string(std::max<std::int64_t>(1, bytes >> 10)) + " KB";
}

} // namespace

DownloadLimits& DownloadDefaults() {
    static DownloadLimits limits;
    return limits;
}

std::vector<std::uint8_t> Download(const QString& address) { return Download(address, DownloadDefaults()); }

std::vector<std::uint8_t> Download(const QString& address, const DownloadLimits& limits) {
    const std::string name = "cannot download '" + address.toStdString() + "': ";
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Error(name + "not an http or https address");

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.idleMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Limnerhaven/2.50"));
    QNetworkReply* reply = manager.get(request);

    std::vector<std::uint8_t> body;
    bool tooLarge = false, tooLong = false;
    QEventLoop loop;
    // A body announced beyond the limit is refused before any of it is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (tooLarge || tooLong)
            return;
        const QByteArray chunk = reply->readAll();
        if (std::int64_t(body.size()) + chunk.size() > limits.maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        body.insert(body.end(), chunk.begin(), chunk.end());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer total;
    total.setSingleShot(true);
    QObject::connect(&total, &QTimer::timeout, &loop, [&] {
        tooLong = true;
        reply->abort();
    });
    total.start(limits.totalMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QNetworkReply::NetworkError error = reply->error();
    const QString message = reply->errorString();
    const QByteArray rest = error == QNetworkReply::NoError && !tooLarge && !tooLong ? reply->readAll() : QByteArray();
    reply->deleteLater();
    if (tooLarge)
        throw Error(name + "the picture is larger than " + Size(limits.maxBytes));
    if (tooLong)
        throw Error(name + "the download took longer than " + Duration(limits.totalMs));
    if (error == QNetworkReply::OperationCanceledError)
        throw Error(name + "no answer within " + Duration(limits.idleMs));
    if (error == QNetworkReply::TooManyRedirectsError)
        throw Error(name + "the address redirects more than " + std::to_string(limits.maxRedirects) +
                    " times (a redirection loop?)");
    if (error != QNetworkReply::NoError)
        throw Error(name + message.toStdString());
    if (std::int64_t(body.size()) + rest.size() > limits.maxBytes)
        throw Error(name + "the picture is larger than " + Size(limits.maxBytes));
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

} // namespace limner::app
