/*
 * Runs the painting styles through their three entry points: full-size render, dialog preview and
 * brush region. StyleDefaults loads a style's catalogue values into a context, then the chain is
 * called directly or looked up by style number. The tests compare chains with each other or with
 * hand-applied steps, and watch the busy flag and the showPartial callback for side effects.
 */
#include "styles/PaintingChainsB.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "parameters/StyleCatalogue.h"
#include "render/RenderDriver.h"
#include "styles/Chains.h"
#include "../imaging/PictureFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;

namespace {

// Every slot is overwritten, so a test that wants its own slot values must set them after this
// call.
void StyleDefaults(TestContext& t, int style) {
    t.settings.style = style;
    for (int k = 0; k < kSlotCount; ++k)
        t.settings.slots[std::size_t(k)] = StyleDefault(style, k);
}

} // namespace

TEST(PaintingChainsB, EveryChainRendersTheWholePictureAndLeavesBusyClear) {
    const Bitmap photo = RandomPicture(48, 36, 12, 5);
    const Bitmap crop = RandomPicture(200, 200, 13, 5);
    // Each style gets a new context for the full-size run and another for the preview, so a busy
    // flag left set by one can't hide in the other.
    for (int style : {5, 6, 12, 17, 18}) {
        {
            TestContext t;
            StyleDefaults(t, style);
            Bitmap drawing = photo;
            EXPECT_TRUE(RenderFullSize(photo, drawing, t.ctx)) << style;
            EXPECT_EQ(drawing.width(), 48);
            EXPECT_EQ(drawing.height(), 36);
            EXPECT_FALSE(t.state.busy);
        }
        {
            TestContext t;
            StyleDefaults(t, style);
            // A preview is entered with busy clear and the dialog visible, and busy must be clear
            // again on return.
            t.state.busy = false;
            t.state.dialogVisible = true;
            Bitmap s = crop, r(200, 200);
            PreviewFrame frame{s, r, photo, photo};
            PreviewMethodOf(style)(frame, t.ctx);
            EXPECT_EQ(r.width(), 200) << style;
            EXPECT_EQ(r.height(), 200);
            EXPECT_FALSE(t.state.busy) << style;
        }
    }
    // Style 7 is exercised here through its region method only. The 37 x 29 region is neither
    // square nor the preview's 200 x 200, so a chain that assumed a fixed size would show up in
    // the size checks.
    for (int style : {5, 6, 7, 12, 17, 18}) {
        TestContext t;
        StyleDefaults(t, style);
        std::vector<Bitmap> shown;
        t.ctx.showPartial = [&](const Bitmap& b) { shown.push_back(b); };
        Bitmap r = RandomPicture(37, 29, 14, 5), p = r;
        RegionMethodOf(style)(r, p, t.ctx);
        EXPECT_EQ(p.width(), 37) << style;
        EXPECT_EQ(p.height(), 29) << style;
        EXPECT_TRUE(shown.empty()) << "a brush stroke paints nothing onto the pane, style " << style;
    }
}

// The region method writes its result into p and the preview into the frame's result picture. Both
// start from the same crop and the same defaults, so a step added to one chain alone makes them
// differ.
TEST(PaintingChainsB, MedianPaintingRegionAndPreviewRunTheSameSteps) {
    const Bitmap crop = RandomPicture(200, 200, 31, 7);
    TestContext a;
    StyleDefaults(a, 6);
    Bitmap r = crop, p = crop;
    Painting3Region(r, p, a.ctx);

    TestContext b;
    StyleDefaults(b, 6);
    b.state.busy = false;
    b.state.dialogVisible = true;
    Bitmap s = crop, result(200, 200);
    PreviewFrame frame{s, result, crop, crop};
    Painting3Preview(frame, b.ctx);
    EXPECT_EQ(p, result);
}

// The drawing starts empty, so its size and content must both come from the chain. The order of
// the three callbacks matters as much as their number.
TEST(PaintingChainsB, VivifyFullSizeShowsTheSourceThenWhiteThenTheResult) {
    TestContext t;
    StyleDefaults(t, 12);
    std::vector<Bitmap> shown;
    t.ctx.showPartial = [&](const Bitmap& b) { shown.push_back(b); };
    const Bitmap photo = RandomPicture(30, 20, 2);
    Bitmap drawing;
    VivifyFullSize(photo, drawing, t.ctx);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], photo);
    EXPECT_EQ(shown[1], Bitmap(30, 20));
    EXPECT_EQ(shown[2], drawing); // no soften or texture chosen
}

TEST(PaintingChainsB, RecursiveMedianRegionWithoutPassesOnlyAdjustsTone) {
    TestContext t;
    StyleDefaults(t, 7);
    // Zero passes leave the tone steps alone: slot 3 at 100 gives the brightness change 100 - 127
    // = -27. The blur comes last because soften is on.
    t.settings.slots = {0, 0, 80, 100, 0};
    t.settings.soften = true;
    Bitmap r = RandomPicture(25, 25, 3), p = r;
    Bitmap expected = r;
    AdjustSaturation(expected, 60, nullptr);
    AdjustBrightness(expected, -27);
    SoftBlur(expected);
    Painting4Region(r, p, t.ctx);
    EXPECT_EQ(p, expected);
}

TEST(PaintingChainsB, BilateralDabsFollowTheDrawingSize) {
    // r = min((255 - 200) div 75 + (W + H) div 750, 8): the drawing's size moves r from 0 to 2,
    // so the dabs (and the painting) change with it.
    const Bitmap photo = RandomPicture(90, 60, 5, 9);
    // The incoming drawing matters for its size only, which the chain records in the context. The
    // result replaces it, which is why drawings of different starting sizes can compare equal.
    auto render = [&](int drawingSide) {
        TestContext t;
        StyleDefaults(t, 5);
        t.settings.slots[1] = 200;
        Bitmap drawing(drawingSide, drawingSide);
        Painting2FullSize(photo, drawing, t.ctx);
        EXPECT_EQ(t.ctx.drawingWidth, drawingSide);
        return drawing;
    };
    // Sides 90 and 100 give 180 div 750 = 0 and 200 div 750 = 0, so r is 0 for both. Side 800
    // gives 1600 div 750 = 2.
    EXPECT_EQ(render(90), render(100));
    EXPECT_NE(render(90), render(800));
}
