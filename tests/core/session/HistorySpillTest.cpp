// The history beyond its memory budget: older snapshots move to a private temporary file, undo
// and redo bring back exactly what they brought back before, and the 510-step rule holds.

#include "session/History.h"

#include "imaging/Bitmap.h"
#include "imaging/Codecs.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace limner;
using namespace limner::test;

namespace {

// Pictures that differ from step to step, so that a mixed-up snapshot shows.
Bitmap StepPicture(int step) {
    Bitmap b(24, 16);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, MakeColour((x * 9 + step * 31) % 256, (y * 15 + step * 7) % 256, (step * 53) % 256));
    return b;
}

// As a session records them: the source, the drawing, then mostly drawings.
int Kind(int step) { return step == 1 || step % 3 == 0 ? kSourceStep : kDrawingStep; }

// What undo and redo restore, as pixels and names, walking all the way back and forward again.
std::vector<std::string> Walk(History& h) {
    std::vector<std::string> seen;
    Bitmap source, drawing;
    auto note = [&](const HistoryStep& step) {
        const Bitmap& b = step.kind == kSourceStep ? source : drawing;
        seen.push_back(std::to_string(step.kind) + " " + step.name + " " +
                       std::to_string(b.pixel(3, 2)) + " " + std::to_string(b.pixel(20, 13)));
    };
    // Undo stays where it is at the first snapshot of a kind: stop there.
    for (int before = -1; h.undoAvailable() && h.position() != before;) {
        before = h.position();
        note(h.undo(source, drawing));
    }
    while (h.redoAvailable())
        note(h.redo(source, drawing));
    return seen;
}

int OpenDescriptors() {
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

} // namespace

TEST(HistorySpill, UndoAndRedoRestoreTheSameFromTheSpillFile) {
    TempDir folder;
    History inMemory, spilling;
    // Room for about three snapshots: nearly everything goes to the file.
    const std::size_t one = EncodeJpeg(StepPicture(0), History::kSnapshotQuality).size();
    spilling.setMemoryBudget(3 * one, folder.path().string());
    for (int step = 1; step <= 40; ++step) {
        const std::string name = "step " + std::to_string(step);
        inMemory.record(Kind(step), StepPicture(step), name);
        spilling.record(Kind(step), StepPicture(step), name);
        EXPECT_LE(spilling.memoryUsed(), 4 * one) << step;
    }
    EXPECT_GT(spilling.spilledBytes(), 30 * one / 2);
    EXPECT_EQ(spilling.memoryUsed() + spilling.spilledBytes(), inMemory.memoryUsed());
    // The file has no name in its folder.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});

    // Part way back, then a new step drops the rest: its spilled snapshots are given back.
    Bitmap s, d;
    for (int i = 0; i < 25; ++i) {
        inMemory.undo(s, d);
        spilling.undo(s, d);
    }
    inMemory.record(kDrawingStep, StepPicture(99), "new branch");
    spilling.record(kDrawingStep, StepPicture(99), "new branch");
    EXPECT_EQ(spilling.memoryUsed() + spilling.spilledBytes(), inMemory.memoryUsed());

    EXPECT_EQ(Walk(spilling), Walk(inMemory));
    EXPECT_EQ(spilling.position(), inMemory.position());
}

TEST(HistorySpill, TheCapacityRuleHoldsAndTheFileGoesWithTheHistory) {
    TempDir folder;
    const int before = OpenDescriptors();
    {
        History h;
        h.setMemoryBudget(1, folder.path().string()); // everything but the newest goes to the file
        for (int step = 1; step <= History::kCapacity + 30; ++step)
            h.record(Kind(step), StepPicture(step), std::to_string(step));
        EXPECT_EQ(h.stepCount(), History::kCapacity);
        EXPECT_EQ(h.position(), History::kCapacity);
        EXPECT_GT(h.spilledBytes(), 0u);
        EXPECT_EQ(OpenDescriptors(), before + 1);

        // Walk back through all 510 steps: the oldest left is step 31.
        Bitmap s, d;
        HistoryStep last;
        for (int before = -1; h.undoAvailable() && h.position() != before;) {
            before = h.position();
            last = h.undo(s, d);
        }
        EXPECT_LE(h.position(), 3);
        EXPECT_GE(std::stoi(last.name), 31);

        h.clear();
        EXPECT_EQ(h.spilledBytes(), 0u);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

TEST(HistorySpill, WithoutAPlaceForTheFileEverythingStaysInMemory) {
    History h;
    h.setMemoryBudget(1, "/nonexistent-folder-for-the-history");
    for (int step = 1; step <= 12; ++step)
        h.record(Kind(step), StepPicture(step), std::to_string(step));
    EXPECT_EQ(h.spilledBytes(), 0u);
    History reference;
    for (int step = 1; step <= 12; ++step)
        reference.record(Kind(step), StepPicture(step), std::to_string(step));
    EXPECT_EQ(h.memoryUsed(), reference.memoryUsed());
    EXPECT_EQ(Walk(h), Walk(reference));
}
