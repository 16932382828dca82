/*
 * Checks the main window's starting state, its progress display, the Esc question, idle work,
 * start-up hooks and style switch, then the layout, icon and font calculations. Each window test
 * gets a fresh MainWindow, changes its render state or hooks, and reads back labels, menus and
 * state, running the event loop with Spin() where needed. Idle work clears the busy flag, so a
 * test that relies on the flag sets it after its last Spin() or holds a RenderScope. The
 * calculation tests at the end pass in plain numbers and need no window.
 */
#include "imaging/ChannelMeans.h"
#include "main/MainLayout.h"
#include "main/MainWindow.h"
#include "parameters/StyleSettings.h"
#include "resources/BuiltinPictures.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"
#include "widgets/ToolPanel.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;

namespace {

// Lets the event loop run (and go idle) for a moment.
void Spin(int ms = 30) {
    QEventLoop loop;
    // The timer has to be armed before exec(), which returns only once quit() is called. Between
    // events the loop goes idle, and that is when the window's idle work gets its turn.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Delivers the press directly and at once, whatever has the focus, so its effects can be checked
// as soon as this returns. No release follows.
void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

class MainWindowTest : public ::testing::Test {
protected:
    // Built anew for each test, so its state starts from the defaults. The current skin is not
    // part of it and carries over between tests.
    MainWindow window;
    QLabel* label(const char* name) { return window.findChild<QLabel*>(QString::fromLatin1(name)); }
};

TEST_F(MainWindowTest, StartsWithTheSamplePicturesAndNoUndo) {
    const BuiltinPictures& builtin = BuiltinPictures::instance();
    const MainState& s = window.state();
    EXPECT_TRUE(s.source == builtin.samplePhoto());
    EXPECT_TRUE(s.drawing == builtin.sampleDrawing());
    // Compares addresses, not contents: the panes must point at the bitmaps in the state itself,
    // so a copy with equal pixels would fail.
    EXPECT_EQ(window.sourcePane()->picture()->bitmap(), &s.source);
    EXPECT_EQ(window.drawingPane()->picture()->bitmap(), &s.drawing);
    EXPECT_EQ(s.sourceWidth, builtin.samplePhoto().width());
    EXPECT_EQ(s.sourceHeight, builtin.samplePhoto().height());
    EXPECT_EQ(s.drawingWidth, builtin.sampleDrawing().width());
    EXPECT_EQ(window.sourcePane()->picture()->size(), QSize(s.sourceWidth, s.sourceHeight));

    EXPECT_FALSE(window.action("Annuler1")->isEnabled());
    EXPECT_FALSE(window.action("Rtablir1")->isEnabled());
    // isHidden() reads the widget's own flag and so works before the window is shown, when
    // isVisible() would be false for every child. The "off" icon stands in while there is nothing
    // to undo.
    EXPECT_TRUE(window.findChild<QWidget*>("icon5")->isHidden());
    EXPECT_FALSE(window.findChild<QWidget*>("icon5off")->isHidden());
    EXPECT_TRUE(window.findChild<QWidget*>("icon6")->isHidden());

    EXPECT_EQ(window.windowTitle(), "Limnerhaven - Version 2.50");
    EXPECT_EQ(window.currentMenu(), window.mainMenu1());
    EXPECT_EQ(label("Label2")->text(), "100 %");

    window.show();
    Spin();
    // The same size that the layout test below uses for its expected rectangles.
    EXPECT_EQ(window.centralWidget()->size(), QSize(968, 639));
    const QString info = QStringLiteral("Limnerhaven image - %1x%2 - 72 dpi").arg(s.sourceWidth).arg(s.sourceHeight);
    EXPECT_EQ(label("Label1")->text(), info);
    EXPECT_TRUE(label("Label1")->isVisible());
    EXPECT_FALSE(window.findChild<QProgressBar*>("ProgressBar1")->isVisible());
    EXPECT_FALSE(label("Label3")->isVisible());
    EXPECT_TRUE(label("Label4")->isVisible());
}

TEST_F(MainWindowTest, InitialStateFields) {
    const MainState& s = window.state();
    EXPECT_EQ(s.pictureDpi, 72);
    EXPECT_EQ(s.pictureName, "Limnerhaven image");
    EXPECT_EQ(s.languageName, "void");
    EXPECT_EQ(s.skinNumber, 1);
    EXPECT_EQ(s.savedZoom, 100);
    // Neither of the values seen while a zoom key is held, which are 1 for minus and 3 for plus.
    EXPECT_EQ(s.zoomRepeatDirection, -1);
    EXPECT_EQ(s.zoomRepeatCount, 1);
    EXPECT_TRUE(s.drawingIsSource);
    EXPECT_TRUE(s.drawingHintEnabled);
    EXPECT_TRUE(s.firstIdlePending);
    // Recording the sample photo at start-up replaced the defaults by its own means.
    const ChannelMeans sample = ComputeChannelMeans(BuiltinPictures::instance().samplePhoto());
    // Compares with means computed afresh from the sample, so the numbers need no update if the
    // picture changes.
    EXPECT_EQ(s.sourceChannelMeans, (std::array<std::int64_t, 3>{sample.red, sample.green, sample.blue}));
    EXPECT_FALSE(window.renderState().busy);
}

// The panes wrap the core pictures without copying: the bytes must come out as the same colours.
TEST_F(MainWindowTest, PanesShowTheBitmapsColoursUnchanged) {
    window.show();
    Spin();
    for (PicturePane* pane : {window.sourcePane(), window.drawingPane()}) {
        const Bitmap& b = *pane->picture()->bitmap();
        const QImage shown = pane->picture()->grab().toImage();
        // Must hold before any pixel is read, since a position outside the image has no valid
        // colour. It also needs a device pixel ratio of 1, as grab() scales its image by that
        // ratio.
        ASSERT_EQ(shown.size(), QSize(b.width(), b.height()));
        // The first pixel, one inside and the last one. Swapped red and blue show wherever the two
        // differ, and a wrong row length shows at the points below the first row.
        for (auto [x, y] : {std::pair{0, 0}, {b.width() / 2, b.height() / 3}, {b.width() - 1, b.height() - 1}}) {
            const Colour c = b.pixel(x, y);
            EXPECT_EQ(shown.pixelColor(x, y), QColor(RedOf(c), GreenOf(c), BlueOf(c))) << x << "," << y;
        }
        // Centred in the pane.
        EXPECT_EQ(pane->picture()->x(), pane->width() / 2 - b.width() / 2);
        // Each half is rounded down on its own. With a pane of 476 and a picture of 301 this gives
        // 238 - 150 = 88, while halving the difference of 175 would give 87.
        EXPECT_EQ(pane->picture()->y(), pane->height() / 2 - b.height() / 2);
    }
}

TEST_F(MainWindowTest, ProgressSwapsTheMenuAndShowsThePercentage) {
    StyleSettings settings;
    RenderContext ctx = window.makeRenderContext(settings);
    auto* bar = window.findChild<QProgressBar*>("ProgressBar1");

    // The arguments are row, rows, pass and passes.
    ctx.ReportProgress(0, 99, 1, 2); // not Busy: nothing
    EXPECT_EQ(window.currentMenu(), window.mainMenu1());
    EXPECT_TRUE(bar->isHidden());

    window.renderState().busy = true;
    // With zero passes there is no total to take a percentage of, so the report must be ignored
    // even while busy.
    ctx.ReportProgress(5, 99, 1, 0); // no passes: nothing
    EXPECT_EQ(window.currentMenu(), window.mainMenu1());

    // The first accepted report, even at row 0, is what swaps the menu and replaces the info
    // labels with the bar and the percentage.
    ctx.ReportProgress(0, 99, 1, 2);
    EXPECT_EQ(window.currentMenu(), window.mainMenu2());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(label("Label1")->isHidden());
    EXPECT_TRUE(label("Label4")->isHidden());
    EXPECT_FALSE(label("Label3")->isHidden());
    EXPECT_EQ(label("Label3")->text(), "0%");

    // The share is the rows done over all passes, rounded down. Row 50 of 99 in pass 1 of 2 is
    // 50/198, so 25%; in pass 2 it is 149/198, so 75%; row 98 gives 197/198, which stays at 99%.
    const struct { int row, rows, pass, passes; const char* text; } steps[] = {
        {50, 99, 1, 2, "25%"}, {50, 99, 2, 2, "75%"}, {98, 99, 2, 2, "99%"}};
    for (const auto& st : steps) {
        ctx.ReportProgress(st.row, st.rows, st.pass, st.passes);
        EXPECT_EQ(label("Label3")->text(), st.text);
        // chopped(1) drops the percent sign, leaving the number for the bar.
        EXPECT_EQ(bar->value(), QString(st.text).chopped(1).toInt());
        EXPECT_EQ(window.currentMenu(), window.mainMenu2());
    }

    // Row equal to rows in the last pass is 198/198: the work is done, and the normal menu and
    // labels return without a separate call.
    ctx.ReportProgress(99, 99, 2, 2);
    EXPECT_EQ(window.currentMenu(), window.mainMenu1());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(label("Label1")->isHidden());
    EXPECT_TRUE(label("Label3")->isHidden());
    EXPECT_FALSE(label("Label4")->isHidden());
}

TEST_F(MainWindowTest, RenderMenuOffersTheStopQuestion) {
    const QMenuBar* menu2 = window.mainMenu2();
    // Asserted so that the two indexed reads below stay within the list.
    ASSERT_EQ(menu2->actions().size(), 2);
    EXPECT_EQ(menu2->actions()[0]->objectName(), "Canceloperation1");
    EXPECT_EQ(menu2->actions()[0]->text(), "Interrupt process (ESC)");
    EXPECT_EQ(menu2->actions()[1]->objectName(), "Saveinprogress1");
    EXPECT_EQ(menu2->actions()[1]->text(), "Save the drawing as\u2026");
}

TEST_F(MainWindowTest, EscAsksToStopOnlyWhileBusy) {
    int asked = 0;
    bool answer = false;
    QString caption, text;
    // Captures by reference, so changing answer later changes the reply without setting a new
    // hook.
    window.hooks().confirm = [&](const QString& c, const QString& t) {
        ++asked;
        caption = c;
        text = t;
        return answer;
    };
    window.show();
    Spin();

    PressKey(window.sourcePane(), Qt::Key_Escape);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(window.renderState().cancelRequested);

    // No Spin() may follow this line, because idle work would clear the flag and Esc would then
    // ask nothing.
    window.renderState().busy = true;
    PressKey(window.sourcePane(), Qt::Key_Escape); // Cancel: keeps running
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(caption, "Interrupt process (ESC)");
    EXPECT_EQ(text, "Do you really wish to stop the process?");
    EXPECT_FALSE(window.renderState().cancelRequested);

    answer = true;
    // Sent to the other pane this time, so the key has to work from both.
    PressKey(window.drawingPane(), Qt::Key_Escape);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(window.renderState().cancelRequested);
}

TEST_F(MainWindowTest, IdleClearsTheRunFlagsButNotInsideARender) {
    window.show();
    Spin();
    // The first idle moment after the window is shown has already cleared this flag.
    EXPECT_FALSE(window.state().firstIdlePending);

    RenderState& rs = window.renderState();
    auto setFlags = [&] {
        rs.busy = true;
        rs.cancelRequested = true;
        // A value other than 0, so that the reset checked at the end can be seen.
        rs.busyStyle = 22;
    };
    {
        // A render processing events at a check point: a nested loop (a question box, say)
        // must not clear the flags under it.
        setFlags();
        // Lives until the closing brace. While it exists, going idle leaves the three flags alone,
        // although Spin() runs a complete nested loop.
        IdleWatcher::RenderScope scope(window.idleWatcher());
        Spin();
        EXPECT_TRUE(rs.busy);
        EXPECT_TRUE(rs.cancelRequested);
        EXPECT_EQ(rs.busyStyle, 22);
    }
    // The scope has ended, so the next idle moment resets all three flags.
    Spin();
    EXPECT_FALSE(rs.busy);
    EXPECT_FALSE(rs.cancelRequested);
    EXPECT_EQ(rs.busyStyle, 0);
}

TEST_F(MainWindowTest, StartStagesRunOnceInOrder) {
    QStringList stages;
    // The hooks must be in place before show(), which starts the stages.
    window.hooks().firstShow = [&] { stages << "command line"; };
    window.hooks().readSettings = [&] {
        stages << "settings";
        // The skin is expected to be Slate at the end, so it must be applied after this hook has
        // run and not before.
        window.state().skinNumber = 2; // as a settings file may say
    };
    window.hooks().applyLanguage = [&] { stages << "language"; };
    window.show();
    Spin();
    // Hiding and showing again must not repeat a stage; a second run would lengthen the list.
    window.hide();
    window.show();
    Spin();
    EXPECT_EQ(stages, QStringList({"command line", "settings", "language"}));
    EXPECT_EQ(CurrentSkin(), Skin::Slate);
    EXPECT_TRUE(window.action("Slate1")->isChecked());
    // Puts Charcoal back, because the current skin is shared by the whole process.
    window.action("Carbon1")->trigger();
}

TEST_F(MainWindowTest, YieldProcessesEventsWithoutRunningIdleWork) {
    window.show();
    Spin();
    StyleSettings settings;
    RenderContext ctx = window.makeRenderContext(settings);
    // Set after the last Spin(). If Yield() let idle work run, the flag would be false at the end.
    window.renderState().busy = true;
    bool ran = false;
    // A zero timer fires only when events are processed, so ran tells whether Yield() did that
    // before returning.
    QTimer::singleShot(0, [&] { ran = true; });
    ctx.Yield();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(window.renderState().busy);
}

TEST_F(MainWindowTest, QuitClosesTheWindowAfterTheSettingsHook) {
    int written = 0;
    // Counts the calls rather than setting a flag, so writing the settings twice during one close
    // would fail.
    window.hooks().writeSettings = [&] { ++written; };
    window.show();
    Spin();
    window.action("Quit1")->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(written, 1);
}

TEST_F(MainWindowTest, WindowStyleSwitch) {
    // The window is never shown here: the switch has to work on a hidden window as well.
    window.action("Slate1")->trigger();
    EXPECT_EQ(window.state().skinNumber, 2);
    EXPECT_EQ(CurrentSkin(), Skin::Slate);
    EXPECT_TRUE(window.action("Slate1")->isChecked());
    EXPECT_FALSE(window.action("Carbon1")->isChecked());
    window.action("Carbon1")->trigger();
    EXPECT_EQ(window.state().skinNumber, 1);
    EXPECT_EQ(CurrentSkin(), Skin::Charcoal);
}

TEST(MainLayout, DesignSizeAndClampedSplitter) {
    const MainLayout l = ComputeMainLayout(968, 639, 0, Skin::Charcoal);
    EXPECT_EQ(l.panel1, QRect(4, 3, 960, 50));
    // Both boxes are 477 wide with a gap from 481 to 487. The 8 pixel splitter starts at 480 and
    // so overlaps each box by one pixel.
    EXPECT_EQ(l.resizeImage, QRect(480, 50, 8, 559));
    EXPECT_EQ(l.scrollBox1, QRect(4, 58, 477, 548));
    EXPECT_EQ(l.scrollBox2, QRect(487, 58, 477, 548));
    EXPECT_EQ(l.panel2, QRect(4, 611, 960, 20));

    // Slate's drawing pane is two pixels narrower; an odd width goes to the drawing pane.
    EXPECT_EQ(ComputeMainLayout(968, 639, 0, Skin::Slate).scrollBox2.width(), 475);
    EXPECT_EQ(ComputeMainLayout(969, 639, 0, Skin::Charcoal).scrollBox2.width(), 478);

    // Offsets beyond the limit are cut to 474 on either side rather than refused.
    EXPECT_EQ(ComputeMainLayout(968, 639, 1000, Skin::Charcoal).splitterOffset, 474);
    EXPECT_EQ(ComputeMainLayout(968, 639, -1000, Skin::Charcoal).splitterOffset, -474);
    // A positive offset moves the splitter left: 477 - 100 = 377 for the width and 480 - 100 = 380
    // for the position.
    const MainLayout moved = ComputeMainLayout(968, 639, 100, Skin::Charcoal);
    EXPECT_EQ(moved.scrollBox1.width(), 377);
    EXPECT_EQ(moved.resizeImage.x(), 380);
}

TEST(ToolPanel, ClickPositionPicksTheIcon) {
    const int icon15Left = 857;
    // The cases fit icons 38 pixels apart. On the left, counting starts at x = 5: 460 is 455
    // pixels in, still icon 12, and 461 is 456 = 12 x 38, the first pixel of icon 13. The right
    // group counts the same way from the left edge of icon 15.
    const struct { int x, icon; } cases[] = {{5, 1}, {42, 1}, {43, 2}, {460, 12}, {461, 13}, {icon15Left + 1, 15},
                                             {icon15Left + 38, 16}, {icon15Left + 76, 17}};
    for (const auto& c : cases)
        EXPECT_EQ(ToolPanel::IconAt(c.x, icon15Left), c.icon) << c.x;
}

TEST(Theme, MenuFontFollowsTheScreenResolution) {
    // A point is 1/72 inch, so fewer points keep the text about the same height in pixels: 10 at
    // 96 dpi and 8 at 120 both give 13.3, and 7 at 144 gives 14. A screen of 72 dpi gets 7 as
    // well, not a larger size.
    EXPECT_EQ(MenuPointSize(96), 10);
    EXPECT_EQ(MenuPointSize(120), 8);
    EXPECT_EQ(MenuPointSize(144), 7);
    EXPECT_EQ(MenuPointSize(72), 7);
}

} // namespace
