#pragma once

#include "session/WebLinks.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QNetworkAccessManager;
class QUrl;

namespace limner {
struct LanguageList;
}

namespace limner::app {

class MainWindow;

// The main window's ways out to the web: the version check, the online help, the home page and
// the donation page. Pages open in the browser; only the version file is read by the program.
class WebLinks : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckTimeoutMs = 10000;
    // At most this much of the version file is read; its first four bytes are the version.
    static constexpr int kVersionBytes = 10;

    explicit WebLinks(MainWindow& main);
    ~WebLinks() override;

    // The packager's "Limnerhaven/web.conf" files over the defaults: the one in the system's
    // configuration folders ($XDG_CONFIG_DIRS, /etc/xdg) first, then the user's ($XDG_CONFIG_HOME,
    // ~/.config), each overriding what the one before said.
    static WebSettings PackagerSettings();

    const WebSettings& settings() const { return settings_; }
    void setSettings(const WebSettings& settings) { settings_ = settings; }
    // The site as texts name it: its host ("limnerhaven.example.org").
    QString siteHost() const;
    // A language text with "{site}" replaced by the host.
    QString withSite(const std::string& text) const;

    // Opens an http or https address in the browser, or says that no browser could be opened
    // for it; tests put in their own opener.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    bool open(const QString& address);

    // The stored messages: the online-help question [25], "up to date" [181] and the download
    // invitation [182].
    void applyLanguage(const LanguageList& texts);

    // Check4Update: reads the version file (busy cursor, the window repaints, input waits) and
    // says "up to date", asks whether to open the download page, or explains why it could not
    // tell. The version compared is the last four characters of the main window's caption.
    void checkForUpdate();
    void setCheckTimeout(int ms) { timeoutMs_ = ms; }
    bool checking() const { return checking_; }

    // Aideenligne1Click: asks, then opens the online help page. Nothing while Busy.
    void onlineHelp();
    void openHomePage();
    // The donation page for an amount ("1.50") in a currency ("USD", "EUR").
    void openDonationPage(const QString& amount, const QString& currency);

private:
    // The version file's first bytes, or an empty result with the reason in `error`.
    QByteArray fetchVersionFile(QString& error);

    MainWindow& main_;
    WebSettings settings_;
    UrlOpener opener_;
    QNetworkAccessManager* network_ = nullptr;
    int timeoutMs_ = kCheckTimeoutMs;
    bool checking_ = false;
    // As the language has them: the site is put in when they are shown.
    std::string helpQuestion_, upToDate_, downloadInvitation_;
};

} // namespace limner::app
