/*
 * Checks the bilateral painting renderer against pictures built by hand from the shared imaging
 * steps, and against its own output under other settings. Render runs the filter on a private copy
 * of the photo, with style, slots, random generator and cancel flag all taken from the
 * TestContext. Because that context carries state from one call to the next, each render that is
 * to be compared starts from a fresh one.
 */
#include "styles/PaintingBilateralFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "../imaging/PictureFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;
using limner::testing::TrickySizes;

namespace {

Bitmap Render(const Bitmap& photo, TestContext& t) {
    Bitmap src = photo, out;
    PaintingBilateralFilter(src, out, 1, 1, t.ctx);
    return out;
}

} // namespace

TEST(PaintingBilateralFilter, WithoutMergesItIsThePreparedPhotoBrightenedAndSharpened) {
    // Colour blending 0 gives T = (R + G + B) div 30 - 25 <= 0: no pixel ever joins.
    TestContext t;
    t.settings.style = 6;
    // Even a white pixel gives 765 div 30 - 25 = 0, so T never becomes positive. Slot 3 at 150
    // supplies the brightening of 150 - 127 = 23 used below.
    t.settings.slots = {0, 5, 4, 150, 0};
    t.ctx.sourceMeans = {100, 120, 140};
    const Bitmap photo = RandomPicture(23, 17, 8);

    Bitmap expected = photo;
    SoftBlur(expected);
    AdjustSaturation(expected, 15, nullptr);
    LocalSharpen(expected, 25, t.ctx.sourceMeans, nullptr);
    // Brightening starts at row 1 and at byte 3, the second pixel, so row 0 and column 0 keep
    // their prepared values. It has to come before the sharpening, which reads neighbours across
    // that border.
    for (int y = 1; y < expected.height(); ++y)
        for (int i = 3; i < 3 * expected.width(); ++i)
            expected.row(y)[i] = ClampByte(expected.row(y)[i] + 23);
    Sharpen3x3(expected);
    Sharpen3x3(expected);
    Sharpen3x3(expected);
    EXPECT_EQ(Render(photo, t), expected);
}

TEST(PaintingBilateralFilter, DabsBelongToStyleFiveAndRepeatExactly) {
    const Bitmap photo = RandomPicture(64, 61, 21, 12);
    // The final seed is returned with the picture because it reveals how many random draws were
    // made, which the pixels alone can't show.
    auto render = [&](int style, int precision) {
        TestContext t;
        t.settings.style = style;
        t.settings.slots = {35, precision, 6, 140, 0};
        t.ctx.drawingWidth = 64;
        t.ctx.drawingHeight = 61;
        Bitmap out = Render(photo, t);
        return std::pair(out, t.rng.seed());
    };
    // Precision 255: no dabs, so styles 5 and 6 agree and the seed stays at 1969.
    EXPECT_EQ(render(5, 255).first, render(6, 255).first);
    EXPECT_EQ(render(5, 255).second, 1969u);
    // Precision 200: (64 div 30) * (61 div 30) * 55 = 220 dabs of four draws each.
    const auto [a, seedA] = render(5, 200);
    // The count is 2 * 2 * (255 - 200) = 220 dabs, so 880 draws from the starting seed must end on
    // the same seed. A change in draws per dab breaks this even if the picture looks right.
    Rng expected(1969);
    for (int i = 0; i < 4 * 220; ++i)
        expected.Random(2);
    EXPECT_EQ(seedA, expected.seed());
    EXPECT_EQ(a, render(5, 200).first);
    EXPECT_NE(a, render(6, 200).first);
}

TEST(PaintingBilateralFilter, CancelStopsAfterThePreparationOrBetweenSweeps) {
    const Bitmap photo = RandomPicture(30, 30, 2);
    {
        // Already stopped: also in the preview, the destination stays white.
        TestContext t;
        t.state.dialogVisible = true;
        t.state.cancelRequested = true;
        EXPECT_EQ(Render(photo, t), Bitmap(30, 30));
    }
    {
        TestContext t;
        // Slot 1 at 255 rules out dabs and slot 3 at 127 gives a shift of 0, so the difference
        // checked below doesn't rest on either.
        t.settings.slots = {80, 255, 20, 127, 0};
        int reports = 0;
        t.ctx.progress.changed = [&](int) {
            if (++reports == 3)
                t.state.cancelRequested = true;
        };
        const Bitmap partial = Render(photo, t);
        EXPECT_EQ(reports, 3);
        TestContext whole;
        whole.settings.slots = {80, 255, 20, 127, 0};
        // Two sweeps ran and nothing of the finish: neither white nor the finished drawing.
        EXPECT_NE(partial, Bitmap(30, 30));
        EXPECT_NE(partial, Render(photo, whole));
    }
}

TEST(PaintingBilateralFilter, TinyAndThinPictures) {
    for (auto [w, h] : TrickySizes()) {
        TestContext t;
        t.settings.style = 5;
        // Precision 0 is the opposite extreme from the 255 used above, so dabs are at their
        // strongest setting on pictures that may have hardly any room for them.
        t.settings.slots = {35, 0, 3, 140, 0};
        t.settings.soften = true;
        const Bitmap out = Render(RandomPicture(w, h, 6), t);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}
