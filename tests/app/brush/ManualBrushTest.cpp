/*
 * Drives the manual brush mode with clicks, mouse, wheel and key events, and checks its effect on
 * the brush window, cursor, drawing pane, drawing and undo history. Clicking Button4 toggles the
 * mode; mouse events sent to the drawing pane then form a stroke, which tints a separate canvas
 * while the button is down and is blended into the drawing on release. The stroke tests record the
 * history position after entering the mode, because entering it adds a step of its own. Other
 * cases interrupt a stroke or a render and check that the pane shows the real drawing again.
 */
#include "app/main/AllWindowsTest.h"
#include "brush/ManualBrushController.h"
#include "main/FullScreenWindow.h"
#include "parameters/StyleCatalogue.h"
#include "render/ManualBrush.h"
#include "session/History.h"
#include "widgets/PicturePane.h"
#include "widgets/ToolPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class ManualBrush : public AllWindowsTest {
protected:
    // Borrowed from `windows`, which keeps ownership; fetched anew in SetUp once the base class
    // has prepared the windows.
    ManualBrushWindow* brush = nullptr;

    void SetUp() override {
        AllWindowsTest::SetUp();
        brush = windows.manualBrush.get();
        // A source and a drawing of it that differ everywhere ("Pencil sketch 1" is chosen).
        usePictures(Pattern(320, 240, 11), Pattern(320, 240, 200));
    }

    PictureView* view() { return main->drawingPane()->picture(); }
    // A toggle, not a setter: the same click enters or leaves the mode, so a caller has to know
    // which state it starts from.
    void button4() { windows.drawingParameters->findChild<QPushButton*>(QStringLiteral("Button4"))->click(); }
    QSize cursorSize() { return view()->cursor().pixmap().size(); }
};

} // namespace

TEST_F(ManualBrush, ButtonSwitchesTheModeWindowAndCursor) {
    main->showParameters();
    // Taken before the click, so that the step added by entering the mode is counted.
    const int steps = state().history.position();
    button4();
    ASSERT_TRUE(state().manualBrushMode);
    EXPECT_TRUE(brush->isVisible());
    EXPECT_EQ(brush->pos(), main->pos() + QPoint(25, 140));
    EXPECT_EQ(state().history.position(), steps + 1) << "a drawing step as the mode begins";
    EXPECT_EQ(cursorSize(), QSize(83, 83)) << "100 % x 99 div 120";

    brush->sizeSlider()->setValue(10);
    // The cursor is not proportional to the brush at the extremes. By the formula above, size 10
    // would give 990 div 120 = 8 and size 100 at 400 % would give 39600 div 120 = 330, yet the
    // pixmaps expected are 17 and 251 pixels wide.
    EXPECT_EQ(cursorSize(), QSize(17, 17));
    brush->sizeSlider()->setValue(100);
    main->view().setZoom(400);
    EXPECT_EQ(cursorSize(), QSize(251, 251));
    // Back to 100 so that the later check that the wheel does not zoom has a known value to
    // compare with.
    main->view().setZoom(100);

    // The wheel over the window sizes the brush in steps of 5 within 5 .. 199.
    auto wheel = [&](int delta) {
        // The event goes to the strength slider on purpose: a slider normally takes the wheel for
        // itself, so this shows that the window gets it first and changes the size instead.
        QWheelEvent e(QPointF(100, 100), brush->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(brush->strengthSlider(), &e);
    };
    wheel(120);
    EXPECT_EQ(brush->brushSize(), 95);
    EXPECT_EQ(brush->strengthSlider()->value(), 100) << "the wheel never moves the strength";
    brush->sizeSlider()->setValue(197);
    wheel(-120);
    // One notch down adds 5: 197 + 5 = 202, held at the upper limit of 199. The notch up before it
    // took 100 to 95.
    EXPECT_EQ(brush->brushSize(), 199);
    EXPECT_EQ(main->view().zoom(), 100) << "nor zooms";

    button4();
    EXPECT_FALSE(state().manualBrushMode);
    EXPECT_FALSE(brush->isVisible());
    EXPECT_EQ(cursorSize(), QSize(32, 32)) << "the hand again";
}

// Follows one stroke from press to undo at 200 % zoom, where view coordinates are halved to get
// picture coordinates: 120 / 2 = 60 and 200 / 2 = 100 across, 100 / 2 = 50 down.
TEST_F(ManualBrush, StrokeAtTwiceTheZoomBlendsItsBoxAsOneStep) {
    main->view().setZoom(200);
    button4();
    brush->sizeSlider()->setValue(40);
    Spin();
    // A copy by value, since the stroke changes the drawing in place of which it is compared.
    const Bitmap before = state().drawing;
    const int steps = state().history.position();

    // Picture (60, 50) to (100, 50): the view is twice the picture's size.
    Mouse(view(), QEvent::MouseButtonPress, {120, 100});
    for (int x = 120; x <= 200; x += 8)
        Mouse(view(), QEvent::MouseMove, {x, 100});
    EXPECT_EQ(state().drawing, before) << "the dabs tint what the pane shows, not the drawing";
    // Compares addresses, not pixels: during a stroke the pane is pointed at the stroke's canvas,
    // and after the release it must point at the drawing again.
    EXPECT_EQ(view()->bitmap(), &brush->controller()->stroke().canvas());
    const Colour tinted = brush->controller()->stroke().canvas().pixel(80, 50);
    EXPECT_EQ(GreenOf(tinted), 0) << "purple core";
    EXPECT_GE(RedOf(tinted), 150);
    EXPECT_GE(BlueOf(tinted), 150);
    Mouse(view(), QEvent::MouseButtonRelease, {200, 100});

    EXPECT_EQ(state().history.position(), steps + 1);
    EXPECT_EQ(view()->bitmap(), &state().drawing);
    EXPECT_FALSE(main->renderState().busy);
    EXPECT_NE(state().drawing.pixel(80, 50), before.pixel(80, 50)) << "the style rendered into the stroke";
    // The box reaches at most the dab squares (60 - 20 .. 100 + 20, 50 - 20 .. 50 + 20) and 10 more.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (x < 30 || x >= 130 || y < 20 || y >= 80) {
                // With the 10 pixel border the box is 30 .. 130 across and 20 .. 80 down; each
                // pixel beyond it has to be identical. ASSERT ends the test at the first
                // difference instead of reporting thousands.
                ASSERT_EQ(state().drawing.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }

    const Bitmap stroked = state().drawing;
    main->undo();
    EXPECT_EQ(state().history.position(), steps);
    EXPECT_NE(state().drawing.pixel(80, 50), stroked.pixel(80, 50));
    main->redo();
    EXPECT_EQ(state().history.position(), steps + 1);
}

TEST_F(ManualBrush, StrokesGivenUpOrIgnoredLeaveDrawingAndHistoryAlone) {
    button4();
    const Bitmap before = state().drawing;
    // Read after the mode has begun, so its own step is already included and any further step
    // would come from the stroke.
    const int steps = state().history.position();

    // The window closed in the middle of a stroke: the stroke is given up, the release does nothing.
    Mouse(view(), QEvent::MouseButtonPress, {100, 100});
    Mouse(view(), QEvent::MouseMove, {110, 100});
    brush->close();
    EXPECT_FALSE(state().manualBrushMode);
    EXPECT_EQ(view()->bitmap(), &state().drawing);
    Mouse(view(), QEvent::MouseButtonRelease, {120, 100});
    EXPECT_EQ(state().drawing, before);
    EXPECT_EQ(state().history.position(), steps);

    // While a long style is at work the pane ignores the brush.
    button4();
    // A new baseline, because closing the window ended the mode and this second entry moved the
    // history on.
    const int on = state().history.position();
    // Set by hand to imitate a running style; no render takes place. It must be 0 again before the
    // next stroke, which would otherwise be ignored for this reason and prove nothing.
    main->renderState().busyStyle = 8;
    Mouse(view(), QEvent::MouseButtonPress, {100, 100});
    Mouse(view(), QEvent::MouseMove, {110, 100});
    Mouse(view(), QEvent::MouseButtonRelease, {120, 100});
    main->renderState().busyStyle = 0;
    EXPECT_EQ(state().drawing, before);
    EXPECT_EQ(state().history.position(), on);

    // A stroke that starts and stays outside the picture covers nothing and records nothing.
    Mouse(view(), QEvent::MouseButtonPress, {5, 5});
    Mouse(view(), QEvent::MouseMove, {-300, -300});
    Mouse(view(), QEvent::MouseButtonRelease, {-300, -300});
    EXPECT_EQ(state().drawing, before);
    EXPECT_EQ(state().history.position(), on);
}

// Stops the render that a release starts, once by a key that leaves the mode on and once by
// closing the window. Either way the stroke has to end as one history step, with changes confined
// to its box.
TEST_F(ManualBrush, StrokeStoppedWhileItsRegionRendersStillBlendsAsOneStep) {
    struct Case {
        const char* how;
        std::function<void()> interrupt; // run at the region render's first check point
        bool modeAfter;
    };
    // The order matters to the loop: the first case leaves the mode on for the second, which ends
    // it.
    const Case cases[] = {
        {"Esc answered with OK",
         [&] {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(brush, &esc);
         },
         true},
        {"the brush window closed", [&] { brush->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Clicking regardless would switch the mode off in the second round, since the Esc case
        // leaves it on.
        if (!state().manualBrushMode)
            button4();
        // Emptied so that the count below covers this case alone.
        dialogs->questions.clear();
        const Bitmap before = state().drawing;
        const int steps = state().history.position();

        Mouse(view(), QEvent::MouseButtonPress, {100, 100});
        for (int x = 100; x <= 160; x += 6)
            Mouse(view(), QEvent::MouseMove, {x, 100});
        // Queued before the release and not run at once: the render inside the release handler
        // lets events through, and that is when the interruption arrives. Without a pass through
        // the event loop there it would come after the render and stop nothing.
        QTimer::singleShot(0, main, c.interrupt);
        Mouse(view(), QEvent::MouseButtonRelease, {160, 100});

        EXPECT_TRUE(main->renderState().cancelRequested) << "the region render was stopped";
        EXPECT_EQ(dialogs->questions.size(), c.modeAfter ? 1 : 0);
        EXPECT_EQ(state().history.position(), steps + 1) << "the stroke is still one step";
        EXPECT_FALSE(main->renderState().busy);
        EXPECT_EQ(view()->bitmap(), &state().drawing) << "no tint left on the pane";
        EXPECT_EQ(state().manualBrushMode, c.modeAfter);
        EXPECT_EQ(brush->controller()->stroke().mask().bytes() > 0, c.modeAfter) << "the mask goes with the mode";
        // Dabs of 100 pixels from (100, 100) to (160, 100), and the box's 10 more.
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (x < 40 || x >= 220 || y < 40 || y >= 160) {
                    // Half the brush is 50, so the box runs from 100 - 50 - 10 = 40 to 160 + 50 +
                    // 10 = 220 across, and from 40 to 160 down.
                    ASSERT_EQ(state().drawing.pixel(x, y), before.pixel(x, y)) << x << "," << y;
                }
        // Without this pause the stop request of the first case would still be set in the second,
        // whose check of `cancelRequested` could then pass without a new stop.
        Spin(); // the idle moment clears the stop
    }
}

TEST_F(ManualBrush, FullSizeRenderShowsItsWorkOnThePaneOnlyOutsideTheMode) {
    for (const bool mode : {false, true}) {
        SCOPED_TRACE(mode ? "in the mode" : "outside the mode");
        if (mode)
            button4();
        bool workShown = false;
        QTimer watch; // fires at the render's check points
        watch.setInterval(0);
        // Compares addresses: the pane shows work in progress when `shownDrawing` refers to a
        // bitmap other than the state's drawing. The `|=` keeps a single sighting, however many
        // ticks follow.
        QObject::connect(&watch, &QTimer::timeout, [&] { workShown |= &main->shownDrawing() != &state().drawing; });
        watch.start();
        // Returns when the render is done, so the watch only sees something if events are
        // processed during it. A style that paints gradually is needed to have any work to show.
        main->renderFullSize(DefaultStyleSettings(8), "Painting 5 (watercolor)"); // paints as it grows
        watch.stop();
        EXPECT_EQ(workShown, !mode);
        EXPECT_EQ(&main->shownDrawing(), &state().drawing);
    }
}

TEST_F(ManualBrush, TheModeTakesTheDrawingPaneFromPanningZoomAndFullScreen) {
    main->view().setZoom(200);
    button4();
    Mouse(view(), QEvent::MouseButtonPress, {200, 200});
    // Checked while the button is still down, when a pan would be under way.
    EXPECT_FALSE(state().panDragging);
    Mouse(view(), QEvent::MouseMove, {210, 205});
    Mouse(view(), QEvent::MouseButtonRelease, {210, 205});

    QWheelEvent wheel(QPointF(200, 200), view()->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &wheel);
    EXPECT_EQ(main->view().zoom(), 200);

    bool fullScreen = false;
    QTimer::singleShot(100, [&] { // closes the preview, were it shown
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* fs = qobject_cast<FullScreenWindow*>(top); fs && fs->isVisible()) {
                fullScreen = true;
                fs->close();
            }
    });
    Mouse(view(), QEvent::MouseButtonDblClick, {200, 200});
    // Longer than the 100 ms of the timer above, so its callback has run before the result is read
    // and while the captured local still exists.
    Spin(150);
    EXPECT_FALSE(fullScreen);

    main->action(QStringLiteral("Rotateright1"))->trigger(); // turning the pictures ends the mode
    EXPECT_FALSE(state().manualBrushMode);
    EXPECT_FALSE(brush->isVisible());
}
