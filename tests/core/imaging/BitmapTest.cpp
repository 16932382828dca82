/*
 * Pins down the basic pieces that rendering builds on: bitmap storage and copying, the random
 * number generator, the stroke angle table, and the progress and cancel handling of RenderContext.
 * The context tests change the RenderState after handing it over and expect the next call to
 * notice, so the context must work on the caller's object and not on a copy. What the context does
 * is observed through its callbacks, which log or count their calls.
 */
#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "imaging/Rng.h"
#include "imaging/RenderContext.h"
#include "imaging/StrokeAngleTable.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace limner;

TEST(Bitmap, GrowKeepsTopLeftAndFillsWithBrush) {
    // The constructor's colour and the brush differ, so old and newly added pixels can be told
    // apart.
    Bitmap b(2, 2, MakeColour(10, 20, 30));
    b.setBrush(MakeColour(1, 2, 3));
    b.setSize(3, 4);
    EXPECT_EQ(b.pixel(1, 1), MakeColour(10, 20, 30));
    EXPECT_EQ(b.pixel(2, 0), MakeColour(1, 2, 3));
    EXPECT_EQ(b.pixel(0, 3), MakeColour(1, 2, 3));
    // Shrinking cuts off the right and bottom, so the top-left pixel survives here as well.
    b.setSize(1, 1);
    EXPECT_EQ(b.width(), 1);
    EXPECT_EQ(b.pixel(0, 0), MakeColour(10, 20, 30));
}

TEST(Bitmap, BytesAreBlueGreenRed) {
    Bitmap b(1, 1, MakeColour(1, 2, 3));
    EXPECT_EQ(b.row(0)[0], 3);
    EXPECT_EQ(b.row(0)[1], 2);
    EXPECT_EQ(b.row(0)[2], 1);
}

TEST(Bitmap, DrawIsClipped) {
    Bitmap dst(3, 3, kWhite);
    Bitmap src(2, 2, kBlack);
    // At (2, -1) three of the four source pixels fall outside; only source pixel (0, 1) lands, at
    // (2, 0).
    dst.draw(src, 2, -1);
    EXPECT_EQ(dst.pixel(2, 0), kBlack);
    EXPECT_EQ(dst.pixel(2, 1), kWhite);
    EXPECT_EQ(dst.pixel(1, 0), kWhite);
}

TEST(Bitmap, CopyRectOneToOneAndStretched) {
    Bitmap src(4, 1);
    for (int x = 0; x < 4; ++x)
        src.setPixel(x, 0, MakeColour(x * 10, 0, 0));
    Bitmap dst(4, 1, kBlack);
    // Right and bottom are exclusive: both rectangles are two pixels wide, so source columns 2 and
    // 3 go to columns 1 and 2.
    dst.copyRect({1, 0, 3, 1}, src, {2, 0, 4, 1});
    EXPECT_EQ(dst.pixel(1, 0), MakeColour(20, 0, 0));
    EXPECT_EQ(dst.pixel(2, 0), MakeColour(30, 0, 0));
    Bitmap wide(8, 1, kBlack);
    // Stretching repeats pixels without blending: going from 4 to 8 columns, column x takes source
    // column x / 2, so column 7 takes column 3.
    wide.copyRect({0, 0, 8, 1}, src, {0, 0, 4, 1});
    EXPECT_EQ(wide.pixel(0, 0), MakeColour(0, 0, 0));
    EXPECT_EQ(wide.pixel(1, 0), MakeColour(0, 0, 0));
    EXPECT_EQ(wide.pixel(2, 0), MakeColour(10, 0, 0));
    EXPECT_EQ(wide.pixel(7, 0), MakeColour(30, 0, 0));
}

TEST(Bitmap, AbsurdSizesAreRefused) {
    EXPECT_THROW(Bitmap(-1, 5), Error);
    EXPECT_THROW(Bitmap(100000, 2), Error);
    // 60000 * 60000 is 3.6 thousand million pixels, more than a signed 32-bit integer can hold, so
    // the size test must not multiply in int.
    EXPECT_THROW(Bitmap(60000, 60000), Error);
    Bitmap b(1, 1);
    EXPECT_THROW(b.pixel(1, 0), Error);
}

TEST(Rng, MatchesTheLinearCongruentialRule) {
    Rng rng(0);
    EXPECT_EQ(rng.Random(100), 0); // seed 1: (1 * 100) >> 32
    EXPECT_EQ(rng.seed(), 1u);
    // A range of 0 returns 0 but still advances the seed, to 1 * 134775813 + 1. Skipping that step
    // would shift the numbers drawn afterwards.
    EXPECT_EQ(rng.Random(0), 0);
    EXPECT_EQ(rng.seed(), 134775814u);
    Rng a(1969);
    // Unsigned arithmetic wraps modulo 2^32, which is part of the rule. The product with the range
    // below is formed in 64 bits, because its upper half is the result.
    const std::uint32_t s = 1969u * 134775813u + 1u;
    EXPECT_EQ(a.Random(1000), std::int32_t((std::uint64_t(s) * 1000u) >> 32));
}

// Work that sets a seed of its own before drawing does not depend on the state it started from;
// a draw or a read of the state before that does.
TEST(Rng, TellsWhetherTheWorkUsedItsStartingState) {
    struct Case {
        const char* name;
        void (*work)(Rng&);
        bool used;
    };
    const Case cases[] = {
        {"nothing", [](Rng&) {}, false},
        {"reseed, then draw", [](Rng& r) { r.setSeed(1969); r.Random(5); }, false},
        {"draw", [](Rng& r) { r.Random(5); }, true},
        {"draw, then reseed", [](Rng& r) { r.Random(5); r.setSeed(1969); }, true},
        {"read, then reseed", [](Rng& r) { r.setSeed(r.seed() * 7); r.Random(5); }, true},
    };
    for (const Case& c : cases) {
        Rng rng(42);
        rng.Random(3); // before the watch: does not count
        rng.restartWatch();
        c.work(rng);
        EXPECT_EQ(rng.usedStart(), c.used) << c.name;
    }
}

TEST(StrokeAngleTable, UsesItsOwnConstants) {
    const auto& t = StrokeAngleTable::instance();
    // The table uses shortened constants, 3.14159 and 1.5707. More exact values would fail these
    // comparisons and change the angles.
    EXPECT_DOUBLE_EQ(t.at(0, 17), 3.14159);
    EXPECT_DOUBLE_EQ(t.at(10, 0), 1.5707);
    EXPECT_DOUBLE_EQ(t.at(-3, 3), std::atan(-1.0) + 1.5707);
}

TEST(ReportProgress, StartUpdateEndAndQuietWhenIdle) {
    StyleSettings settings;
    Rng rng;
    RenderState state;
    RenderContext ctx(settings, rng, state);
    std::vector<std::string> log;
    ctx.progress.started = [&] { log.push_back("start"); };
    ctx.progress.changed = [&](int p) { log.push_back(std::to_string(p)); };
    ctx.progress.ended = [&] { log.push_back("end"); };

    ctx.ReportProgress(0, 99, 1, 2);
    EXPECT_TRUE(log.empty()) << "nothing while not busy";
    state.busy = true;
    // Zero passes must be caught before the percentage is worked out, as it is divided by the
    // number of passes.
    ctx.ReportProgress(0, 99, 1, 0);
    EXPECT_TRUE(log.empty()) << "nothing with passes 0";
    ctx.ReportProgress(0, 99, 1, 2);
    // Each of the two passes covers half the scale: 50 of 99 is about half a pass, which gives 25
    // in the first and 50 + 25 = 75 in the second. The last position of the last pass reports the
    // end instead of a percentage.
    ctx.ReportProgress(50, 99, 1, 2);
    ctx.ReportProgress(50, 99, 2, 2);
    ctx.ReportProgress(99, 99, 2, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "0", "25", "75", "end"}));
    log.clear();
    // With a last position of 0 the call is first and last at once; it reports start and 0, and no
    // end.
    ctx.ReportProgress(0, 0, 1, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "0"}));
}

TEST(Checkpoint, PreviewSkipsProgressButStillStops) {
    StyleSettings settings;
    Rng rng;
    RenderState state;
    RenderContext ctx(settings, rng, state);
    int yields = 0;
    ctx.yield = [&] { ++yields; };
    state.busy = true;
    EXPECT_FALSE(ctx.Checkpoint(1, 10, 1, 1));
    EXPECT_EQ(yields, 1);
    // With the dialog shown the check point no longer yields, yet it must still return true for
    // the cancel.
    state.dialogVisible = true;
    state.cancelRequested = true;
    EXPECT_TRUE(ctx.Checkpoint(2, 10, 1, 1));
    EXPECT_EQ(yields, 1);
}

TEST(Checkpoint, YieldIntervalThrottlesEventsButNotTheCancelTest) {
    StyleSettings settings;
    Rng rng;
    RenderState state;
    RenderContext ctx(settings, rng, state);
    int yields = 0;
    ctx.yield = [&] { ++yields; };
    // An hour is far longer than the test runs, so no second yield can fall due in the loop.
    ctx.yieldInterval = std::chrono::hours(1);
    state.busy = true;
    for (int row = 0; row < 1000; ++row)
        EXPECT_FALSE(ctx.Checkpoint(row, 1000, 1, 1));
    EXPECT_EQ(yields, 1); // the first check point processes events at once
    // The cancel flag is read on each call, even when the interval holds the yield back; otherwise
    // a stop would have to wait for the next yield.
    state.cancelRequested = true;
    EXPECT_TRUE(ctx.Checkpoint(5, 10, 1, 1));
    EXPECT_EQ(yields, 1);

    // With an interval of zero no call is held back, so the two below bring the count from 1 to 3.
    ctx.yieldInterval = std::chrono::steady_clock::duration::zero();
    ctx.Yield();
    ctx.Yield();
    EXPECT_EQ(yields, 3);
}
