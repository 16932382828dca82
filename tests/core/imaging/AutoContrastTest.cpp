/*
 * Checks histogram equalisation and adaptive sharpening against values worked out by hand and
 * against a plain reference built on checked pixel access. The reference applies one rule both to
 * a separate destination and in place, where the order of visiting pixels matters because later
 * sums include pixels already rewritten. Refused calls must throw before they touch the picture.
 */
#include "imaging/AutoContrast.h"

#include "imaging/Error.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace limner;
using namespace limner::testing;

namespace {

int Channel(Colour p, int ch) { return ch == 0 ? RedOf(p) : ch == 1 ? GreenOf(p) : BlueOf(p); }

// Pixel by pixel through checked access: reads come from `src`, writes go to `dst`, so with the
// same picture twice the reads see what was written before.
void ReferenceAdaptiveSharpen(const Bitmap& src, Bitmap& dst, int amount) {
    // The margins of two keep the 5 x 5 window inside the picture; with a side under 5 no pixel is
    // written. Rows go top to bottom and pixels left to right, and the in-place result depends on
    // that order.
    for (int y = 2; y <= src.height() - 3; ++y)
        for (int x = 2; x <= src.width() - 3; ++x) {
            int m[3], c[3];
            for (int ch = 0; ch < 3; ++ch) {
                // The sum skips the middle column and the diagonal where l equals k: 25 - 5 - 5 +
                // 1 = 16 samples, the centre being in both. Dividing by 24 thus gives two thirds
                // of a flat channel's value.
                int s = 0;
                for (int l = -2; l <= 2; ++l)
                    for (int k = -2; k <= 2; ++k)
                        if (k != 0 && l != k)
                            s += Channel(src.pixel(x + k, y + l), ch);
                m[ch] = s / 24;
                c[ch] = Channel(src.pixel(x, y), ch);
            }
            // The signed differences are added before the absolute value is taken, so +30 in red
            // and -30 in green cancel to a strength of 0.
            const int r = std::abs((c[0] - m[0]) + (c[1] - m[1]) + (c[2] - m[2])) / 3;
            // An amount above 256 makes the divisor negative and turns the sharpening round; 256
            // itself would divide by zero.
            int v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = std::clamp(c[ch] + (r * (c[ch] - m[ch])) / (256 - amount), 0, 255);
            dst.setPixel(x, y, MakeColour(v[0], v[1], v[2]));
        }
}

} // namespace

TEST(ChannelHistograms, CountsEachChannel) {
    Bitmap b(3, 2, MakeColour(1, 2, 3));
    b.setPixel(2, 1, MakeColour(255, 2, 0));
    ChannelHistogram r, g, bl;
    // Old contents must be discarded: the 0 expected at r[0] would be 99 if the function added to
    // them.
    r.fill(99);
    ChannelHistograms(b, r, g, bl);
    EXPECT_EQ(r[1], 5u);
    EXPECT_EQ(r[255], 1u);
    EXPECT_EQ(r[0], 0u);
    EXPECT_EQ(g[2], 6u);
    EXPECT_EQ(bl[3], 5u);
    EXPECT_EQ(bl[0], 1u);
}

TEST(CumulateHistogram, RunningSum) {
    ChannelWeights w{}, c{};
    w[0] = 1.5f;
    w[3] = 2.0f;
    w[255] = 0.25f;
    CumulateHistogram(w, c);
    EXPECT_EQ(c[0], 1.5f);
    EXPECT_EQ(c[2], 1.5f);
    EXPECT_EQ(c[3], 3.5f);
    EXPECT_EQ(c[255], 3.75f);
}

TEST(EqualizeHistogram, PowerOneIsClassicEqualisation) {
    Bitmap b(4, 1);
    const int values[] = {10, 20, 30, 40};
    for (int x = 0; x < 4; ++x)
        b.setPixel(x, 0, MakeColour(values[x], 77, 77));
    EqualizeHistogram(b, 1.0f);
    // red: cumulative 1, 2, 3, 4 of total 4, times 63.75; the flat channels map to 255.
    EXPECT_EQ(b.pixel(0, 0), MakeColour(63, 255, 255));
    // 127.5 and 191.25 are truncated, not rounded.
    EXPECT_EQ(b.pixel(1, 0), MakeColour(127, 255, 255));
    EXPECT_EQ(b.pixel(2, 0), MakeColour(191, 255, 255));
    EXPECT_EQ(b.pixel(3, 0), MakeColour(255, 255, 255));
}

TEST(EqualizeHistogram, TwoValueChannel) {
    // Red uses 0 (three pixels) and 255 (one): w0 = 3^0.23 = 1.2875, w255 = 1, so 0 becomes
    // 255 * 1.2875 / 2.2875 = 143.5, truncated.
    Bitmap b(4, 1, MakeColour(0, 0, 0));
    b.setPixel(3, 0, MakeColour(255, 0, 0));
    EqualizeHistogram(b, 0.23f);
    EXPECT_EQ(RedOf(b.pixel(0, 0)), 143);
    EXPECT_EQ(RedOf(b.pixel(3, 0)), 255);

    // In single precision the top value can land just below 255: 3 and 999 pixels give
    // 255 / total * total = 254.99998.
    Bitmap c(1002, 1, MakeColour(0, 0, 0));
    for (int x = 3; x < 1002; ++x)
        c.setPixel(x, 0, MakeColour(255, 0, 0));
    EqualizeHistogram(c, 0.23f);
    // Here w0 is again 1.2875 and w255 is 999^0.23, about 4.90, so 0 becomes 255 * 1.2875 / 6.18 =
    // 53.1.
    EXPECT_EQ(RedOf(c.pixel(0, 0)), 53);
    EXPECT_EQ(RedOf(c.pixel(3, 0)), 254);
}

TEST(AdaptiveSharpen, FlatGreyBrightensFromTheFirstPixel) {
    Bitmap b(8, 8, MakeColour(90, 90, 90));
    AdaptiveSharpen(b, b, 25);
    // m = 90 * 16 div 24 = 60, r = 30, c' = 90 + 30 * 30 div 231 = 93.
    EXPECT_EQ(b.pixel(2, 2), MakeColour(93, 93, 93));
    EXPECT_EQ(b.pixel(1, 2), MakeColour(90, 90, 90));
    // Row 6 is in the margin, as the last row worked on is 8 - 3 = 5.
    EXPECT_EQ(b.pixel(5, 6), MakeColour(90, 90, 90));
    Bitmap expected(8, 8, MakeColour(90, 90, 90));
    ReferenceAdaptiveSharpen(expected, expected, 25);
    EXPECT_EQ(b, expected);

    Bitmap small = RandomPicture(4, 4, 1);
    const Bitmap before = small;
    AdaptiveSharpen(small, small, 25);
    EXPECT_EQ(small, before);
}

TEST(AdaptiveSharpen, InPlaceReadsTheRewrittenPixels) {
    for (auto [w, h] : TrickySizes()) {
        const Bitmap b = RandomPicture(w, h, std::uint32_t(w * 19 + h));
        // These amounts give divisors from 1 at 255 and -1 at 257 up to 100256 at -100000; 256 is
        // left to the refusal test.
        for (int amount : {25, 15, 200, 255, 257, 300, -5000, -100000}) {
            Bitmap inPlace = b, expected = b;
            AdaptiveSharpen(inPlace, inPlace, amount);
            ReferenceAdaptiveSharpen(expected, expected, amount);
            ASSERT_EQ(inPlace, expected) << SizeName(w, h) << " " << amount;

            Bitmap separate(w, h, kBlack), expectedSeparate(w, h, kBlack);
            AdaptiveSharpen(b, separate, amount);
            ReferenceAdaptiveSharpen(b, expectedSeparate, amount);
            ASSERT_EQ(separate, expectedSeparate) << SizeName(w, h) << " " << amount;
        }
    }
    // The difference is real: a separate destination sees only original pixels.
    const Bitmap b = RandomPicture(20, 20, 4);
    Bitmap inPlace = b, separate = b;
    AdaptiveSharpen(inPlace, inPlace, 25);
    AdaptiveSharpen(b, separate, 25);
    EXPECT_NE(inPlace, separate);
}

TEST(AdaptiveSharpen, RefusesBeforeChangingAnything) {
    Bitmap tall(6, 15002, MakeColour(90, 90, 90));
    const Bitmap before = tall;
    EXPECT_THROW(AdaptiveSharpen(tall, tall, 25), Error);
    EXPECT_EQ(tall, before);
    // The limit on height lies here: 15001 rows are accepted and sharpened, one more is refused.
    Bitmap highest(5, 15001, MakeColour(90, 90, 90));
    AdaptiveSharpen(highest, highest, 25);
    EXPECT_EQ(highest.pixel(2, 2), MakeColour(93, 93, 93));

    Bitmap b(6, 6);
    EXPECT_THROW(AdaptiveSharpen(b, b, 256), Error);
    Bitmap other(5, 6);
    EXPECT_THROW(AdaptiveSharpen(b, other, 25), Error);
}

TEST(EqualizeHistogram, PowerBeyondSinglePrecisionIsRefused) {
    Bitmap b(3, 1, MakeColour(5, 5, 5));
    const Bitmap before = b;
    EXPECT_THROW(EqualizeHistogram(b, 1e9f), Error); // 3^1e9 overflows
    EXPECT_EQ(b, before);
}
