/*
 * Checks the dialog that resizes the source picture, from opening it by its menu action to undoing
 * the result. Keys are sent to its four boxes, which update one another with each keystroke, so
 * most tests compare all four texts at once. Accepting the dialog resamples both source and
 * drawing and records a step for each; a refused size leaves the dialog open and the pictures and
 * history as they were.
 */
#include "app/main/AllWindowsTest.h"
#include "session/History.h"
#include "widgets/IntervalTimer.h"
#include "widgets/StatusPanel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

class ResizeDialogTest : public AllWindowsTest {
protected:
    ResizeDialog* dialog = nullptr;

    // Both pictures are saved to the history at their starting sizes, which gives the later undo
    // something to return to.
    void SetUp() override {
        AllWindowsTest::SetUp();
        dialog = windows.resize.get();
        state().source = Pattern(800, 600, 1);
        state().drawing = Pattern(640, 480, 2); // a drawing of another size, as after a frame
        main->picturesChanged();
        main->saveToHistory(kSourceStep);
        main->saveToHistory(kDrawingStep);
    }

    // Returns with the dialog still open although it is modal, so a test can go on typing into it.
    void open() {
        main->action(QStringLiteral("Redimensionnerlimagesource1"))->trigger();
        Spin();
    }

    QLineEdit* edit(int n) { return dialog->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)); }
    // Width, height, width in percent and height in percent, in that order.
    QString boxes() {
        return edit(1)->text() + " " + edit(2)->text() + " " + edit(3)->text() + " " + edit(4)->text();
    }

    // Keys as a person types them into a box, after selecting its text.
    static void Key(QWidget* target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    // Selecting first makes the first key replace the old text. The dialog sees each stage in
    // turn, for example 4, 40 and 400, and only the last is compared. A character that is not a
    // digit is sent with the code of A but its own text.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        for (QChar c : text)
            Key(box, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
    }
};

TEST_F(ResizeDialogTest, CtrlRShowsTheSourceSizeAndTypedValuesFollow) {
    main->action(QStringLiteral("ModifySourceImage1"))->trigger();
    ASSERT_TRUE(windows.retouch->isVisible());
    open();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(windows.retouch->isVisible()) << "the retouch window closes";
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Resize source image");
    EXPECT_EQ(boxes(), "800 600 100 100");
    EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
    EXPECT_TRUE(edit(3)->hasFocus());

    Type(edit(1), "400");
    // 400 of 800 is 50 %, and with CheckBox1 ticked the height follows: 600 x 50 % = 300.
    EXPECT_EQ(boxes(), "400 300 50 50");
    EXPECT_EQ(dialog->findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->value(), 300);

    Type(edit(3), "150");
    EXPECT_EQ(boxes(), "1200 900 150 150");
    Type(edit(3), "15x");
    EXPECT_EQ(boxes(), "120 90 15 15") << "the letter is refused, \"15\" stays";
    EXPECT_EQ(edit(3)->text(), "15");

    Key(edit(3), Qt::Key_Backspace);
    Key(edit(3), Qt::Key_Backspace);
    EXPECT_EQ(edit(3)->text(), "0") << "an emptied box";
    Key(edit(3), Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(edit(3)->text(), "7") << "the 0 gives way to the next digit";

    // A fixed desktop size, set before the click, keeps the result independent of the screen the
    // test runs on.
    dialog->setDesktopSize({3840, 1080});
    dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->click();
    // 3840 / 800 = 480 % and 1080 / 600 = 180 %. The two differ, so the proportions can no longer
    // be kept and CheckBox1 goes off.
    EXPECT_EQ(boxes(), "3840 1080 480 180");
    EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
}

TEST_F(ResizeDialogTest, EnterResamplesSourceAndDrawingAsUndoableSteps) {
    const int steps = state().history.position();
    open();
    Type(edit(3), "50");
    // Sent to another box than the one typed in.
    Key(edit(4), Qt::Key_Return); // Enter anywhere is OK
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state().source.width(), 400);
    EXPECT_EQ(state().source.height(), 300);
    // Half of its own width would be 320; the 400 shows that the drawing is fitted to the source
    // and not scaled by the percentage.
    EXPECT_EQ(state().drawing.width(), 400) << "the drawing takes the source's new size";
    EXPECT_EQ(state().drawing.height(), 300);
    EXPECT_EQ(state().sourceWidth, 400);
    EXPECT_EQ(main->statusPanel()->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QString::fromStdString(state().pictureName + " - 400x300"));
    EXPECT_EQ(state().history.position(), steps + 2);
    EXPECT_EQ(windows.drawingParameters->previewTimer().interval(), 300);

    // Two undos, one for each of the two steps recorded above.
    main->action(QStringLiteral("Annuler1"))->trigger();
    main->action(QStringLiteral("Annuler1"))->trigger();
    EXPECT_EQ(state().source.width(), 800);
    EXPECT_EQ(state().drawing.width(), 640);
}

TEST_F(ResizeDialogTest, BadSizesAreRefusedAndNothingChanges) {
    const int steps = state().history.position();
    const Bitmap source = state().source;
    open();
    Type(edit(1), "0");
    Key(edit(1), Qt::Key_Enter);
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors.at(0).contains("at least 2 pixels")) << dialogs->errors.at(0).toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "the user can correct it";

    // Put into the state directly, so the dialog is closed and opened again to start from the new
    // size.
    state().source = Pattern(12000, 10, 3); // three times wider would pass the decoders' limit
    dialog->close();
    open();
    Type(edit(3), "300");
    EXPECT_EQ(boxes(), "36000 30 300 300");
    dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    // The list is not cleared between the attempts, so it now holds both errors.
    ASSERT_EQ(dialogs->errors.size(), 2);
    EXPECT_TRUE(dialogs->errors.at(1).contains("too large"));
    EXPECT_EQ(state().source.width(), 12000);
    // Still the position from the start of the test: neither refusal recorded anything.
    EXPECT_EQ(state().history.position(), steps);

    Key(dialog, Qt::Key_Escape); // Cancel
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state().source.width(), 12000);
    EXPECT_EQ(state().history.position(), steps);
}

} // namespace
