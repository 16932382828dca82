/*
 * Drives a whole main window through opening, dropping and pasting pictures and through undo and
 * redo, then checks the session state, the labels, the icons and the zoom. Each test gets a fresh
 * window and temporary folder from the fixture, writes its own pictures there, queues answers for
 * the scripted dialogs and triggers menu actions by object name. The checks read the window's live
 * state through one reference, so they see what the last command left behind. A fresh session
 * stands at history position 2, the sample photo and sample drawing, and the expected positions
 * count on from there.
 */
#include "main/PictureLoader.h"
#include "WindowTestSupport.h"
#include "main/ViewController.h"
#include "resources/BuiltinPictures.h"
#include "session/History.h"
#include "session/ZoomMath.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"
#include "widgets/ToolPanel.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Member order matters here: s refers to state inside w.window, so w has to be constructed first.
// A new fixture is built for each test, so history positions and dialog logs start afresh.
class OpenAndHistory : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedWindow w;
    MainState& s = w.window.state();

    // Gives a std::string because the picture writers take one; open() turns it back into a
    // QString for the dialog.
    std::string file(const char* name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    // The name must belong to an existing QLabel, as the result of the lookup is dereferenced
    // directly.
    QString label(const char* name) { return w.window.findChild<QLabel*>(QLatin1String(name))->text(); }
    // Uses isHidden(), which reports the widget's own hidden flag, so the answer does not depend
    // on its parent windows being on screen.
    bool iconShown(const char* name) { return !w.window.findChild<QWidget*>(QLatin1String(name))->isHidden(); }
    // Queues the answer before triggering the command, because the dialog is answered during the
    // trigger. Triggering the command with nothing queued counts as a cancelled dialog, which
    // later tests use.
    void open(const std::string& path) {
        w.dialogs->openAnswers.push_back(QString::fromStdString(path));
        w.trigger("Openpicture1");
    }
    bool undoOn() { return w.window.action("Annuler1")->isEnabled(); }
    bool redoOn() { return w.window.action("Rtablir1")->isEnabled(); }
};

} // namespace

TEST_F(OpenAndHistory, OpenRecordsTwoStepsFitsTheZoomAndShowsTheStatusLine) {
    // The zoom sums below rest on this size. At 1200 x 800 the picture is larger than the pane
    // both ways, so it has to be scaled down.
    const Bitmap photo = Pattern(1200, 800);
    WriteJpeg(file("photo.jpg"), photo, 300);
    open(file("photo.jpg"));

    EXPECT_TRUE(w.dialogs->errors.isEmpty()) << w.dialogs->errors.join('\n').toStdString();
    // Two steps on top of the initial two: 2 + 2 = 4.
    EXPECT_EQ(s.history.position(), 4);
    EXPECT_EQ(s.source.width(), 1200);
    EXPECT_EQ(s.source, s.drawing);
    EXPECT_EQ(s.pictureName, "photo.jpg");
    EXPECT_EQ(s.pictureDpi, 300);
    EXPECT_TRUE(s.drawingIsSource);
    EXPECT_EQ(label("Label1"), "photo.jpg - 1200x800 - 300 dpi");
    EXPECT_EQ(s.openFolder, dir.path().toStdString());

    // Fitted to the wider pane, at most 100 %: 477 x 548 against 1200 x 800.
    const PicturePane* pane = w.window.drawingPane();
    // An assertion that stops the test, because the zoom and position figures after it hold for
    // this pane size alone.
    ASSERT_EQ(pane->size(), QSize(477, 548));
    // The width decides: 477 / 1200 is 39.75 % and 548 / 800 is 68.5 %, and the smaller one is cut
    // down to 39.
    EXPECT_EQ(w.zoom(), 39);
    EXPECT_EQ(label("Label2"), "39 %");
    // 39 % of 1200 x 800 is 468 x 312.
    EXPECT_EQ(w.window.sourcePane()->picture()->size(), QSize(468, 312));
    // Centred in the pane, half the pane minus half the picture with whole-number halves: 477 / 2
    // = 238 and 468 / 2 = 234 give x = 4, while 548 / 2 = 274 and 312 / 2 = 156 give y = 118.
    EXPECT_EQ(pane->picture()->pos(), QPoint(238 - 234, 274 - 156));
    EXPECT_TRUE(undoOn());
    EXPECT_FALSE(redoOn());

    // Cancelled the next time: still two steps, the style name cleared, the zoom fitted again.
    s.drawingStyleName = "Painting 1";
    // Moves the zoom well away from 39, so that finding 39 again proves it was refitted and not
    // just left alone.
    w.window.view().setZoom(300);
    w.trigger("Openpicture1");
    EXPECT_EQ(s.history.position(), 6);
    EXPECT_EQ(s.drawingStyleName, "");
    EXPECT_EQ(w.zoom(), 39);
    EXPECT_EQ(s.pictureDpi, 300); // the picture is still the one opened
    EXPECT_EQ(label("Label1"), "photo.jpg - 1200x800 - 300 dpi");
    // The dialog was offered the folder of the picture opened before.
    EXPECT_EQ(w.dialogs->openFolders.last().toStdString(), dir.path().toStdString());
}

TEST_F(OpenAndHistory, SmallPicturesOpenAt100AndMislabelledFilesByContent) {
    WritePng(file("small.jpg"), Pattern(64, 48)); // a PNG under a JPEG name
    open(file("small.jpg"));
    EXPECT_TRUE(w.dialogs->errors.isEmpty());
    // An exact comparison works because PNG keeps each pixel; a round trip through JPEG would
    // alter some.
    EXPECT_EQ(s.source, Pattern(64, 48)); // lossless: it was read as the PNG it is
    // The picture would fit the pane at a much larger scale, but fitting stops at 100 %.
    EXPECT_EQ(w.zoom(), 100);
    EXPECT_EQ(s.pictureDpi, 72);
}

TEST_F(OpenAndHistory, ACorruptFileShowsAnErrorAndChangesNothing) {
    WriteJpeg(file("good.jpg"), Pattern(300, 200), 150);
    open(file("good.jpg"));
    // A zoom that fitting would not choose for a 300 x 200 picture, so a refit after the failed
    // open would show up.
    w.window.view().setZoom(120);
    // Copies taken before the failing open, since s keeps pointing at the live state.
    const Bitmap source = s.source, drawing = s.drawing;
    const QString info = label("Label1");
    const int position = s.history.position();

    open(LIMNER_TEST_DATA "/broken/truncated.jpg");
    // Must stop the test when no error was logged, because the next line indexes the list.
    ASSERT_EQ(w.dialogs->errors.size(), 1);
    EXPECT_TRUE(w.dialogs->errors[0].contains("truncated.jpg")) << w.dialogs->errors[0].toStdString();
    EXPECT_EQ(s.source, source);
    EXPECT_EQ(s.drawing, drawing);
    EXPECT_EQ(s.history.position(), position);
    EXPECT_EQ(label("Label1"), info);
    EXPECT_EQ(s.pictureDpi, 150);
    EXPECT_EQ(s.pictureName, "good.jpg");
    EXPECT_EQ(w.zoom(), 120);
    // The 300 pixel width at 120 % is 360, so the pane itself kept its scale, not just the stored
    // zoom value.
    EXPECT_EQ(w.window.sourcePane()->picture()->width(), 360);
}

TEST_F(OpenAndHistory, UndoRedoAvailabilityFollowsTheSteps) {
    const BuiltinPictures& builtin = BuiltinPictures::instance();
    // At position 2 there is nothing before the sample pictures to go back to.
    EXPECT_FALSE(undoOn());
    EXPECT_FALSE(redoOn());
    EXPECT_FALSE(iconShown("icon5"));
    EXPECT_TRUE(iconShown("icon5off"));

    WritePng(file("a.png"), Pattern(90, 60));
    open(file("a.png"));
    EXPECT_TRUE(undoOn());
    EXPECT_TRUE(iconShown("icon5"));
    EXPECT_FALSE(redoOn());
    EXPECT_TRUE(iconShown("icon6off"));

    // Opening records the source as step 3 and the drawing as step 4, so the first undo takes back
    // the drawing and leaves the new source in place.
    w.trigger("Annuler1"); // the sample drawing back
    EXPECT_EQ(s.history.position(), 3);
    EXPECT_EQ(s.drawing.width(), builtin.sampleDrawing().width());
    EXPECT_EQ(s.source, Pattern(90, 60));
    EXPECT_TRUE(undoOn());
    EXPECT_TRUE(redoOn());
    EXPECT_TRUE(iconShown("icon6"));
    EXPECT_EQ(w.zoom(), 100);

    w.trigger("Annuler1"); // the sample photo back, and no more undo
    EXPECT_EQ(s.history.position(), 2);
    EXPECT_EQ(s.source.width(), builtin.samplePhoto().width());
    EXPECT_EQ(label("Label1"), QString::fromStdString(s.pictureInfo()));
    // The name goes back together with the source, and the redo below brings "a.png" back the same
    // way.
    EXPECT_EQ(s.pictureName, "Limnerhaven image");
    EXPECT_FALSE(undoOn());
    EXPECT_FALSE(iconShown("icon5"));
    EXPECT_TRUE(redoOn());

    w.trigger("Rtablir1");
    w.trigger("Rtablir1");
    EXPECT_EQ(s.history.position(), 4);
    EXPECT_FALSE(redoOn());
    EXPECT_EQ(s.pictureName, "a.png");

    // A new step after an undo ends the redo branch.
    w.trigger("Annuler1");
    EXPECT_TRUE(redoOn());
    // A command that records one step. From position 3 it lands on 4 again, so it is the lost
    // redo, not the position, that shows the old step 4 was replaced.
    w.trigger("Automaticcontrast1");
    EXPECT_EQ(s.history.position(), 4);
    EXPECT_FALSE(redoOn());
    EXPECT_TRUE(undoOn());

    // Busy: neither command does anything.
    w.window.renderState().busy = true;
    w.trigger("Annuler1");
    EXPECT_EQ(s.history.position(), 4);
    w.window.renderState().busy = false;
}

TEST_F(OpenAndHistory, The511thStepDiscardsTheOldestAndUndoWalksBackThrough510) {
    // Tiny pixels keep hundreds of stored steps cheap.
    WritePng(file("tiny.png"), Pattern(6, 4));
    open(file("tiny.png")); // steps 3 and 4
    for (int i = 0; i < 254; ++i)
        w.trigger("Swap1"); // two steps each: 512 in all
    // The count would reach 4 + 254 x 2 = 512, so the two oldest steps have been dropped, and
    // position and count both stay at the limit of 510.
    EXPECT_EQ(s.history.position(), 510);
    EXPECT_EQ(s.history.stepCount(), 510);
    int undos = 0;
    // The bound of 600 ends the loop if undo should stay enabled for ever; the expected count of
    // 508 is well below it.
    while (undoOn() && undos < 600) {
        w.trigger("Annuler1");
        ++undos;
    }
    // Undo stops at position 2, as in a fresh session, so 510 - 2 = 508 undos are possible.
    EXPECT_EQ(undos, 508);
    EXPECT_EQ(s.history.position(), 2);
}

TEST_F(OpenAndHistory, DroppingThreeFilesLoadsTheFirst) {
    // Widths and pattern numbers differ, so the checks can tell which of the three files was
    // loaded.
    WritePng(file("one.png"), Pattern(40, 30, 1));
    WritePng(file("two.png"), Pattern(50, 30, 2));
    WritePng(file("three.png"), Pattern(60, 30, 3));
    const int before = s.history.position();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("one.png"))),
                  QUrl::fromLocalFile(QString::fromStdString(file("two.png"))),
                  QUrl::fromLocalFile(QString::fromStdString(file("three.png")))});
    QWidget* pane = w.window.sourcePane();
    // Takes the mime data by reference because the events keep a pointer to it; it has to outlive
    // both sendEvent calls.
    auto dropOn = [&](QMimeData& d) {
        // As a drag arrives: enter (which makes the pane the target), then drop.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &drop);
    };
    dropOn(data);
    // Waits while events run, so the test does not rely on the load being finished when the drop
    // event returns. A drop moves the position by three, one more than the open command.
    ASSERT_TRUE(SpinUntil([&] { return s.history.position() == before + 3; }));

    EXPECT_EQ(s.source, Pattern(40, 30, 1));
    EXPECT_EQ(s.drawing, s.source);
    EXPECT_EQ(s.pictureName, "one.png");
    EXPECT_EQ(label("Label1"), "one.png - 40x30 - 72 dpi");

    // Busy: drops are ignored.
    w.window.renderState().busy = true;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("two.png")))});
    dropOn(data);
    // Lets pending events run first; otherwise a load that was merely postponed would go unnoticed
    // by the next check.
    Spin();
    EXPECT_EQ(s.source, Pattern(40, 30, 1));
    w.window.renderState().busy = false;
}

TEST_F(OpenAndHistory, PasteTakesTheClipboardPictureAndKeepsADrawingOfTheSameSize) {
    // A copy made before pasting, to compare with the live drawing afterwards.
    const Bitmap drawing = s.drawing;
    // Same size as the drawing but a different pattern, so a replaced drawing could not pass for
    // the old one.
    QApplication::clipboard()->setImage(CopyToQImage(Pattern(s.drawing.width(), s.drawing.height(), 9)));
    const int before = s.history.position();
    w.trigger("Colleruneimagedepuislepressepapier1");
    EXPECT_EQ(s.source, Pattern(drawing.width(), drawing.height(), 9));
    EXPECT_EQ(s.drawing, drawing); // same size: the drawing stays
    EXPECT_EQ(s.pictureName, "Limnerhaven image");
    // Two steps are recorded even though the drawing did not change.
    EXPECT_EQ(s.history.position(), before + 2);

    // 33 x 22 does not match the drawing's size, so this time the drawing is replaced by the
    // pasted picture.
    QApplication::clipboard()->setImage(CopyToQImage(Pattern(33, 22, 4)));
    w.trigger("Colleruneimagedepuislepressepapier1");
    EXPECT_EQ(s.source, Pattern(33, 22, 4));
    EXPECT_EQ(s.drawing, s.source);
    EXPECT_EQ(label("Label1"), "Limnerhaven image - 33x22 - 72 dpi");
}

TEST_F(OpenAndHistory, TheStatusLineAlwaysDescribesTheCurrentSource) {
    // After a turn: the new size.
    WriteJpeg(file("tall.jpg"), Pattern(90, 60), 200);
    open(file("tall.jpg"));
    w.trigger("Rotateright1");
    // The turn swaps 90 x 60 to 60 x 90, while name and resolution stay those of the file.
    EXPECT_EQ(label("Label1"), "tall.jpg - 60x90 - 200 dpi");

    // A failed open, a paste, a cancelled open: the pasted picture, not a file's name.
    open(LIMNER_TEST_DATA "/broken/truncated.jpg");
    ASSERT_EQ(w.dialogs->errors.size(), 1);
    QApplication::clipboard()->setImage(CopyToQImage(Pattern(33, 22, 4)));
    w.trigger("Colleruneimagedepuislepressepapier1");
    // The cancelled open comes last on purpose: it refreshes the line, which must then be built
    // from the pasted picture and not from tall.jpg or the broken file.
    w.trigger("Openpicture1"); // cancelled
    EXPECT_EQ(s.pictureName, "Limnerhaven image");
    EXPECT_EQ(label("Label1"), "Limnerhaven image - 33x22 - 72 dpi");

    // A picture from the command line keeps its name through a crop, with its own resolution.
    WriteJpeg(file("given.jpg"), Pattern(80, 50), 150);
    // The first entry stands for the program name, as in argv; the picture is the second.
    w.window.loader().commandLine({QStringLiteral("limnerhaven"), QString::fromStdString(file("given.jpg"))});
    EXPECT_EQ(label("Label1"), "given.jpg - 80x50 - 150 dpi");
    w.trigger("CropStart");
    QWidget* picture = w.window.sourcePane()->picture();
    // Press, move and release together make up one crop drag from (10, 10) to (40, 30).
    Mouse(picture, QEvent::MouseButtonPress, QPoint(10, 10));
    Mouse(picture, QEvent::MouseMove, QPoint(40, 30));
    Mouse(picture, QEvent::MouseButtonRelease, QPoint(40, 30));
    ASSERT_LT(s.source.width(), 80);
    // The size is taken from the cropped source, so the test fixes the wording of the line without
    // fixing the exact crop rectangle.
    EXPECT_EQ(label("Label1"), QString("given.jpg - %1x%2 - 150 dpi").arg(s.source.width()).arg(s.source.height()));
    EXPECT_EQ(s.pictureName, "given.jpg");
}
