// Downloads from a misbehaving local server (127.0.0.1 only): a body without end, a body over
// the limit, a silent server, a trickle, a redirection loop and a page that is no picture. Each
// ends with a clear message within its limits, and the window keeps its pictures.

#include "platform/Download.h"

#include "imaging/Error.h"

#include "../main/WindowTestSupport.h"
#include "main/PictureLoader.h"
#include "session/History.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Announced and Unannounced both go over the size limit. They differ in whether a Content-Length
// gives the size before the body arrives, so each needs its own check in the client.
enum class Behaviour { Picture, Endless, Announced, Unannounced, Silent, Trickle, RedirectLoop, Page, Damaged };

// Answers every request on a local port the way `behaviour` says.
class MisbehavingServer : public QTcpServer {
public:
    // Read when a request is complete, not when the connection opens, so a test can switch it
    // between downloads on one server.
    Behaviour behaviour = Behaviour::Picture;
    QByteArray picture;

    MisbehavingServer() {
        // One signal may stand for several waiting connections, hence the loop. The socket is the
        // context of its own handler, so the handler goes when the socket does.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        // Without a port argument the system picks a free one, which url() reads back. A failure
        // shows only through isListening(), which SetUp checks.
        listen(QHostAddress::LocalHost);
    }
    QString url(const char* path = "picture") const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(QLatin1String(path));
    }

private:
    // Runs at each readyRead and gathers bytes per socket, since a request head may come in
    // pieces. It answers once the blank line ending the head is there.
    void answer(QTcpSocket* socket) {
        QByteArray& request = requests_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n") || request == "answered")
            return;
        // The marker replaces the head just answered. A further request on the same connection is
        // appended to it and gets its own answer once its blank line arrives.
        request = "answered";
        const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
        switch (behaviour) {
        case Behaviour::Picture:
            socket->write(ok + "Content-Length: " + QByteArray::number(picture.size()) + "\r\n\r\n" + picture);
            break;
        case Behaviour::Endless: {
            // Chunk after chunk for as long as the client reads.
            socket->write(ok + "Transfer-Encoding: chunked\r\n\r\n");
            // Chunk sizes are hexadecimal: 10000 is 65536 bytes, so the 17th chunk passes a limit
            // of 1 << 20. Each bytesWritten queues at most one more chunk, and only while under
            // 256 KB wait, so a slow reader can't make the queue grow without end.
            auto more = [socket] {
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (256 << 10))
                    socket->write("10000\r\n" + QByteArray(0x10000, 'x') + "\r\n");
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            break;
        }
        case Behaviour::Announced:
            // Only 1000 bytes are sent, far below the limit, so counting received bytes would
            // never refuse this; a client that waited would end with the idle message instead.
            socket->write(ok + "Content-Length: 5000000\r\n\r\n" + QByteArray(1000, 'x'));
            break; // the rest never comes: the announcement alone must be refused
        case Behaviour::Unannounced:
            socket->write(ok + "Connection: close\r\n\r\n" + QByteArray(3 << 20, 'x'));
            // Closing marks the end of a body without a length. Qt sends what is still queued
            // before it disconnects.
            socket->disconnectFromHost();
            break;
        case Behaviour::Silent:
            break;
        case Behaviour::Trickle: {
            // One byte now and then: never idle long enough to time out.
            socket->write(ok + "Content-Length: 100000\r\n\r\n\x89PNG");
            // As a child of the socket, the timer is deleted with it and can't write to a dead
            // one.
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            // Well under the 1000 ms idle limit, so the total limit has to act: about 15 extra
            // bytes arrive in 3 seconds, out of 100000 announced.
            timer->start(200);
            break;
        }
        case Behaviour::RedirectLoop:
            // The target is this same server, whose behaviour hasn't changed, so each hop earns
            // another redirection.
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + url("again").toLatin1() +
                          "\r\nContent-Length: 0\r\n\r\n");
            break;
        case Behaviour::Page: {
            const QByteArray page = "<!DOCTYPE html><html><body>Not a picture</body></html>";
            // The header claims a JPEG, so the refusal must come from looking at the content.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                          QByteArray::number(page.size()) + "\r\n\r\n" + page);
            break;
        }
        case Behaviour::Damaged: {
            // The length sent matches the cut data, so the transfer succeeds and the error comes
            // from reading the picture: "cannot read", not "cannot download".
            const QByteArray cut = picture.left(picture.size() / 2);
            socket->write(ok + "Content-Length: " + QByteArray::number(cut.size()) + "\r\n\r\n" + cut);
            break;
        }
        }
    }

    std::map<QTcpSocket*, QByteArray> requests_;
};

class Downloads : public ::testing::Test {
protected:
    void SetUp() override {
        // The defaults are shared state reached by reference; TearDown puts them back so that
        // other tests don't inherit these short limits.
        saved_ = DownloadDefaults();
        // The expected messages below quote these values as 1 second, 3 seconds, 1 MB and 10
        // times; change them together.
        DownloadDefaults() = DownloadLimits{.idleMs = 1000, .totalMs = 3000, .maxBytes = 1 << 20, .maxRedirects = 10};
        const std::vector<std::uint8_t> png = EncodePng(Pattern(40, 30), PngAlpha::None);
        server.picture = QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
        ASSERT_TRUE(server.isListening());
    }
    void TearDown() override { DownloadDefaults() = saved_; }

    MisbehavingServer server;

private:
    DownloadLimits saved_;
};

} // namespace

TEST_F(Downloads, EachMisbehaviourEndsWithItsOwnMessageAndThePicturesStay) {
    ScriptedWindow w;
    MainState& s = w.window.state();
    server.behaviour = Behaviour::Picture;
    w.window.loader().commandLine({"limnerhaven", server.url()});
    ASSERT_TRUE(w.dialogs->errors.isEmpty()) << w.dialogs->errors.join('\n').toStdString();
    ASSERT_EQ(s.source, Pattern(40, 30));
    // Differs from the source picture, so a failed download that overwrote the drawing with the
    // source would be noticed.
    s.drawing = Pattern(40, 30, 5);
    const int position = s.history.position();

    const struct {
        Behaviour behaviour;
        const char* path;
        std::string message;
    } cases[] = {
        {Behaviour::Endless, "endless", "the picture is larger than 1 MB"},
        {Behaviour::Announced, "announced", "the picture is larger than 1 MB"},
        {Behaviour::Unannounced, "unannounced", "the picture is larger than 1 MB"},
        {Behaviour::Silent, "silent", "no answer within 1 second"},
        {Behaviour::Trickle, "trickle", "the download took longer than 3 seconds"},
        {Behaviour::RedirectLoop, "loop", "the address redirects more than 10 times (a redirection loop?)"},
    };
    for (const auto& c : cases) {
        server.behaviour = c.behaviour;
        // Emptied for each case, so that exactly one error must come from this download.
        w.dialogs->errors.clear();
        QElapsedTimer clock;
        clock.start();
        w.window.loader().commandLine({"limnerhaven", server.url(c.path)});
        EXPECT_LT(clock.elapsed(), 15000) << c.path; // bounded, whatever the server does
        ASSERT_EQ(w.dialogs->errors.size(), 1) << c.path;
        EXPECT_EQ(w.dialogs->errors[0].toStdString(), "cannot download '" + server.url(c.path).toStdString() + "': " + c.message);
        EXPECT_EQ(s.source, Pattern(40, 30)) << c.path;
        EXPECT_EQ(s.drawing, Pattern(40, 30, 5)) << c.path;
        EXPECT_EQ(s.history.position(), position) << c.path;
    }

    // Content that is no picture, or a picture cut short.
    server.behaviour = Behaviour::Page;
    w.dialogs->errors.clear();
    w.window.loader().commandLine({"limnerhaven", server.url("page")});
    EXPECT_EQ(w.dialogs->errors, QStringList{"Unrecognized file format!"});
    server.behaviour = Behaviour::Damaged;
    w.dialogs->errors.clear();
    w.window.loader().commandLine({"limnerhaven", server.url("cut.png")});
    ASSERT_EQ(w.dialogs->errors.size(), 1);
    EXPECT_EQ(w.dialogs->errors[0], "cannot read '" + server.url("cut.png") + "': the file is truncated");
    EXPECT_EQ(s.source, Pattern(40, 30));
    EXPECT_EQ(s.drawing, Pattern(40, 30, 5));
    EXPECT_EQ(s.history.position(), position);
}

TEST_F(Downloads, OnlyWebAddressesAreFetched) {
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/x.png", "not an address"}) {
        try {
            Download(QString::fromLatin1(address));
            // Reached only if Download returns without throwing.
            ADD_FAILURE() << address;
        } catch (const limner::Error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot download '" + std::string(address) + "': not an http or https address");
        }
    }
}
