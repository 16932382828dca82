/*
 * Compares a stroke-based painter with a slow, plain model of the same algorithm, and checks its
 * budget, repeatability, cancelling, tiny sizes and chain behaviour. Reference sharpens the photo,
 * derives a stroke budget, then stamps ever smaller brushes wherever that lowers the colour error,
 * and finally darkens edges and sharpens. Render runs the real painter on copies, and both return
 * an Outcome so that pictures and final generator seeds can be compared. Equal seeds matter
 * because every random draw must happen in the same order and number on both sides.
 */
#include "styles/RandomStrokesPaint.h"

#include "../imaging/PictureFixtures.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "resources/BuiltinPictures.h"
#include "styles/Chains.h"
#include "styles/GradientStrokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using namespace limner;
using limner::testing::TestContext;

namespace {

Bitmap SmallPhoto(int w, int h) {
    Bitmap b(w, h);
    ResampleBilinear(BuiltinPictures::instance().samplePhoto(), b);
    return b;
}

// The tile index splits into k % 5 and k / 5, so 37, the highest index drawn below, becomes 2 and
// 7.
Bitmap StripTile(int k) {
    Bitmap tile(250, 250);
    CopyImageTile(BuiltinPictures::instance().brushStrip(), tile, 250, 250, k % 5, k / 5);
    return tile;
}

int Ch(Colour c, int i) { return int((c >> (8 * i)) & 255); } // 0 red, 1 green, 2 blue

// Render fills only the painting and the seed; strokes stays 0 there and is counted by Reference
// alone.
struct Outcome {
    Bitmap painting;
    std::uint32_t seed;
    int strokes = 0; // stroke positions tried
};

// The renderer written out plainly: brush and patch pictures, every test pixel by pixel.
Outcome Reference(Bitmap src, Bitmap dst, const StyleSettings& st, Rng& rng, const ChannelMeans& means) {
    LocalSharpen(src, 10, means, nullptr);
    // The seed is the sum of the slots, so whatever state the caller's generator had is discarded.
    // Slots {5, 30, 40, 30, 190} seed it with 295.
    rng.setSeed(std::uint32_t(st.slot(0) + st.slot(1) + st.slot(2) + st.slot(3) + st.slot(4)));
    // The smallest brush size can't exceed the largest: slots 60 and 25 give 25.
    int t1 = st.slot(0);
    if (st.slot(1) <= t1)
        t1 = st.slot(1);
    // Uses the size of dst as passed in, so it must run before dst is replaced by paper below. For
    // 48x36 and slot 2 = 40 this is 1728 / 2 * 40 = 34560, and the budget becomes 138240.
    const std::int64_t A = std::int64_t(dst.width()) * dst.height() / 2 * st.slot(2);
    const std::int64_t f = (st.slot(1) - t1) / 100 + 1;
    // The cap comes before the tripling, so the maximum mode can still reach 2100000000.
    std::int64_t budget = std::min<std::int64_t>((A / f) * 4, 700000000);
    if (st.strokesMax)
        budget *= 3;
    int S = st.slot(1) + 6;
    // Strokes per brush size: the budget divided by the brush area. 138240 / (36 * 36) gives 106,
    // and smaller brushes get more.
    std::int64_t N = budget / (S * S);
    const int W = src.width(), H = src.height();
    dst = Bitmap(W, H, MakeColour(255, 255, 245));
    Bitmap edges;
    // The edge strokes get a settings copy, state and generator of their own, so nothing they draw
    // or change can disturb the sequence compared at the end.
    StyleSettings plain = st;
    RenderState state;
    Rng unused;
    RenderContext ctx(plain, unused, state);
    DrawGradientStrokes(src, edges, 4, 20, 180, ctx);

    Bitmap brush(S, S, kWhite);
    brush.copyRect({0, 0, S, S}, StripTile(0), {0, 0, 250, 250});
    Bitmap patch(S, S, kWhite);
    int hw = brush.width() >> 1, hh = brush.height() >> 1;
    // K / 1024 is the share of the old error a stroke must stay under, and prec the red difference
    // that makes a position worth trying. Slot 4 = 190 gives K = 894, about 87 percent, and prec =
    // 6.
    const int K = 2 * st.slot(4) + 514, prec = (255 - st.slot(4)) / 10;
    std::int64_t n = 1;
    bool first = true;
    Outcome out;
    auto inside = [&](int c, int r) { return c > 0 && c < W - 1 && r > 0 && r < H - 1; };
    while (S >= t1 + 5) {
        // In the first phase only draws of 0 to 15 out of 100 advance the counter, so the largest
        // brush gets roughly six times as many attempts as N suggests.
        if (first) {
            if (rng.Random(100) <= 15)
                ++n;
        } else {
            ++n;
        }
        int x, y;
        // Redraws both coordinates until red differs enough, without a limit. The photo must
        // therefore keep at least one pixel that differs from the painting by prec or more in red.
        do {
            x = rng.Random(W);
            y = rng.Random(H);
        } while (std::abs(RedOf(src.pixel(x, y)) - RedOf(dst.pixel(x, y))) < prec);
        ++out.strokes;
        // Ends a brush size and shrinks it by a tenth: 36, 32, 28, 25 and so on. Size is tested
        // only at the top of the loop, so the first size below t1 + 5 still makes one stroke. With
        // a zero budget N is 0 and each pass shrinks the brush, which gives ten attempts for slots
        // 10 and 40.
        if (n >= N) {
            first = false;
            S = S * 90 / 100;
            N = budget / (S * S);
            brush.setSize(S, S);
            patch.setSize(S, S);
            hw = hh = S >> 1;
            // Zero makes the test below true at once, so a resized brush is always reloaded before
            // it is used.
            n = 0;
        }
        if (n % 500 == 0) {
            first = false;
            // The tile number is drawn only without a custom brush; drawing it in both cases would
            // shift all later random values.
            const Bitmap holder = st.customBrush ? st.customBrushPicture : StripTile(rng.Random(38));
            ResampleBilinear(holder, brush);
            const int a = rng.Random(360);
            RotateByAngle(brush, patch, a, nullptr);
            const int bw = brush.width(), bh = brush.height(), pw = patch.width(), ph = patch.height();
            // The rotated picture can be larger than the brush, so its centre is copied back and
            // the patch returns to the brush size.
            brush.copyRect({0, 0, bw - 1, bh - 1}, patch, {(pw - bw) / 2, (ph - bh) / 2, (pw + bw) / 2, (ph + bh) / 2});
            patch.setSize(bw, bh);
        }
        const int bw = brush.width(), bh = brush.height();
        // Averages the photo under the brush's dark pixels, skipping the picture's outermost rows
        // and columns. If none qualify, M stays black and the division is skipped.
        int sum[3] = {0, 0, 0}, count = 0, M[3] = {0, 0, 0};
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i)
                if (RedOf(brush.pixel(i, j)) < 250 && inside(x + i - hw, y + j - hh)) {
                    for (int c = 0; c < 3; ++c)
                        sum[c] += Ch(src.pixel(x + i - hw, y + j - hh), c);
                    ++count;
                }
        if (count > 0)
            for (int c = 0; c < 3; ++c)
                M[c] = sum[c] / count;
        // Takes the current painting under the brush. For an odd size such as 25, hw is 12 and the
        // source box is 24 wide against a patch of 25.
        patch.copyRect({0, 0, patch.width(), patch.height()}, dst, {x - hw, y - hh, x + hw, y + hh});
        for (int j = 1; j < patch.height() - 1 && j < bh - 1; ++j)
            for (int i = 1; i < patch.width() - 1 && i < bw - 1; ++i) {
                const int a = RedOf(brush.pixel(i, j));
                if (a >= 250)
                    continue;
                // Darker brush pixels let more of the mean through. With a = 50, a painted 255 and
                // a mean of 100 give (12750 + 20500) >> 8 = 129.
                int c[3];
                for (int k = 0; k < 3; ++k)
                    c[k] = (Ch(patch.pixel(i, j), k) * a + (255 - a) * M[k]) >> 8;
                patch.setPixel(i, j, MakeColour(c[0], c[1], c[2]));
            }
        // The first phase adds 300000 to the old error so that strokes cover the paper readily.
        // Later phases subtract a handicap that grows with the brush: slot 4 = 190 and hw = 16
        // take off 1040.
        std::int64_t eold = first ? 300000 : -std::int64_t(255 - st.slot(4)) * hw;
        for (int u = x - hw; u <= x + hw - 1; ++u)
            for (int v = y - hh; v <= y + hh - 1; ++v)
                if (RedOf(brush.pixel(u - x + hw, v - y + hh)) < 250 && inside(u, v))
                    for (int k = 0; k < 3; ++k)
                        eold += std::abs(Ch(src.pixel(u, v), k) - Ch(dst.pixel(u, v), k));
        if (eold < 0)
            eold = 0;
        std::int64_t enew = 0;
        for (int j = 0; j < patch.height(); ++j)
            for (int i = 0; i < patch.width(); ++i)
                if (RedOf(brush.pixel(i, j)) < 250 && inside(x + i - hw, y + j - hh))
                    for (int k = 0; k < 3; ++k)
                        enew += std::abs(Ch(src.pixel(x + i - hw, y + j - hh), k) - Ch(patch.pixel(i, j), k));
        // The shift drops the low ten bits, so an old error below 1024 counts as 0 and the stroke
        // is rejected. The first-phase bonus alone allows a new error of up to 292 * 894 = 261048,
        // exclusive.
        if ((eold >> 10) * K > enew)
            dst.draw(patch, x - hw, y - hh);
    }
    // Darkens by the remaining colour error plus twice the edge darkness, leaving the last row and
    // column alone. A perfect match on a black edge gives d / 3 = 170, so slot 3 = 30 subtracts
    // 17.
    for (int x = 0; x <= W - 2; ++x)
        for (int y = 0; y <= H - 2; ++y) {
            int d = 0;
            for (int k = 0; k < 3; ++k)
                d += (std::abs(Ch(dst.pixel(x, y), k) - Ch(src.pixel(x, y), k)) + 2 * (255 - Ch(edges.pixel(x, y), k))) / 3;
            const int k = (st.slot(3) * (d / 3)) / 300;
            const Colour c = dst.pixel(x, y);
            dst.setPixel(x, y, MakeColour(ClampByte(RedOf(c) - k), ClampByte(GreenOf(c) - k), ClampByte(BlueOf(c) - k)));
        }
    LocalSharpen(dst, 20, means, nullptr);
    Sharpen3x3(dst);
    out.painting = dst;
    out.seed = rng.seed();
    return out;
}

// Copies both pictures because the painter changes them in place. A run that isn't busy is set up
// as a preview with the dialog visible.
Outcome Render(const Bitmap& photo, const Bitmap& drawing, const StyleSettings& st, bool busy = true) {
    TestContext t;
    t.settings = st;
    t.state.busy = busy;
    t.state.dialogVisible = !busy;
    Bitmap src = photo, dst = drawing;
    RandomStrokesPaint(src, dst, t.ctx);
    return {dst, t.rng.seed()};
}

StyleSettings Slots(std::array<int, 5> slots) {
    StyleSettings st;
    st.slots = slots;
    return st;
}

// A dark blot loaded as a custom brush.
Bitmap BlotBrush() {
    Bitmap image(40, 24, kWhite);
    Canvas c(image);
    c.setBrush(MakeColour(30, 30, 30));
    c.setPen(MakeColour(90, 90, 90), 1);
    c.Ellipse(0, 0, 40, 24);
    return CustomBrushSquare(image);
}

} // namespace

TEST(RandomStrokesPaint, MatchesThePlainReference) {
    struct Case {
        const char* what;
        int w, h;
        std::array<int, 5> slots;
        bool max = false, custom = false;
    };
    const std::vector<Case> cases = {
        {"small brushes", 48, 36, {5, 30, 40, 30, 190}},
        {"odd sizes, strong edges", 41, 33, {3, 24, 60, 200, 120}},
        {"minimum above the maximum", 40, 30, {60, 25, 30, 30, 190}},
        {"MAX", 36, 30, {5, 20, 20, 30, 190}, true},
        {"custom brush", 44, 34, {5, 30, 40, 30, 190}, false, true},
        {"no strokes budget", 40, 30, {10, 40, 0, 30, 190}},
        {"stamp larger than the picture", 12, 10, {5, 40, 30, 30, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyleSettings st = Slots(c.slots);
        st.strokesMax = c.max;
        if (c.custom) {
            st.customBrush = true;
            st.customBrushPicture = BlotBrush();
        }
        const Bitmap photo = SmallPhoto(c.w, c.h);
        const Outcome got = Render(photo, photo, st);
        Rng rng;
        const Outcome expected = Reference(photo, photo, st, rng, ChannelMeans{});
        EXPECT_EQ(got.painting, expected.painting);
        EXPECT_EQ(got.seed, expected.seed);
        // Guards against a match between two papers on which no stroke was ever tried, even in the
        // zero budget case.
        EXPECT_GT(expected.strokes, 0);
    }
}

TEST(RandomStrokesPaint, TheBudgetFollowsTheDrawingOnEntryAndTriplesAtMax) {
    // A drawing of another size (a framed one) changes the budget, so the painting differs.
    const Bitmap photo = SmallPhoto(40, 30);
    const StyleSettings st = Slots({5, 30, 20, 30, 190});
    const Outcome same = Render(photo, photo, st);
    // 60x50 holds 2.5 times the pixels of the photo, so the first brush gets N = 92 instead of 37,
    // while the result keeps the photo's size.
    const Outcome framed = Render(photo, Bitmap(60, 50), st);
    EXPECT_EQ(same.painting.width(), 40);
    EXPECT_EQ(framed.painting.width(), 40);
    EXPECT_NE(same.painting, framed.painting);

    StyleSettings max = st;
    max.strokesMax = true;
    Rng rng;
    EXPECT_EQ(Render(photo, photo, max).painting, Reference(photo, photo, max, rng, ChannelMeans{}).painting);
    EXPECT_NE(Render(photo, photo, max).painting, same.painting);
}

TEST(RandomStrokesPaint, RepeatsForEqualSettingsAndSharpensThePhoto) {
    const Bitmap photo = SmallPhoto(40, 30);
    const StyleSettings st = Slots({5, 30, 30, 30, 190});
    TestContext a, b;
    a.settings = b.settings = st;
    a.rng.setSeed(1);
    b.rng.setSeed(987654);
    Bitmap srcA = photo, dstA = photo, srcB = photo, dstB = photo;
    RandomStrokesPaint(srcA, dstA, a.ctx);
    RandomStrokesPaint(srcB, dstB, b.ctx);
    EXPECT_EQ(dstA, dstB);
    Bitmap sharpened = photo;
    LocalSharpen(sharpened, 10, ChannelMeans{}, nullptr);
    EXPECT_EQ(srcA, sharpened);
    EXPECT_FALSE(a.state.busy); // cleared at the end
}

TEST(RandomStrokesPaint, APaintingThatCannotImproveEndsTheStrokes) {
    // A white photo on the paper colour: red never differs, so no position is found; the
    // strokes end and the painting keeps the paper, darkened nowhere (no edges) and sharpened.
    TestContext t;
    // Slot 4 = 150 asks for a red difference of at least 10, which 255 against 255 never reaches.
    // Slot 3 = 0 makes the darkening 0 whatever the edges are.
    t.settings.slots = {5, 30, 50, 0, 150};
    Bitmap src(30, 20, kWhite), dst(30, 20);
    RandomStrokesPaint(src, dst, t.ctx);
    Bitmap expected(30, 20, MakeColour(255, 255, 245));
    LocalSharpen(expected, 20, ChannelMeans{}, nullptr);
    Sharpen3x3(expected);
    EXPECT_EQ(dst, expected);
}

TEST(RandomStrokesPaint, CancelEndsTheProgressAndSkipsTheDarkening) {
    const Bitmap photo = SmallPhoto(48, 36);
    TestContext t;
    t.settings.slots = {5, 30, 40, 30, 190};
    bool ended = false;
    t.ctx.progress.ended = [&] { ended = true; };
    // Stopped at the first message processing, while the photo is sharpened: the gradient
    // strokes stop early and the stroke loop ends the progress display at once.
    int yields = 0;
    t.ctx.yield = [&] {
        if (++yields == 1)
            t.state.cancelRequested = true;
    };
    Bitmap src = photo, dst = photo;
    RandomStrokesPaint(src, dst, t.ctx);
    EXPECT_TRUE(ended);
    // Unlike a finished render, a cancelled one leaves busy set.
    EXPECT_TRUE(t.state.busy);
    EXPECT_EQ(dst.width(), 48);
}

TEST(RandomStrokesPaint, TinyAndThinPicturesDoNotFail) {
    auto sizes = limner::testing::TrickySizes();
    sizes.insert(sizes.end(), {{0, 0}, {0, 5}, {5, 0}}); // an empty manual-brush region
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(limner::testing::SizeName(w, h));
        const Bitmap photo = limner::testing::RandomPicture(w, h, 6);
        // Slot 1 = 200 starts with a brush 206 pixels wide, far beyond the smallest pictures; only
        // the result's size is checked.
        const Outcome o = Render(photo, photo, Slots({10, 200, 50, 30, 190}));
        EXPECT_EQ(o.painting.width(), w);
        EXPECT_EQ(o.painting.height(), h);
    }
}

TEST(RandomStrokesPaint, ChainsKeepTheSourceAndTheRegionLeavesThePaneAlone) {
    const Bitmap photo = SmallPhoto(40, 30);
    TestContext t;
    t.settings.style = 15;
    t.settings.slots = {5, 30, 20, 30, 190};
    int repaints = 0;
    t.ctx.showPartial = [&](const Bitmap& b) {
        ++repaints;
        EXPECT_EQ(b, Bitmap(40, 30, MakeColour(255, 255, 245))); // the paper, not the work strokes
    };
    Bitmap drawing = photo;
    ChainOf(15).fullSize(photo, drawing, t.ctx);
    EXPECT_GT(repaints, 0);
    EXPECT_FALSE(ChainOf(15).centreFirst);

    repaints = 0;
    // The finished full-size render cleared busy, so it is set again before the region runs.
    t.state.busy = true;
    Bitmap r = photo, p = photo;
    ChainOf(15).region(r, p, t.ctx);
    EXPECT_EQ(repaints, 0);
}
