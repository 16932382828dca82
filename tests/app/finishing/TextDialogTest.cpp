#include "app/main/AllWindowsTest.h"
#include "finishing/FontRenderer.h"
#include "finishing/TextOverlay.h"
#include "session/History.h"
#include "widgets/PicturePane.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::app;
using namespace limner::app::testing;

namespace {

// Every window as start-up makes them, with a patterned drawing at 100 %.
class TextDialogTest : public AllWindowsTest {
protected:
    TextDialog* dialog = nullptr;

    // The base class makes the windows, so it has to run before the dialog pointer is taken from
    // them. The pointer is borrowed: windows keeps ownership.
    void SetUp() override {
        AllWindowsTest::SetUp();
        dialog = windows.text.get();
        useDrawing(Pattern(320, 240, 3), Pattern(320, 240, 3));
    }

    // Zoom 100 lets the drag test use picture coordinates as mouse positions. The saved step gives
    // undo a drawing to go back to.
    void useDrawing(const Bitmap& source, const Bitmap& drawing) {
        state().source = source;
        state().drawing = drawing;
        main->picturesChanged();
        main->view().setZoom(100);
        main->saveToHistory(kDrawingStep);
    }

    // A failed ASSERT here leaves this helper but not the test that called it. A test that expects
    // the dialog to stay closed has to trigger the action itself.
    void open() {
        main->action(QStringLiteral("Ajoutdetexte1"))->trigger();
        Spin();
        ASSERT_TRUE(dialog->isVisible());
    }

    // Finds a widget by object name and type together; a name that exists with another type gives
    // null.
    template <class T = QWidget>
    T* child(const char* name) {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }

    // The two bars hold the text position, x in the first and y in the second.
    QPoint scroll() { return {child<QScrollBar>("ScrollBar1")->value(), child<QScrollBar>("ScrollBar2")->value()}; }
};

TEST_F(TextDialogTest, CancelAfterMovingTheTextAroundRestoresEveryPixel) {
    const Bitmap before = state().drawing;
    const int steps = state().history.stepCount();
    open();
    EXPECT_FALSE(state().drawing == before) << "the text appears at once";
    // From here on the text changes place, length, colour and font while it is shown. Each change
    // has to put back the pixels under the old text before drawing the new one, or traces would
    // remain after Cancel.
    child<QComboBox>("ComboBox1")->setCurrentIndex(1);
    child<QLineEdit>("Edit1")->setText(QStringLiteral("Moved about, longer and longer"));
    child<QCheckBox>("CheckBox1")->setChecked(false);
    dialogs->colourAnswers.push_back(QColor(200, 30, 40));
    child<QPushButton>("BitBtn2")->click();
    QFont bold(QStringLiteral("DejaVu Serif"));
    bold.setPointSize(22);
    bold.setBold(true);
    dialogs->fontAnswers.push_back(bold);
    child<QPushButton>("BitBtn1")->click();
    child<QComboBox>("ComboBox1")->setCurrentIndex(0);
    // Asks for a place left of the picture, and 230 below is close to the bottom of the 240 rows,
    // so the text meets the edges, where the area to put back is cut off.
    child<QScrollBar>("ScrollBar1")->setValue(-40);
    child<QLineEdit>("Edit3")->setText(QStringLiteral("230"));
    child<QComboBox>("ComboBox1")->setCurrentIndex(5);
    EXPECT_FALSE(state().drawing == before);
    child<QPushButton>("Button3")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(state().drawing == before);
    // The changes made while the dialog was open must not have been recorded either.
    EXPECT_EQ(state().history.stepCount(), steps);

    // Closing by the title bar is Cancel too.
    open();
    child<QComboBox>("ComboBox1")->setCurrentIndex(7);
    dialog->close();
    EXPECT_TRUE(state().drawing == before);
}

TEST_F(TextDialogTest, OkStampsWhatARenderStampsAsOneUndoStep) {
    const Bitmap before = state().drawing;
    const int steps = state().history.stepCount();
    open();
    child<QLineEdit>("Edit1")->setText(QStringLiteral("Harbour at dusk"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(18);
    f.setItalic(true);
    dialogs->fontAnswers.push_back(f);
    child<QPushButton>("BitBtn1")->click();
    child<QComboBox>("ComboBox1")->setCurrentIndex(8);
    child<QPushButton>("Button1")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state().history.stepCount(), steps + 1);
    // A reference to the live settings, which the stamping below reads as well, so the comparison
    // uses exactly what OK stored.
    const TextSettings& t = state().text;
    EXPECT_EQ(t.text, "Harbour at dusk");
    EXPECT_EQ(t.pointSize, 18);
    EXPECT_TRUE(t.italic);
    EXPECT_EQ(t.position, 8);

    // The same choices stamped by a render give the same pixels.
    Bitmap stamped = before;
    // Starts from the drawing as it was before the dialog opened. Equal pixels show that the
    // preview left nothing behind and that the text was not drawn twice.
    StampText(stamped, state().source, StyleSettings{.addText = true, .text = t});
    EXPECT_TRUE(state().drawing == stamped);
    // Undo brings back the drawing as the history keeps it.
    main->undo();
    EXPECT_TRUE(state().drawing == DecodeJpeg(EncodeJpeg(before, History::kSnapshotQuality), "snapshot"));
}

TEST_F(TextDialogTest, BottomRightInsideAFrameOfMargin150) {
    // 1000 x 800 source, frame margin 150: DW = 1150, DH = 950, ox = oy = 75.
    useDrawing(Bitmap(1000, 800, MakeColour(90, 90, 90)), Bitmap(1150, 950, MakeColour(90, 90, 90)));
    // Ticked before opening, because the position is read straight after open() with no control of
    // the dialog touched.
    windows.drawingParameters->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    open();
    const TextExtent e = MeasureText(state().text.text, FontOf(state().text));
    // The 78 is the 75 of frame on the right plus 3 more. A text measuring 200 x 30 would stand at
    // x = 1150 - 78 - 200 = 872 and y = 950 - 75 - 30 + 3 = 848.
    EXPECT_EQ(scroll(), QPoint(1150 - 78 - e.width, 950 - 75 - e.height + 3));
    EXPECT_EQ(child<QLineEdit>("Edit2")->text().toInt(), scroll().x());
    EXPECT_EQ(child<QLineEdit>("Edit3")->text().toInt(), scroll().y());
}

TEST_F(TextDialogTest, TypedPositionsAreTakenOrPutBack) {
    open();
    QLineEdit* x = child<QLineEdit>("Edit2");
    QScrollBar* bar = child<QScrollBar>("ScrollBar1");
    x->setText(QStringLiteral("120"));
    EXPECT_EQ(child<QComboBox>("ComboBox1")->currentIndex(), 0) << "typed positions are user-defined";
    EXPECT_EQ(state().text.position, 0);
    EXPECT_EQ(bar->value(), 120);
    struct Case {
        const char* typed;
        bool taken;
    };
    // The range includes both ends, so 320, the width of the drawing, is taken and 321 is not. A
    // number with anything around it is refused whole: "12a" does not become 12.
    const Case cases[] = {{"120", true}, {"0", true}, {"320", true}, {"321", false}, {"-5", false},
                          {"abc", false}, {"12a", false}, {" 7", false}, {"99999999", false}};
    for (const Case& c : cases) {
        // Gives each case the same known value to fall back to: after "321" the bar, the box and
        // the stored x must all read 50, after "320" all read 320.
        bar->setValue(50);
        x->setText(QString::fromLatin1(c.typed));
        // setText() does not emit this signal, so leaving the box is imitated by hand.
        Q_EMIT x->editingFinished();
        const int expected = c.taken ? QString::fromLatin1(c.typed).toInt() : 50;
        EXPECT_EQ(bar->value(), expected) << c.typed;
        EXPECT_EQ(x->text(), QString::number(expected)) << c.typed;
        EXPECT_EQ(state().text.userX, expected) << c.typed;
    }
    // A cleared box waits for the new number, and goes back when left empty.
    x->setText(QString());
    // The last case was refused, so 50 still stands. Clearing the box must not count as typing 0.
    EXPECT_EQ(bar->value(), 50);
    Q_EMIT x->editingFinished();
    EXPECT_EQ(x->text(), QStringLiteral("50"));
}

TEST_F(TextDialogTest, ShortcutsGoWhileShownAndComeBack) {
    // Matched by index with keys below, and the loop over both runs to 4, so a new entry needs its
    // key and a new limit. L and R are plain letters, which someone typing a text needs.
    const char* const names[] = {"Colleruneimagedepuislepressepapier1", "Copierledessindanslepressepapier1",
                                 "Rotateleft1", "Rotateright1"};
    const char* const keys[] = {"Ctrl+V", "Ctrl+C", "L", "R"};
    open();
    for (const char* n : names)
        EXPECT_TRUE(main->action(QString::fromLatin1(n))->shortcut().isEmpty()) << n;
    // Undo is not among the four and keeps its key while the dialog is shown.
    EXPECT_EQ(main->action(QStringLiteral("Annuler1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    dialog->reject();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(main->action(QString::fromLatin1(names[i]))->shortcut(), QKeySequence(QString::fromLatin1(keys[i])));
    // The first round ended in Cancel; this one ends in OK, which has to give the keys back too.
    open();
    child<QPushButton>("Button1")->click();
    EXPECT_EQ(main->action(QStringLiteral("Rotateright1"))->shortcut(), QKeySequence(QStringLiteral("R")));
}

TEST_F(TextDialogTest, NotShownWhileARenderRuns) {
    main->renderState().busy = true;
    // Triggered directly because open() asserts that the dialog is visible.
    main->action(QStringLiteral("Ajoutdetexte1"))->trigger();
    EXPECT_FALSE(dialog->isVisible());
    main->renderState().busy = false;
}

TEST_F(TextDialogTest, DraggingTheTextOnTheDrawingPane) {
    const Bitmap before = state().drawing;
    open();
    QWidget* picture = main->drawingPane()->picture();
    // The measured text has a space added, so the box dragged is wider than the bare text. Without
    // it the half widths used below would not match the overlay.
    const TextExtent e = MeasureText(state().text.text + " ", FontOf(state().text));
    const QPoint onText(dialog->overlay().textX() + e.width / 2, dialog->overlay().textY() + e.height / 2);
    EXPECT_TRUE(dialog->textAt(onText));
    EXPECT_FALSE(dialog->textAt({5, 5}));

    Mouse(picture, QEvent::MouseButtonPress, onText);
    EXPECT_TRUE(state().textDragging);
    EXPECT_FALSE(state().panDragging) << "the text is taken instead of panning";
    Mouse(picture, QEvent::MouseMove, {100, 60});
    Mouse(picture, QEvent::MouseButtonRelease, {100, 60});
    EXPECT_FALSE(state().textDragging);
    EXPECT_EQ(child<QComboBox>("ComboBox1")->currentIndex(), 0);
    // The text's box is centred on the cursor.
    EXPECT_EQ(dialog->overlay().textX(), 100 - e.width / 2);
    EXPECT_EQ(dialog->overlay().textY(), 60 - e.height / 2);
    // The bars do not show the overlay's corner itself but a point 1 to the right and 5 below. For
    // a box of 80 x 20 dropped at (100, 60) the corner is (60, 50) and the bars read (61, 55).
    EXPECT_EQ(scroll(), QPoint(100 - e.width / 2 + 1, 60 - e.height / 2 + 5));
    EXPECT_TRUE(dialog->textAt({100, 60}));

    // A press elsewhere pans as before.
    Mouse(picture, QEvent::MouseButtonPress, {5, 200});
    EXPECT_TRUE(state().panDragging);
    Mouse(picture, QEvent::MouseButtonRelease, {5, 200});
    dialog->reject();
    // Dragging drew the text in several places, and Cancel must still bring back every pixel.
    EXPECT_TRUE(state().drawing == before);
}

TEST_F(TextDialogTest, AFontTheRendererCannotUseIsReplacedAndSaid) {
    open();
    QFont missing(QStringLiteral("No Such Family 4711"));
    missing.setPointSize(15);
    dialogs->fontAnswers.push_back(missing);
    child<QPushButton>("BitBtn1")->click();
    // The family is replaced while the chosen size of 15 stays, and one message names the family
    // that was refused.
    EXPECT_EQ(state().text.fontFamily, "DejaVu Sans");
    EXPECT_EQ(state().text.pointSize, 15);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.front().contains(QStringLiteral("No Such Family 4711")));
    // A cancelled font dialog changes nothing.
    child<QPushButton>("BitBtn1")->click();
    EXPECT_EQ(state().text.pointSize, 15);
    // fontStarts records the font each font dialog began with, here the size kept from the earlier
    // choice.
    EXPECT_EQ(dialogs->fontStarts.last().pointSize(), 15);
    dialog->reject();
}

TEST_F(TextDialogTest, TheFaceChosenInTheFontListIsTheFaceStampedAndShownAgain) {
    open();
    struct Case {
        const char *family, *style;
        const char* stored;
        bool bold, italic;
    };
    // A width or light weight goes into the stored family name, while bold and italic become
    // flags: "Condensed Bold" is kept as "DejaVu Sans Condensed" with bold set. "Serif" is stored
    // under the real family it stands for.
    const Case cases[] = {{"DejaVu Sans", "Condensed Bold", "DejaVu Sans Condensed", true, false},
                          {"DejaVu Sans", "ExtraLight", "DejaVu Sans Light", false, false},
                          {"URW Bookman", "Demi", "URW Bookman", true, false},
                          {"Serif", "Italic", "DejaVu Serif", false, true},
                          {"DejaVu Serif", "Book", "DejaVu Serif", false, false}};
    for (const Case& c : cases) {
        const QFont listed = QFontDatabase::font(QString::fromLatin1(c.family), QString::fromLatin1(c.style), 17);
        // The cases need these fonts installed. A missing one stops the test here, before a
        // substitute could be taken for a wrong result.
        ASSERT_TRUE(QFontDatabase::styles(listed.family()).contains(QString::fromLatin1(c.style))) << c.family;
        dialogs->fontAnswers.push_back(listed);
        child<QPushButton>("BitBtn1")->click();
        const TextSettings& t = state().text;
        EXPECT_EQ(t.fontFamily, c.stored) << c.style;
        EXPECT_EQ(t.bold, c.bold) << c.style;
        EXPECT_EQ(t.italic, c.italic) << c.style;
        EXPECT_EQ(t.pointSize, 17) << c.style;
        const FontFace face = ResolvedFontFace(FontOf(t));
        // The face must come from a font of its own, not from a regular one thickened or slanted
        // by the renderer.
        EXPECT_FALSE(face.emboldened || face.slanted) << c.style;
        // Opened again, the font dialog starts at that face: OK without a change keeps it.
        child<QPushButton>("BitBtn1")->click();
        // No answer was queued for the click above, so that font dialog counts as cancelled and
        // just reveals its starting font. That font is then given back as the answer, which must
        // change nothing.
        const QFont start = dialogs->fontStarts.last();
        EXPECT_TRUE(QFontDatabase::styles(start.family()).contains(start.styleName()))
            << c.style << ": a face of the list, " << start.family().toStdString() << " / "
            << start.styleName().toStdString();
        dialogs->fontAnswers.push_back(start);
        child<QPushButton>("BitBtn1")->click();
        EXPECT_EQ(t.fontFamily, c.stored) << c.style << ", started at " << start.family().toStdString() << " / "
                                          << start.styleName().toStdString();
        EXPECT_EQ(t.bold, c.bold) << c.style;
        EXPECT_EQ(t.italic, c.italic) << c.style;
    }
    EXPECT_TRUE(dialogs->messages.isEmpty()) << "every face was usable";
    dialog->reject();
}

TEST_F(TextDialogTest, ADrawingReplacedMeanwhileIsNeverPatchedWithOldPixels) {
    open();
    child<QComboBox>("ComboBox1")->setCurrentIndex(5);
    // A render (or undo) gives a new drawing while the dialog is open.
    const Bitmap replaced = Pattern(320, 240, 11);
    // Put in behind the dialog's back. The pixels it saved belong to the old drawing, and putting
    // them back now would leave a patch of the old pattern in the new one.
    state().drawing = replaced;
    dialog->reject();
    EXPECT_TRUE(state().drawing == replaced);

    // Shown again, the text goes onto the new drawing and Cancel takes it off again.
    open();
    EXPECT_FALSE(state().drawing == replaced);
    dialog->reject();
    EXPECT_TRUE(state().drawing == replaced);
}

TEST_F(TextDialogTest, ARenderThatStampsTheTextClosesTheDialog) {
    open();
    child<QLineEdit>("Edit1")->setText(QStringLiteral("Stamped once"));
    StyleSettings settings = windows.drawingParameters->settings();
    settings.addText = true;
    ASSERT_TRUE(main->renderFullSize(settings, "Pencil sketch 1"));
    EXPECT_FALSE(dialog->isVisible());
    const Bitmap withDialog = state().drawing;
    // Rendered again with the dialog closed. Equal drawings show that the open dialog neither
    // added a second text nor shifted the stamped one.
    ASSERT_TRUE(main->renderFullSize(settings, "Pencil sketch 1"));
    EXPECT_TRUE(state().drawing == withDialog) << "one text, where a render without the dialog puts it";
}

} // namespace
