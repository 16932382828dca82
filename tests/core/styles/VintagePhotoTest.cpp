/*
 * Compares the vintage photo style, pixel for pixel, with a slow model of it written out here.
 * ReferenceVintage applies the vignette for full-size renders only, then blurs in place, then
 * mixes in sepia, paper grain, grey and brightness. The arithmetic is all in integers, so the
 * order of the passes and the place of each division belong to the expected result. The remaining
 * tests cover the vignette alone, settings that cancel out most steps, progress reports, the
 * divisor used for blurring, and the preview and full-size chains.
 */
#include "styles/VintagePhoto.h"

#include "core/imaging/PictureFixtures.h"
#include "imaging/Canvas.h"
#include "resources/BuiltinPictures.h"
#include "styles/OtherChains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;

namespace {

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
// Channels lie in the order blue, green, red, as in a bitmap row, and b only supplies the width.
// In a picture 23 wide, (2, 1) with k = 2 is entry (23 + 2) * 3 + 2 = 77. The reference returned
// lets the blur write its results back in place.
int& At(Bitmap& b, int x, int y, int k, std::vector<int>& store) {
    return store[(std::size_t(y) * std::size_t(b.width()) + std::size_t(x)) * 3 + std::size_t(k)];
}

// The style as written: every ring of the vignette, pixel by pixel blur passes in place with the
// edges after the interior, and toning column by column.
void ReferenceVignette(Bitmap& pic) {
    const int w = pic.width(), h = pic.height();
    Bitmap v(w, h, kWhite);
    Canvas c(v);
    c.setBrushClear();
    const int f = std::max(w, h), l = f / 2;
    // Rings grow by one unit a step while the pen is 2 wide, so each covers part of the one
    // before, and the order from the inside out decides the final shade.
    for (int i = 0; i <= f / 2; ++i) {
        // For 40 x 25, l is 20: ring 0 gets 255, ring 10 gets (20 - 16) * 255 / 20 = 51, and from
        // ring 14 on the value is negative and black is used. A 1 x 1 picture has l = 0 and would
        // divide by zero without the test.
        const int o = l > 0 ? (l - i * 16 / 10) * 255 / l : 255;
        c.setPen(o >= 0 ? MakeColour(o, o, o) : kBlack, 2);
        c.Ellipse(-i, -i, w + i, h + i);
    }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            for (int k = 2; k >= 0; --k) {
                std::uint8_t& p = pic.row(y)[x * 3 + k];
                // Shifting by 8 divides by 256, not 255, so even under the white centre a value of
                // 200 becomes 199.
                p = std::uint8_t((p * v.row(y)[x * 3 + k]) >> 8);
            }
}

// The picture is taken by value, so the vignette darkens a private copy and the caller's photo
// stays as it was.
Bitmap ReferenceVintage(Bitmap src, const std::array<int, 5>& s, bool fullSize) {
    if (fullSize)
        ReferenceVignette(src);
    const Bitmap& paper = BuiltinPictures::instance().oldPaper();
    const int w = src.width(), h = src.height();
    std::vector<int> px(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                At(src, x, y, k, px) = src.row(y)[x * 3 + k];
    auto P = [&](int x, int y, int k) -> int& { return At(src, x, y, k, px); };
    // More blur means less weight for the pixel itself and more passes: slot 1 = 0 gives a = 255
    // and one pass, 127 gives a = 128 and 13 passes, 255 gives a = 0 and 26 passes.
    const int a = 255 - s[1], n = s[1] / 10 + 1;
    for (int pass = 0; pass < n; ++pass) {
        // The neighbours above and to the left already hold their new values when a pixel is
        // computed, so this scan order is part of the result.
        for (int y = 1; y <= h - 2; ++y)
            for (int x = 1; x <= w - 2; ++x)
                for (int k = 2; k >= 0; --k) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (dx || dy)
                                sum += P(x + dx, y + dy, k);
                    P(x, y, k) = (sum + P(x, y, k) * a) / (a + 8);
                }
        // Edge pixels have five neighbours, hence a + 5. They follow the interior and read its new
        // values; x runs from 1 to w - 2, so the corners are never written. A single row has no
        // row beside it and is left alone.
        if (h >= 2) {
            for (int x = 1; x <= w - 2; ++x)
                for (int k = 2; k >= 0; --k)
                    P(x, 0, k) = (P(x - 1, 0, k) + P(x + 1, 0, k) + P(x - 1, 1, k) + P(x, 1, k) + P(x + 1, 1, k) +
                                  P(x, 0, k) * a) / (a + 5);
            for (int x = 1; x <= w - 2; ++x)
                for (int k = 2; k >= 0; --k)
                    P(x, h - 1, k) = (P(x - 1, h - 1, k) + P(x + 1, h - 1, k) + P(x - 1, h - 2, k) + P(x, h - 2, k) +
                                      P(x + 1, h - 2, k) + P(x, h - 1, k) * a) / (a + 5);
        }
        // The side columns come last and already see the blurred top and bottom rows.
        if (w >= 2) {
            for (int y = 1; y <= h - 2; ++y)
                for (int k = 2; k >= 0; --k)
                    P(0, y, k) = (P(0, y - 1, k) + P(0, y + 1, k) + P(1, y - 1, k) + P(1, y, k) + P(1, y + 1, k) +
                                  P(0, y, k) * a) / (a + 5);
            for (int y = 1; y <= h - 2; ++y)
                for (int k = 2; k >= 0; --k)
                    P(w - 1, y, k) = (P(w - 1, y - 1, k) + P(w - 1, y + 1, k) + P(w - 2, y - 1, k) + P(w - 2, y, k) +
                                      P(w - 2, y + 1, k) + P(w - 1, y, k) * a) / (a + 5);
        }
    }
    Bitmap dst(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int R = P(x, y, 2), G = P(x, y, 1), B = P(x, y, 0);
            // The modulus is one less than the paper's size, so its last column and row are never
            // used. Only the red channel counts as grain.
            const int t = RedOf(paper.pixel(x % (paper.width() - 1), y % (paper.height() - 1)));
            // Paper darker than 190 lightens and brighter paper darkens: at slot 2 = 50, t = 100
            // gives +90 and t = 240 gives -50.
            const int d = (190 - t) * s[2] / 50;
            const int r = Clamp(R + d), g = Clamp(G + d), b = Clamp(B + d);
            // The weights for red and green add up to more than 1000, so bright pixels need the
            // clamp: white gives 351, 306 and 238, which ends as (255, 255, 238).
            const int sR = Clamp((420 * r + 769 * g + 189 * b) / 1000);
            const int sG = Clamp((349 * r + 686 * g + 168 * b) / 1000);
            const int sB = Clamp((272 * r + 534 * g + 131 * b) / 1000);
            // The unshifted R, G and B enter here, while the sepia part carries the paper grain.
            // Each term is cut to a whole number separately: 100 mixed with 100 at strength 130
            // gives 49 + 50 = 99.
            int out[3] = {(255 - s[0]) * R / 255 + s[0] * sR / 255, (255 - s[0]) * G / 255 + s[0] * sG / 255,
                          (255 - s[0]) * B / 255 + s[0] * sB / 255};
            // Grey comes from the values with grain, before sepia. With slots 220 and 140, v = 200
            // and m = 180 give 172 + 13 + 24 = 209; the clamp comes only after all three are
            // added.
            const int m = (r + g + b) / 3;
            for (int& v : out)
                v = Clamp(v * s[3] / 255 + (s[4] - 127) + m * (255 - s[3]) / 255);
            dst.setPixel(x, y, MakeColour(out[0], out[1], out[2]));
        }
    return dst;
}

// The slots hold, in order, sepia strength, blur, paper strength, the share of colour against
// grey, and brightness with 127 as neutral.
struct Case {
    int w, h;
    std::array<int, 5> slots;
    bool fullSize;
};

TEST(VintagePhoto, MatchesTheStyleAsWritten) {
    const Case cases[] = {
        {23, 17, {255, 127, 50, 220, 140}, false}, // defaults, preview
        {23, 17, {255, 127, 50, 220, 140}, true},  // defaults, full size with the vignette
        {40, 9, {0, 0, 0, 255, 127}, true},        // one light pass, no paper
        {9, 40, {130, 255, 100, 0, 20}, false},    // 26 passes with a = 0, grey, darkened
        {2, 2, {77, 33, 60, 90, 200}, true},
        {1, 6, {77, 33, 60, 90, 200}, true},
        {6, 1, {77, 33, 60, 90, 200}, false},
        {1, 1, {77, 33, 60, 90, 200}, true},
        {1500, 3, {200, 10, 100, 200, 127}, false}, // the paper repeats after 1451 columns
    };
    for (const Case& c : cases) {
        const Bitmap photo = RandomPicture(c.w, c.h, std::uint32_t(c.w * 31 + c.h), 0);
        TestContext t;
        t.settings.slots = c.slots;
        t.state.dialogVisible = !c.fullSize;
        // VintagePhoto blurs src itself, so it gets a copy and photo remains as input for the
        // reference.
        Bitmap src = photo, dst;
        VintagePhoto(src, dst, t.ctx);
        const Bitmap expected = ReferenceVintage(photo, c.slots, c.fullSize);
        EXPECT_TRUE(dst == expected) << c.w << "x" << c.h << " blur " << c.slots[1] << (c.fullSize ? " full" : " preview");
        EXPECT_FALSE(t.state.busy) << "Busy is cleared at the end";
    }
}

TEST(VintagePhoto, VignetteMatchesEveryRingDrawn) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {3, 3}, {40, 25}, {25, 40}, {301, 120}, {64, 64}}) {
        Bitmap a = RandomPicture(w, h, 7), b = a;
        Vignette(a);
        ReferenceVignette(b);
        EXPECT_TRUE(a == b) << w << "x" << h;
    }
}

TEST(VintagePhoto, PlainSettingsGiveTheBlurredPictureOrItsGrey) {
    const Bitmap photo = RandomPicture(30, 20, 3);
    TestContext t;
    t.state.dialogVisible = true;
    // Strength 0, sepia 255, neutral brightness: just the blur; the corners never change.
    t.settings.slots = {0, 255, 100, 255, 127};
    // Paper strength 100 has no effect here, since grain only reaches the result through the sepia
    // and grey parts, and both have weight 0.
    Bitmap src = photo, dst;
    VintagePhoto(src, dst, t.ctx);
    EXPECT_TRUE(dst == src);
    for (auto [x, y] : {std::pair{0, 0}, {29, 0}, {0, 19}, {29, 19}})
        EXPECT_EQ(dst.pixel(x, y), photo.pixel(x, y));
    // Sepia colouring 0: every channel is the grey level plus the brightness offset.
    t.settings.slots = {200, 0, 0, 0, 137};
    // The first call left src blurred, so it is loaded afresh. The expected grey below is then
    // read from src after the call, when it holds the blurred picture.
    src = photo;
    VintagePhoto(src, dst, t.ctx);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const Colour c = src.pixel(x, y);
            const int m = (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
            ASSERT_EQ(dst.pixel(x, y), MakeColour(Clamp(m + 10), Clamp(m + 10), Clamp(m + 10)));
        }
}

TEST(VintagePhoto, OnlyTheFullSizeRenderReportsProgressAndDarkensTheCorners) {
    const Bitmap grey(50, 40, MakeColour(200, 200, 200));
    auto render = [&](bool fullSize, int& reports) {
        TestContext t;
        t.settings.slots = {0, 0, 0, 255, 127};
        t.state.dialogVisible = !fullSize;
        t.ctx.progress.changed = [&](int) { ++reports; };
        Bitmap src = grey, dst;
        VintagePhoto(src, dst, t.ctx);
        return dst;
    };
    int fullReports = 0, previewReports = 0;
    const Bitmap full = render(true, fullReports), preview = render(false, previewReports);
    EXPECT_GT(fullReports, 0);
    EXPECT_EQ(previewReports, 0);
    // Blurring a flat 200 leaves it at 200, so a difference can only come from the vignette. The
    // centre becomes 199, and the corner has to fall below 149.
    EXPECT_LT(RedOf(full.pixel(0, 0)), RedOf(full.pixel(25, 20)) - 50);
    EXPECT_EQ(RedOf(preview.pixel(0, 0)), RedOf(preview.pixel(25, 20)));
}

TEST(VintagePhoto, BlurDivisorIsExactForEverySum) {
    // The largest divisor in the blur is 255 + 8 = 263, and the largest sum is 263 * 255 = 67065,
    // which lies inside the range tried below.
    for (std::uint32_t d = 1; d <= 263; ++d) {
        const BlurDivisor div(d);
        for (std::uint32_t n = 0; n < 65536 + 4096; ++n)
            ASSERT_EQ(div(n), n / d) << n << " / " << d;
    }
}

TEST(VintageChains, PreviewSetsAndClearsBusyAndTheFullSizeChainKeepsTheSize) {
    TestContext t;
    t.state.busy = false;
    t.state.dialogVisible = true;
    t.settings.slots = {255, 127, 50, 220, 140};
    const Bitmap photo = RandomPicture(200, 200, 2);
    Bitmap s = photo, r(200, 200);
    PreviewFrame f{s, r, photo, photo, 0, 0};
    VintagePreview(f, t.ctx);
    // Busy was clear beforehand and the preview has to leave it so, or the context would still
    // look occupied.
    EXPECT_FALSE(t.state.busy);
    EXPECT_FALSE(r == Bitmap(200, 200));

    TestContext full;
    full.settings.slots = {255, 127, 50, 220, 140};
    Bitmap drawing;
    VintageFullSize(RandomPicture(31, 17, 4), drawing, full.ctx);
    EXPECT_EQ(drawing.width(), 31);
    EXPECT_EQ(drawing.height(), 17);
}

} // namespace
