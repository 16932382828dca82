#include "styles/ColourInkFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/ColourHls.h"
#include "imaging/NeighbourhoodFilters.h"
#include "styles/PaintingRecursiveFilter.h"
#include "../imaging/PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;
using limner::testing::TrickySizes;

namespace {

// The painting stage alone, as the renderer runs it on its softened copy.
Bitmap Painting(const Bitmap& photo, TestContext& t) {
    Bitmap src = photo, out;
    SoftBlur(src);
    PaintingRecursiveFilter(src, out, t.ctx);
    return out;
}

bool InInterior(int x, int y, int w, int h) { return x >= 2 && y >= 2 && x <= w - 3 && y <= h - 3; }

} // namespace

TEST(ColourInkFilter, DarkAreasTurnBlackInsideTheTwoPixelBorder) {
    // A flat area gives v = (2R + 2G + 2B) div 3, about 50 here: below 255 - 64 everywhere.
    TestContext t;
    t.settings.slots = {30, 255, 3, 127, 0};
    const Bitmap dark(16, 12, MakeColour(20, 25, 30));
    TestContext p;
    p.settings = t.settings;
    const Bitmap painting = Painting(dark, p);
    Bitmap src = dark, out;
    ColourInkFilter(src, out, t.ctx);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(out.pixel(x, y), InInterior(x, y, 16, 12) ? kBlack : painting.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(t.rng.seed(), 1969u);
}

TEST(ColourInkFilter, OtherPixelsGetTheLightnessLift) {
    // Ink limit 0 - 64: the kernel response of a light, smooth picture never falls that low.
    TestContext t;
    t.settings.slots = {30, 0, 3, 127, 0};
    Bitmap light(14, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 14; ++x)
            light.setPixel(x, y, MakeColour(150 + 5 * x, 160 + 4 * y, 200 - 3 * x));
    TestContext p;
    p.settings = t.settings;
    const Bitmap painting = Painting(light, p);
    Bitmap src = light, out;
    ColourInkFilter(src, out, t.ctx);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 14; ++x) {
            Colour expected = painting.pixel(x, y);
            if (InInterior(x, y, 14, 13)) {
                Hls hls = ColourToHls(expected);
                hls.lightness = std::max(std::min(hls.lightness + 25 - hls.saturation / 10, 255), 10);
                expected = HlsToColour(hls);
            }
            EXPECT_EQ(out.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(ColourInkFilter, TinyAndThinPicturesAndCancel) {
    for (auto [w, h] : TrickySizes()) {
        TestContext t;
        t.settings.slots = {30, 30, 10, 127, 0};
        Bitmap src = RandomPicture(w, h, 2), out;
        ColourInkFilter(src, out, t.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
    // A stopped painting stage still gets inked: the renderer has no check point of its own.
    TestContext t;
    t.settings.slots = {30, 255, 10, 127, 0};
    t.state.cancelRequested = true;
    Bitmap src = RandomPicture(20, 20, 1), out;
    ColourInkFilter(src, out, t.ctx);
    int black = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x)
            black += out.pixel(x, y) == kBlack;
    EXPECT_GT(black, 0);
}
