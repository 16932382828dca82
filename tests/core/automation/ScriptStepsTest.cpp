/*
 * Runs small scripts through ScriptRunner and checks what each step does to the pictures, the
 * history and the window. A Fixture fills a ScriptTable and calls begin before any run, runRows
 * then walks the rows and calls back into RecordingHost, and finish closes the run. The runner and
 * the host work on the same MainState, so a render or swap done by the host is what the next row
 * sees. Calls are recorded as text in the order they arrive, which lets a test compare a whole run
 * with one list.
 */
#include "automation/ScriptSteps.h"

#include "imaging/Error.h"
#include "session/History.h"
#include "session/MainState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace limner;

namespace {

// The seed shifts the three channels, so the source (seed 1) and the drawing (seed 2) differ in
// content as well as in size.
Bitmap Pattern(int w, int h, int seed) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, MakeColour((x * 40 + seed) % 256, (y * 60 + seed) % 256, (x * y * 9 + seed) % 256));
    return b;
}

// Records what the steps asked of the window; style renders and swaps act on the pictures the
// way the window's own commands do, so later steps see their effect.
struct RecordingHost : ScriptHost {
    MainState& state;
    std::vector<std::string> calls;
    std::vector<std::pair<int, StepValues>> renders;
    // Makes renderStyle return false, which the runner takes as a stopped render.
    bool stopRenders = false;
    // Compared with the number of recorded calls, not with a row number. The default -1 becomes
    // the largest size_t, which the call count does not reach, so no stop is requested.
    int stopBeforeRow = -1;

    explicit RecordingHost(MainState& s) : state(s) {}
    void showRow(int row) override { calls.push_back("row " + std::to_string(row)); }
    bool stopRequested() override { return calls.size() == std::size_t(stopBeforeRow); }
    bool renderStyle(int listRow, const StepValues& values) override {
        calls.push_back("render " + std::to_string(listRow));
        renders.emplace_back(listRow, values);
        // The result takes the size of the current source, so a test can tell from the drawing's
        // size which source was rendered. The picture and its history entry are made even when the
        // render then reports a stop.
        state.drawing = Bitmap(state.source.width(), state.source.height(), kBlack);
        SaveToHistory(state, kDrawingStep);
        return !stopRenders;
    }
    void automaticContrast() override { calls.push_back("contrast"); }
    // Recorded without turning the bitmap, which is why the cases for 103 and 104 expect unchanged
    // sizes.
    void rotate(int angle) override { calls.push_back("rotate " + std::to_string(angle)); }
    void swapPictures() override {
        calls.push_back("swap");
        // Adds no history entry, so a script with just a swap leaves the recorded kinds empty.
        std::swap(state.source, state.drawing);
    }
    void pictureChanged(int kind, bool resized, bool restored) override {
        calls.push_back(std::string(kind == kSourceStep ? "source" : "drawing") + (resized ? " resized" : "") +
                        (restored ? " restored" : ""));
    }
};

struct Fixture {
    MainState state;
    // Holds a reference to state, so state has to be declared, and thereby constructed, before it.
    RecordingHost host{state};
    ScriptRunner runner;
    ScriptTable table;
    Bitmap source = Pattern(6, 4, 1), drawing = Pattern(5, 3, 2);

    Fixture() {
        state.source = source;
        state.drawing = drawing;
        SaveToHistory(state, kSourceStep);
        SaveToHistory(state, kDrawingStep);
        // Comes after the pictures are set, because the source that code 111 and finish bring back
        // is the one present at this point.
        runner.begin(state);
    }
    void row(int r, const std::string& code, std::vector<std::string> values = {}) {
        table.setCell(kScriptCodeColumn, r, code);
        // Column 0 is left alone: the first value goes to column 1, the second to column 2 and so
        // on, while the code has its own column.
        for (std::size_t k = 0; k < values.size(); ++k)
            table.setCell(int(k) + 1, r, values[k]);
    }
    // The kinds recorded after the two of the fixture.
    std::vector<int> newHistory() const {
        std::vector<int> kinds;
        // Positions 1 and 2 are the source and drawing entries saved by the constructor.
        for (int p = 3; p <= state.history.position(); ++p)
            kinds.push_back(state.history.kindAt(p));
        return kinds;
    }
};

} // namespace

TEST(ScriptSteps, EachCodeActsOnThePicturesAndTheHistory) {
    struct Case {
        std::string code;
        std::vector<std::string> values;
        std::vector<std::string> calls;       // after "row 1"
        std::pair<int, int> sourceSize, drawingSize;
        std::vector<int> history;
    };
    // A resize reports the change and adds one history entry of its own kind. The contrast, rotate
    // and swap rows add none here because the host merely records or swaps. Code 3 shows that a
    // code is not the list row: it renders row 8, and the drawing goes from 5 x 3 to the source's
    // 6 x 4.
    const std::vector<Case> cases = {
        {"101", {"9", "7"}, {"source resized"}, {9, 7}, {5, 3}, {kSourceStep}},
        {"101", {"1", "500"}, {}, {6, 4}, {5, 3}, {}}, // below 2: nothing
        {"109", {"8", "2"}, {"drawing resized"}, {6, 4}, {8, 2}, {kDrawingStep}},
        {"102", {}, {"contrast"}, {6, 4}, {5, 3}, {}},
        {"103", {}, {"rotate -90"}, {6, 4}, {5, 3}, {}},
        {"104", {}, {"rotate 90"}, {6, 4}, {5, 3}, {}},
        {"105", {}, {}, {6, 4}, {5, 3}, {}},
        {"107", {}, {}, {6, 4}, {5, 3}, {}}, // nothing stored yet: nothing happens
        {"108", {}, {}, {6, 4}, {5, 3}, {}},
        {"110", {}, {"swap"}, {5, 3}, {6, 4}, {}},
        {"111", {}, {"source restored"}, {6, 4}, {5, 3}, {kSourceStep}},
        {"3", {"10", "", "30"}, {"render 8"}, {6, 4}, {6, 4}, {kDrawingStep}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.row(1, c.code, c.values);
        EXPECT_EQ(f.runner.runRows(f.table, f.state, f.host), ScriptRunner::Outcome::Finished);
        // The row is shown before its step acts, so this entry comes first even for a step that
        // does nothing.
        std::vector<std::string> expected = {"row 1"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(f.host.calls, expected) << c.code;
        EXPECT_EQ(std::pair(f.state.source.width(), f.state.source.height()), c.sourceSize) << c.code;
        EXPECT_EQ(std::pair(f.state.drawing.width(), f.state.drawing.height()), c.drawingSize) << c.code;
        EXPECT_EQ(f.newHistory(), c.history) << c.code;
    }
}

TEST(ScriptSteps, StyleRowsPassTheirValuesAndUnknownCodesActAsStyle14) {
    Fixture f;
    // An empty cell must arrive as nullopt and not as 0, so that a missing value can be told from
    // a typed one.
    f.row(1, "0", {"25", "", "80", "", "7"});
    // Row 2 stays empty and is passed over: rows 1 and 3 to 8 give the seven renders expected
    // below.
    f.row(3, "26");
    for (int r = 4; r <= 7; ++r)
        f.row(r, std::vector<std::string>{"27", "100", "112", "-3"}[std::size_t(r - 4)]);
    f.row(8, " 20"); // leading blanks are allowed
    ASSERT_EQ(f.runner.runRows(f.table, f.state, f.host), ScriptRunner::Outcome::Finished);
    ASSERT_EQ(f.host.renders.size(), 7u);
    EXPECT_EQ(f.host.renders[0].first, 1); // "Pencil sketch 1"
    EXPECT_EQ(f.host.renders[0].second, (StepValues{25, std::nullopt, 80, std::nullopt, 7}));
    EXPECT_EQ(f.host.renders[1].first, 26);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(f.host.renders[std::size_t(i)].first, kFinishingOnlyRow);
    EXPECT_EQ(f.host.renders[6].first, 18);
    EXPECT_EQ(StepListRow(14), kFinishingOnlyRow);
}

TEST(ScriptSteps, StoreThenRetrieveCopiesTheSourceToTheDrawing) {
    Fixture f;
    f.row(1, "105");
    f.row(2, "108");
    ASSERT_EQ(f.runner.runRows(f.table, f.state, f.host), ScriptRunner::Outcome::Finished);
    EXPECT_EQ(f.state.drawing, f.source);
    EXPECT_EQ(f.state.source, f.source);
    // Storing leaves no history entry; the single one comes from the retrieve in row 2.
    EXPECT_EQ(f.newHistory(), std::vector<int>{kDrawingStep});
    // The stored picture outlives the run: another script can retrieve it.
    Fixture g;
    g.row(1, "106");
    g.runner.runRows(g.table, g.state, g.host);
    // Replaces the source so that the final comparison can succeed only if code 107 really brings
    // back the drawing stored by code 106.
    g.state.source = Bitmap(2, 2);
    g.table = ScriptTable();
    g.row(1, "107");
    g.runner.runRows(g.table, g.state, g.host);
    EXPECT_EQ(g.state.source, g.drawing);
}

TEST(ScriptSteps, BadNumbersStopTheRunNamingTheRow) {
    struct Case {
        std::string code;
        std::vector<std::string> values;
        std::string mentions;
    };
    // Columns are counted from 0, so the code sits in column 6 and the values start at column 1. A
    // resize needs both sizes: {"640"} leaves column 2 empty and {"", "480"} column 1, and either
    // is an error rather than a default.
    for (const Case& c : {Case{"abc", {}, "column 6"}, Case{"1.5", {}, "column 6"}, Case{"4", {"", "x"}, "column 2"},
                          Case{"101", {"640"}, "column 2"}, Case{"109", {"", "480"}, "column 1"},
                          Case{"101", {"100000", "100000"}, "too large"}}) {
        Fixture f;
        f.row(2, "105");
        // Leaves a visible trace of the steps before the bad row: the drawing becomes 9 wide. The
        // swap in row 6 would put the 6 wide source in its place.
        f.row(3, "109", {"9", "9"});
        f.row(5, c.code, c.values);
        f.row(6, "110");
        try {
            f.runner.runRows(f.table, f.state, f.host);
            ADD_FAILURE() << c.code;
        } catch (const Error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("row 5"), std::string::npos) << m;
            EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
        }
        // The pictures stay as the earlier steps left them; the later row never ran.
        EXPECT_EQ(f.state.drawing.width(), 9);
        EXPECT_EQ(std::count(f.host.calls.begin(), f.host.calls.end(), "swap"), 0);
    }
    // Values of rows that use none are not read.
    Fixture f;
    f.row(1, "105", {"junk"});
    EXPECT_NO_THROW(f.runner.runRows(f.table, f.state, f.host));
}

TEST(ScriptSteps, StoppedRenderEndsTheRunAndFinishRestoresTheSource) {
    Fixture f;
    f.row(1, "101", {"10", "10"});
    f.row(2, "0");
    f.row(3, "110");
    // Row 2 still renders but reports a stop, so the swap in row 3 must not be reached.
    f.host.stopRenders = true;
    EXPECT_EQ(f.runner.runRows(f.table, f.state, f.host), ScriptRunner::Outcome::Stopped);
    EXPECT_EQ(std::count(f.host.calls.begin(), f.host.calls.end(), "swap"), 0);

    // A stop asked for during a step that is not a render ends the run before the next row.
    Fixture e;
    e.row(1, "102");
    e.row(2, "110");
    e.host.stopBeforeRow = 2; // after "row 1" and "contrast"
    EXPECT_EQ(e.runner.runRows(e.table, e.state, e.host), ScriptRunner::Outcome::Stopped);
    EXPECT_EQ(e.host.calls, (std::vector<std::string>{"row 1", "contrast"}));

    Fixture g;
    g.row(1, "101", {"10", "10"});
    g.row(2, "4");
    ASSERT_EQ(g.runner.runRows(g.table, g.state, g.host), ScriptRunner::Outcome::Finished);
    // Drops the calls of the rows so that the next comparison covers finish alone.
    g.host.calls.clear();
    // With true, finish swaps the result into the source, renders once more and then restores the
    // source that begin saw. The order matters: restoring first would feed the original 6 x 4
    // picture to the last render instead of the 10 x 10 result.
    EXPECT_EQ(g.runner.finish(g.state, g.host, true), ScriptRunner::Outcome::Finished);
    EXPECT_EQ(g.host.calls, (std::vector<std::string>{"swap", "render 32", "source restored"}));
    EXPECT_EQ(g.state.source, g.source);
    EXPECT_EQ(g.state.drawing.width(), 10); // the final pass drew the swapped result

    Fixture h;
    h.row(1, "101", {"10", "10"});
    h.runner.runRows(h.table, h.state, h.host);
    h.host.calls.clear();
    // With false there is no swap and no render, but the resized source is still put back.
    h.runner.finish(h.state, h.host, false);
    EXPECT_EQ(h.host.calls, std::vector<std::string>{"source restored"});
    EXPECT_EQ(h.state.source, h.source);
}
