/*
 * Compares the recursive smoothing painter with a slow pixel-by-pixel version of the same
 * algorithm, then pins down edge handling, cancelling, progress and tiny sizes. Reference prepares
 * the photo, repeats a neighbourhood average, draws edges from the softened photo and finishes
 * with blur and texture. Fixture bundles the settings, generator and state that the context is
 * built on. Results must match exactly, so integer divisions and the order of steps are part of
 * what is tested.
 */
#include "styles/PaintingRecursiveFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "parameters/SoftenAndTexture.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace limner;

namespace {

// The context is built from the three members above it, so they must stay declared first: members
// are initialised in declaration order. The generator starts at 1, not 1969, so a later seed of
// 1969 shows that the renderer set it.
struct Fixture {
    StyleSettings settings;
    Rng rng{1};
    RenderState state;
    RenderContext ctx{settings, rng, state};
    Fixture() { settings.slots = {40, 230, 20, 150, 0}; }
};

// The fixed seed makes every call with the same size return the same picture, so a test can
// rebuild its photo after the renderer has changed it.
Bitmap Noise(int w, int h) {
    Rng r(77);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i)
            b.row(y)[i] = std::uint8_t(r.Random(256));
    return b;
}

// The renderer written out plainly, pixel by pixel, as the reference for the fast one.
Bitmap Reference(Bitmap src, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    SoftBlur(src);
    // This once-softened copy is kept for two later uses: pixels the smoothing rejects fall back
    // to it, and the edge pass starts from it. dst begins as the same picture, so the border the
    // passes never write keeps these values.
    const Bitmap orig = src;
    Bitmap dst = src;
    SoftBlur(src);
    AdjustSaturation(src, 15, nullptr);
    AdjustSaturation(src, 15, nullptr);
    LocalSharpen(src, 100, ctx.sourceMeans, nullptr);
    AdjustBrightness(src, 25);
    const int w = src.width(), h = src.height();
    // The bound is inclusive, so a slot value of 3 runs four passes and 0 still runs one.
    for (int k = 0; k <= st.slot(2); ++k) {
        // The limits keep the window inside the picture: it reaches one row up and down but two
        // columns left and right, so the last row is h - 2 and the last column w - 3.
        for (int y = 2; y <= h - 2; ++y)
            for (int x = 2; x <= w - 3; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        // Leaving out the centre makes 3 * 5 - 1 = 14 neighbours, hence the
                        // division by 14.
                        if (dy == 0 && dx == 0)
                            continue;
                        const Colour c = src.pixel(x + dx, y + dy);
                        sum[0] += RedOf(c);
                        sum[1] += GreenOf(c);
                        sum[2] += BlueOf(c);
                    }
                const Colour c = src.pixel(x, y);
                const int m[3] = {sum[0] / 14, sum[1] / 14, sum[2] / 14};
                const int d = std::max({std::abs(m[0] - RedOf(c)), std::abs(m[1] - GreenOf(c)), std::abs(m[2] - BlueOf(c))});
                // With slot 0 at 40 the limit is 20: a largest channel difference of 20 takes the
                // mean, 21 restores the softened photo.
                dst.setPixel(x, y, st.slot(0) / 2 < d ? orig.pixel(x, y) : MakeColour(m[0], m[1], m[2]));
            }
        // Copying after the whole pass means each pass reads only finished values of the one
        // before, never pixels already changed in the same pass.
        src = dst;
    }
    src = orig;
    SoftBlur(src);
    // Edge intensity 230 gives a threshold of 25, compared with the sum of the three channel
    // differences to the left or upper neighbour.
    const int t = 255 - st.slot(1);
    auto dist = [](Colour a, Colour b) {
        return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
    };
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w; ++x) {
            const Colour s = src.pixel(x, y), d = dst.pixel(x, y);
            if (dist(src.pixel(x - 1, y), s) >= t || dist(src.pixel(x, y - 1), s) >= t) {
                dst.setPixel(x, y, MakeColour(RedOf(s) * 98 / 100, GreenOf(s) * 98 / 100, BlueOf(s) * 98 / 100));
            } else {
                // Slot 3 at 150 adds 23 and the sum is clamped, so 240 becomes 255.
                auto shift = [&](int v) { return std::clamp(v + st.slot(3) - 127, 0, 255); };
                dst.setPixel(x, y, MakeColour(shift(RedOf(d)), shift(GreenOf(d)), shift(BlueOf(d))));
            }
        }
    SoftBlur(dst);
    if (st.texture)
        ApplyPaperTexture(dst, st.texturePicture, TextureStrengthValue(st.textureStrength));
    return dst;
}

} // namespace

TEST(PaintingRecursiveFilter, MatchesAPlainReference) {
    // The 5 x 4 case has exactly one smoothed pixel, (2, 2), and the 64 x 9 case checks a pass
    // setting of 0.
    for (auto [w, h, passes] : std::vector<std::tuple<int, int, int>>{{37, 23, 3}, {5, 4, 1}, {64, 9, 0}, {19, 31, 6}}) {
        Fixture f;
        f.settings.slots = {40, 230, passes, 150, 0};
        f.settings.texture = true;
        f.settings.texturePicture = Noise(16, 16);
        Bitmap photo = Noise(w, h), out;
        const Bitmap expected = Reference(photo, f.ctx);
        PaintingRecursiveFilter(photo, out, f.ctx);
        EXPECT_EQ(out, expected) << w << "x" << h;
    }
}

TEST(PaintingRecursiveFilter, WithEveryPixelAnEdgeTheSoftenedPhotoComesBackDarkened) {
    // Edge intensity 255 makes the threshold 0: every pixel of rows and columns from 1 takes the
    // softened photo at 98 %, whatever the smoothing passes did; row 0 and column 0 keep the photo.
    Fixture f;
    f.settings.slots = {40, 255, 3, 200, 0};
    Bitmap photo(8, 6, MakeColour(200, 100, 50));
    Bitmap out;
    PaintingRecursiveFilter(photo, out, f.ctx);
    Bitmap expected(8, 6, MakeColour(196, 98, 49));
    // Rectangles are given as left, top, right, bottom with the last two exclusive, so these two
    // restore row 0 and column 0 before the final blur mixes them in.
    expected.fillRect({0, 0, 8, 1}, MakeColour(200, 100, 50));
    expected.fillRect({0, 0, 1, 6}, MakeColour(200, 100, 50));
    SoftBlur(expected);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(f.rng.seed(), 1969u);
}

TEST(PaintingRecursiveFilter, CancelKeepsTheLastFinishedPassAndSkipsTheRest) {
    Fixture f;
    f.state.busy = true;
    int passes = 0;
    f.ctx.progress.changed = [&](int) {
        if (++passes == 2)
            f.state.cancelRequested = true;
    };
    Bitmap photo = Noise(20, 16);
    Bitmap out;
    PaintingRecursiveFilter(photo, out, f.ctx);
    EXPECT_EQ(passes, 2);
    // No edge pass or softening ran: the border pixels still hold the softened photo exactly.
    Bitmap softened = Noise(20, 16);
    SoftBlur(softened);
    // All three points lie outside the smoothed area, columns 2 to 17 and rows 2 to 14, so the
    // passes can't have touched them.
    EXPECT_EQ(out.pixel(0, 0), softened.pixel(0, 0));
    EXPECT_EQ(out.pixel(19, 15), softened.pixel(19, 15));
    EXPECT_EQ(out.pixel(1, 7), softened.pixel(1, 7));
}

TEST(PaintingRecursiveFilter, NoPassesStillRunsOneAndEndsProgressAtOnce) {
    Fixture f;
    f.state.busy = true;
    f.settings.slots[2] = 0;
    std::vector<std::string> log;
    f.ctx.progress.started = [&] { log.push_back("start"); };
    f.ctx.progress.changed = [&](int p) { log.push_back(std::to_string(p)); };
    f.ctx.progress.ended = [&] { log.push_back("end"); };
    Bitmap photo = Noise(10, 10), out;
    PaintingRecursiveFilter(photo, out, f.ctx);
    // The single pass reports no percentage, but start and end must still come as a pair.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
}

TEST(PaintingRecursiveFilter, TinyAndThinPicturesDoNotFail) {
    // Smoothing needs at least 5 columns and 4 rows, so in all of these sizes its loops are empty.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 3}, {1, 40}, {40, 1}}) {
        Fixture f;
        Bitmap photo = Noise(w, h), out;
        PaintingRecursiveFilter(photo, out, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}
