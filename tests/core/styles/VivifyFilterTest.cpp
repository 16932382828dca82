/*
 * Checks the vivify filter on a 3 x 2 photo whose results can be worked out by hand, then on
 * random pictures. The hand-made case fixes the two paths a pixel can take: darkened in proportion
 * to its gradient, or shifted in brightness. The other tests cover the order of partial pictures,
 * the end of progress and sizes with few or no neighbours.
 */
#include "styles/VivifyFilter.h"

#include "imaging/Bitmap.h"
#include "../imaging/PictureFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;
using limner::testing::TrickySizes;

namespace {

// 3 x 2: only (0, 0) and (1, 0) have right and lower neighbours; the last column and row take
// the brightness offset.
Bitmap Photo() {
    Bitmap b(3, 2);
    b.setPixel(0, 0, MakeColour(100, 100, 100));
    b.setPixel(1, 0, MakeColour(120, 100, 80));
    b.setPixel(2, 0, MakeColour(0, 0, 0));
    b.setPixel(0, 1, MakeColour(100, 100, 100));
    b.setPixel(1, 1, MakeColour(50, 50, 50));
    b.setPixel(2, 1, MakeColour(255, 255, 255));
    return b;
}

} // namespace

TEST(VivifyFilter, EdgesDarkenByTheGradientAndTheRestShiftsBrightness) {
    // (0, 0): e = (20 + 0 + 20) div 4 = 10, lum 100, d = (156 * 10) div 128 = 12.
    // (1, 0): e = (300 + 150) div 4 = 112, lum 100, d = (156 * 112) div 128 = 136, t = 119:
    //         120 * 119 div 255 = 56, 100 * 119 div 255 = 46, 80 * 119 div 255 = 37.
    struct Case {
        int threshold;
        Colour first;
    };
    // An edge needs d of at least the threshold, so 12 and 13 lie on either side of pixel (0, 0).
    const Case cases[] = {
        {13, MakeColour(110, 110, 110)}, // d = 12 < 13: brightened by 10
        {12, MakeColour(95, 95, 95)},    // d = 12: an edge, 100 * 243 div 255 = 95
    };
    for (const Case& c : cases) {
        TestContext t;
        // The 137 in slot 3 stands for +10, as the black pixel (2, 0) shows by turning into (10,
        // 10, 10).
        t.settings.slots = {c.threshold, 128, 50, 137, 0};
        Bitmap photo = Photo(), out;
        VivifyFilter(photo, out, t.ctx);
        ASSERT_EQ(out.width(), 3);
        ASSERT_EQ(out.height(), 2);
        EXPECT_EQ(out.pixel(0, 0), c.first);
        // With d = 136 this pixel is an edge under both thresholds.
        EXPECT_EQ(out.pixel(1, 0), MakeColour(56, 46, 37));
        EXPECT_EQ(out.pixel(2, 0), MakeColour(10, 10, 10));
        EXPECT_EQ(out.pixel(0, 1), MakeColour(110, 110, 110));
        // White stands to its right, but with no row below it no gradient is taken, and 50 just
        // becomes 60.
        EXPECT_EQ(out.pixel(1, 1), MakeColour(60, 60, 60));
        // 255 + 10 has to stop at 255 and not wrap round.
        EXPECT_EQ(out.pixel(2, 1), kWhite);
        EXPECT_FALSE(t.state.busy);
    }
}

TEST(VivifyFilter, FullSizeShowsWhiteThenTheResultAndEndsProgress) {
    TestContext t;
    t.settings.slots = {40, 135, 60, 140, 30};
    std::vector<Bitmap> shown;
    // Copies are kept, because the callback only gets a reference to a picture that may be drawn
    // on later.
    t.ctx.showPartial = [&](const Bitmap& b) { shown.push_back(b); };
    bool ended = false;
    t.ctx.progress.ended = [&] { ended = true; };
    Bitmap photo = RandomPicture(45, 20, 3), out;
    VivifyFilter(photo, out, t.ctx);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], Bitmap(45, 20));
    EXPECT_EQ(shown[1], out);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(t.state.busy);
}

TEST(VivifyFilter, TinyAndThinPictures) {
    // A picture one pixel wide or high has no pixel with both a right and a lower neighbour, so
    // only the size is checked.
    for (auto [w, h] : TrickySizes()) {
        TestContext t;
        t.settings.slots = {40, 255, 60, 140, 200};
        Bitmap photo = RandomPicture(w, h, 5), out;
        VivifyFilter(photo, out, t.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}
