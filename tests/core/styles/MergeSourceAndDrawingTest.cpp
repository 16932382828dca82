/*
 * Checks the merge of a photo with its drawing against the blend formula written out per channel,
 * then through the full-size, preview and region entry points. The merge works in place: the
 * second bitmap goes in as the drawing and comes out as the result. The chain tests set the
 * sliders to one end, so the expected picture is simply one of the inputs and any misplaced offset
 * shows.
 */
#include "styles/MergeSourceAndDrawing.h"

#include "core/imaging/PictureFixtures.h"
#include "styles/OtherChains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;

namespace {

// The formula below uses slot 0 as the drawing's weight, slot 1 as the weight of the multiply
// blend and slot 2 for its divisor.
struct Case {
    const char* name;
    std::array<int, 5> slots;
};

TEST(MergeSourceAndDrawing, EveryChannelFollowsBothBlends) {
    const Bitmap a = RandomPicture(17, 9, 1), b = RandomPicture(17, 9, 2);
    const Case cases[] = {{"defaults", {127, 0, 50, 0, 0}},
                          {"strong multiply, light", {40, 200, 100, 0, 0}},
                          {"dark multiply", {255, 255, 0, 0, 0}},
                          {"exact multiply blend", {0, 255, 50, 0, 0}}};
    for (const Case& c : cases) {
        TestContext t;
        t.settings.slots = c.slots;
        Bitmap merged = b;
        MergeSourceAndDrawing(a, merged, t.ctx);
        // Slot 2 at 50 gives q = 255, a plain multiply; 100 gives 55, which brightens, and 0 gives
        // 455, which darkens.
        const int tt = c.slots[0], u = c.slots[1], q = 455 - 4 * c.slots[2];
        for (int y = 0; y < 9; ++y)
            for (int i = 0; i < 17 * 3; ++i) {
                const int av = a.row(y)[i], bv = b.row(y)[i];
                // Each product is divided separately, and joining them would change the rounding.
                // With slots 40, 200, 100 and values 200 and 100, cv = 168 + 15 = 183, m is capped
                // at 255, and the result is 39 + 200 = 239.
                const int cv = ((255 - tt) * av) / 255 + (bv * tt) / 255;
                const int m = std::min((av * bv) / q, 255);
                ASSERT_EQ(merged.row(y)[i], ((255 - u) * cv) / 255 + (u * m) / 255) << c.name;
            }
    }
}

TEST(MergeSourceAndDrawing, EndsOfTheSlidersGiveSourceOrDrawing) {
    const Bitmap a = RandomPicture(8, 8, 3), b = RandomPicture(8, 8, 4);
    TestContext t;
    t.settings.slots = {0, 0, 50, 0, 0};
    Bitmap m = b;
    MergeSourceAndDrawing(a, m, t.ctx);
    EXPECT_TRUE(m == a);
    t.settings.slots = {255, 0, 50, 0, 0};
    // The previous call overwrote m, so the drawing has to be restored first.
    m = b;
    MergeSourceAndDrawing(a, m, t.ctx);
    EXPECT_TRUE(m == b);
}

TEST(MergeSourceAndDrawing, DifferentSizesChangeNothingElseProgressRunsAndBusyEnds) {
    TestContext t;
    t.settings.slots = {127, 100, 50, 0, 0};
    int started = 0, ended = 0;
    t.ctx.progress.started = [&] { ++started; };
    t.ctx.progress.ended = [&] { ++ended; };
    const Bitmap drawing = RandomPicture(8, 9, 5);
    Bitmap m = drawing;
    // Widths 9 and 8 differ, so the call returns early with busy still set; only the completed
    // merge below clears it.
    MergeSourceAndDrawing(RandomPicture(9, 9, 6), m, t.ctx);
    EXPECT_TRUE(m == drawing);
    EXPECT_EQ(started + ended, 0);
    EXPECT_TRUE(t.state.busy);
    MergeSourceAndDrawing(RandomPicture(8, 9, 6), m, t.ctx);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(t.state.busy);
}

TEST(MergeChains, FullSizeMergesWithTheCentredPartOfAFramedDrawing) {
    TestContext t;
    t.settings.slots = {255, 0, 50, 0, 0}; // the drawing alone
    const Bitmap source = RandomPicture(10, 6, 7);
    Bitmap framed(20, 16, kBlack);
    const Bitmap inner = RandomPicture(10, 6, 8);
    // The margins are (20 - 10) / 2 and (16 - 6) / 2, both 5, so the inner picture sits exactly in
    // the centre.
    framed.draw(inner, 5, 5);
    Bitmap drawing = framed;
    MergeFullSize(source, drawing, t.ctx);
    EXPECT_TRUE(drawing == inner);
}

TEST(MergeChains, PreviewMergesTheCropsAtTheOriginAndTheRegionFinishes) {
    TestContext t;
    t.state.busy = false;
    t.state.dialogVisible = true;
    t.settings.slots = {255, 0, 50, 0, 0};
    const Bitmap source = RandomPicture(300, 250, 9), drawing = RandomPicture(300, 250, 10);
    Bitmap s(200, 200, kWhite), r(200, 200, kWhite);
    // The crop offset is (40, 30), so result pixel (197, 197) comes from (237, 227). The white
    // fill makes untouched pixels recognisable.
    PreviewFrame f{s, r, source, drawing, 40, 30};
    MergePreview(f, t.ctx);
    EXPECT_EQ(r.pixel(1, 1), drawing.pixel(41, 31));
    EXPECT_EQ(r.pixel(197, 197), drawing.pixel(237, 227));
    EXPECT_EQ(r.pixel(198, 198), kWhite) << "the copied square is 197 pixels";

    t.settings.slots = {0, 0, 50, 0, 0};
    Bitmap region = RandomPicture(12, 7, 11), p = RandomPicture(12, 7, 12);
    // Copied beforehand so that the check does not depend on what the call does to region.
    const Bitmap sourcePart = region;
    MergeRegion(region, p, t.ctx);
    EXPECT_TRUE(p == sourcePart);
}

} // namespace
