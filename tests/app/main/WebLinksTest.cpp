/*
 * Runs the update check, the online help command and the packager settings of WebLinks against a
 * small HTTP server inside the test process. The fixture points the window's web settings at that
 * server and swaps the URL opener for one that records addresses, while the scripted dialogs
 * record what the user would have read. A test sets the site's answer, triggers a menu action by
 * name and compares the recorded texts and addresses. The server shares the test's thread, so it
 * can answer only while the triggered action processes events. The last test needs no window and
 * reads two configuration folders through environment variables.
 */
#include "main/WebLinks.h"

#include "app/main/WindowTestSupport.h"
#include "widgets/StatusPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// A web site on 127.0.0.1 that answers every request with one status and body, or never answers.
class LocalSite : public QTcpServer {
public:
    QByteArray status = "200 OK", body;
    bool silent = false;
    int requests = 0;
    LocalSite() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            // The socket is also the context object, so this connection ends with it and the
            // handler cannot run on a deleted socket.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A blank line ends the headers of an HTTP request; nothing is sent before it has
                // been seen.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                ++requests;
                if (silent)
                    return;
                // The length comes from the body itself, so "2.50" announces 4 bytes and the
                // client can tell a whole answer from a broken one.
                socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                // Closes only after the bytes just queued have been written; abort() would drop
                // them.
                socket->disconnectFromHost();
            });
        });
        // Without a port argument the system picks a free one, so serverPort() means something
        // only from here on.
        listen(QHostAddress::LocalHost);
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(serverPort()); }
};

class WebLinksTest : public ::testing::Test {
protected:
    ScriptedWindow w;
    LocalSite site;
    QList<QUrl> opened;

    void SetUp() override {
        WebSettings settings;
        settings.site = site.address();
        web().setSettings(settings);
        web().setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    WebLinks& web() { return w.window.web(); }
    QString page(const char* path) const { return QString::fromStdString(site.address()) + path; }
    // The site without its scheme, which is how the questions show it to the user.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(site.serverPort()); }
};

} // namespace

TEST_F(WebLinksTest, VersionFileAnswers) {
    // Stops before the version because the site's answer is inserted as it came: "2.6\n" gives
    // "download version 2.6\n ?", line break included.
    const QString invitation = QStringLiteral("A new version of Limnerhaven can be downloaded from %1. "
                                              "Do you wish to download version")
                                   .arg(host());
    struct Case {
        QByteArray body;
        const char* message;  // up to date
        QString question;     // new version
    };
    // A version is offered when it differs, not only when it is higher: 2.49 leads to the question
    // just as 2.6 does.
    const Case cases[] = {
        {"2.50", "Limnerhaven is up to date", {}},
        {"2.50\r\n", "Limnerhaven is up to date", {}},
        {"2.50" + QByteArray(100000, 'x'), "Limnerhaven is up to date", {}}, // only the start is read
        {"2.6\n", nullptr, invitation + QStringLiteral(" 2.6\n ?")},
        {"2.49", nullptr, invitation + QStringLiteral(" 2.49 ?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.left(8).toStdString());
        site.body = c.body;
        w.dialogs->messages.clear();
        w.dialogs->questions.clear();
        // One Cancel is queued for each round. With an empty queue the scripted dialog would
        // answer OK and the download page would be opened.
        w.dialogs->questionAnswers = {false};
        w.trigger("Checkforupdate");
        EXPECT_TRUE(w.dialogs->errors.isEmpty()) << w.dialogs->errors.join('\n').toStdString();
        if (c.message) {
            EXPECT_EQ(w.dialogs->messages, QStringList{c.message});
            EXPECT_TRUE(w.dialogs->questions.isEmpty());
        } else {
            EXPECT_EQ(w.dialogs->questions, QStringList{c.question});
        }
    }
    EXPECT_TRUE(opened.isEmpty()); // Cancel opens nothing

    site.body = "9.99";
    w.dialogs->questionAnswers = {true};
    w.trigger("Checkforupdate");
    EXPECT_EQ(opened, QList<QUrl>{QUrl(page("/download-limnerhaven/"))});
}

TEST_F(WebLinksTest, AnUnreachableSiteIsExplained) {
    // Keeps the case of the silent site short; the other failures end without waiting for this
    // limit.
    web().setCheckTimeout(300);
    // Leaves the error list filled on return, so the caller can look closer at errors[0]. The
    // ASSERT in here leaves only the lambda, not the test.
    auto check = [&](const char* name, const std::function<void()>& prepare) {
        SCOPED_TRACE(name);
        prepare();
        w.dialogs->errors.clear();
        QElapsedTimer t;
        t.start();
        w.trigger("Checkforupdate");
        EXPECT_LT(t.elapsed(), 5000);
        ASSERT_EQ(w.dialogs->errors.size(), 1);
        EXPECT_TRUE(w.dialogs->errors[0].startsWith("Could not check for an update: ")) << w.dialogs->errors[0].toStdString();
        EXPECT_TRUE(w.dialogs->messages.isEmpty());
        EXPECT_TRUE(w.dialogs->questions.isEmpty());
    };
    check("not found", [&] {
        site.status = "404 Not Found";
        site.body = "2.50";
    });
    EXPECT_TRUE(w.dialogs->errors[0].contains("404")) << w.dialogs->errors[0].toStdString();
    // The good status is restored first, so the two-character body is the sole reason for the
    // failure.
    check("too short", [&] {
        site.status = "200 OK";
        site.body = "2.";
    });
    check("never answers", [&] { site.silent = true; });
    EXPECT_TRUE(w.dialogs->errors[0].contains("did not answer")) << w.dialogs->errors[0].toStdString();
    check("connection refused", [&] {
        // Read before close(), since a server that no longer listens reports port 0.
        const quint16 port = site.serverPort();
        site.close(); // nothing listens there any more
        WebSettings settings = web().settings();
        settings.site = "http://127.0.0.1:" + std::to_string(port);
        web().setSettings(settings);
    });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(web().checking());
}

TEST_F(WebLinksTest, OnlineHelpAsksFirst) {
    const QString question =
        QStringLiteral("Do you wish to open the online help on the Limnerhaven web site (%1)?").arg(host());
    // Answers the first question with Cancel and the second with OK, so two triggers give two
    // questions but one opened page.
    w.dialogs->questionAnswers = {false, true};
    w.trigger("Aideenligne1");
    EXPECT_TRUE(opened.isEmpty());
    w.trigger("Aideenligne1");
    EXPECT_EQ(w.dialogs->questions, QStringList({question, question}));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(page("/limnerhaven-help/"))});

    // While a render is marked busy the command must not even ask; a third question would raise
    // the count above 2.
    w.window.renderState().busy = true;
    w.trigger("Aideenligne1");
    w.window.renderState().busy = false;
    EXPECT_EQ(w.dialogs->questions.size(), 2);

    // Without a browser the user is given the address.
    web().setUrlOpener([](const QUrl&) { return false; });
    w.trigger("Aideenligne1");
    EXPECT_EQ(w.dialogs->errors, QStringList{"No web browser could be opened for " + page("/limnerhaven-help/")});
    w.dialogs->errors.clear();

    // Only web pages are ever opened.
    WebSettings odd = web().settings();
    odd.site = "file:///etc";
    web().setSettings(odd);
    // The opener set above returns false, which would have produced an error text. The empty error
    // list shows that the address was turned down earlier.
    EXPECT_FALSE(web().open(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(w.dialogs->errors.isEmpty());
}

TEST(WebLinksPackager, TheUsersFileOverridesTheSystemsAndBothTheDefaults) {
    QTemporaryDir dir;
    auto write = [&](const QString& folder, const QByteArray& text) {
        QDir().mkpath(dir.filePath(folder + "/Limnerhaven"));
        QFile f(dir.filePath(folder + "/Limnerhaven/web.conf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("system", "site = https://art.example.net\ndonation_account = gifts@example.net\n");
    write("user", "site = http://127.0.0.1:8080\n");
    // Sets or removes a variable and returns its former state. An empty optional stands for "was
    // not set", so the second pair of calls restores an unset variable as unset and not as empty.
    auto swap = [](const char* name, const std::optional<QByteArray>& value) {
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name))
            old = qgetenv(name);
        value ? qputenv(name, *value) : qunsetenv(name);
        return old;
    };
    const auto home = swap("XDG_CONFIG_HOME", dir.filePath("user").toUtf8());
    const auto dirs = swap("XDG_CONFIG_DIRS", dir.filePath("system").toUtf8());
    const WebSettings s = WebLinks::PackagerSettings();
    swap("XDG_CONFIG_HOME", home);
    swap("XDG_CONFIG_DIRS", dirs);
    // The site stands in both files and the user's wins, the account comes from the system's file
    // alone, and the page is in neither and keeps its default.
    EXPECT_EQ(s.site, "http://127.0.0.1:8080");
    EXPECT_EQ(s.donationAccount, "gifts@example.net");
    EXPECT_EQ(s.donationPage, WebSettings().donationPage);
}
