/*
 * Checks the coloured squares and circles styles against a plain model that repeats their
 * arithmetic and random draws one by one. Reference walks from the largest shape to the smallest,
 * compares photo and canvas around a random point, and paints the local mean colour where the
 * canvas is too far off. Render runs the real filter with given slots, mode and seed and returns
 * the picture, the closing seed and the Busy flag. Both sides must start from the same seed and
 * draw in the same order, since one extra draw shifts the positions after it.
 */
#include "styles/ColouredCirclesFilter.h"
#include "styles/ColouredSquaresFilter.h"

#include "../imaging/PictureFixtures.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Geometry.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "resources/BuiltinPictures.h"
#include "styles/Chains.h"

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

using Filter = void (*)(const Bitmap&, Bitmap&, RenderContext&);

// Both styles written out plainly with checked pixel access.
Bitmap Reference(const Bitmap& src, bool circles, const StyleSettings& st, Rng& rng, bool busy) {
    const int W = src.width(), H = src.height();
    Bitmap dst(W, H, kWhite);
    Canvas canvas(dst);
    const int minPos = std::min(st.slot(3), st.slot(4));
    // Taking the smaller of the two slots keeps smin at least one below smax, so two or more sizes
    // are tried. Slots 60 and 60 give 12 + 2 = 14 and 12 + 3 = 15.
    const int smin = minPos / 5 + 2, smax = st.slot(4) / 5 + 3;
    for (int s = smax; s >= smin; --s) {
        // The integer divisions run in this order and each one drops its remainder. For 61 x 43
        // pixels, slots 1, 3 and 4 at 255, 0 and 30, and s = 2: 2623 / 4 = 655, over 8 sizes 81,
        // 255 * 81 / 255 = 81, times 300 plus 1 = 24301.
        std::int64_t n = ((st.slot(1) * ((std::int64_t(W) * H / (s * s)) / (smax - smin + 1))) / 255) * 300 + 1;
        if (!busy && n < 5000)
            n *= 3;
        n = std::min<std::int64_t>(n, 100000);
        for (std::int64_t k = 0; k <= n; ++k) {
            // Both draws happen before any test, so each attempt moves the generator by two draws
            // whether or not a shape is painted.
            const int x = rng.Random(W - 1), y = rng.Random(H - 1), h = s / 2;
            std::vector<std::pair<int, int>> points;
            // Column 0 and row 0 are left out of the window, as is anything outside the picture.
            for (int c = x - h; c <= x + h; ++c)
                for (int r = y - h; r <= y + h; ++r)
                    if (c > 0 && c < W && r > 0 && r < H)
                        points.push_back({c, r});
            // A picture one column wide leaves the window empty; the sums then stay 0, the test
            // below compares a slot of 0 or more with 0, and nothing is painted.
            const int count = int(points.size());
            int m[3] = {0, 0, 0}, dm[3] = {0, 0, 0}, e1 = 0, e2 = 0;
            auto ch = [](Colour c, int i) { return int((c >> (8 * i)) & 255); }; // 0 red, 1 green, 2 blue
            if (count > 0) {
                for (auto [c, r] : points)
                    for (int i = 0; i < 3; ++i)
                        m[i] += ch(src.pixel(c, r), i);
                for (int& v : m)
                    v /= count;
                // This second pass needs the finished means, because e1 measures how far the photo
                // strays from its own mean.
                for (auto [c, r] : points)
                    for (int i = 0; i < 3; ++i) {
                        dm[i] += ch(dst.pixel(c, r), i);
                        e1 += std::abs(ch(src.pixel(c, r), i) - m[i]);
                        e2 += std::abs(ch(src.pixel(c, r), i) - ch(dst.pixel(c, r), i));
                    }
                for (int& v : dm)
                    v /= count;
                e1 = e1 / count + 15;
                e2 /= count;
            }
            // Paint where the canvas error e2 beats the slot plus the photo's own roughness, or
            // where the canvas is still almost white. On a flat dark photo e1 is 15 and e2 falls
            // to 0 once the window is covered, so that spot is not painted again.
            if (!(st.slot(0) + e1 < e2 || (dm[0] > 250 && dm[1] > 250 && dm[2] > 250)))
                continue;
            canvas.setBrush(MakeColour(m[0], m[1], m[2]));
            if (circles) {
                canvas.setPen(MakeColour(std::max(m[0] - 10, 0), std::max(m[1] - 10, 0), std::max(m[2] - 10, 0)), 1);
                canvas.Ellipse(x - s, y - s, x + s, y + s);
            } else {
                canvas.FillRect({x - s, y - s, x + s, y + s});
            }
        }
    }
    // Slot value 50 passes 0 and 55 passes 10.
    AdjustSaturation(dst, (st.slot(2) - 50) * 2, nullptr);
    return dst;
}

struct ShapesRun {
    Bitmap out;
    std::uint32_t seed;
    bool busyAfter;
};

ShapesRun Render(Filter f, const Bitmap& photo, std::array<int, 5> slots, bool busy, std::uint32_t seed = 99) {
    TestContext t;
    t.settings.slots = slots;
    // A full-size render is busy with no dialog and a preview is the reverse, so one argument sets
    // both flags.
    t.state.busy = busy;
    t.state.dialogVisible = !busy;
    t.rng.setSeed(seed);
    ShapesRun r;
    f(photo, r.out, t.ctx);
    r.seed = t.rng.seed();
    r.busyAfter = t.state.busy;
    return r;
}

} // namespace

TEST(ColouredShapes, MatchTheirPlainReference) {
    struct Case {
        std::array<int, 5> slots;
        bool busy;
    };
    const std::vector<Case> cases = {
        {{65, 100, 55, 15, 180}, true},   // defaults, full size
        {{65, 100, 55, 15, 180}, false},  // defaults, preview: tripled counts
        {{0, 255, 90, 0, 30}, true},      // many small shapes, the easiest test
        {{255, 40, 10, 60, 60}, true},    // large shapes kept; equal sizes give two sizes
        {{30, 200, 50, 250, 100}, true},  // minimum above the maximum
    };
    const Bitmap photo = SmallPhoto(61, 43);
    for (bool circles : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(circles ? "circles " : "squares ") + std::to_string(c.slots[3]) + "/" +
                         std::to_string(c.slots[4]) + (c.busy ? " full size" : " preview"));
            const ShapesRun r = Render(circles ? ColouredCirclesFilter : ColouredSquaresFilter, photo, c.slots, c.busy);
            TestContext t;
            t.settings.slots = c.slots;
            // This must be the same seed as Render's default argument.
            Rng rng(99);
            EXPECT_EQ(r.out, Reference(photo, circles, t.settings, rng, c.busy));
            // Equal seeds also catch a different number of attempts that happens to leave the same
            // picture.
            EXPECT_EQ(r.seed, rng.seed());
            EXPECT_FALSE(r.busyAfter);
        }
    }
}

TEST(ColouredShapes, MinimumAboveTheMaximumCountsAsTheMaximum) {
    const Bitmap photo = SmallPhoto(50, 40);
    for (Filter f : {ColouredSquaresFilter, ColouredCirclesFilter}) {
        const ShapesRun above = Render(f, photo, {65, 100, 55, 200, 90}, true);
        const ShapesRun equal = Render(f, photo, {65, 100, 55, 90, 90}, true);
        EXPECT_EQ(above.out, equal.out);
        EXPECT_EQ(above.seed, equal.seed);
    }
}

TEST(ColouredShapes, NoShapeCountMeansTwoAttemptsPerSizeOrFourInThePreview) {
    // Count 0 gives N = 1: N + 1 attempts of two draws each, N tripled in the preview.
    // Sizes 80 div 5 + 3 = 19 down to 50 div 5 + 2 = 12: eight sizes.
    const Bitmap photo = SmallPhoto(40, 30);
    for (bool busy : {true, false}) {
        const ShapesRun r = Render(ColouredSquaresFilter, photo, {65, 0, 55, 50, 80}, busy, 5);
        Rng expected(5);
        // The limit 10 differs from the limits the filter uses, which works as long as a draw
        // moves the seed the same way for every limit. Full size takes 8 * 2 * 2 = 32 draws, the
        // preview 8 * 4 * 2 = 64.
        for (int i = 0; i < 8 * (busy ? 2 : 4) * 2; ++i)
            expected.Random(10);
        EXPECT_EQ(r.seed, expected.seed());
    }
}

TEST(ColouredShapes, PaintedShapesAreTwiceTheWidthOfTheirWindow) {
    // One flat colour: the first shape lands on blank paper and is a flat square of side 2s
    // (s = 19 at these settings) in the photo's colour, centred on the first random point.
    const Bitmap photo(120, 100, MakeColour(40, 90, 160));
    // Slot 2 at 50 asks for no saturation change, so the exact colour survives; later shapes
    // repaint in the same colour and cannot spoil the square.
    const ShapesRun r = Render(ColouredSquaresFilter, photo, {255, 0, 50, 80, 80}, true, 11);
    Rng rng(11);
    const int x = rng.Random(119), y = rng.Random(99);
    for (int yy = std::max(y - 19, 0); yy < std::min(y + 19, 100); ++yy)
        for (int xx = std::max(x - 19, 0); xx < std::min(x + 19, 120); ++xx)
            ASSERT_EQ(r.out.pixel(xx, yy), MakeColour(40, 90, 160)) << xx << "," << yy;
}

TEST(ColouredShapes, CancelShowsThePartialDrawingOnlyInAFullSizeRender) {
    const Bitmap photo = SmallPhoto(60, 40);
    for (bool busy : {true, false}) {
        TestContext t;
        t.settings.slots = {65, 100, 55, 15, 180};
        t.state.busy = busy;
        t.state.dialogVisible = !busy;
        std::vector<Bitmap> shown;
        t.ctx.showPartial = [&](const Bitmap& b) { shown.push_back(b); };
        int steps = 0;
        t.ctx.progress.changed = [&](int) {
            if (++steps == 3)
                t.state.cancelRequested = true;
        };
        // In the preview nothing reports progress: cancel from the start.
        t.state.cancelRequested = !busy;
        Bitmap out;
        ColouredSquaresFilter(photo, out, t.ctx);
        if (busy) {
            ASSERT_GE(shown.size(), 2u);
            EXPECT_EQ(shown.front(), photo); // the pane shows the source while the shapes come
            EXPECT_EQ(shown.back(), out);    // and the partial drawing when stopped
            EXPECT_TRUE(t.state.busy);       // Busy stays as it was
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(out, Bitmap(60, 40, kWhite));
        }
    }
}

TEST(ColouredShapes, TinyAndThinPicturesDoNotFail) {
    auto sizes = limner::testing::TrickySizes();
    sizes.insert(sizes.end(), {{0, 0}, {0, 5}, {5, 0}}); // an empty manual-brush region
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(limner::testing::SizeName(w, h));
        for (Filter f : {ColouredSquaresFilter, ColouredCirclesFilter}) {
            const ShapesRun r = Render(f, limner::testing::RandomPicture(w, h, 8), {65, 100, 55, 15, 180}, true);
            EXPECT_EQ(r.out.width(), w);
            EXPECT_EQ(r.out.height(), h);
        }
    }
}

TEST(ColouredShapes, ChainsRenderAndTheRegionLeavesThePaneAlone) {
    for (int style : {10, 11}) {
        TestContext t;
        t.settings.style = style;
        t.settings.slots = {65, 100, 55, 15, 180};
        int repaints = 0;
        t.ctx.showPartial = [&](const Bitmap&) { ++repaints; };
        const Bitmap photo = SmallPhoto(50, 40);
        Bitmap drawing;
        ChainOf(style).fullSize(photo, drawing, t.ctx);
        EXPECT_EQ(drawing.width(), 50);
        EXPECT_GT(repaints, 0);
        repaints = 0;
        // Set again because a finished render clears Busy.
        t.state.busy = true;
        Bitmap r = photo, p = photo;
        ChainOf(style).region(r, p, t.ctx);
        EXPECT_EQ(repaints, 0);
        EXPECT_FALSE(ChainOf(style).centreFirst);
    }
}
