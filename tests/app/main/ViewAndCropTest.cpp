/*
 * Drives a shown main window with synthetic mouse, wheel and key events and checks zooming,
 * turning, cropping, panning and the full-screen preview. The fixture opens a picture through a
 * scripted file dialog; the tests then trigger menu actions or send events and read the outcome
 * from the shared MainState, the panes and the undo history. Answers have to be queued before the
 * action that asks for them. Repeats and idle work run on timers, so those tests spin the event
 * loop before they look.
 */
#include "main/FullScreenWindow.h"
#include "WindowTestSupport.h"
#include "main/ViewController.h"
#include "session/History.h"
#include "widgets/PicturePane.h"
#include "widgets/ToolPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class ViewAndCrop : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedWindow w;
    // Bound to the window's own state, so a test that writes through it changes what the window
    // works on; w has to be declared before it and before panel.
    MainState& s = w.window.state();
    ToolPanel* panel = w.window.toolPanel();

    // A picture small enough to open at 100 %.
    void openPicture(const Bitmap& b) {
        const QString path = dir.path() + "/p.png";
        WritePng(path.toStdString(), b);
        // Queued before the trigger, because an empty queue means the file dialog was cancelled.
        w.dialogs->openAnswers.push_back(path);
        w.trigger("Openpicture1");
        ASSERT_TRUE(w.dialogs->errors.isEmpty());
    }
    // Zoom values seen while the repeat timer runs, up to `count`.
    std::vector<int> zoomsWhileHeld(std::size_t count) {
        // The list starts with the zoom at the time of the call, so N values cover N - 1 timer
        // steps.
        std::vector<int> seen{w.zoom()};
        const auto c = QObject::connect(panel->zoomTrackBar(), &QSlider::valueChanged, [&](int z) { seen.push_back(z); });
        SpinUntil([&] { return seen.size() >= count; }, 3000);
        // The handler refers to the local list, so it must be gone before this function returns.
        // One pass of the event loop may deliver more changes than asked for, hence the cut to
        // count below.
        QObject::disconnect(c);
        return std::vector<int>(seen.begin(), seen.begin() + std::min(count, seen.size()));
    }
    void key(QEvent::Type type, int k, bool autoRepeat = false) {
        QKeyEvent e(type, k, Qt::KeypadModifier, QString(), autoRepeat);
        QApplication::sendEvent(w.window.sourcePane(), &e);
    }
};

} // namespace

TEST_F(ViewAndCrop, HeldZoomOutRepeatsWithAcceleration) {
    ASSERT_EQ(w.zoom(), 100);
    panel->zoomIconPressed(15, Qt::LeftButton);
    const std::vector<int> seen = zoomsWhileHeld(6);
    panel->zoomIconReleased(15, Qt::LeftButton);
    // Four steps of 2 and then one of 3: the step grows while the icon is held. The leading 100
    // also shows that the press itself changes nothing before the first timer step.
    EXPECT_EQ(seen, (std::vector<int>{100, 98, 96, 94, 92, 89}));
    EXPECT_EQ(s.zoomRepeatCount, 1);
    EXPECT_EQ(s.zoomRepeatDirection, -1);
    const int stopped = w.zoom();
    Spin(60);
    EXPECT_EQ(w.zoom(), stopped);
    // The pictures follow the zoom.
    EXPECT_EQ(w.window.sourcePane()->picture()->width(), stopped * s.sourceWidth / 100);
}

TEST_F(ViewAndCrop, KeypadRepeatIgnoresAutoRepeatAndKeepsCountingAcrossPresses) {
    key(QEvent::KeyPress, Qt::Key_Plus);
    EXPECT_TRUE(s.zoomKeyHeld);
    const std::vector<int> seen = zoomsWhileHeld(3);
    EXPECT_EQ(seen, (std::vector<int>{100, 103, 106}));
    key(QEvent::KeyPress, Qt::Key_Plus, true); // auto-repeat: nothing restarts
    key(QEvent::KeyRelease, Qt::Key_Plus);
    EXPECT_FALSE(s.zoomKeyHeld);
    const int count = s.zoomRepeatCount;
    EXPECT_GE(count, 3);
    key(QEvent::KeyPress, Qt::Key_Minus);
    zoomsWhileHeld(2);
    key(QEvent::KeyRelease, Qt::Key_Minus);
    EXPECT_GT(s.zoomRepeatCount, count); // only a zoom icon's release resets the count
}

TEST_F(ViewAndCrop, TypedWheelAndRightClickZoom) {
    QLabel* label2 = w.window.findChild<QLabel*>("Label2");
    QLineEdit* edit = panel->zoomEdit();
    Mouse(label2, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "100");
    auto type = [&](const char* text) {
        edit->setText(QString::fromLatin1(text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    };
    type("3");
    EXPECT_EQ(w.zoom(), 100);
    type("1200");
    EXPECT_EQ(w.zoom(), 100);
    type("250");
    EXPECT_EQ(w.zoom(), 250);
    EXPECT_EQ(label2->text(), "250 %");
    EXPECT_FALSE(edit->isVisible()); // a zoom change hides it

    QWheelEvent towards(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.window.drawingPane()->picture(), &towards);
    EXPECT_EQ(w.zoom(), 245);

    // The right button jumps where the left one repeats: icon 15 takes 60 to 50 but leaves 12
    // alone, and icon 17 adds 100, from 12 to 112. Icon 16 then goes back to 100.
    w.window.view().setZoom(60);
    panel->zoomIconPressed(15, Qt::RightButton);
    EXPECT_EQ(w.zoom(), 50);
    w.window.view().setZoom(12);
    panel->zoomIconPressed(15, Qt::RightButton);
    EXPECT_EQ(w.zoom(), 12);
    panel->zoomIconPressed(17, Qt::RightButton);
    EXPECT_EQ(w.zoom(), 112);
    panel->zoomIconPressed(16, Qt::LeftButton);
    EXPECT_EQ(w.zoom(), 100);
}

TEST_F(ViewAndCrop, RotatingRightThenLeftRestoresThePixelsAndEachTurnIsRecorded) {
    openPicture(Pattern(70, 40));
    s.drawing = Pattern(80, 30, 5);
    w.window.recordSizes();
    const Bitmap source = s.source, drawing = s.drawing;
    const int position = s.history.position();
    w.trigger("Rotateright1");
    EXPECT_EQ(s.source.width(), 40);
    EXPECT_EQ(s.sourceWidth, 40);
    EXPECT_EQ(s.drawingHeight, 80);
    // The source is 70 x 40 and becomes 40 x 70, so its top-left pixel ends in the last column,
    // 39, of the first row.
    EXPECT_EQ(s.source.pixel(39, 0), source.pixel(0, 0)); // clockwise
    EXPECT_EQ(w.window.sourcePane()->picture()->size(), QSize(40, 70));
    // A turn records two steps, one for the source and one for the drawing. Turning back adds two
    // more instead of removing these, which gives position + 4 below.
    EXPECT_EQ(s.history.position(), position + 2);
    w.trigger("Rotateleft1");
    EXPECT_EQ(s.source, source);
    EXPECT_EQ(s.drawing, drawing);
    EXPECT_EQ(s.history.position(), position + 4);
}

TEST_F(ViewAndCrop, UndoAfterRotateAndCropKeepsBothPanesTurnedAlike) {
    openPicture(Pattern(120, 90));
    s.drawing = Pattern(120, 90, 3);
    w.window.recordSizes();
    w.trigger("Rotateright1");
    // Crop the (turned) source to its top-left corner.
    w.trigger("CropStart");
    QWidget* picture = w.window.sourcePane()->picture();
    Mouse(picture, QEvent::MouseButtonPress, QPoint(0, 0));
    Mouse(picture, QEvent::MouseMove, QPoint(50, 60));
    Mouse(picture, QEvent::MouseButtonRelease, QPoint(50, 60));
    // The three undo steps below count on this crop having been recorded, so the test stops here
    // without it.
    ASSERT_LT(s.source.width(), 90); // cropped

    w.trigger("Annuler1"); // the crop
    EXPECT_EQ(s.source.width(), 90);
    EXPECT_EQ(s.source.height(), 120);
    EXPECT_EQ(s.drawing.width(), 90);
    // The turn was stored as source first, drawing second, so undo takes back the drawing before
    // the source.
    w.trigger("Annuler1"); // the turn of the drawing
    EXPECT_EQ(s.drawing.width(), 120);
    w.trigger("Annuler1"); // the turn of the source
    EXPECT_EQ(s.source.width(), 120);
    EXPECT_EQ(s.source.height(), 90);
}

TEST_F(ViewAndCrop, CropEitherWayGivesTheSameBlockAndCancelChangesNothing) {
    const Bitmap picture = Pattern(120, 90);
    openPicture(picture);
    ASSERT_EQ(w.zoom(), 100);
    PictureView* view = w.window.sourcePane()->picture();
    auto drag = [&](QPoint from, QPoint to) {
        // Crop mode sets busy as well, and both have to be clear again when the button is
        // released, whether the crop was confirmed or cancelled.
        w.window.findChild<QAction*>("CropStart")->trigger();
        EXPECT_TRUE(s.cropMode);
        EXPECT_TRUE(w.window.renderState().busy);
        Mouse(view, QEvent::MouseButtonPress, from);
        Mouse(view, QEvent::MouseMove, (from + to) / 2);
        Mouse(view, QEvent::MouseMove, to);
        Mouse(view, QEvent::MouseButtonRelease, to);
        EXPECT_FALSE(s.cropMode);
        EXPECT_FALSE(w.window.renderState().busy);
    };

    int position = s.history.position();
    // Answers just the first question; the later drags find the queue empty, which counts as OK.
    w.dialogs->questionAnswers.push_back(false);
    drag({10, 5}, {30, 25});
    EXPECT_EQ(w.dialogs->questions.last(), "Do you wish to crop the image?");
    EXPECT_EQ(s.source, picture);
    EXPECT_EQ(s.history.position(), position);

    drag({30, 25}, {10, 5}); // right to left, bottom to top
    const Bitmap rightToLeft = s.source;
    EXPECT_EQ(s.history.position(), position + 1);
    EXPECT_EQ(s.history.kindAt(position + 1), kSourceStep);
    // Both end points belong to the block: 30 - 10 + 1 = 21 columns, and 25 - 5 + 1 = 21 rows.
    EXPECT_EQ(s.sourceWidth, 21);
    w.trigger("Annuler1");
    EXPECT_EQ(s.source.width(), 120);

    // The lossy round trip changes pixel values, and the comparisons below are exact, so the
    // second crop has to start from the same bitmap as the first.
    s.source = picture; // the undo went through JPEG
    drag({10, 5}, {30, 25});
    EXPECT_EQ(s.source, rightToLeft);
    ASSERT_EQ(s.source.width(), 21);
    ASSERT_EQ(s.source.height(), 21);
    EXPECT_EQ(s.source.pixel(0, 0), picture.pixel(10, 5));
    EXPECT_EQ(s.source.pixel(20, 20), picture.pixel(30, 25));
    EXPECT_EQ(s.drawing.width(), 120); // only the picture dragged on
}

TEST_F(ViewAndCrop, CropOfTheDrawingAtAZoomKeepsTheZoom) {
    openPicture(Pattern(120, 90));
    w.window.view().setZoom(200);
    PictureView* view = w.window.drawingPane()->picture();
    w.window.findChild<QAction*>("CropStart")->trigger();
    Mouse(view, QEvent::MouseButtonPress, {20, 20});     // picture (10, 10)
    Mouse(view, QEvent::MouseButtonRelease, {59, 41});   // picture (29, 20)
    // Widget positions are halved at 200 %, and both ends count: 29 - 10 + 1 = 20 wide and 20 - 10
    // + 1 = 11 high, shown as 40 x 22.
    EXPECT_EQ(s.drawing.width(), 20);
    EXPECT_EQ(s.drawing.height(), 11);
    EXPECT_EQ(s.drawingWidth, 20);
    EXPECT_EQ(w.zoom(), 200);
    EXPECT_EQ(view->size(), QSize(40, 22));
    EXPECT_EQ(s.history.kindAt(s.history.position()), kDrawingStep);
}

TEST_F(ViewAndCrop, TheCropIconOrEscLeavesASelectionNotYetBegun) {
    QAction* crop = w.window.findChild<QAction*>("CropStart");
    crop->trigger();
    Spin(); // idle moments keep Busy while the selection waits
    EXPECT_TRUE(w.window.renderState().busy);
    panel->clickAt(panel->icon(7)->x() + 10 + panel->x());
    EXPECT_FALSE(s.cropMode);
    // cropMode ends at once, but busy is looked at after the loop has gone idle.
    Spin();
    EXPECT_FALSE(w.window.renderState().busy);

    crop->trigger();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.window.sourcePane(), &esc);
    EXPECT_FALSE(s.cropMode);
    EXPECT_TRUE(w.dialogs->questions.isEmpty()); // no stop question
}

TEST_F(ViewAndCrop, PanningMovesBothPicturesAndStaysInsideThePanes) {
    openPicture(Pattern(200, 150));
    w.window.view().setZoom(500); // 1000 x 750 in 477 x 548 panes
    PictureView* v1 = w.window.sourcePane()->picture();
    PictureView* v2 = w.window.drawingPane()->picture();
    const QPoint start1 = v1->pos(), start2 = v2->pos();
    // The cursor position is what counts; without a real cursor the event's own move is used.
    Mouse(v1, QEvent::MouseButtonPress, {100, 100});
    EXPECT_TRUE(s.panDragging);
    s.lastMouseX -= 30; // as if the cursor had moved 30 pixels right since the press
    Mouse(v1, QEvent::MouseMove, {130, 100});
    Mouse(v1, QEvent::MouseButtonRelease, {130, 100});
    EXPECT_FALSE(s.panDragging);
    EXPECT_EQ(v1->pos(), start1 + QPoint(30, 0));
    EXPECT_EQ(v1->pos().x() - start1.x(), v2->pos().x() - start2.x());
    // The picture has to cover the pane: its left edge may not pass 0 and its right edge may not
    // come inside the pane's width.
    EXPECT_LE(v1->x(), 0);
    EXPECT_GE(v1->x() + v1->width(), w.window.sourcePane()->width());
}

TEST_F(ViewAndCrop, DoubleClickShowsTheFullScreenPreview) {
    openPicture(Pattern(200, 100));
    FullScreenWindow* shown = nullptr;
    // Armed before the double click, because that call does not return until the preview closes:
    // shown is checked right after it without spinning the loop.
    QTimer::singleShot(100, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* fs = qobject_cast<FullScreenWindow*>(top); fs && fs->isVisible())
                shown = fs;
        if (shown)
            shown->close();
    });
    Mouse(w.window.drawingPane()->picture(), QEvent::MouseButtonDblClick, {10, 10});
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(s.drawingHintEnabled);
    EXPECT_TRUE(s.fullScreenJustClosed);
    // A press right after closing does not start panning.
    Mouse(w.window.drawingPane()->picture(), QEvent::MouseButtonPress, {10, 10});
    EXPECT_FALSE(s.panDragging);
    EXPECT_TRUE(SpinUntil([&] { return !s.fullScreenJustClosed; }, 2000));
}
