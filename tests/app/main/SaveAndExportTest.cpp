/*
 * Runs the window's open, save, copy, wallpaper, swap and render actions with scripted dialog
 * answers, then checks the files written, the state and the labels. A test queues an answer,
 * triggers a menu entry that takes it, and reads back the result or the recorded errors. The
 * window, its state and the dialogs' lists are shared by the steps of one test, so errors,
 * questions and proposed names add up unless cleared. Web addresses are answered by a small server
 * inside the test itself.
 */
#include "main/PictureExporter.h"
#include "WindowTestSupport.h"
#include "main/PictureLoader.h"
#include "main/ViewController.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "session/History.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class SaveAndExport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedWindow w;
    MainState& s = w.window.state();

    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    // The answer must be queued before the trigger, which opens the dialog. The check covers the
    // whole error list, so an error left from an earlier step fails it as well.
    void openFile(const QString& p) {
        w.dialogs->openAnswers.push_back(p);
        w.trigger("Openpicture1");
        ASSERT_TRUE(w.dialogs->errors.isEmpty()) << w.dialogs->errors.join('\n').toStdString();
    }
    // Filter indexes are 1 for JPEG, 2 for PNG and 3 for BMP. Errors are not checked here, so
    // tests of failing saves can use it too.
    void saveAs(const QString& p, int filterIndex) {
        w.dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{p, filterIndex});
        w.trigger("Savepicture1");
    }
    static QByteArray Bytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Serves one HTTP answer per connection on a local port.
class OneShotServer : public QTcpServer {
public:
    // Both are read when a request arrives, so a test can change them between two requests to the
    // same server.
    QByteArray status = "200 OK", body;
    OneShotServer() {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            // The socket is also the context object, so this connection ends with the socket.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                // Closes only after the pending bytes are written, so the answer is not cut short.
                socket->disconnectFromHost();
            });
        });
        // No port is given, so the system picks a free one and url() asks for it. A failure shows
        // only in isListening(), which the test has to check.
        listen(QHostAddress::LocalHost);
    }
    QString url(const char* file) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(file); }
};

} // namespace

TEST_F(SaveAndExport, ProposedNames) {
    w.trigger("Savepicture1"); // nothing opened yet
    EXPECT_EQ(w.dialogs->proposedNames.last(), "Limnerhaven image.jpg");

    WriteJpeg(path("photo.jpg").toStdString(), Pattern(30, 20));
    openFile(path("photo.jpg"));
    w.trigger("Savepicture1");
    EXPECT_EQ(w.dialogs->proposedNames.last(), "Limnerhaven - photo.jpg");

    // Both names fit a rule that takes off the last four characters and adds ".jpg": "photo.jpg"
    // leaves "photo", while "photo.jpeg" leaves "photo." and so gives two dots.
    WriteJpeg(path("photo.jpeg").toStdString(), Pattern(30, 20));
    openFile(path("photo.jpeg"));
    w.trigger("Savepicture1");
    EXPECT_EQ(w.dialogs->proposedNames.last(), "Limnerhaven - photo..jpg");

    // While a render runs, at 7 %, with no picture opened.
    s.pictureName = "Limnerhaven image";
    StyleSettings settings;
    RenderContext ctx = w.window.makeRenderContext(settings);
    // No render runs here: the busy flag and the progress reports are given by hand. They bring up
    // the second menu, and the 7 of the second report ends up in the proposed name.
    w.window.renderState().busy = true;
    ctx.ReportProgress(0, 100, 1, 1);
    ctx.ReportProgress(7, 101, 1, 1);
    ASSERT_EQ(w.window.currentMenu(), w.window.mainMenu2());
    w.window.action("Saveinprogress1")->trigger();
    EXPECT_EQ(w.dialogs->proposedNames.last(), "Limnerhaven image 7.jpg");
    w.trigger("Savepicture1"); // Busy: no dialog
    // Three saves and one save in progress make four names; the save tried while busy added none.
    EXPECT_EQ(w.dialogs->proposedNames.size(), 4);
    ctx.ReportProgress(101, 100, 1, 1);
    w.window.renderState().busy = false;
}

// The limit lies between channel sums of 5 and 6: 2+2+1 turns transparent, 2+2+2 stays opaque.
// White is there to show that ordinary colours are left alone.
TEST_F(SaveAndExport, PngTurnsNearBlackTransparentAndSaveInProgressStaysOpaque) {
    Bitmap drawing(4, 1, kWhite);
    drawing.setPixel(0, 0, MakeColour(0, 0, 0));
    drawing.setPixel(1, 0, MakeColour(2, 2, 1)); // 5
    drawing.setPixel(2, 0, MakeColour(2, 2, 2)); // 6
    s.drawing = drawing;
    // The typed name has no extension, so the PNG filter has to add ".png".
    saveAs(path("out"), 2);
    const QImage png(path("out.png"));
    ASSERT_FALSE(png.isNull());
    ASSERT_TRUE(png.hasAlphaChannel());
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(png.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(png.pixel(2, 0)), 255);
    EXPECT_EQ(qAlpha(png.pixel(3, 0)), 255);
    EXPECT_EQ(s.saveFolder, dir.path().toStdString());

    w.dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{path("partial.png"), 2});
    // Called directly, as no render is running. The same black pixel that became transparent above
    // must now keep alpha 255, although the file still has an alpha channel.
    w.window.exporter().saveInProgress();
    const QImage opaque(path("partial.png"));
    ASSERT_TRUE(opaque.hasAlphaChannel());
    EXPECT_EQ(qAlpha(opaque.pixel(0, 0)), 255);
}

TEST_F(SaveAndExport, JpegCarriesTheOpenedPicturesDpiAndTheOverwriteQuestionIsHonoured) {
    WriteJpeg(path("in.jpg").toStdString(), Pattern(40, 30), 300);
    openFile(path("in.jpg"));
    // The upper-case extension must count as a JPEG one, or the file would become result.JPG.jpg.
    saveAs(path("result.JPG"), 1);
    const QByteArray jpeg = Bytes(path("result.JPG"));
    ASSERT_FALSE(jpeg.isEmpty());
    EXPECT_FALSE(QFile::exists(path("result.JPG.jpg")));
    // The length 5 keeps the closing zero byte in the search text; without it the array would end
    // at "JFIF".
    const int p = int(jpeg.indexOf(QByteArray("JFIF\0", 5)));
    ASSERT_GE(p, 0);
    // Two version bytes follow the five of the identifier, so the unit is at offset 7, where 1
    // means dots per inch. The two densities come next, high byte first: 300 is 1 * 256 + 44. The
    // uchar casts keep bytes from 128 up from turning negative.
    EXPECT_EQ(jpeg[p + 7], 1);
    EXPECT_EQ((uchar(jpeg[p + 8]) << 8) | uchar(jpeg[p + 9]), 300);
    EXPECT_EQ((uchar(jpeg[p + 10]) << 8) | uchar(jpeg[p + 11]), 300);
    EXPECT_EQ(ReadJpegDpi(path("result.JPG").toStdString()), 300);

    // A PNG name under the JPEG filter gets ".jpg".
    saveAs(path("result.png"), 1);
    EXPECT_TRUE(QFile::exists(path("result.png.jpg")));

    // Declined: the file is left as it was. BMP keeps the typed name.
    QFile::remove(path("keep.bmp"));
    saveAs(path("keep.bmp"), 3);
    const QByteArray first = Bytes(path("keep.bmp"));
    ASSERT_EQ(first.left(2), "BM");
    // The drawing has to change first; otherwise an unwanted overwrite would write the same bytes
    // and go unnoticed.
    s.drawing = Pattern(10, 10);
    w.dialogs->questionAnswers.push_back(false);
    saveAs(path("keep.bmp"), 3);
    EXPECT_EQ(w.dialogs->questions.last(), "A file with this name already exists. Do you wish to overwrite it?");
    EXPECT_EQ(Bytes(path("keep.bmp")), first);
    // The one "no" was used up by the save before. With no answer queued, this step relies on the
    // scripted dialogs agreeing.
    saveAs(path("keep.bmp"), 3); // OK this time
    EXPECT_NE(Bytes(path("keep.bmp")), first);
    EXPECT_EQ(ReadPictureFile(path("keep.bmp").toStdString()), Pattern(10, 10));
}

TEST_F(SaveAndExport, AFailedWriteReportsAndKeepsTheSaveFolder) {
    // A marker value, so that any change by the failed save would show.
    s.saveFolder = "/somewhere";
    saveAs("/nonexistent-folder-x/a.jpg", 1);
    ASSERT_EQ(w.dialogs->errors.size(), 1);
    EXPECT_TRUE(w.dialogs->errors[0].contains("a.jpg")) << w.dialogs->errors[0].toStdString();
    EXPECT_EQ(s.saveFolder, "/somewhere");
}

TEST_F(SaveAndExport, CopyWallpaperAndSwap) {
    s.drawing = Pattern(31, 17, 3);
    w.window.recordSizes();
    w.trigger("Copierledessindanslepressepapier1");
    EXPECT_EQ(FromQImage(QApplication::clipboard()->image()), Pattern(31, 17, 3));

    QString applied;
    bool accepted = true;
    // Both hooks are replaced so that the test touches neither the user's own wallpaper file nor
    // the desktop. The docs folder is not made here, so the export has to create it.
    w.window.exporter().wallpaperPath = [&] { return path("docs/Limnerhaven.bmp"); };
    w.window.exporter().applyWallpaper = [&](const QString& p) {
        applied = p;
        // Captured by reference: setting accepted to false further down makes the same hook
        // refuse.
        return accepted;
    };
    w.trigger("EnregistrerenfonddcranWindows1");
    EXPECT_EQ(applied, path("docs/Limnerhaven.bmp"));
    EXPECT_EQ(ReadPictureFile(applied.toStdString()), Pattern(31, 17, 3));
    // The status bar says where the picture went and whether the desktop took it.
    QLabel* status = w.window.findChild<QLabel*>("Label1");
    EXPECT_EQ(status->text(), "Wallpaper set (" + path("docs/Limnerhaven.bmp") + ")");
    accepted = false;
    w.trigger("EnregistrerenfonddcranWindows1");
    EXPECT_EQ(status->text(), "Saved as " + path("docs/Limnerhaven.bmp") + "; this desktop could not be told to use it");

    const Bitmap source = s.source;
    const int position = s.history.position();
    // Set as a render would leave them, so that the reset by the swap can be seen.
    s.drawingStyleName = "Painting 1";
    s.drawingIsSource = false;
    w.trigger("Swap1");
    EXPECT_EQ(s.source, Pattern(31, 17, 3));
    EXPECT_EQ(s.drawing, source);
    EXPECT_EQ(s.sourceWidth, 31);
    EXPECT_EQ(s.drawingWidth, source.width());
    EXPECT_TRUE(s.drawingIsSource);
    EXPECT_EQ(s.drawingStyleName, "");
    // One step for the new source and one for the new drawing.
    EXPECT_EQ(s.history.position(), position + 2);
    EXPECT_EQ(w.zoom(), 100);
}

TEST_F(SaveAndExport, WebAddressesOpenByContentAndHtmlIsRefused) {
    OneShotServer server;
    ASSERT_TRUE(server.isListening());
    const std::vector<std::uint8_t> png = EncodePng(Pattern(25, 15), PngAlpha::None);
    server.body = QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
    const int position = s.history.position();
    // The first argument stands for the program's name and is not opened. The server lives on this
    // same thread, so the loader has to let events run while it waits, or the answer would never
    // be sent. The address has no extension, so the type can come only from the content.
    w.window.loader().commandLine({"limnerhaven", server.url("picture")});
    ASSERT_TRUE(w.dialogs->errors.isEmpty()) << w.dialogs->errors.join('\n').toStdString();
    EXPECT_EQ(s.source, Pattern(25, 15));
    EXPECT_EQ(s.drawing, s.source);
    EXPECT_EQ(s.history.position(), position + 2);
    EXPECT_EQ(w.window.findChild<QLabel*>("Label1")->text(), "Limnerhaven image - 25x15 - 72 dpi");

    server.body = "<html><body>no picture</body></html>";
    // The opposite case: the name promises a JPEG, but the content decides. The refused page must
    // leave the source and the history alone.
    w.window.loader().commandLine({"limnerhaven", server.url("page.jpg")});
    ASSERT_EQ(w.dialogs->errors.size(), 1);
    EXPECT_EQ(w.dialogs->errors[0], "Unrecognized file format!");
    EXPECT_EQ(s.source, Pattern(25, 15));
    EXPECT_EQ(s.history.position(), position + 2);

    server.status = "404 Not Found";
    server.body = "missing";
    w.window.loader().commandLine({"limnerhaven", server.url("gone.png")});
    // The list is not cleared, so this is the second error in total.
    ASSERT_EQ(w.dialogs->errors.size(), 2);
    EXPECT_TRUE(w.dialogs->errors[1].contains("gone.png")) << w.dialogs->errors[1].toStdString();
}

TEST_F(SaveAndExport, CommandLinePicturesAndParameterFiles) {
    WritePng(path("ARG.PNG").toStdString(), Pattern(20, 10));
    w.window.loader().commandLine({"limnerhaven", path("ARG.PNG")});
    EXPECT_EQ(s.source, Pattern(20, 10));
    EXPECT_EQ(w.window.loader().openDialogFileName(), path("ARG.PNG"));

    QString loaded;
    // Only records the path, so the test needs no valid parameter file.
    w.window.hooks().loadParameterFile = [&](const QString& p) { loaded = p; };
    w.window.loader().commandLine({"limnerhaven", path("missing.lhp")});
    EXPECT_EQ(w.dialogs->messages, QStringList{"File not found"});
    // The temporary QFile creates an empty file and closes it at the end of this statement, so it
    // exists before the next line looks for it.
    QFile(path("present.lhp")).open(QIODevice::WriteOnly);
    w.window.loader().commandLine({"limnerhaven", path("present.lhp")});
    EXPECT_EQ(loaded, path("present.lhp"));
}

TEST_F(SaveAndExport, TheRenderRecordsItsStyleAndRestoresTheZoom) {
    WritePng(path("small.png").toStdString(), Pattern(64, 48));
    openFile(path("small.png"));
    // Any zoom other than 100 would do, so that a missing restore shows.
    w.window.view().setZoom(250);
    const int position = s.history.position();
    StyleSettings settings; // style 0, its defaults
    EXPECT_TRUE(w.window.renderFullSize(settings, "Pencil sketch 1"));
    EXPECT_EQ(w.zoom(), 250);
    // Only the drawing gets a step, as a render leaves the source unchanged.
    EXPECT_EQ(s.history.position(), position + 1);
    EXPECT_EQ(s.history.snapshotName(kDrawingStep, s.history.drawingIndex()), "Pencil sketch 1");
    EXPECT_FALSE(s.drawingIsSource);
    EXPECT_EQ(w.window.findChild<QLabel*>("Label4")->text(), "Pencil sketch 1   ");
    EXPECT_EQ(w.window.currentMenu(), w.window.mainMenu1());
    EXPECT_FALSE(w.window.renderState().busy);
    EXPECT_NE(s.drawing, s.source);

    // Undo returns to the drawing from before the render, which has no style name, so the label
    // goes back to a single space; redo brings the name back from the history.
    w.trigger("Annuler1");
    EXPECT_EQ(w.window.findChild<QLabel*>("Label4")->text(), " ");
    w.trigger("Rtablir1");
    EXPECT_EQ(w.window.findChild<QLabel*>("Label4")->text(), "Pencil sketch 1   ");
}

TEST_F(SaveAndExport, SaveInProgressWritesWhatTheDrawingPaneShows) {
    WritePng(path("photo.png").toStdString(), Pattern(400, 300));
    openFile(path("photo.png"));
    const StyleSettings cartoon = DefaultStyleSettings(17); // paints its patches on a white page

    // At a check point once the pane shows the render's work: the render menu's save.
    Bitmap shownThen;
    bool saved = false;
    QTimer poll;
    // With interval 0 the timer fires whenever events are handled, which lets it look in while
    // renderFullSize() is still running.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits until the render is busy, the pane shows a bitmap other than the state's drawing,
        // and its pixels differ from the source. Saving earlier could not tell the render's work
        // from the photo.
        const Bitmap* shown = w.window.drawingPane()->picture()->shown();
        if (saved || !w.window.renderState().busy || shown == &s.drawing || *shown == s.source)
            return;
        // Set before the trigger, so that a tick arriving during the save cannot start a second
        // one.
        saved = true;
        // A copy, since the render goes on painting afterwards. BMP loses nothing, so the file can
        // be compared with it pixel by pixel.
        shownThen = *shown;
        w.dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{path("partial.bmp"), 3});
        w.trigger("Saveinprogress1");
    });
    poll.start();
    w.window.renderFullSize(cartoon, "Cartoon");
    poll.stop();

    ASSERT_TRUE(saved);
    const Bitmap written = ReadPictureFile(path("partial.bmp").toStdString());
    EXPECT_EQ(written, shownThen);
    EXPECT_NE(written, s.source); // not the untouched photo the drawing held meanwhile
    // Once the render is over the pane shows the drawing again.
    EXPECT_EQ(w.window.drawingPane()->picture()->shown(), &s.drawing);
}
