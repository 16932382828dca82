#include "styles/OilPastelSketch.h"

#include "SketchTestSupport.h"
#include "imaging/Error.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

namespace {

constexpr Colour kCream = MakeColour(255, 255, 240);

} // namespace

TEST(ResampleBilinear15, BlendsInSeventeenFifteenFixedPoint) {
    // 2 x 2 into 4 x 4: steps of (1 shl 15) div 4, so the columns take 0, 1/4, 1/2 and 3/4 of
    // the right pixel: 255 * 8192 shr 15 = 63, then 127 and 191.
    Bitmap src(2, 2, kBlack);
    src.setPixel(1, 0, kWhite);
    src.setPixel(1, 1, kWhite);
    Bitmap dst(4, 4);
    ResampleBilinear15(src, dst);
    for (int y = 0; y < 4; ++y) {
        const int expected[4] = {0, 63, 127, 191};
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.pixel(x, y), MakeColour(expected[x], expected[x], expected[x])) << x << "," << y;
    }
    // Equal sizes are not a plain copy: the step is (W - 1) / W of a pixel.
    Bitmap ramp(3, 1);
    ramp.setPixel(0, 0, kBlack);
    ramp.setPixel(1, 0, MakeColour(90, 90, 90));
    ramp.setPixel(2, 0, MakeColour(180, 180, 180));
    Bitmap same(3, 1);
    ResampleBilinear15(ramp, same);
    EXPECT_EQ(same.pixel(1, 0), MakeColour(59, 59, 59));
}

TEST(OilPastelSketch, RepeatsOnlyWithTheSameSeed) {
    const Bitmap photo = Scene(48, 36);
    SketchContext a({0, 30, 20, 100, 200}), b({0, 30, 20, 100, 200}), c({0, 30, 20, 100, 200});
    c.rng.setSeed(99);
    Bitmap pa = photo, pb = photo, pc = photo, outA, outB, outC;
    OilPastelSketch(pa, outA, a.ctx);
    OilPastelSketch(pb, outB, b.ctx);
    OilPastelSketch(pc, outC, c.ctx);
    EXPECT_EQ(outA, outB);
    EXPECT_NE(outA, outC);
    EXPECT_EQ(pa, pb) << "the source is sharpened the same way";
    EXPECT_NE(pa, photo);
    EXPECT_FALSE(a.state.busy);
}

TEST(OilPastelSketch, NoIterationsLayOneStampPerSize) {
    // "Number of iterations" 0: N = 0, so every stamp closes its size level: from 26 down to 5,
    // thirteen stamps at most, and the picture stays mostly cream paper (red well above blue).
    SketchContext f({0, 20, 0, 0, 200});
    Bitmap photo = Grey(200, 150, 100), out;
    OilPastelSketch(photo, out, f.ctx);
    int stamped = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            stamped += RedOf(out.pixel(x, y)) - BlueOf(out.pixel(x, y)) < 8;
    EXPECT_GT(stamped, 0);
    EXPECT_LT(stamped, 13 * 26 * 26);
}

TEST(OilPastelSketch, EndsWhenNoSpotDiffersEnough) {
    // A white photo on cream paper: no red difference reaches (255 - 200) div 10 = 5, so no stamp
    // can be placed; painting ends instead of searching for ever.
    SketchContext f({0, 200, 20, 0, 200});
    Bitmap photo = Grey(40, 30, 255), out;
    OilPastelSketch(photo, out, f.ctx);
    EXPECT_EQ(out.width(), 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_GT(RedOf(out.pixel(x, y)), BlueOf(out.pixel(x, y))) << "still the cream paper";
}

TEST(OilPastelSketch, CancelLeavesThePaperAndClosesTheProgress) {
    SketchContext f({0, 200, 20, 100, 200});
    int ends = 0;
    f.ctx.progress.ended = [&] { ++ends; };
    f.state.cancelRequested = true;
    Bitmap photo = Scene(30, 20), out;
    OilPastelSketch(photo, out, f.ctx);
    EXPECT_EQ(out, Bitmap(30, 20, kCream));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f.state.busy);
}

TEST(OilPastelSketch, PreviewShowsProgressLines) {
    SketchContext f({0, 20, 100, 100, 255});
    f.preview();
    std::vector<Bitmap> shown;
    f.ctx.showPreviewLine = [&](const Bitmap& b) { shown.push_back(b); };
    Bitmap photo = Noise(200, 200, 8), out;
    OilPastelSketch(photo, out, f.ctx);
    ASSERT_FALSE(shown.empty());
    const Bitmap& first = shown.front();
    EXPECT_EQ(first.pixel(0, 198), MakeColour(128, 190, 255));
    EXPECT_EQ(first.pixel(0, 199), MakeColour(128, 190, 255));
}

TEST(OilPastelSketch, SmallPicturesAndTheRowLimit) {
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({0, 30, 20, 100, 200});
        Bitmap photo = Noise(w, h, 1), out;
        OilPastelSketch(photo, out, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
    SketchContext f;
    Bitmap tall(1, 15002), out;
    EXPECT_THROW(OilPastelSketch(tall, out, f.ctx), Error);
}
