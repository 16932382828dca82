/*
 * Checks a painter that grows patches of similar colour from random seeds, in a watercolour and an
 * oil variant. Reference repeats the algorithm plainly: it grows square rings around a seed in a
 * mask, flood fills the connected part, paints it in its mean colour through a texture, then fills
 * gaps and applies grain, edge darkening and saturation. White in the painting means not yet
 * painted, a rule that seed choice, growth and gap filling share. The remaining tests cover photos
 * without seeds, partial display, cancelling, odd sizes and the region chain.
 */
#include "styles/RegionGrowingPaint.h"

#include "../imaging/PictureFixtures.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Geometry.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "resources/BuiltinPictures.h"
#include "styles/Chains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace limner;
using limner::testing::TestContext;

namespace {

// The sample photo shrunk: smooth areas and edges, as the region growing expects.
Bitmap SmallPhoto(int w, int h) {
    Bitmap b(w, h);
    ResampleBilinear(BuiltinPictures::instance().samplePhoto(), b);
    return b;
}

bool White(const Bitmap& b, int x, int y) { return b.pixel(x, y) == kWhite; }

// The renderer written out plainly, every loop in the stated order (column by column where
// stated), the bleed counted window by window and the generator drawn pixel by pixel.
Bitmap Reference(const Bitmap& src, bool watercolour, const StyleSettings& st, Rng& rng, bool busy) {
    const int W = src.width(), H = src.height();
    Bitmap mask(W, H, kWhite), dst(W, H, kWhite);
    Canvas canvas(mask);
    const TextureMap& map = watercolour ? WatercolourTextureMap() : ImpastoTextureMap();
    const int tm = map.mean(), k = 2 * st.slot(4);
    // Stops at 254 so that a painted pixel can never equal white and be taken for an unpainted
    // one. With slot 4 = 70, k is 140, and a texture value 51 below the mean brightens by 51 * 140
    // / 255 = 28.
    auto shade = [&](int c, int t) { return std::clamp(c + ((tm - t) * k) / 255, 0, 254); };
    auto px = [](const Bitmap& b, int x, int y) { return b.pixel(x, y); };
    // The bleed step recognises filled pixels by this colour's green value of 127.
    const Colour marker = MakeColour(255, 127, 0);
    std::int64_t painted = 0;
    const std::int64_t area = std::int64_t(W) * H;
    const int L = st.slot(0) / 2, P = st.slot(1);
    for (std::int64_t I = 0; I <= (std::int64_t(W) + H) * 100; ++I) {
        int x = 0, y = 0;
        bool found = false;
        // Each attempt draws two numbers and none are drawn after a hit, so the attempt count
        // shapes the generator's state. A seed must be unpainted and have a channel below 250.
        for (int a = 0; a < 151 && !found; ++a) {
            x = rng.Random(W - 1);
            y = rng.Random(H - 1);
            const Colour s = px(src, x, y);
            found = px(dst, x, y) == kWhite && (RedOf(s) < 250 || GreenOf(s) < 250 || BlueOf(s) < 250);
        }
        // Coverage is tested after the draws, so the final pass still advances the generator. For
        // 64x48 a unit is 3072 / 140 = 21 pixels, and slot 0 = 200 stops at 2121 painted, about 69
        // percent. The lower bound of 1 avoids dividing by zero under 140 pixels.
        if (!found || painted / std::max<std::int64_t>(area / 140, 1) > L)
            break;
        const Colour S = px(src, x, y);
        const int rmax = std::max({x, W - x, y, H - y});
        // Stands when no ring ends the growth, so the box used later still covers the farthest
        // ring.
        int R = rmax + 1;
        for (int r = 1; r <= rmax; ++r) {
            // Tolerance shrinks with distance and grows with each seed. For P = 10 it starts at 10
            // on ring 1 and falls to 2 from ring 9 on; by I = 512 a busy run adds 11 and a preview
            // 176.
            const std::int64_t tol = std::max(P / 8, P - r) + 1 + (I * (P + 1)) / (busy ? 512 : 32);
            int longest[4] = {0, 0, 0, 0};
            // Pixels outside the picture or already painted return early and leave the run as it
            // is, neither extending nor breaking it. Only an unpainted pixel of the wrong colour
            // resets it.
            auto side = [&](int sideIndex, int cx, int cy, int& run) {
                if (cx < 0 || cy < 0 || cx >= W || cy >= H || px(dst, cx, cy) != kWhite)
                    return;
                const Colour c = px(src, cx, cy);
                const int d = std::abs(RedOf(c) - RedOf(S)) + std::abs(GreenOf(c) - GreenOf(S)) +
                              std::abs(BlueOf(c) - BlueOf(S));
                if (d < tol) {
                    mask.setPixel(cx, cy, S);
                    longest[sideIndex] = std::max(longest[sideIndex], ++run);
                } else {
                    run = 0;
                }
            };
            // Each side starts a fresh run and includes its corners, so a corner pixel can count
            // for two sides.
            int run = 0;
            if (y - r >= 0)
                for (int c = x - r; c <= x + r; ++c)
                    side(0, c, y - r, run);
            run = 0;
            if (y + r <= H - 1)
                for (int c = x - r; c <= x + r; ++c)
                    side(1, c, y + r, run);
            run = 0;
            if (x - r >= 0)
                for (int row = y - r; row <= y + r; ++row)
                    side(2, x - r, row, run);
            run = 0;
            if (x + r <= W - 1)
                for (int row = y - r; row <= y + r; ++row)
                    side(3, x + r, row, run);
            const int sum = longest[0] + longest[1] + longest[2] + longest[3];
            // Growth ends at the first ring whose four longest runs add up to too little: 3 or
            // less below radius 20, 10 or less from there on.
            if ((r < 20 && sum <= 3) || (r >= 20 && sum <= 10)) {
                R = r;
                break;
            }
        }
        // Growth that dies before ring 4 paints nothing, and its mask pixels stay, because the
        // mask is wiped only inside this branch.
        if (R >= 4) {
            // Rings start at radius 1 and never visit the seed itself, so it is set here to give
            // the flood fill its starting point.
            mask.setPixel(x, y, S);
            canvas.setBrush(marker);
            // Only matches connected to the seed become marker pixels; isolated ones keep the
            // colour S and aren't painted as part of the patch.
            canvas.FloodFill(x, y, S);
            // Counting from 1 rules out a division by zero and pulls the mean down a little: ten
            // pixels of 200 average 2000 / 11 = 181.
            std::int64_t sr = 0, sg = 0, sb = 0, n = 1;
            int minX = W, maxX = 1, minY = H, maxY = 1;
            for (int c = std::max(x - R, 0); c <= std::min(W - 1, x + R); ++c)
                for (int row = std::max(y - R, 0); row <= std::min(H - 1, y + R); ++row)
                    if (px(mask, c, row) == marker) {
                        const Colour s = px(src, c, row);
                        sr += RedOf(s), sg += GreenOf(s), sb += BlueOf(s), ++n;
                        // A pixel that lowers a minimum isn't also tried as the maximum, so the
                        // column by column order affects the resulting box.
                        if (c < minX)
                            minX = c;
                        else if (c > maxX)
                            maxX = c;
                        if (row < minY)
                            minY = row;
                        else if (row > maxY)
                            maxY = row;
                    }
            const int mr = int(sr / n), mg = int(sg / n), mb = int(sb / n);
            auto paint = [&](int c, int row) {
                // The seed position and the red mean shift the texture, so patches sample it at
                // different places. The remainders keep the coordinates within 0 to 1022 and 0 to
                // 766.
                const int t = map.at((x + mr + c) % 1023, (y + mr + row) % 767);
                dst.setPixel(c, row, MakeColour(shade(mr, t), shade(mg, t), shade(mb, t)));
            };
            for (int c = minX; c <= std::min(maxX, W - 1); ++c)
                for (int row = minY; row <= std::min(maxY, H - 1); ++row)
                    if (px(mask, c, row) == marker) {
                        paint(c, row);
                        ++painted;
                    }
            // Bleeds the patch into white mask pixels where at least 8 of the 24 neighbours have
            // green 127. Starting two pixels inside the box keeps the window within it. These
            // pixels aren't added to painted.
            for (int c = minX + 2; c <= maxX - 2; ++c)
                for (int row = minY + 2; row <= maxY - 2; ++row) {
                    if (px(mask, c, row) != kWhite)
                        continue;
                    int green127 = 0;
                    for (int j = -2; j <= 2; ++j)
                        for (int i = -2; i <= 2; ++i)
                            if ((i != 0 || j != 0) && GreenOf(px(mask, c + i, row + j)) == 127)
                                ++green127;
                    if (green127 >= 8)
                        paint(c, row);
                }
            // The right and bottom bounds are exclusive, so this clears all rings up to R and
            // leaves the mask ready for the next seed.
            mask.fillRect({x - R - 1, y - R - 1, x + R + 1, y + R + 1}, kWhite);
        }
    }
    // Whatever the patches missed takes the photo's own colour, with the texture read at the
    // pixel's position and no patch shift.
    for (int c = 0; c < W; ++c)
        for (int row = 0; row < H; ++row)
            if (px(dst, c, row) == kWhite) {
                const int t = map.at(c % 1023, row % 767);
                const Colour s = px(src, c, row);
                dst.setPixel(c, row, MakeColour(shade(RedOf(s), t), shade(GreenOf(s), t), shade(BlueOf(s), t)));
            }
    for (int c = 0; c < W; ++c)
        for (int row = 0; row < H; ++row) {
            const Colour d = px(dst, c, row);
            const int g = watercolour ? (RedOf(d) + GreenOf(d) + BlueOf(d)) >> 5 : 0;
            // One number is drawn per pixel even for oil, where g is 0, so both styles advance the
            // generator equally here. For watercolour, a channel sum of 600 gives g = 18 plus 0 to
            // 3, and slot 3 = 160 adds 33.
            const int n = g + rng.Random(g >> 2) - (127 - st.slot(3));
            dst.setPixel(c, row, MakeColour(ClampByte(RedOf(d) + n), ClampByte(GreenOf(d) + n), ClampByte(BlueOf(d) + n)));
        }
    for (int c = 0; c + 1 < W; ++c)
        for (int row = 0; row + 1 < H; ++row) {
            // Differences come from the photo, not the painting, so pixels darkened earlier don't
            // affect later ones.
            const Colour s = px(src, c, row), right = px(src, c + 1, row), down = px(src, c, row + 1);
            int e = 0;
            for (int sh = 0; sh < 24; sh += 8)
                e += std::abs(int((s >> sh) & 255) - int((right >> sh) & 255)) +
                     std::abs(int((s >> sh) & 255) - int((down >> sh) & 255));
            e /= 4;
            const int lum = (RedOf(s) + GreenOf(s) + BlueOf(s)) / 3;
            // Dark areas get stronger lines. A step of 40 in all channels towards one neighbour
            // gives e = 30, and at a luminance of 100 the result is 256 * 30 / 256 = 30. Values
            // under 5 are dropped and 65 is the ceiling.
            const int d = std::min(((356 - lum) * e) / 256, 65);
            if (d >= 5) {
                const Colour q = px(dst, c, row);
                dst.setPixel(c, row, MakeColour(ClampByte(RedOf(q) - d), ClampByte(GreenOf(q) - d), ClampByte(BlueOf(q) - d)));
            }
        }
    // Slot 2 = 50 is neutral; 60 passes 20.
    AdjustSaturation(dst, (st.slot(2) - 50) * 2, nullptr);
    return dst;
}

// The name selects the variant, and busy chooses between a full render and a preview with slower
// or faster tolerance growth.
struct Case {
    const char* name;
    std::array<int, 5> slots;
    bool busy;
    int w, h;
};

} // namespace

TEST(RegionGrowingPaint, MatchesThePlainReference) {
    const std::vector<Case> cases = {
        {"Watercolor", {200, 10, 60, 160, 70}, true, 64, 48},    // watercolour defaults
        {"Impasto", {200, 10, 60, 140, 50}, true, 64, 48},       // oil defaults
        {"Watercolor", {200, 10, 60, 160, 70}, false, 64, 48},   // the preview's faster tolerance growth
        {"Watercolor", {255, 40, 90, 100, 255}, true, 57, 41},   // coarse patches, strong ground
        {"Impasto", {0, 0, 0, 255, 0}, true, 40, 30},            // coverage limit 0, flat patches
        {"Watercolor", {200, 10, 60, 160, 70}, true, 2, 40},     // two columns still grow patches
        {"Impasto", {200, 60, 60, 160, 70}, true, 40, 2},
        {"Watercolor", {200, 10, 60, 160, 70}, true, 9, 9},      // fewer than 140 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const Bitmap photo = SmallPhoto(c.w, c.h);
        TestContext t;
        t.settings.slots = c.slots;
        t.state.busy = c.busy;
        t.state.dialogVisible = !c.busy;
        t.rng.setSeed(4242);
        Bitmap out;
        RegionGrowingPaint(photo, out, c.name, t.ctx);

        Rng rng(4242);
        const Bitmap expected = Reference(photo, std::string(c.name) == "Watercolor", t.settings, rng, c.busy);
        EXPECT_EQ(out, expected);
        // Equal seeds show that both sides drew equally often, which catches a differing number of
        // seed attempts even if the pictures agree.
        EXPECT_EQ(t.rng.seed(), rng.seed());
        EXPECT_FALSE(t.state.busy); // cleared at the end
    }
}

TEST(RegionGrowingPaint, ANearWhitePhotoHasNoSeedAndIsFilledFromThePhoto) {
    // Every channel at 250 or above: 151 seed attempts fail, the gap fill paints every pixel
    // through the ground. With K = 0 the ground changes nothing, the oil style has no grain and
    // the brightness, edge and saturation steps are neutral at these settings.
    TestContext t;
    t.settings.slots = {200, 10, 50, 127, 0};
    const Bitmap photo(12, 9, MakeColour(250, 252, 255));
    Bitmap out;
    RegionGrowingPaint(photo, out, kImpastoName, t.ctx);
    EXPECT_EQ(out, Bitmap(12, 9, MakeColour(250, 252, 254))); // painted channels stop at 254

    Rng expected(1);
    // 302 draws for the failed seed attempts plus 108 for the grain pass. The range 7 is
    // arbitrary, as the test relies on each call advancing the seed the same way for any range.
    for (int i = 0; i < 151 * 2 + 12 * 9; ++i)
        expected.Random(7);
    EXPECT_EQ(t.rng.seed(), expected.seed());
}

TEST(RegionGrowingPaint, PaintsPatchesAndShowsThePaintingGrowInAFullSizeRender) {
    TestContext t;
    t.settings.slots = {200, 10, 60, 160, 70};
    std::vector<Bitmap> shown;
    t.ctx.showPartial = [&](const Bitmap& b) { shown.push_back(b); };
    const Bitmap photo = SmallPhoto(80, 60);
    Bitmap out;
    RegionGrowingPaint(photo, out, kWatercolourName, t.ctx);
    // At least the white start, one intermediate state and the finished painting.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), Bitmap(80, 60, kWhite)); // the pane turns white first
    EXPECT_EQ(shown.back(), out);
    EXPECT_GT(t.yields, 0);

    // A preview neither repaints the pane nor yields between seeds.
    TestContext p;
    p.settings.slots = t.settings.slots;
    p.state.busy = false;
    p.state.dialogVisible = true;
    int repaints = 0;
    p.ctx.showPartial = [&](const Bitmap&) { ++repaints; };
    RegionGrowingPaint(photo, out, kWatercolourName, p.ctx);
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(p.yields, 0);
}

TEST(RegionGrowingPaint, CancelLeavesTheUnpaintedPixelsWhiteAndBusySet) {
    TestContext t;
    t.settings.slots = {200, 10, 60, 160, 70};
    // Stops at the first pane repaint after the first seeds, 150 seeds in.
    int repaints = 0;
    t.ctx.showPartial = [&](const Bitmap&) {
        // Compares for equality, so the flag is raised once; the first repaint is the blank white
        // pane.
        if (++repaints == 3)
            t.state.cancelRequested = true;
    };
    const Bitmap photo = SmallPhoto(80, 60);
    Bitmap out;
    RegionGrowingPaint(photo, out, kWatercolourName, t.ctx);
    ASSERT_EQ(out.width(), 80);
    // White pixels must remain because a cancelled run skips the gap fill, which would otherwise
    // paint them all.
    int white = 0, painted = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            (White(out, x, y) ? white : painted)++;
    EXPECT_GT(white, 0);
    EXPECT_GT(painted, 0);
    EXPECT_TRUE(t.state.busy);
}

TEST(RegionGrowingPaint, TinyAndThinPicturesDoNotFail) {
    auto sizes = limner::testing::TrickySizes();
    sizes.insert(sizes.end(), {{0, 0}, {0, 5}, {5, 0}}); // an empty manual-brush region
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(limner::testing::SizeName(w, h));
        // Both variants run on each size, including empty pictures, and only the output's
        // dimensions are checked.
        for (auto name : {kWatercolourName, kImpastoName}) {
            TestContext t;
            t.settings.slots = {200, 10, 60, 160, 70};
            Bitmap out;
            RegionGrowingPaint(limner::testing::RandomPicture(w, h, 3, 4), out, name, t.ctx);
            EXPECT_EQ(out.width(), w);
            EXPECT_EQ(out.height(), h);
        }
    }
}

TEST(RegionGrowingPaint, RegionChainNeverTouchesThePane) {
    for (int style : {8, 9}) {
        TestContext t;
        t.settings.style = style;
        t.settings.slots = {200, 10, 60, 160, 70};
        int repaints = 0;
        t.ctx.showPartial = [&](const Bitmap&) { ++repaints; };
        Bitmap r = SmallPhoto(50, 40), p = r;
        // The chain has to detach the repaint callback while it paints and restore it before
        // returning, as the next checks require.
        ChainOf(style).region(r, p, t.ctx);
        EXPECT_EQ(repaints, 0);
        EXPECT_TRUE(t.ctx.showPartial); // given back afterwards
        EXPECT_EQ(p.width(), 50);
        EXPECT_EQ(p.height(), 40);
    }
}
