/*
 * Drives the source retouch dialog through its menu command, sliders, buttons and mouse, and
 * compares its pictures byte for byte with ones built here from the same retouch functions. The
 * dialog works on the shared session state: a slider change starts a timer, the end of the timer
 * brings the retouched preview, and Apply rewrites the source and adds a history step. The tests
 * therefore set the source before opening, and wait for the timer to stop before they read a
 * preview that depends on the sliders.
 */
#include "app/main/AllWindowsTest.h"
#include "finishing/SourceRetouch.h"
#include "session/History.h"
#include "widgets/IntervalTimer.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Sizes are compared first because std::equal gets no end for b and would read past a smaller
// picture. Whole rows of stride bytes are compared, with no tolerance.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.stride() * std::size_t(a.height()), b.data());
}

// A dark photo-like picture.
Bitmap DarkPicture(int w, int h) {
    Bitmap b = Pattern(w, h, 7);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.row(y);
        // Leaves no byte above 63, since 255 / 4 gives 63 in whole numbers.
        for (std::size_t i = 0; i < b.stride(); ++i)
            p[i] = std::uint8_t(p[i] / 4);
    }
    return b;
}

class RetouchDialogTest : public AllWindowsTest {
protected:
    RetouchDialog* dialog = nullptr;

    void SetUp() override {
        AllWindowsTest::SetUp();
        dialog = windows.retouch.get();
    }

    void useSource(const Bitmap& picture) {
        usePictures(picture, picture);
    }

    // Does not check that the dialog came up, so it also serves the case where a running render
    // keeps it closed.
    void open() {
        main->action(QStringLiteral("ModifySourceImage1"))->trigger();
        Spin();
    }

    // The preview as the dialog renders it for these sliders at this origin.
    Bitmap expectedPreview(const RetouchSettings& s, RetouchOrigin origin) {
        // The frame goes on before the retouch, so its pixels take part in the filtering, and once
        // more afterwards because the retouch may have altered them. The means are those of the
        // whole source, not of the crop.
        Bitmap p;
        CopyRetouchCrop(state().source, origin, p);
        DrawRetouchFrame(p);
        const auto& m = state().sourceChannelMeans;
        RetouchPicture(p, s, {m[0], m[1], m[2]});
        DrawRetouchFrame(p);
        return p;
    }

    template <class T = QWidget>
    T* child(const char* name) {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(RetouchDialogTest, F9ShowsTheDialogWithResetSlidersAndTheRawCrop) {
    useSource(DarkPicture(500, 300));
    dialog->slider(2)->setValue(40); // left over from an earlier showing
    open();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Source image modifications");
    EXPECT_EQ(child<QLabel>("Label11")->text(), "Simplification (median filter) ");
    EXPECT_EQ(child<QPushButton>("Button2")->text(), "Apply changes");
    EXPECT_EQ(dialog->settings(), RetouchSettings{});
    EXPECT_EQ(child<QLabel>("Label2")->text(), "0");
    // Not the centre of the source: the drag test expects the same start for a 400 x 260 picture.
    EXPECT_EQ(dialog->cropOrigin(), (RetouchOrigin{110, 0}));

    ASSERT_TRUE(SpinUntil([&] { return !dialog->previewTimer().running(); }));
    EXPECT_TRUE(SamePixels(dialog->previewPicture(), expectedPreview({}, {110, 0})));

    const Bitmap before = state().source;
    // The dialog is closed before the second attempt, as it would otherwise still be visible from
    // the first showing.
    main->renderState().busy = true;
    dialog->close();
    open();
    EXPECT_FALSE(dialog->isVisible()) << "not while a render runs";
    main->renderState().busy = false;
    EXPECT_TRUE(SamePixels(state().source, before));
}

TEST_F(RetouchDialogTest, SlidersRenderThePreviewShortlyAfterTheChange) {
    useSource(DarkPicture(500, 300));
    open();
    ASSERT_TRUE(SpinUntil([&] { return !dialog->previewTimer().running(); }));
    // The second change follows without waiting for the first. pendingSlider() then names the
    // later one, 5, yet the preview must carry both values, listed in s in slider order.
    dialog->slider(1)->setValue(60);
    dialog->slider(5)->setValue(3);
    EXPECT_EQ(child<QLabel>("Label1")->text(), "60");
    EXPECT_EQ(child<QLabel>("Label5")->text(), "3");
    EXPECT_EQ(dialog->pendingSlider(), 5);
    EXPECT_EQ(dialog->previewTimer().interval(), 200);
    ASSERT_TRUE(SpinUntil([&] { return !dialog->previewTimer().running(); }));
    const RetouchSettings s{60, 0, 0, 0, 3};
    EXPECT_TRUE(SamePixels(dialog->previewPicture(), expectedPreview(s, {110, 0})));

    child<QPushButton>("Button3")->click();
    EXPECT_EQ(dialog->settings(), RetouchSettings{}) << "Reset values";
    EXPECT_EQ(child<QLabel>("Label1")->text(), "0");
}

TEST_F(RetouchDialogTest, DraggingMovesTheWindowOverTheSourceWithinItsEdges) {
    useSource(DarkPicture(400, 260));
    open();
    dialog->slider(3)->setValue(50);
    ASSERT_TRUE(SpinUntil([&] { return !dialog->previewTimer().running(); }));
    QWidget* image = child("Image1");
    // The press fixes the starting point. Going to (60, 70) is 40 left and 30 up, so the origin
    // moves from (110, 0) to (150, 30).
    Mouse(image, QEvent::MouseButtonPress, {100, 100});
    Mouse(image, QEvent::MouseMove, {60, 70}); // the picture follows the mouse: the window goes right and down
    EXPECT_EQ(dialog->cropOrigin(), (RetouchOrigin{150, 30}));
    Bitmap raw;
    CopyRetouchCrop(state().source, {150, 30}, raw);
    DrawRetouchFrame(raw);
    EXPECT_TRUE(SamePixels(dialog->previewPicture(), raw)) << "raw while dragging";
    // Unclamped, 600 left and up of the press would give (710, 600). The limit is the source less
    // the 150 x 150 window: 400 - 150 = 250 and 260 - 150 = 110.
    Mouse(image, QEvent::MouseMove, {-500, -500});
    EXPECT_EQ(dialog->cropOrigin(), (RetouchOrigin{250, 110})) << "clamped at the right and bottom edges";
    Mouse(image, QEvent::MouseMove, {900, 900});
    EXPECT_EQ(dialog->cropOrigin(), (RetouchOrigin{0, 0}));
    // Release starts the timer again, and the preview shows the value of slider 3 once that has
    // run out.
    Mouse(image, QEvent::MouseButtonRelease, {900, 900});
    EXPECT_EQ(dialog->previewTimer().interval(), 200);
    ASSERT_TRUE(SpinUntil([&] { return !dialog->previewTimer().running(); }));
    EXPECT_TRUE(SamePixels(dialog->previewPicture(), expectedPreview({0, 0, 50, 0, 0}, {0, 0})));
}

TEST_F(RetouchDialogTest, ApplyRetouchesTheSourceAndUndoRestoresIt) {
    useSource(DarkPicture(420, 310));
    const Bitmap before = state().source;
    const int steps = state().history.position();
    open();
    dialog->slider(1)->setValue(45);
    dialog->slider(2)->setValue(20);
    dialog->slider(4)->setValue(-4);
    dialog->slider(5)->setValue(2);

    const auto& m = state().sourceChannelMeans;
    // Worked out before the click, from the source, sliders and channel means that Apply starts
    // with.
    Bitmap expected = before;
    RetouchPicture(expected, dialog->settings(), {m[0], m[1], m[2]});
    child<QPushButton>("Button2")->click();
    EXPECT_TRUE(SamePixels(state().source, expected));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state().history.position(), steps + 1);
    EXPECT_EQ(state().history.kindAt(steps + 1), kSourceStep);
    EXPECT_EQ(windows.drawingParameters->previewTimer().interval(), 100) << "the parameters preview follows";
    EXPECT_FALSE(main->renderState().busy);
    EXPECT_FALSE(main->statusPanel()->progressBar()->isVisible());

    main->action(QStringLiteral("Annuler1"))->trigger();
    // The history keeps snapshots as JPEG, so undo cannot promise the exact bytes of before. The
    // same encoding and decoding gives the bytes to expect.
    const Bitmap recorded = DecodeJpeg(EncodeJpeg(before, History::kSnapshotQuality), "snapshot");
    EXPECT_TRUE(SamePixels(state().source, recorded)) << "the source as the history recorded it";

    // Applying without moving a slider changes nothing but is still a step.
    open();
    const Bitmap now = state().source;
    child<QPushButton>("Button2")->click();
    EXPECT_TRUE(SamePixels(state().source, now));
    // Undo took the position back to steps, so this second Apply lands on steps + 1 again, not on
    // steps + 2.
    EXPECT_EQ(state().history.position(), steps + 1);
}

TEST_F(RetouchDialogTest, EscDuringApplyStopsItAndTheSourceStaysAsItWas) {
    // Large, so that Apply is still at work when the watch timer sees the progress bar move. If it
    // ended earlier, the check of pressed would stop the test.
    useSource(DarkPicture(2400, 1600));
    const Bitmap before = state().source;
    const int steps = state().history.position();
    open();
    dialog->slider(5)->setValue(9);
    dialog->slider(4)->setValue(3);

    // Esc once the progress bar has moved; the stop question is answered OK.
    QTimer watch;
    // An interval of 0 fires whenever the event loop is free. The click below returns once Apply
    // has ended, so this callback is what acts in the middle of it, and it depends on Apply
    // letting events through.
    watch.setInterval(0);
    bool pressed = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Sends a single Esc, and not before some progress is shown, so that an unchanged source
        // means the work was dropped and not that it had never begun.
        if (pressed || !dialog->applying() || main->statusPanel()->progressBar()->value() <= 0)
            return;
        pressed = true;
        EXPECT_FALSE(dialog->isVisible()) << "the window steps aside while the source changes";
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(main->sourcePane(), &esc);
    });
    watch.start();
    child<QPushButton>("Button2")->click();
    watch.stop();

    ASSERT_TRUE(pressed);
    EXPECT_EQ(dialogs->questions, QStringList{"Do you really wish to stop the process?"});
    EXPECT_TRUE(SamePixels(state().source, before));
    EXPECT_EQ(state().history.position(), steps) << "nothing recorded";
    EXPECT_TRUE(dialog->isVisible()) << "back for another try";
    EXPECT_EQ(dialog->settings(), (RetouchSettings{0, 0, 0, 3, 9})) << "with its settings";
    EXPECT_FALSE(main->renderState().busy);
    EXPECT_FALSE(main->statusPanel()->progressBar()->isVisible());
}

} // namespace
