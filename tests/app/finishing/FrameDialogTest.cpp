/*
 * Checks the frame dialog against the frame settings in the main window's state, which its
 * controls edit directly. Tests find controls by object name, operate them, and then compare
 * settings, visible controls and texts. Changes to the settings also start a timer that redraws a
 * small schematic, so SetUp waits for that timer to stop before a test begins. The last step of
 * the path, from the settings to what the drawing command reads, is checked as well.
 */
#include "app/main/AllWindowsTest.h"
#include "finishing/FrameControls.h"
#include "finishing/Frames.h"
#include "widgets/IntervalTimer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class FrameDialogTest : public AllWindowsTest {
protected:
    FrameDialog* dialog = nullptr;

    void SetUp() override {
        AllWindowsTest::SetUp();
        dialog = windows.frame.get();
        dialog->show();
        // Lets the drawing caused by showing the dialog finish; otherwise it could be counted
        // among those of the test.
        settle();
    }

    // A reference to the live settings, so each call sees what the controls have just written.
    FrameSettings& frame() { return main->state().frame; }

    // The schematic timer has fired and nothing is pending.
    void settle() { ASSERT_TRUE(SpinUntil([&] { return !dialog->previewTimer().running(); }, 3000)); }

    // Gives null when no child has both this name and this type. The default of QWidget suits
    // checks such as visibility, which apply to controls of any kind.
    template <class T = QWidget>
    T* child(const QString& name) {
        return dialog->findChild<T*>(name);
    }
    QComboBox* styles() { return child<QComboBox>(QStringLiteral("ComboBox1")); }
};

TEST_F(FrameDialogTest, EachStyleShowsItsOwnControls) {
    // The controls to check under each style. One left out here is not checked at all, even if the
    // table below lists it.
    const QStringList names = {"Shape1", "Shape2", "Image2",   "UpDown2",  "UpDown3",
                               "TrackBar1", "TrackBar2", "TrackBar3", "Shape3", "Shape4",
                               "Shape5", "Label5", "Edit2", "UpDown5", "Edit1", "UpDown1", "Image1"};
    const std::map<int, QStringList> shown = {
        {0, {"Shape1", "Edit1", "UpDown1", "Image1"}},
        {1, {"Shape1", "Shape2", "Image2", "Edit1", "UpDown1", "Image1"}},
        {2, {"Shape1", "UpDown2", "Edit1", "UpDown1", "Image1"}},
        {3, {"Shape1", "UpDown3", "TrackBar1", "TrackBar2", "TrackBar3", "Shape3", "Shape4", "Shape5", "Edit1",
             "UpDown1", "Image1"}},
        {4, {"Shape1", "Label5", "Edit2", "UpDown5", "Edit1", "UpDown1", "Image1"}},
    };
    for (const auto& [style, visible] : shown) {
        styles()->setCurrentIndex(style);
        EXPECT_EQ(frame().style, style);
        EXPECT_EQ(main->state().frameStyleIndex, style);
        // Runs over the full list and not just the visible set, so a control left over from the
        // previous style fails too.
        for (const QString& n : names)
            EXPECT_EQ(child(n)->isVisible(), visible.contains(n)) << "style " << style << ", " << n.toStdString();
    }
}

TEST_F(FrameDialogTest, PictureSelectorsRenameTheirItems) {
    styles()->setCurrentIndex(2);
    auto* realistic = child<UpDownArrows>(QStringLiteral("UpDown2"));
    EXPECT_EQ(styles()->itemText(2), QStringLiteral("Realistic frame "));
    realistic->step(1);
    realistic->step(1);
    // Two steps up from picture 1.
    EXPECT_EQ(frame().realisticPicture, 3);
    EXPECT_EQ(styles()->itemText(2), QStringLiteral("Realistic frame ")) << "renamed on release";
    realistic->released();
    // The text before the number already ends in a space and another is added, so the double space
    // is part of the exact match. The coloured item below has a single one.
    EXPECT_EQ(styles()->itemText(2), QStringLiteral("Realistic frame  3"));
    // Changing an item's text must not move the selection.
    EXPECT_EQ(styles()->currentIndex(), 2);

    styles()->setCurrentIndex(3);
    auto* coloured = child<UpDownArrows>(QStringLiteral("UpDown3"));
    for (int i = 0; i < 9; ++i)
        coloured->step(1);
    coloured->released();
    // Nine steps would go far past the end; the value stops at 5 and does not wrap round.
    EXPECT_EQ(frame().colouredPicture, 5) << "kept to 1 .. 5";
    EXPECT_EQ(styles()->itemText(3), QStringLiteral("Colored frame 5"));
    EXPECT_EQ(styles()->itemText(2), QStringLiteral("Realistic frame  3"));
}

// A burst is a series of changes made without returning to the event loop. The timer cannot fire
// in between, so the count stays put until `settle` and then rises by exactly one.
TEST_F(FrameDialogTest, TheSchematicIsDrawnOncePerBurst) {
    const int before = dialog->previewCount();
    styles()->setCurrentIndex(3);
    auto* red = child<QSlider>(QStringLiteral("TrackBar1"));
    for (int v = 0; v <= 60; v += 3)
        red->setValue(v);
    // This margin step is overwritten by the 120 typed next; only the final values are expected in
    // the settings.
    child<UpDownArrows>(QStringLiteral("UpDown1"))->step(-1);
    child<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("120"));
    EXPECT_EQ(dialog->previewCount(), before);
    settle();
    EXPECT_EQ(dialog->previewCount(), before + 1);
    EXPECT_EQ(frame().redOffset, 60);
    EXPECT_EQ(frame().margin, 120);
    EXPECT_EQ(red->toolTip(), QStringLiteral("60"));
    // The schematic is the core's for these settings.
    const Bitmap expected = FrameSchematic(frame(), windows.drawingParameters->previewPicture());
    // Compared with a picture computed from the same settings and preview picture, so a schematic
    // drawn from values in mid-burst would not match.
    EXPECT_TRUE(child<SchematicView>(QStringLiteral("Image1"))->picture() == expected);
}

// Only one colour answer is queued: the first swatch takes it, and the second finds none, which
// counts as cancelling and leaves the line colour white.
TEST_F(FrameDialogTest, SwatchesChooseAndTheArrowSwapsBothColours) {
    styles()->setCurrentIndex(1);
    dialogs->colourAnswers.push_back(QColor(10, 20, 30));
    child<ColourSwatch>(QStringLiteral("Shape1"))->clicked();
    EXPECT_EQ(frame().fillColour, MakeColour(10, 20, 30));
    child<ColourSwatch>(QStringLiteral("Shape2"))->clicked(); // cancelled
    EXPECT_EQ(frame().lineColour, kWhite);

    child<SwapArrow>(QStringLiteral("Image2"))->clicked();
    EXPECT_EQ(frame().fillColour, kWhite);
    EXPECT_EQ(frame().lineColour, MakeColour(10, 20, 30));
    EXPECT_EQ(child<ColourSwatch>(QStringLiteral("Shape1"))->colour(), kWhite);
    EXPECT_EQ(child<ColourSwatch>(QStringLiteral("Shape2"))->colour(), MakeColour(10, 20, 30));
    // Read straight after the swap, before the timer is given a chance to fire.
    EXPECT_EQ(dialog->previewTimer().interval(), 50);
    // What the next "Draw!" reads.
    const StyleSettings s = windows.drawingParameters->settings();
    EXPECT_EQ(s.frame.style, 1);
    EXPECT_EQ(s.frame.fillColour, kWhite);
    EXPECT_EQ(s.frame.lineColour, MakeColour(10, 20, 30));
}

// The cases run in order on the same dialog, so a refused entry returns to what the case before
// left: "1001" gives 1000 again and "501" gives 500. Both upper limits and the 0 of the spacing
// box are themselves accepted.
TEST_F(FrameDialogTest, MarginAndSpacingBoxesTakeOnlyNumbersInRange) {
    styles()->setCurrentIndex(4);
    struct Case {
        const char* box;
        const char* typed;
        int expected; // -1: the previous value comes back
    };
    const Case cases[] = {{"Edit1", "400", 400}, {"Edit1", "1000", 1000}, {"Edit1", "1001", -1},
                          {"Edit1", "-5", -1},   {"Edit1", "ab", -1},     {"Edit2", "500", 500},
                          {"Edit2", "501", -1},  {"Edit2", "x1", -1},     {"Edit2", "0", 0}};
    for (const Case& c : cases) {
        auto* box = child<QLineEdit>(QString::fromLatin1(c.box));
        // A reference, so the same name gives the old value now and the stored one after the edit.
        int& value = QString::fromLatin1(c.box) == QStringLiteral("Edit1") ? frame().margin : frame().panelSpacing;
        const int previous = value;
        box->setText(QString::fromLatin1(c.typed));
        // Setting the text from code does not emit this signal, so it is sent by hand, as when the
        // user leaves the box.
        Q_EMIT box->editingFinished();
        const int expected = c.expected < 0 ? previous : c.expected;
        EXPECT_EQ(value, expected) << c.box << " " << c.typed;
        EXPECT_EQ(box->text(), QString::number(expected)) << c.box << " " << c.typed;
    }
    // Enter closes the dialog.
    Q_EMIT child<QLineEdit>(QStringLiteral("Edit1"))->returnPressed();
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
