/*
 * Runs the in-place brightness, contrast, saturation and tile contrast adjustments on small
 * pictures and compares the result with slow per-pixel formulas or with values worked out by hand.
 * The reference functions take their Bitmap by value, so the source picture stays intact and can
 * be compared or reused afterwards. Random pictures come from fixed seeds, which makes a failure
 * repeatable. The tests of yielding, progress and cancelling pass a TestContext and replace its
 * callbacks, while the purely arithmetic tests of saturation and tile contrast pass nullptr
 * instead.
 */
#include "imaging/PixelAdjust.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace limner;
using namespace limner::testing;

namespace {

// Callers compute in int or long long and narrow to a byte only after this, since a cast to
// std::uint8_t alone would wrap: -4 would become 252 instead of 0.
int Clamp(long long v) { return int(std::clamp(v, 0LL, 255LL)); }

// Plain per-pixel references.
Bitmap ReferenceBrightness(Bitmap b, int amount) {
    // Zero and negative amounts take a share of the value itself, positive ones a share of the
    // distance to 255. The product is divided last and truncates toward zero: amount -37 on 99
    // gives -3663 / 100 = -36, so 63.
    for (int y = 0; y < b.height(); ++y)
        for (std::size_t i = 0; i < b.stride(); ++i) {
            const long long c = b.row(y)[i];
            b.row(y)[i] = std::uint8_t(Clamp(amount <= 0 ? c + (amount * c) / 100 : c + (amount * (255 - c)) / 100));
        }
    return b;
}

Bitmap ReferenceSaturation(Bitmap b, int percent) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            // The pixel is read whole before it is written, because the grey level needs all three
            // old channels. With percent 100, (10, 20, 60) has grey 30 and becomes (0, 10, 90),
            // the red being clamped from -10.
            const Colour p = b.pixel(x, y);
            const int r = RedOf(p), g = GreenOf(p), bl = BlueOf(p), grey = (r + g + bl) / 3;
            auto f = [&](int c) { return Clamp(c + (percent * (c - grey)) / 100); };
            b.setPixel(x, y, MakeColour(f(r), f(g), f(bl)));
        }
    return b;
}

// The tile procedure as written: copy a tile out, take its mean, contrast it around the running
// level, copy it back.
Bitmap ReferenceTileContrast(Bitmap b, int strength) {
    // The second pass starts 5 pixels in and down and works on the output of the first, so its
    // tiles straddle the earlier tile borders and the order of the passes matters. The <= tests
    // leave out tiles that would cross the right or bottom edge.
    for (int offset : {0, 5}) {
        for (int ty = offset; ty + 10 <= b.height(); ty += 10) {
            // The running level starts again at 127 for each tile row and is then carried from
            // left to right, so the result of a tile depends on the tiles before it in its row.
            int level = 127;
            for (int tx = offset; tx + 10 <= b.width(); tx += 10) {
                Bitmap tile(10, 10);
                tile.copyRect({0, 0, 10, 10}, b, {tx, ty, tx + 10, ty + 10});
                int s = 0;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x) {
                        const Colour p = tile.pixel(x, y);
                        s += RedOf(p) + GreenOf(p) + BlueOf(p);
                    }
                // A tile has 100 pixels of 3 channels, so s / 300 is its mean. The level moves
                // half the way there: a mean of 200 takes 127 to 127 + 73 / 2 = 163, and a
                // following mean of 100 takes it to 163 - 31 = 132.
                level = level + (s / 300 - level) / 2;
                for (int y = 0; y < 10; ++y)
                    for (std::size_t i = 0; i < 30; ++i) {
                        const int c = tile.row(y)[i];
                        // The strength is halved as an integer before it is multiplied, so 20 and
                        // 21 both give a factor of 10 and the same pixels.
                        tile.row(y)[i] = std::uint8_t(Clamp(c + ((strength / 2) * (c - level)) / 100));
                    }
                // Writing the tile back before the next pass is what lets the shifted tiles see
                // contrasted pixels.
                b.copyRect({tx, ty, tx + 10, ty + 10}, tile, {0, 0, 10, 10});
            }
        }
    }
    return b;
}

} // namespace

TEST(AdjustBrightness, EdgeAmounts) {
    Bitmap b(3, 1);
    b.setPixel(0, 0, MakeColour(0, 50, 99));
    b.setPixel(1, 0, MakeColour(100, 150, 255));
    b.setPixel(2, 0, MakeColour(1, 128, 254));
    Bitmap darker = b;
    AdjustBrightness(darker, -1); // the decrement truncates toward zero below 100
    EXPECT_EQ(darker.pixel(0, 0), MakeColour(0, 50, 99));
    EXPECT_EQ(darker.pixel(1, 0), MakeColour(99, 149, 253));
    Bitmap black = b;
    // Beyond -100 even the smallest nonzero value is used up: 1 + (-127 * 1) / 100 is 0, and
    // larger values fall below zero and are clamped.
    AdjustBrightness(black, -127);
    EXPECT_EQ(black, Bitmap(3, 1, kBlack));
    Bitmap white = b;
    // Going up, 254 is the tightest case: 128 * 1 / 100 still adds 1. An amount of 99 would add
    // nothing there.
    AdjustBrightness(white, 128);
    EXPECT_EQ(white, Bitmap(3, 1, kWhite));
    Bitmap half = b;
    AdjustBrightness(half, 50); // 100 + 50 * 155 div 100 = 177
    EXPECT_EQ(RedOf(half.pixel(1, 0)), 177);
}

TEST(AdjustBrightness, MatchesFormula) {
    const Bitmap b = RandomPicture(37, 5, 7);
    // The amounts cover both branches, their border at 0, and values past 100 percent in both
    // directions that need the clamp.
    for (int amount : {-500, -100, -99, -37, 0, 1, 45, 100, 128, 400}) {
        Bitmap got = b;
        AdjustBrightness(got, amount);
        EXPECT_EQ(got, ReferenceBrightness(b, amount)) << amount;
    }
}

TEST(AdjustContrast, PivotAndPercent) {
    const Bitmap b = RandomPicture(11, 9, 3);
    Bitmap same = b;
    AdjustContrast(same, 127, 0);
    EXPECT_EQ(same, b);

    Bitmap p(2, 1);
    p.setPixel(0, 0, MakeColour(0, 100, 255));
    p.setPixel(1, 0, MakeColour(127, 130, 27));
    Bitmap flat = p;
    AdjustContrast(flat, 100, -50); // halfway toward the pivot: c + (-50 * (c - 100)) div 100
    // Truncation decides the odd cases: for 255, -50 * 155 / 100 is -77 and not -78, which gives
    // 178. Below the pivot the sign turns, so 27 rises by 36 to 63.
    EXPECT_EQ(flat.pixel(0, 0), MakeColour(50, 100, 178));
    EXPECT_EQ(flat.pixel(1, 0), MakeColour(114, 115, 63));
    Bitmap steep = p;
    AdjustContrast(steep, 100, 150);
    EXPECT_EQ(steep.pixel(0, 0), MakeColour(0, 100, 255));
    // 127 and 130 move up by 40 and 45, while 27 moves down by 109 and is clamped to 0.
    EXPECT_EQ(steep.pixel(1, 0), MakeColour(167, 175, 0));
}

TEST(AdjustContrast, MatchesFormula) {
    const Bitmap b = RandomPicture(19, 4, 12);
    // A pivot of 300 lies above any byte, so a positive percentage darkens every value: 200
    // becomes 200 - 10 = 190.
    for (auto [pivot, percent] : std::vector<std::pair<int, int>>{{0, 50}, {255, -30}, {127, 300}, {64, -100}, {300, 10}}) {
        Bitmap got = b;
        AdjustContrast(got, pivot, percent);
        for (int y = 0; y < 4; ++y)
            for (std::size_t i = 0; i < got.stride(); ++i) {
                const int c = b.row(y)[i];
                ASSERT_EQ(got.row(y)[i], Clamp(c + (percent * (c - pivot)) / 100)) << pivot << " " << percent;
            }
    }
}

TEST(AdjustSaturation, MinusHundredGivesGreyEverywhere) {
    Bitmap b = RandomPicture(6, 4, 11);
    const Bitmap before = b;
    AdjustSaturation(b, -100, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const Colour p = before.pixel(x, y);
            // At -100 the whole distance c - grey is taken away without any rounding, so the three
            // channels must meet exactly at the truncated mean.
            const int grey = (RedOf(p) + GreenOf(p) + BlueOf(p)) / 3;
            EXPECT_EQ(b.pixel(x, y), MakeColour(grey, grey, grey)) << x << "," << y;
        }
}

TEST(AdjustSaturation, MatchesFormula) {
    for (auto [w, h] : TrickySizes()) {
        const Bitmap b = RandomPicture(w, h, std::uint32_t(w * 31 + h));
        for (int percent : {-100, -30, 0, 15, 100, 250}) {
            Bitmap got = b;
            AdjustSaturation(got, percent, nullptr);
            EXPECT_EQ(got, ReferenceSaturation(b, percent)) << SizeName(w, h) << " " << percent;
        }
    }
}

TEST(AdjustSaturation, CancelKeepsTheFinishedRows) {
    const Bitmap b = RandomPicture(9, 8, 5);
    const Bitmap full = ReferenceSaturation(b, 80);
    TestContext t;
    Bitmap got = b;
    bool unchangedWhileYielding = true;
    // This replaces the counting callback set by TestContext, so it has to increment yields
    // itself.
    t.ctx.yield = [&] {
        // Until the end (or the cancel) the picture still shows its old rows.
        unchangedWhileYielding = unchangedWhileYielding && got == b;
        if (++t.yields == 3)
            t.state.cancelRequested = true;
    };
    // Cancel is requested during the third yield, one yield following each finished row. Rows 0 to
    // 2 must therefore show the new colours and rows 3 to 7 the old ones.
    AdjustSaturation(got, 80, &t.ctx);
    EXPECT_TRUE(unchangedWhileYielding);
    EXPECT_EQ(t.yields, 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(got.pixel(x, y), (y < 3 ? full : b).pixel(x, y)) << x << "," << y;
}

TEST(AdjustSaturation, PreviewSkipsMessagesButStillStops) {
    const Bitmap b = RandomPicture(5, 6, 9);
    TestContext t;
    t.state.dialogVisible = true;
    // The cancel flag is already set before the call, yet row 0 is expected to be adjusted: the
    // flag takes effect after a row, not before the first one.
    t.state.cancelRequested = true;
    Bitmap got = b;
    AdjustSaturation(got, 50, &t.ctx);
    EXPECT_EQ(t.yields, 0);
    const Bitmap full = ReferenceSaturation(b, 50);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(got.pixel(x, y), (y == 0 ? full : b).pixel(x, y));
}

TEST(TileContrast, WholeTilesOnly) {
    // 9 pixels wide: no whole tile in either pass.
    const Bitmap narrow = RandomPicture(9, 40, 1);
    Bitmap got = narrow;
    TileContrast(got, 100, nullptr);
    EXPECT_EQ(got, narrow);

    // 10 x 10: one tile in pass 1 (level 127 + (mean - 127) div 2), none in pass 2.
    const Bitmap square = RandomPicture(10, 10, 2);
    int s = 0;
    for (int y = 0; y < 10; ++y)
        for (std::size_t i = 0; i < 30; ++i)
            s += square.row(y)[i];
    const int level = 127 + (s / 300 - 127) / 2;
    Bitmap tile = square;
    // An odd strength checks that the halving truncates: 61 / 2 is 30, the factor used in the
    // expectation below.
    TileContrast(tile, 61, nullptr);
    for (int y = 0; y < 10; ++y)
        for (std::size_t i = 0; i < 30; ++i) {
            const int c = square.row(y)[i];
            ASSERT_EQ(tile.row(y)[i], Clamp(c + (30 * (c - level)) / 100));
        }
}

TEST(TileContrast, MatchesTileProcedure) {
    // 14 x 14 is the largest square without a tile in the second pass, and 15 x 15 the smallest
    // with one, since that pass needs 5 + 10 pixels each way.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{10, 10}, {14, 14}, {15, 15}, {25, 37}, {36, 24}, {9, 30}, {53, 41}}) {
        const Bitmap b = RandomPicture(w, h, std::uint32_t(w + 100 * h));
        for (int strength : {0, 20, 50, 100, -40}) {
            Bitmap got = b;
            TileContrast(got, strength, nullptr);
            EXPECT_EQ(got, ReferenceTileContrast(b, strength)) << SizeName(w, h) << " " << strength;
        }
    }
}

TEST(TileContrast, CheckPoints) {
    // 30 x 20: pass 1 has 2 tile rows of 3 tiles, pass 2 one row of 2 tiles.
    const Bitmap b = RandomPicture(30, 20, 4);
    std::vector<int> percents;
    int ends = 0;
    TestContext t;
    t.ctx.progress.changed = [&](int p) { percents.push_back(p); };
    t.ctx.progress.ended = [&] { ++ends; };
    Bitmap got = b;
    TileContrast(got, 20, &t.ctx);
    EXPECT_EQ(t.yields, 2 + 3); // after each tile row, and in pass 2 also after each tile
    EXPECT_EQ(percents, (std::vector<int>{0, 50}));
    EXPECT_EQ(ends, 3);

    TestContext other; // another strength: messages but no progress
    other.ctx.progress.changed = [&](int) { ADD_FAILURE() << "progress for strength 21"; };
    // Start from the source again, because got already holds the contrasted picture.
    got = b;
    TileContrast(got, 21, &other.ctx);
    EXPECT_EQ(other.yields, 5);

    TestContext preview; // the live preview neither reports nor stops
    preview.state.dialogVisible = true;
    // Unlike AdjustSaturation, which stops after one row in a preview, tile contrast has to finish
    // both passes here although cancel is requested.
    preview.state.cancelRequested = true;
    got = b;
    TileContrast(got, 20, &preview.ctx);
    EXPECT_EQ(preview.yields, 0);
    EXPECT_EQ(got, ReferenceTileContrast(b, 20));
}

TEST(TileContrast, CancelStopsAfterTheTileRow) {
    const Bitmap b = RandomPicture(30, 30, 8);
    TestContext t;
    t.ctx.yield = [&] { t.state.cancelRequested = true; };
    Bitmap got = b;
    TileContrast(got, 40, &t.ctx);
    // Only the first tile row of pass 1 is done.
    Bitmap top = b;
    // Cutting the picture to 10 rows leaves the reference a single tile row in pass 1 and none in
    // pass 2. Rows 5 to 9 would differ if the second pass still ran after the cancel.
    top.setHeight(10);
    top = ReferenceTileContrast(top, 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            EXPECT_EQ(got.pixel(x, y), (y < 10 ? top : b).pixel(x, y));
}
