/*
 * Opens web pages in the user's browser and compares the program's version with the one published
 * on the site. Page addresses are built from settings_ and reach the browser only through open(),
 * which filters them. checkForUpdate() gets its bytes from fetchVersionFile(), which waits in a
 * local event loop: the caller is blocked, but timers, painting and network events go on. A failed
 * fetch comes back as a text in `error`; an empty text means success.
 */
#include "main/WebLinks.h"

#include "main/MainWindow.h"
#include "session/LanguageList.h"
#include "session/SmallFiles.h"
#include "widgets/StatusPanel.h"
#include "widgets/UserDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace limner::app {

// The main window becomes the QObject parent and so owns this object. The English texts are loaded
// at once so that the messages are set before a language is applied.
WebLinks::WebLinks(MainWindow& main)
    : QObject(&main), main_(main), opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    applyLanguage(EnglishLanguageList());
}

WebLinks::~WebLinks() = default;

WebSettings WebLinks::PackagerSettings() {
    WebSettings settings;
    // Most important first: the user's file, then the system's.
    const QStringList files =
        QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, QStringLiteral("Limnerhaven/web.conf"));
    // Walking the list backwards parses the user's file last, so its values win. The files fill
    // the same object, and one that gives no text is passed over.
    for (auto file = files.crbegin(); file != files.crend(); ++file)
        if (const auto text = ReadSmallFile(file->toStdString(), 64 * 1024))
            ParseWebSettings(*text, settings);
    return settings;
}

QString WebLinks::siteHost() const { return QString::fromStdString(SiteHost(settings_.site)); }

QString WebLinks::withSite(const std::string& text) const {
    return QString::fromStdString(WithSite(text, SiteHost(settings_.site)));
}

void WebLinks::applyLanguage(const LanguageList& texts) {
    helpQuestion_ = texts[25];
    upToDate_ = texts[181];
    downloadInvitation_ = texts[182];
}

// True means that the opener took the address. An address refused here gives false without a
// message; only a failed opener is reported to the user.
bool WebLinks::open(const QString& address) {
    const QUrl url(address);
    // Only web pages: a settings file must not make us open anything else.
    if (!IsHttpAddress(address.toStdString()) || !url.isValid())
        return false;
    if (opener_ && opener_(url))
        return true;
    // Without a browser the address is all the user can go on.
    QWidget* above = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &main_;
    // An active modal dialog blocks input to the windows behind it, so the message has to sit
    // above that dialog when there is one.
    main_.dialogs().showError(above, tr("No web browser could be opened for %1").arg(url.toString()));
    return false;
}

void WebLinks::openHomePage() { open(QString::fromStdString(settings_.site)); }

void WebLinks::openDonationPage(const QString& amount, const QString& currency) {
    open(QString::fromStdString(DonationAddress(settings_, amount.toStdString(), currency.toStdString())));
}

void WebLinks::onlineHelp() {
    if (main_.renderState().busy)
        return;
    if (main_.dialogs().askOkCancel(&main_, QString(), withSite(helpQuestion_), QMessageBox::Question))
        open(QString::fromStdString(SitePage(settings_, "/limnerhaven-help/")));
}

void WebLinks::checkForUpdate() {
    // The event loop inside the fetch can run code that calls this method again; the flag makes
    // such a call return at once.
    if (checking_)
        return;
    checking_ = true;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QString error;
    const QByteArray bytes = fetchVersionFile(error);
    // Override cursors form a stack, so this must pair with the one set above, and it comes before
    // the dialogs below.
    QGuiApplication::restoreOverrideCursor();
    checking_ = false;

    const std::string local = main_.windowTitle().right(4).toStdString();
    const VersionAnswer answer = CompareVersionFile(bytes.toStdString(), local);
    // A fetch error also leaves the bytes empty, so its own reason is kept instead of being
    // replaced by this one.
    if (error.isEmpty() && answer.kind == VersionAnswer::Kind::Unreadable)
        error = tr("the version file of %1 holds no version").arg(siteHost());
    if (!error.isEmpty()) {
        main_.dialogs().showError(&main_, tr("Could not check for an update: %1").arg(error));
        return;
    }
    if (answer.kind == VersionAnswer::Kind::UpToDate) {
        main_.dialogs().showMessage(&main_, withSite(upToDate_));
        return;
    }
    // Each byte is one character, whatever it is.
    const QString question = withSite(downloadInvitation_) + QLatin1Char(' ') +
                             QString::fromLatin1(answer.remote.data(), qsizetype(answer.remote.size())) +
                             QStringLiteral(" ?");
    if (main_.dialogs().askOkCancel(&main_, QString(), question, QMessageBox::Question))
        open(QString::fromStdString(SitePage(settings_, "/download-limnerhaven/")));
}

QByteArray WebLinks::fetchVersionFile(QString& error) {
    const QString address = QString::fromStdString(SitePage(settings_, "/currentversion.txt"));
    if (!IsHttpAddress(address.toStdString())) {
        error = tr("%1 is not a web address").arg(address);
        return {};
    }
    // Made at the first check, then kept for later ones; this object owns it.
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A cached copy could report an old version as the current one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QNetworkReply* reply = network_->get(request);

    QByteArray bytes;
    bool enough = false, timedOut = false;
    int status = 0;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The loop is the context of these connections, so they end with it and the lambdas can't use
    // the locals after the function returns. abort() makes the reply finish, which quits the loop.
    connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // An error page's body must not be taken for a version, so the status is tested before
        // reading.
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400) {
            reply->abort();
            return;
        }
        // Reads only what is still wanted: with a limit of 10 and 4 bytes held, at most 6 more.
        bytes += reply->read(kVersionBytes - bytes.size());
        if (bytes.size() >= kVersionBytes) {
            enough = true; // the rest is of no use
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs_);
    // A reply that has already finished sends no further signal to quit the loop. User input is
    // held back so that clicks can't start commands during the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    // An answer without a body may never signal readyRead, which would leave the status at 0, so
    // it is read again here along with any remaining bytes.
    if (!enough && !timedOut && status < 400) {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bytes += reply->read(kVersionBytes - bytes.size());
    }
    const QNetworkReply::NetworkError failure = reply->error();
    const QString reason = reply->errorString();
    const QString reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    reply->deleteLater();

    // Each abort above also leaves a cancel error in the reply, so the time-out and the status are
    // tested first, and `enough` keeps a deliberate stop from counting as a failure. A limit of
    // 2500 ms is shown as 2.5 seconds.
    if (timedOut)
        error = tr("%1 did not answer within %2 seconds").arg(siteHost()).arg(timeoutMs_ / 1000.0);
    else if (status >= 400)
        error = tr("%1 answered %2 %3").arg(siteHost()).arg(status).arg(reasonPhrase).trimmed();
    else if (!enough && failure != QNetworkReply::NoError)
        error = tr("%1 could not be reached (%2)").arg(siteHost(), reason);
    return error.isEmpty() ? bytes : QByteArray();
}

} // namespace limner::app
