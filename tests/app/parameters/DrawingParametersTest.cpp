/*
 * Exercises the drawing parameters dialog together with the main window: list, sliders and check
 * boxes change the dialog's model, a restartable timer turns changes into previews, and "Draw!"
 * hands the settings to the main window's render. Most tests call useSource() for a picture and
 * showDialog() for a settled dialog, then act through synthetic mouse and key events and wait on
 * the event loop. Render flags such as `busy` and `cancelRequested` are shared by previews,
 * drawings and the dialog's closing, and several tests set them by hand. Timer intervals are
 * checked right after an action, before the timer can fire.
 */
#include "app/main/AllWindowsTest.h"
#include "automation/Recipe.h"
#include "main/PictureExporter.h"
#include "main/PictureLoader.h"
#include "main/ViewController.h"
#include "parameters/DialogControls.h"
#include "parameters/ParameterFile.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleListBox.h"
#include "parameters/Textures.h"
#include "session/CommandLine.h"
#include "session/History.h"
#include "widgets/IntervalTimer.h"
#include "widgets/PicturePane.h"
#include "widgets/StatusPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Spins with an event loop that goes idle (the idle handler clears CancelRequested then).
bool IdleUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    // Each Spin(5) runs an event loop of its own that can go idle, which plain event processing in
    // SpinUntil does not offer. The condition is tested again after the time is up.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        Spin(5);
    return done();
}

// A point on a slider's track right of its handle.
QPoint TrackRightOfHandle(QSlider* s) {
    // initFrom() fills in only what widgets have in common, so the slider's own values are copied
    // by hand; the style needs them to work out where the groove lies.
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.tickPosition = s->tickPosition();
    opt.tickInterval = s->tickInterval();
    opt.subControls = QStyle::SC_All;
    const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, s);
    // Three pixels inside the right end at half height. It lies beside the handle as long as the
    // slider is not near its maximum.
    return {groove.right() - 3, groove.center().y()};
}

// Every window as start-up makes them, the main window's dialogs answered from a script.
class DrawingParameters : public AllWindowsTest {
protected:
    // Borrowed from `windows`; set in SetUp after the base class has made the windows.
    DrawingParametersDialog* dialog = nullptr;
    QTemporaryDir dir;

    void SetUp() override {
        AllWindowsTest::SetUp();
        dialog = windows.drawingParameters.get();
    }

    // A new source (and drawing) as opening a picture leaves them.
    void useSource(const Bitmap& picture) {
        // The same picture serves as source and drawing, so their sizes agree and "Merge" is
        // available. The preview request then centres the crop on the new picture.
        usePictures(picture, picture);
        main->requestPreview({.centre = true});
    }

    // The dialog shown and its first preview done.
    void showDialog() {
        main->showParameters();
        // Waits until at least one preview has been made and none is due. On a second call in the
        // same test the count is already above zero, so only the timer is waited for.
        ASSERT_TRUE(IdleUntil([&] { return dialog->previewCount() > 0 && !dialog->previewTimer().running(); }));
        Spin(50);
    }

    template <class T = QWidget>
    T* child(const char* name) {
        // Gives null when no child has both this name and this type.
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }

    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // A left click on a widget.
    static void Click(QWidget* target, QPoint at) {
        Mouse(target, QEvent::MouseButtonPress, at);
        Mouse(target, QEvent::MouseButtonRelease, at);
    }
    // Sends the double-click event alone, without the press and release that a real mouse would
    // send around it.
    static void DoubleClick(QWidget* target) {
        const QPoint at(3, target->height() / 2);
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    // Takes a list row, not a style number. Headers take up rows, so the two differ: row 13 is
    // style 6 and row 21 is style 11. RowOfStyle() converts where a test thinks in styles.
    void clickListRow(int row) {
        StyleListBox* list = dialog->styleList();
        // toggleList() would close a list that is already open, so it is called only for a hidden
        // one.
        if (!list->isVisible())
            dialog->toggleList();
        Click(list, list->rowRect(row).center());
    }
    // Minimum, maximum and tick interval of one slider, in that order, so that one comparison
    // covers all three.
    std::array<int, 3> range(int slot) {
        QSlider* s = dialog->slider(slot);
        return {s->minimum(), s->maximum(), s->tickInterval()};
    }
};

} // namespace

TEST_F(DrawingParameters, ListTextsHeadersAndTheMergeRow) {
    StyleListBox* list = dialog->styleList();
    EXPECT_EQ(list->texts().at(5), "Pencil sketch 4");
    EXPECT_EQ(list->texts().at(6), "Pencil sketch 5");
    EXPECT_EQ(list->texts().at(9), "Pen & Ink sketch 2");
    EXPECT_EQ(list->texts().at(25), "Emergence 2");
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "Pencil sketch 1");
    showDialog();

    // Headers are neither highlighted by the mouse nor chosen by a click.
    clickListRow(13);
    ASSERT_EQ(dialog->currentStyle(), 6);
    dialog->toggleList();
    ASSERT_TRUE(list->isVisible());
    // Row 10 is a header: moving over it leaves the highlight on the chosen row 13, and the click
    // below neither closes the list nor changes the style.
    Mouse(list, QEvent::MouseMove, list->rowRect(10).center());
    EXPECT_EQ(list->highlightedRow(), 13);
    Click(list, list->rowRect(10).center());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(dialog->currentStyle(), 6);
    EXPECT_EQ(dialog->model().chosenRow(), 13);
    Mouse(list, QEvent::MouseMove, list->rowRect(21).center());
    EXPECT_EQ(list->highlightedRow(), 21);
    Click(list, list->rowRect(21).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(dialog->currentStyle(), 11);
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "Colored dots");
    // Left by the mouse or pressed elsewhere, the list closes and the style stays.
    dialog->toggleList();
    Mouse(list, QEvent::MouseMove, list->rowRect(3).center());
    // Sent by hand because the synthetic mouse events never make the pointer really leave the
    // widget.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
    EXPECT_FALSE(list->isVisible());
    dialog->toggleList();
    Mouse(list, QEvent::MouseMove, list->rowRect(3).center());
    // A press on another widget closes the list as well. Row 3 was only highlighted, so style 11
    // stays.
    Click(dialog->slider(4), {dialog->slider(4)->width() - 2, 2});
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(dialog->currentStyle(), 11);
    EXPECT_EQ(dialog->model().chosenRow(), 21);
    dialog->toggleList();
    // Opened again, the list highlights the chosen row 21 and has forgotten row 3, over which the
    // mouse last stood.
    EXPECT_EQ(list->highlightedRow(), 21);
    dialog->toggleList();
    EXPECT_FALSE(list->isVisible());

    // While the drawing differs in size from the source, "Merge" is greyed and gives "No effect".
    state().drawing = Bitmap(state().source.width() + 40, state().source.height(), kWhite);
    dialog->toggleList();
    Mouse(list, QEvent::MouseMove, list->rowRect(kMergeRow).center());
    EXPECT_EQ(list->highlightedRow(), 21);
    // Looks at the painted list itself: one pixel of exactly the grey (128, 128, 128) in the row
    // is enough, and both loops stop at the first.
    const QImage painted = list->grab().toImage();
    const QRect merge = list->rowRect(kMergeRow);
    bool grey = false;
    for (int x = merge.left(); x < merge.right() && !grey; ++x)
        for (int y = merge.top(); y <= merge.bottom() && !grey; ++y)
            grey = painted.pixelColor(x, y) == QColor(128, 128, 128);
    EXPECT_TRUE(grey);
    Click(list, merge.center());
    // The click is not ignored but lands on the row after "Merge", which is "No effect".
    EXPECT_EQ(dialog->model().chosenRow(), kMergeRow + 1);
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "No effect");
    EXPECT_EQ(dialog->currentStyle(), kNoEffectStyle);

    // Chosen while the sizes agreed, merge turns into "No effect" when the list opens again.
    state().drawing = state().source;
    // With equal sizes the same click really chooses the merge style, the starting point for the
    // next step.
    clickListRow(kMergeRow);
    EXPECT_EQ(dialog->currentStyle(), kMergeStyle);
    state().drawing = Bitmap(10, 10, kWhite);
    // Changing the drawing alone does not touch the choice; opening the list compares the sizes
    // again and moves the choice on.
    dialog->toggleList();
    EXPECT_EQ(dialog->model().chosenRow(), kMergeRow + 1);
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "No effect");
    EXPECT_EQ(dialog->currentStyle(), kNoEffectStyle);
}

TEST_F(DrawingParameters, SliderRangesCaptionsAndStoredValues) {
    showDialog();
    clickListRow(13); // Painting 3, style 6
    EXPECT_EQ(range(0), (std::array<int, 3>{0, 255, 5}));
    EXPECT_EQ(range(1), (std::array<int, 3>{1, 10, 1}));
    EXPECT_EQ(dialog->slider(1)->value(), 5);
    EXPECT_EQ(dialog->captionLabel(1)->text(), "Size of paintbrush");

    // Arguments are style, slot and value. Slot 0 of style 7 runs from 0 to 10, so the slider
    // shows 10 while the model keeps 40. If showing a style wrote the slider back, merely looking
    // at it would change the stored value.
    dialog->model().storeValue(7, 0, 40); // out of the slider's range: shown at its end
    clickListRow(14); // Painting 4, style 7
    EXPECT_EQ(range(0), (std::array<int, 3>{0, 10, 1}));
    EXPECT_EQ(range(1), (std::array<int, 3>{0, 255, 5}));
    EXPECT_EQ(dialog->slider(0)->value(), 10);
    EXPECT_EQ(dialog->model().value(7, 0), 40) << "showing a style records nothing";
    EXPECT_EQ(dialog->valueLabel(0)->text(), "10");

    dialog->resetParameters();
    clickListRow(26); // Linear halftoning, style 26
    EXPECT_EQ(range(0), (std::array<int, 3>{0, 255, 5}));
    EXPECT_EQ(range(1), (std::array<int, 3>{0, 360, 7}));
    EXPECT_EQ(dialog->slider(0)->value(), 12);
    EXPECT_EQ(dialog->slider(1)->value(), 45);
    EXPECT_EQ(dialog->captionLabel(1)->text(), "Angle");
    // Its preview shows three sliders.
    ASSERT_TRUE(IdleUntil([&] { return dialog->lastPreviewSettings().style == 26 && !dialog->previewTimer().running(); }));
    // Which sliders are visible changes with the preview and not with the click, hence the wait
    // for a preview of style 26 first.
    EXPECT_TRUE(dialog->slider(2)->isVisible());
    EXPECT_FALSE(dialog->slider(3)->isVisible());
    EXPECT_FALSE(dialog->captionLabel(4)->isVisible());

    // Pen & ink sketch 1 hides its third slider: the fourth moves up into its place.
    const int thirdTop = dialog->slider(2)->y();
    clickListRow(RowOfStyle(3));
    ASSERT_TRUE(IdleUntil([&] { return dialog->lastPreviewSettings().style == 3 && !dialog->previewTimer().running(); }));
    EXPECT_FALSE(dialog->slider(2)->isVisible());
    // Compared with the height measured while the third slider was still shown, so no coordinate
    // is fixed here.
    EXPECT_EQ(dialog->slider(3)->y(), thirdTop);
    EXPECT_EQ(dialog->captionLabel(3)->y(), dialog->captionLabel(2)->y());
}

TEST_F(DrawingParameters, CoupledSizesResetByDoubleClickAndMax) {
    showDialog();
    // Both styles keep their minimum size in slot 3 and their maximum in slot 4, and the coupling
    // works in one direction only.
    for (int row : {20, 21}) { // Pixelation and Colored dots
        clickListRow(row);
        const int style = dialog->currentStyle();
        // Going below the minimum pulls it along, from 15 to 10, and the pulled value is stored in
        // the model too.
        dialog->slider(4)->setValue(10); // the maximum dragged below the minimum (15)
        EXPECT_EQ(dialog->slider(3)->value(), 10);
        EXPECT_EQ(dialog->model().value(style, 3), 10);
        // The other way round nothing is pulled: the minimum stays at 200 above a maximum of 10,
        // and the model stores it like that.
        dialog->slider(3)->setValue(200); // a minimum above the maximum stays
        EXPECT_EQ(dialog->slider(4)->value(), 10);
        EXPECT_EQ(dialog->model().value(style, 3), 200);
    }

    // A double click on a caption puts that slot back to its default.
    clickListRow(1);
    // Two slots are moved away from their defaults, so that the double click can be seen to reset
    // one and leave the other at 7.
    dialog->slider(1)->setValue(3);
    dialog->slider(2)->setValue(7);
    EXPECT_EQ(dialog->model().value(0, 1), 3);
    DoubleClick(dialog->captionLabel(1));
    EXPECT_EQ(dialog->slider(1)->value(), 100);
    EXPECT_EQ(dialog->model().value(0, 1), 100);
    EXPECT_EQ(dialog->slider(2)->value(), 7) << "only that slot";

    // Emergence: a click on the value of "Number of iterations" sets it to MAX.
    clickListRow(24);
    // The badge appears with the style's preview, so it is waited for before its position is
    // checked.
    ASSERT_TRUE(IdleUntil([&] { return child<PictureButton>("Image4")->isVisible(); }));
    Click(dialog->valueLabel(1), {2, 2});
    // The top value 255 stands for MAX: the label shows the word, and the settings carry it as
    // iterationsMax. Moving the slider to 80 brings back the number and clears the flag.
    EXPECT_EQ(dialog->slider(1)->value(), 255);
    EXPECT_EQ(dialog->valueLabel(1)->text(), "MAX");
    // Three characters put the badge at 456, but never over the word: a gap after it.
    const QLabel* value = dialog->valueLabel(1);
    EXPECT_GE(child<PictureButton>("Image4")->x(), 456);
    EXPECT_GE(child<PictureButton>("Image4")->x(), value->x() + value->fontMetrics().horizontalAdvance("MAX") + 4);
    EXPECT_TRUE(dialog->settings().iterationsMax);
    EXPECT_EQ(dialog->previewTimer().interval(), 200);
    dialog->slider(1)->setValue(80);
    EXPECT_EQ(dialog->valueLabel(1)->text(), "80");
    EXPECT_EQ(child<PictureButton>("Image4")->x(), 459);
    EXPECT_FALSE(dialog->settings().iterationsMax);
    // Other styles ignore the click.
    clickListRow(1);
    // In this style the same click leaves the slider at 100 and does not jump to 255.
    Click(dialog->valueLabel(1), {2, 2});
    EXPECT_EQ(dialog->slider(1)->value(), 100);
}

TEST_F(DrawingParameters, ABurstOfSliderClicksRendersOnceWithTheLastValue) {
    useSource(Pattern(320, 240));
    showDialog();
    const int before = dialog->previewCount();
    QSlider* s = dialog->slider(0);
    const int start = s->value();
    QElapsedTimer clock;
    // Holds the time of each preview start, read from `clock`. The clock is started before any
    // event can run, so the handler never reads an unstarted one.
    std::vector<qint64> renders;
    QObject::connect(dialog, &DrawingParametersDialog::previewStarted, dialog, [&] { renders.push_back(clock.elapsed()); });
    clock.start();
    qint64 lastClick = 0;
    // Five clicks with four pauses of 70 ms put the last one at about 280 ms, well inside the half
    // second that the first one opens.
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            Spin(70);
        Click(s, TrackRightOfHandle(s));
        lastClick = clock.elapsed();
    }
    // On a slow machine the clicks could straddle the timer and cause two renders, so the test
    // stops here before it judges the count.
    ASSERT_LT(lastClick, 470) << "the five clicks came too slowly to form one burst";
    EXPECT_EQ(s->value(), start + 5);
    // Long enough for a second render to show itself if the later clicks had started one.
    Spin(1000);
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(dialog->previewCount(), before + 1);
    // 480 leaves 20 ms of slack below the half second. With the last click at 280 ms a timer
    // restarted by every click would fire near 780, beyond the next line's limit of 760.
    EXPECT_GE(renders[0], 480);
    EXPECT_LT(renders[0], lastClick + 480) << "half a second after the first click, not the last";
    EXPECT_EQ(dialog->lastPreviewSettings().slot(0), start + 5);
    EXPECT_EQ(dialog->model().value(0, 0), start + 5);

    // Five clicks on "Soften edges": one render, half a second after the last.
    renders.clear();
    // Unlike the slider, the check box starts the wait again with each click, so the times below
    // are measured from the last one.
    auto* soften = child<QCheckBox>("CheckBox2");
    clock.restart();
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            Spin(70);
        Click(child<QLabel>("Label11"), {2, 2});
        lastClick = clock.elapsed();
    }
    // An odd number of clicks on the label leaves the box in the opposite state, here checked.
    EXPECT_TRUE(soften->isChecked());
    Spin(1000);
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_GE(renders[0] - lastClick, 480);
    EXPECT_LT(renders[0] - lastClick, 800);
    EXPECT_TRUE(dialog->lastPreviewSettings().soften);
}

TEST_F(DrawingParameters, TextureChoiceAndStrength) {
    showDialog();
    auto* arrows = child<TextureArrows>("UpDown1");
    // Seven steps lead from the first texture to "Texture 8", whose index is 7 because indexes
    // count from zero. Choosing a texture also checks the box, which in turn enables the combo
    // box.
    for (int i = 0; i < 7; ++i)
        Click(arrows, arrows->rightArrow().center());
    EXPECT_EQ(child<QLabel>("Label12")->text(), "Texture 8  ");
    EXPECT_TRUE(child<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_TRUE(child<QComboBox>("ComboBox2")->isEnabled());
    EXPECT_EQ(dialog->previewTimer().interval(), 700);
    EXPECT_EQ(dialog->textureIndex(), 7);
    // Read from the dialog without waiting for a preview: settings() reflects the controls as they
    // are now.
    const StyleSettings st = dialog->settings();
    EXPECT_TRUE(st.texture);
    EXPECT_EQ(st.texturePicture, PaperTextureTile(7));
    child<QCheckBox>("CheckBox3")->setChecked(false);
    EXPECT_FALSE(child<QComboBox>("ComboBox2")->isEnabled());
}

TEST_F(DrawingParameters, CustomBrushLoadAndReset) {
    showDialog();
    clickListRow(17); // Painting 7 shows the brush buttons
    // The buttons come with the preview of this style, not at the click on its row.
    ASSERT_TRUE(IdleUntil([&] { return child<QPushButton>("spSkinButton1")->isVisible(); }));
    // Widened for them, with a margin on their right.
    EXPECT_EQ(dialog->findChild<QWidget*>("Client")->width(), child<QPushButton>("spSkinButton1")->width() + 447 + 12);
    // Lets the pending preview start first, so that the interval checked further down belongs to
    // loading the brush.
    IdleUntil([&] { return !dialog->previewTimer().running(); });
    WritePng(path("brush.png").toStdString(), Bitmap(100, 50, kBlack));
    dialogs->openAnswers.push_back(path("brush.png"));
    child<QPushButton>("spSkinButton1")->click();
    StyleSettings st = dialog->settings();
    EXPECT_TRUE(st.customBrush);
    // The 100 pixel wide brush is set in the middle of a picture 142 wide: (142 - 100) / 2 = 21
    // white columns come first, so column 21 is black and column 20 white.
    EXPECT_EQ(st.customBrushPicture.width(), 142);
    EXPECT_EQ(st.customBrushPicture.pixel(21, 46), kBlack);
    EXPECT_EQ(st.customBrushPicture.pixel(20, 46), kWhite);
    // The folder of the chosen file is remembered in the session, not the file's own path.
    EXPECT_EQ(state().brushFolder, dir.path().toStdString());
    EXPECT_EQ(dialog->previewTimer().interval(), 500);
    IdleUntil([&] { return !dialog->previewTimer().running(); });

    child<QPushButton>("spSkinButton2")->click();
    EXPECT_FALSE(dialog->settings().customBrush);
    EXPECT_EQ(dialog->previewTimer().interval(), 500);
    IdleUntil([&] { return !dialog->previewTimer().running(); });
    // The timer was let run out just before; if it were running now, this second reset would have
    // started it.
    child<QPushButton>("spSkinButton2")->click(); // nothing to reset: no new preview
    EXPECT_FALSE(dialog->previewTimer().running());

    clickListRow(1);
    ASSERT_TRUE(IdleUntil([&] { return !child<QPushButton>("spSkinButton1")->isVisible(); }));
    // The dialog shrinks again once the buttons are hidden, which also happens with the preview
    // and not with the click.
    EXPECT_EQ(dialog->findChild<QWidget*>("Client")->width(), 502);
}

TEST_F(DrawingParameters, DraggingThePreviewStopsAtTheSourceEdges) {
    useSource(Pattern(600, 400));
    showDialog();
    auto* image = child<PreviewImage>("Image2");
    // The preview shows 200 pixels of the source, so the origin can run from 0 to 600 - 200 = 400
    // across and to 400 - 200 = 200 down.
    EXPECT_EQ(dialog->previewOrigin().x, 200); // centred: 600 div 2 - 100
    Mouse(image, QEvent::MouseButtonPress, {100, 100});
    // Pressing the mouse already asks a running render to stop, before the picture has moved at
    // all.
    EXPECT_TRUE(main->renderState().cancelRequested);
    // A move of 1000 pixels to the left would take the origin from 200 to 1200; it stops at 400,
    // and at 200 vertically.
    Mouse(image, QEvent::MouseMove, {-900, -900}); // the picture follows the mouse: the origin moves right
    EXPECT_EQ(dialog->previewOrigin().x, 400);
    EXPECT_EQ(dialog->previewOrigin().y, 200);
    EXPECT_EQ(dialog->previewTimer().interval(), 100);
    // Far in the other direction the origin stops at 0 and does not turn negative.
    Mouse(image, QEvent::MouseMove, {1900, 1900});
    EXPECT_EQ(dialog->previewOrigin().x, 0);
    EXPECT_EQ(dialog->previewOrigin().y, 0);
    EXPECT_EQ(dialog->previewTimer().interval(), 200);
    Mouse(image, QEvent::MouseButtonRelease, {1900, 1900});
    // The crop is shown at once: the source's top-left pixel near the preview's corner.
    EXPECT_EQ(dialog->previewPicture().pixel(1, 1), state().source.pixel(0, 0));

    // Smaller than the preview in both directions, so there is nothing to drag and the origin
    // stays at 0.
    useSource(Pattern(150, 120));
    showDialog();
    Mouse(image, QEvent::MouseButtonPress, {100, 100});
    Mouse(image, QEvent::MouseMove, {0, 0});
    EXPECT_EQ(dialog->previewOrigin().x, 0);
    EXPECT_EQ(dialog->previewOrigin().y, 0);
    // The picture on white.
    EXPECT_EQ(dialog->previewPicture().pixel(100, 100), state().source.pixel(100, 100));
    // Row 180 lies below the picture's 120 rows, and on the next line column 180 lies beyond its
    // 150 columns; both must be white.
    EXPECT_EQ(dialog->previewPicture().pixel(100, 180), kWhite);
    EXPECT_EQ(dialog->previewPicture().pixel(180, 50), kWhite);
    Mouse(image, QEvent::MouseButtonRelease, {0, 0});
}

TEST_F(DrawingParameters, DrawWhileAPreviewRunsStartsAfterItUnwinds) {
    useSource(Pattern(160, 120));
    showDialog();
    std::vector<std::string> events;
    // The original hook is copied and captured by value, because the wrapper takes its place and
    // still has to call it.
    auto request = main->hooks().drawingRequest;
    main->hooks().drawingRequest = [&, request] {
        // Draw hides the dialog while the drawing is made.
        events.push_back(dialog->previewRunning() ? "render inside a preview"
                         : dialog->isVisible()    ? "render beside the dialog"
                                                  : "render");
        return request();
    };
    QObject::connect(dialog, &DrawingParametersDialog::previewFinished, dialog, [&] { events.push_back("preview done"); });
    // The zero timer fires when the preview first processes events, so the button is clicked in
    // the middle of it. Each event is noted in order, and the state is noted before the click
    // changes it.
    QObject::connect(dialog, &DrawingParametersDialog::previewStarted, dialog, [&] {
        events.push_back("preview");
        // Pressed while the preview processes events at its first check point.
        QTimer::singleShot(0, dialog, [&] {
            events.push_back(dialog->previewRunning() ? "draw during preview" : "draw");
            child<QPushButton>("SpeedButton1")->click();
        });
    });
    const int position = state().history.position();
    dialog->slider(0)->setValue(dialog->slider(0)->value() + 1);
    // One more history step is the sign that the drawing has been made and stored.
    ASSERT_TRUE(IdleUntil([&] { return state().history.position() == position + 1; }));
    // The render must come after "preview done". Its plain name also says that no preview was
    // running and that the dialog was already hidden.
    EXPECT_EQ(events, (std::vector<std::string>{"preview", "draw during preview", "preview done", "render"}));
    // The step takes its name from the style's text in the list.
    EXPECT_EQ(state().history.snapshotName(kDrawingStep, state().history.drawingIndex()), "Pencil sketch 1");
    EXPECT_EQ(main->statusPanel()->styleLabel()->text(), "Pencil sketch 1   ");
    EXPECT_NE(state().drawing, state().source);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join('\n').toStdString();
    // The dialog comes back once the window is idle.
    EXPECT_TRUE(IdleUntil([&] { return dialog->isVisible(); }, 2000));
}

TEST_F(DrawingParameters, EnterDrawsUnlessARenderRuns) {
    useSource(Pattern(120, 90));
    showDialog();
    const int position = state().history.position();
    // The same event object is sent twice, once with the window idle and once with a render marked
    // as running.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog, &enter);
    // The dialog hides at once, while the drawing waits for the main window's own timer of 400 ms.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(main->renderTimer().interval(), 400);
    ASSERT_TRUE(IdleUntil([&] { return state().history.position() == position + 1; }));

    // Enter while a render runs does nothing.
    main->showParameters();
    // Set by hand to stand for a running render, and cleared again below so that it does not
    // outlast the check.
    main->renderState().busy = true;
    QApplication::sendEvent(dialog, &enter);
    EXPECT_TRUE(dialog->isVisible());
    main->renderState().busy = false;
}

TEST_F(DrawingParameters, CancelLeavesThePartialDrawingWithoutFrameOrText) {
    useSource(Pattern(400, 300));
    showDialog();
    main->view().setZoom(50);
    // This box adds the frame and CheckBox4 the text, so their absence later comes from the cancel
    // and not from the settings.
    child<QCheckBox>("CheckBox1")->setChecked(true);
    child<QCheckBox>("CheckBox4")->setChecked(true);
    const Bitmap before = state().drawing;
    const int position = state().history.position();
    // Esc at the render's first check point; the question is answered with OK.
    auto request = main->hooks().drawingRequest;
    // Sends Esc from a zero timer, which fires when the render first processes events. No answer
    // is queued, so the scripted dialog replies OK to the question.
    main->hooks().drawingRequest = [&, request] {
        QTimer::singleShot(0, main, [&] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(main->sourcePane(), &esc);
        });
        return request();
    };
    child<QPushButton>("SpeedButton1")->click();
    // A cancelled drawing still becomes a history step, which is what makes the undo below
    // possible.
    ASSERT_TRUE(IdleUntil([&] { return state().history.position() == position + 1; }));
    EXPECT_EQ(dialogs->questions, QStringList{"Do you really wish to stop the process?"});
    EXPECT_EQ(state().drawing.width(), 400) << "no frame margin";
    EXPECT_EQ(state().drawing.height(), 300);
    EXPECT_EQ(state().drawingWidth, 400);
    // Part of the drawing was already made and is kept, so the picture differs from the one
    // before.
    EXPECT_NE(state().drawing, before);
    EXPECT_EQ(main->view().zoom(), 50);
    EXPECT_EQ(main->currentMenu(), main->mainMenu1());
    EXPECT_TRUE(dialog->isVisible()) << "the question brings the dialog back";
    main->undo(); // one step back: the drawing as it was (the history keeps JPEG snapshots)
    // The picture passes through the same encoding and decoding as the snapshot; compared
    // directly, the losses of JPEG would make them differ.
    EXPECT_EQ(state().drawing, DecodeJpeg(EncodeJpeg(before, History::kSnapshotQuality), "before"));

    // Drawn to the end, the same settings add the frame (margin 150) and the text.
    Spin(100);
    // Puts the plain hook back, so this render gets no Esc and runs to its end.
    main->hooks().drawingRequest = request;
    child<QPushButton>("SpeedButton1")->click();
    // The margin of 150 is the total added in each direction: 400 + 150 = 550 wide and 300 + 150 =
    // 450 high.
    ASSERT_TRUE(IdleUntil([&] { return state().drawing.width() == 550; }, 20000));
    EXPECT_EQ(state().drawing.height(), 450);
}

TEST_F(DrawingParameters, ParameterFileOnTheCommandLineSelectsItsStyleAndValues) {
    ParameterModel saved;
    saved.storeValue(26, 0, 77);
    saved.storeValue(26, 1, 300);
    saved.storeValue(26, 2, 64);
    // Belongs to a style that is not the chosen one, to show that the file brings values for other
    // styles too.
    saved.storeValue(3, 3, 9);
    saved.setChosenRow(26);
    SaveParameterFile(path("mine.lhp").toStdString(), saved);

    // The first argument is the program's name, as in a real command line; the parameter file
    // follows it.
    main->loader().commandLine({QStringLiteral("limnerhaven"), path("mine.lhp")});
    EXPECT_EQ(dialog->currentStyle(), 26);
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "Linear halftoning");
    EXPECT_EQ(dialog->slider(0)->value(), 77);
    EXPECT_EQ(dialog->slider(1)->value(), 300);
    EXPECT_EQ(dialog->slider(2)->value(), 64);
    EXPECT_EQ(dialog->model().value(3, 3), 9);
    EXPECT_EQ(dialog->settings().slot(1), 300);

    // Saved again from the dialog: the same file, under the name asked for.
    dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{path("again"), 1});
    // The name given has no extension, and the file is read back as "again.lhp", so saving adds
    // it.
    dialog->saveParameters();
    EXPECT_EQ(dialogs->proposedNames.last(), "Params.lhp");
    // The models are compared through their file text, which covers what a parameter file holds in
    // one step.
    const std::string a = FormatParameterFile(saved);
    ParameterModel reread;
    LoadParameterFile(path("again.lhp").toStdString(), reread);
    EXPECT_EQ(FormatParameterFile(reread), a);

    // A missing file is reported; a broken one keeps the style.
    main->loader().commandLine({QStringLiteral("limnerhaven"), path("missing.lhp")});
    EXPECT_EQ(dialogs->messages, QStringList{"File not found"});
    QFile broken(path("broken.lhp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first value is a number and the second is not. Reading stops with an error, but the 12
    // already read stays in the model while the chosen style remains 26.
    broken.write("[0]\r\n12\r\nabc\r\n");
    broken.close();
    main->loader().commandLine({QStringLiteral("limnerhaven"), path("broken.lhp")});
    EXPECT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(dialog->currentStyle(), 26);
    EXPECT_EQ(dialog->model().value(0, 0), 12);
}

TEST_F(DrawingParameters, ClosingDuringARenderWaitsForItToStop) {
    showDialog();
    // Marks a render as running, so that close() has to put itself off: it asks for the cancel and
    // keeps the dialog open.
    main->renderState().busy = true;
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(main->renderState().cancelRequested);
    main->renderState().busy = false;
    // No second close() is sent; the dialog goes by itself once the render is no longer busy.
    ASSERT_TRUE(IdleUntil([&] { return !dialog->isVisible(); }, 2000));
    EXPECT_FALSE(main->renderState().dialogVisible);
}

// A drawing saved as PNG or JPEG carries its recipe: loading the parameters from it (menu or
// drop) sets the dialog up again, and "Draw!" or the command line make the same drawing.
TEST_F(DrawingParameters, RecipeOfASavedDrawingLoadsItsParametersAndDrawsItAgain) {
    const Bitmap photo = Pattern(160, 120, 5);
    useSource(photo);
    showDialog();
    dialog->clickRow(RowOfStyle(1)); // a style that draws from the session's generator
    // This slider, the three boxes, the frame and the text are all set to something the later
    // reset undoes, so each one found again must have come from the recipe.
    dialog->slider(0)->setValue(15);
    child<QCheckBox>("CheckBox2")->setChecked(true);
    child<QCheckBox>("CheckBox1")->setChecked(true);
    child<QCheckBox>("CheckBox4")->setChecked(true);
    state().frame.style = 1;
    state().frame.margin = 40;
    state().text.text = "Recipe";
    // Copied before drawing, to be compared with the slots that the saved file carries.
    const StyleSettings used = dialog->settings();
    // "Draw!" once the changes' previews have run and the window has been idle.
    auto draw = [&] {
        // Drawing begins only when no preview is due or running and the cancel flag has been
        // cleared by the idle handler; a flag left over from a preview would stop the new drawing.
        return IdleUntil([&] {
                   return !dialog->previewTimer().running() && !dialog->previewRunning() &&
                          !main->renderState().cancelRequested;
               }) &&
               main->drawNow();
    };
    ASSERT_TRUE(draw());
    const Bitmap drawing = state().drawing;

    // The numbers are the file filters of the save dialog: 1 for JPEG, 2 for PNG, 3 for BMP.
    for (const auto& [name, filter] : {std::pair{"d.png", 2}, std::pair{"d.jpg", 1}, std::pair{"d.bmp", 3}}) {
        dialogs->saveAnswers.push_back(UserDialogs::SaveChoice{path(name), filter});
        main->exporter().save();
    }
    EXPECT_EQ(ReadPictureFile(path("d.png").toStdString()), drawing);
    // JPEG loses detail, so the file is compared with the drawing encoded at quality 92 and
    // decoded again. PNG and BMP must match exactly.
    EXPECT_EQ(ReadPictureFile(path("d.jpg").toStdString()), DecodeJpeg(EncodeJpeg(drawing, 92), "d"));
    EXPECT_EQ(ReadPictureFile(path("d.bmp").toStdString()), drawing);
    const Recipe recipe = ReadRecipeFile(path("d.jpg").toStdString());
    EXPECT_EQ(recipe.settings.style, 1);
    EXPECT_EQ(recipe.settings.slots, used.slots);
    EXPECT_TRUE(recipe.settings.soften && recipe.settings.addFrame && recipe.settings.addText);
    EXPECT_EQ(recipe.settings.frame, state().frame);
    EXPECT_EQ(recipe.settings.text.text, "Recipe");
    // The style draws random numbers, so without the seed the settings alone could not give the
    // same picture again.
    EXPECT_TRUE(recipe.seed.has_value());

    // Everything changed, and the generator moved on.
    dialog->clickRow(RowOfStyle(4));
    dialog->resetParameters();
    for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox4"})
        child<QCheckBox>(box)->setChecked(false);
    state().frame = {};
    state().text = {};
    // Another drawing leaves different state behind, so the repeat further down cannot succeed on
    // leftovers of the first one.
    ASSERT_TRUE(draw());

    // A picture without a recipe changes nothing.
    dialogs->openAnswers.push_back(path("d.bmp"));
    // The BMP file was saved from the same drawing but carries no recipe, so the load ends in one
    // error and style 4 stays.
    child<QAction>("Loadparametersfrompicture1")->trigger();
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).contains("holds no Limnerhaven recipe")) << dialogs->errors.at(0).toStdString();
    EXPECT_EQ(dialog->currentStyle(), 4);

    dialogs->openAnswers.push_back(path("d.png"));
    child<QAction>("Loadparametersfrompicture1")->trigger();
    EXPECT_EQ(dialog->currentStyle(), 1);
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "Pencil sketch 2 (b&w)");
    EXPECT_EQ(dialog->slider(0)->value(), 15);
    EXPECT_TRUE(child<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(state().frame.margin, 40);
    EXPECT_EQ(state().text.text, "Recipe");
    ASSERT_TRUE(draw());
    // Equal pixel for pixel, which needs the seed as well as the settings to have been taken from
    // the PNG.
    EXPECT_EQ(state().drawing, drawing);

    // The command line makes the same drawing from the same source.
    WritePng(path("photo.png").toStdString(), photo);
    std::ostringstream out, err;
    // The recipe comes from the JPEG and the source from a lossless PNG, so the command line
    // starts from the same pixels as the window did.
    ASSERT_EQ(RunCommandLine({"limnerhaven", "--render", "--recipe-from", path("d.jpg").toStdString(),
                              path("photo.png").toStdString(), path("again.png").toStdString()},
                             out, err),
              0)
        << err.str();
    EXPECT_EQ(ReadPictureFile(path("again.png").toStdString()), drawing);

    // Dropped on the dialog, a drawing gives its recipe too.
    dialog->clickRow(RowOfStyle(4));
    // Both events keep only a pointer to this object, so it has to live until the drop has been
    // delivered.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path("d.png"))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog, &drop);
    // The drop is waited for because the style need not have changed when sendEvent() returns.
    ASSERT_TRUE(SpinUntil([&] { return dialog->currentStyle() == 1; }, 2000));
    // Still the one error from the BMP file: the drop added none.
    EXPECT_EQ(dialogs->errors.size(), 1);
}
