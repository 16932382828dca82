/*
 * Exercises the session history end to end: which snapshot undo and redo bring back, when each
 * command is on, and what the 510-step limit discards. The tests fill a MainState by hand, record
 * it with SaveToHistory, then call Undo or Redo and compare pictures, names and the position. One
 * position runs over the steps of both kinds, while source and drawing each have their own list of
 * snapshots with its own index. Undoing a step therefore restores the previous snapshot of that
 * step's kind and leaves the other picture alone.
 */
#include "session/History.h"

#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "session/MainState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace limner;

namespace {

Bitmap Solid(int w, int h, Colour c) { return Bitmap(w, h, c); }

// JPEG snapshots come back close to what was recorded.
bool Near(const Bitmap& a, const Bitmap& b, int tolerance = 6) {
    // The sizes must match before the loops run, because they index b's rows with a's width and
    // height.
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    // Each pixel is three bytes, so the tolerance applies to each channel on its own, not to the
    // colour as a whole.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x)
            if (std::abs(int(a.row(y)[x]) - int(b.row(y)[x])) > tolerance)
                return false;
    return true;
}

struct Availability {
    bool undo, redo;
    int position;
};

// The trace adds the stage to a failure message, since the failing line inside this helper is the
// same for every caller.
void Expect(const MainState& s, Availability a, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(s.history.undoAvailable(), a.undo);
    EXPECT_EQ(s.history.redoAvailable(), a.redo);
    EXPECT_EQ(s.history.position(), a.position);
}

// Start-up: the sample pictures recorded, both commands off.
MainState StartedSession() {
    MainState s;
    s.source = Solid(8, 6, MakeColour(200, 40, 40));
    s.drawing = Solid(8, 6, MakeColour(40, 200, 40));
    s.pictureName = "Limnerhaven image";
    SaveToHistory(s, kSourceStep);
    SaveToHistory(s, kDrawingStep);
    // The flags are stored apart from the position: two steps are recorded here, yet Undo is off,
    // so the sample pictures are the starting point.
    s.history.setUndoAvailable(false);
    s.history.setRedoAvailable(false);
    return s;
}

// What opening a picture does to the history.
void Open(MainState& s, const Bitmap& picture, const std::string& name) {
    s.source = picture;
    s.drawing = picture;
    s.pictureName = name;
    // Start-up left Undo off, and it has to be on after an opened picture so that the pictures
    // before it can come back.
    s.history.setUndoAvailable(true);
    SaveToHistory(s, kSourceStep);
    // An opened picture is its own drawing and has no style. The empty name is recorded with the
    // drawing step, and undo later brings it back as such.
    s.drawingStyleName.clear();
    s.drawingIsSource = true;
    SaveToHistory(s, kDrawingStep);
}

} // namespace

TEST(History, UndoRedoAvailabilityThroughOpenUndoRedoAndANewStep) {
    MainState s = StartedSession();
    const Bitmap sampleSource = s.source, sampleDrawing = s.drawing;
    Expect(s, {false, false, 2}, "start-up");

    const Bitmap photo = Solid(12, 5, MakeColour(10, 20, 230));
    Open(s, photo, "photo.jpg");
    Expect(s, {true, false, 4}, "after open");

    // The steps are now 1 sample source, 2 sample drawing, 3 photo source, 4 photo drawing.
    // Leaving step 4 restores the drawing of step 2 and moves to position 3, so for a moment the
    // session shows the new source beside the old drawing.
    HistoryStep step = Undo(s);
    EXPECT_EQ(step.kind, kDrawingStep);
    EXPECT_TRUE(Near(s.drawing, sampleDrawing));
    EXPECT_TRUE(Near(s.source, photo)); // untouched
    Expect(s, {true, true, 3}, "first undo: the sample drawing");

    // Leaving step 3 restores the source of step 1. Both kinds are then at their first snapshot,
    // which is why Undo goes off at position 2 and not at 0.
    step = Undo(s);
    EXPECT_EQ(step.kind, kSourceStep);
    EXPECT_TRUE(Near(s.source, sampleSource));
    EXPECT_EQ(s.pictureName, "Limnerhaven image");
    EXPECT_EQ(s.sourceWidth, 8);
    EXPECT_EQ(s.drawingWidth, 8);
    Expect(s, {false, true, 2}, "second undo: the sample source, Undo off");

    // Redo goes the other way: it moves to step 3 and restores that step's own snapshot, with the
    // name recorded with it.
    step = Redo(s);
    EXPECT_EQ(step.kind, kSourceStep);
    EXPECT_EQ(s.pictureName, "photo.jpg");
    EXPECT_EQ(s.sourceWidth, 12);
    Expect(s, {true, true, 3}, "redo");
    Redo(s);
    Expect(s, {true, false, 4}, "redo to the newest step turns Redo off");
    // A kind of 0 means no step was taken, so callers can tell an empty redo from a real one.
    EXPECT_EQ(Redo(s).kind, 0); // nothing more: nothing moves
    EXPECT_EQ(s.history.position(), 4);

    // A new step after an undo: the redo branch is gone.
    Undo(s);
    Expect(s, {true, true, 3}, "undo again");
    s.drawing = Solid(12, 5, MakeColour(0, 0, 0));
    s.drawingIsSource = false;
    s.drawingStyleName = "Pencil sketch 1";
    SaveToHistory(s, kDrawingStep);
    Expect(s, {true, false, 4}, "new step after an undo");
    EXPECT_EQ(s.history.stepCount(), 4);
    // Past the newest step there is no kind, and kindAt answers 0.
    EXPECT_EQ(s.history.kindAt(5), 0);
    // The drawing list held the sample and the photo. Recording at position 3 dropped the photo's
    // drawing and put the sketch at index 1, so the count is still 2.
    EXPECT_EQ(s.history.snapshotCount(kDrawingStep), 2u);
    EXPECT_EQ(s.history.snapshotName(kDrawingStep, 1), "Pencil sketch 1");
    EXPECT_EQ(Redo(s).kind, 0);
}

TEST(History, RenderUndoShowsThePreviousStyleNameAndRedoBringsTheRenderBack) {
    MainState s = StartedSession();
    Open(s, Solid(4, 4, MakeColour(90, 90, 90)), "a.png");
    s.drawing = Solid(4, 4, MakeColour(250, 250, 250));
    s.drawingIsSource = false;
    s.drawingStyleName = "Painting 1";
    s.drawingRecipe = "recipe of painting 1";
    SaveToHistory(s, kDrawingStep);

    // The render is step 5, and the drawing before it is step 4, the opened picture. Its empty
    // name and empty recipe must replace those of the render, or the session would describe a
    // picture it no longer shows.
    const HistoryStep back = Undo(s);
    EXPECT_EQ(back.kind, kDrawingStep);
    EXPECT_EQ(back.name, "");
    EXPECT_EQ(s.drawingStyleName, "");
    EXPECT_EQ(s.drawingRecipe, "") << "the opened picture has none";
    EXPECT_TRUE(Near(s.drawing, Solid(4, 4, MakeColour(90, 90, 90))));
    EXPECT_TRUE(s.history.redoAvailable());

    const HistoryStep again = Redo(s);
    EXPECT_EQ(again.name, "Painting 1");
    EXPECT_EQ(s.drawingStyleName, "Painting 1");
    EXPECT_EQ(s.drawingRecipe, "recipe of painting 1");
    EXPECT_TRUE(Near(s.drawing, Solid(4, 4, MakeColour(250, 250, 250))));
    EXPECT_FALSE(s.history.redoAvailable());
}

TEST(History, UndoAtTheFirstSnapshotOfAKindDecodesItAgainInPlace) {
    MainState s;
    s.source = Solid(3, 3, MakeColour(1, 2, 3));
    s.drawing = Solid(3, 3, MakeColour(100, 100, 100));
    SaveToHistory(s, kSourceStep);
    SaveToHistory(s, kDrawingStep);
    s.drawing = Solid(3, 3, MakeColour(220, 220, 220));
    SaveToHistory(s, kDrawingStep); // position 3, drawing index 1
    s.source = Solid(3, 3, MakeColour(250, 0, 0));
    SaveToHistory(s, kSourceStep); // position 4: the source's index is 1
    // Step 4 is a source, so the source index goes from 1 to 0 and the drawing index stays at 1.
    // The next undo leaves step 3, a drawing, and brings the drawing index to 0 as well.
    Undo(s);
    EXPECT_EQ(s.history.position(), 3);
    EXPECT_EQ(s.history.sourceIndex(), 0);
    Undo(s);
    EXPECT_EQ(s.history.position(), 2);
    EXPECT_EQ(s.history.drawingIndex(), 0);
    s.drawing = Bitmap(7, 7, kBlack); // changed outside the history
    Undo(s); // the drawing's only snapshot left: restored again, nothing moves
    EXPECT_EQ(s.history.position(), 2);
    EXPECT_EQ(s.history.drawingIndex(), 0);
    EXPECT_TRUE(Near(s.drawing, Solid(3, 3, MakeColour(100, 100, 100))));
    EXPECT_FALSE(s.history.undoAvailable());
}

TEST(History, The511thStepDiscardsTheOldestAndUndoWalksBackThroughAll510) {
    MainState s;
    s.source = Solid(2, 2, kWhite);
    s.drawing = Solid(2, 2, kWhite);
    s.drawingIsSource = false;
    // One step more than the history holds, so exactly one is discarded.
    for (int i = 1; i <= 511; ++i) {
        // Alternate kinds in an irregular pattern so both lists shift.
        const int kind = (i % 3 == 0) ? kSourceStep : kDrawingStep;
        // A source snapshot takes its name from pictureName and a drawing snapshot from
        // drawingStyleName, so the step number goes into the field that belongs to the kind.
        if (kind == kSourceStep)
            s.pictureName = "step " + std::to_string(i);
        else
            s.drawingStyleName = "step " + std::to_string(i);
        SaveToHistory(s, kind);
        ASSERT_EQ(s.history.position(), std::min(i, 510));
    }
    EXPECT_EQ(s.history.stepCount(), 510);
    EXPECT_EQ(s.history.kindAt(511), 0);
    // Step 1 (a drawing) was discarded: the oldest drawing snapshot is now step 2's.
    EXPECT_EQ(s.history.snapshotName(kDrawingStep, 0), "step 2");
    // The discarded step was a drawing, so the source list keeps its first entry, which is step 3.
    EXPECT_EQ(s.history.snapshotName(kSourceStep, 0), "step 3");
    EXPECT_EQ(s.history.snapshotCount(kSourceStep) + s.history.snapshotCount(kDrawingStep), 510u);

    // Walking back, each undo lands on the previous snapshot of the kind of the step it leaves.
    int undos = 0;
    while (s.history.undoAvailable()) {
        const int before = s.history.position();
        const HistoryStep step = Undo(s);
        ASSERT_NE(step.kind, 0);
        // Undo may restore a snapshot in place without moving. Without this check the loop could
        // run forever while Undo is still on.
        if (s.history.position() == before)
            break; // that kind had nothing older
        ++undos;
    }
    EXPECT_EQ(s.history.position(), 2);
    // After the discard, position p holds step p + 1. Position 2 is step 3, the first source, with
    // nothing older of its kind, so the walk from 510 ends there after 510 - 2 = 508 moves.
    EXPECT_EQ(undos, 508);
    while (s.history.redoAvailable())
        Redo(s);
    EXPECT_EQ(s.history.position(), 510);
    // The newest step, 511, is a drawing, and the newest source is step 510, since 510 is
    // divisible by 3. Both names must be back after the full redo.
    EXPECT_EQ(s.drawingStyleName, "step 511");
    EXPECT_EQ(s.pictureName, "step 510");
}

TEST(History, CleanHistoryShiftsTheStepsAndTheOldestKindsList) {
    History h;
    const Bitmap b = Solid(2, 2, kBlack);
    h.record(kDrawingStep, b, "d0");
    h.record(kSourceStep, b, "s0");
    h.record(kDrawingStep, b, "d1");
    // The oldest step, d0, goes. The other kinds move down by one, and the drawing index drops
    // from 1 to 0 because its list lost its first entry.
    h.clean();
    EXPECT_EQ(h.position(), 2);
    EXPECT_EQ(h.kindAt(1), kSourceStep);
    EXPECT_EQ(h.kindAt(2), kDrawingStep);
    EXPECT_EQ(h.kindAt(3), 0);
    EXPECT_EQ(h.drawingIndex(), 0);
    EXPECT_EQ(h.snapshotName(kDrawingStep, 0), "d1");

    History empty;
    empty.clean(); // no oldest step: nothing happens
    EXPECT_EQ(empty.position(), 0);
}

TEST(History, AFailedSnapshotLeavesTheHistoryAsItWas) {
    MainState s = StartedSession();
    s.source = Bitmap(); // nothing to encode
    // The error has to come before the history changes, so that position, index and count still
    // agree with each other afterwards.
    EXPECT_THROW(SaveToHistory(s, kSourceStep), Error);
    EXPECT_EQ(s.history.position(), 2);
    EXPECT_EQ(s.history.sourceIndex(), 0);
    EXPECT_EQ(s.history.snapshotCount(kSourceStep), 1u);
}

TEST(History, SourceStepsKeepTheChannelMeans) {
    MainState s;
    s.source = Solid(1, 1, MakeColour(12, 34, 56));
    s.drawing = Solid(1, 1, kBlack);
    SaveToHistory(s, kDrawingStep);
    SaveToHistory(s, kSourceStep);
    EXPECT_EQ(s.sourceChannelMeans, (std::array<std::int64_t, 3>{12, 34, 56}));

    s.source = Bitmap(2, 1, kBlack);
    s.source.setPixel(1, 0, MakeColour(255, 255, 3));
    SaveToHistory(s, kSourceStep);
    // The means are whole numbers rounded down: (0 + 255) / 2 gives 127 and (0 + 3) / 2 gives 1.
    EXPECT_EQ(s.sourceChannelMeans, (std::array<std::int64_t, 3>{127, 127, 1}));

    // Zeros serve as a marker here: if a drawing step computed the means again, they would change.
    s.sourceChannelMeans = {0, 0, 0};
    SaveToHistory(s, kDrawingStep); // drawing steps leave them alone
    EXPECT_EQ(s.sourceChannelMeans, (std::array<std::int64_t, 3>{0, 0, 0}));
    Undo(s); // undoing the drawing step: the source is not restored, the means stay
    EXPECT_EQ(s.sourceChannelMeans, (std::array<std::int64_t, 3>{0, 0, 0}));
    Undo(s); // the source's previous snapshot: means of that 1 x 1 picture (after JPEG)
    EXPECT_NEAR(double(s.sourceChannelMeans[0]), 12, 4);
    EXPECT_NEAR(double(s.sourceChannelMeans[1]), 34, 4);
    EXPECT_NEAR(double(s.sourceChannelMeans[2]), 56, 4);
}
