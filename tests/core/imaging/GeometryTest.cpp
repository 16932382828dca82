/*
 * Checks resizing, turning and tile copying of bitmaps, mostly by demanding exact equality with
 * slow reference versions written out here pixel by pixel. Since not one colour value may differ,
 * a change of rounding or of the order of arithmetic in the fast code shows up as a failure. The
 * references lean on MulDiv and std::nearbyint, so MulDiv has its own table of literal results and
 * RoundHalfEven is held against std::nearbyint. Random pictures come from fixed seeds, which makes
 * a failure repeatable. Hand-computed pixels stand beside the references, so that an error shared
 * by both would still be noticed.
 */
#include "imaging/Geometry.h"

#include "imaging/Error.h"
#include "imaging/Parallel.h"
#include "imaging/PixelMath.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace limner;
using namespace limner::testing;

namespace {

int Channel(Colour p, int ch) { return ch == 0 ? RedOf(p) : ch == 1 ? GreenOf(p) : BlueOf(p); }

// The resize written out pixel by pixel with MulDiv.
Bitmap ReferenceResample(const Bitmap& src, int dw, int dh) {
    // Positions are 16.16 fixed point: the high bits pick the source pixel, the low 16 bits are
    // the fraction towards its right or lower neighbour.
    Bitmap dst(dw, dh);
    const int sw = src.width(), sh = src.height();
    // The step divides by dw, not dw - 1, so the last target column normally falls short of the
    // last source column: 2 -> 4 columns gives 16384 and positions 0, 0.25, 0.5 and 0.75.
    const long long xStep = MulDiv(sw - 1, 65536, dw), yStep = MulDiv(sh - 1, 65536, dh);
    long long yPos = 0;
    for (int y = 0; y < dh; ++y, yPos += yStep) {
        const int sy = int(yPos >> 16), sy2 = sy < sh - 1 ? sy + 1 : sy;
        // The two row weights add up to 65537, not 65536. A flat channel still keeps its value:
        // 255 * 65537 >> 16 is 255, so no result can leave the byte range.
        const int wyLower = int(yPos & 0xFFFF) + 1, wyUpper = 65536 - int(yPos & 0xFFFF);
        long long xPos = 0;
        for (int x = 0; x < dw; ++x, xPos += xStep) {
            const int sx = int(xPos >> 16), sx2 = sx < sw - 1 ? sx + 1 : sx, fx = int(xPos & 0xFFFF);
            // Only w2 and w4 are rounded; w1 and w3 take the remainder, so each pair adds up
            // exactly to its row weight. Rounding all four on their own could change the sum.
            const int w2 = MulDiv(fx, wyUpper, 65536), w1 = wyUpper - w2;
            const int w4 = MulDiv(fx, wyLower, 65536), w3 = wyLower - w4;
            int v[3];
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = (Channel(src.pixel(sx, sy), ch) * w1 + Channel(src.pixel(sx2, sy), ch) * w2 +
                         Channel(src.pixel(sx, sy2), ch) * w3 + Channel(src.pixel(sx2, sy2), ch) * w4) >> 16;
            dst.setPixel(x, y, MakeColour(v[0], v[1], v[2]));
        }
    }
    return dst;
}

// The rotation written out with std::nearbyint.
Bitmap ReferenceRotate(const Bitmap& src, double angle) {
    // The angle is negated because the loops work backwards, looking up the source pixel for each
    // target pixel. That way no target pixel is left without a value.
    const double a = -angle * std::numbers::pi / 180, s = std::sin(a), c = std::cos(a);
    const int w = src.width(), h = src.height();
    // Each product is rounded before the sum. Rounding the sum instead could give a size one pixel
    // off.
    const int nw = int(std::abs(std::nearbyint(h * s)) + std::abs(std::nearbyint(w * c)));
    const int nh = int(std::abs(std::nearbyint(s * w)) + std::abs(std::nearbyint(h * c)));
    // Two columns and two rows are dropped from the computed size, and the clamp keeps tiny
    // pictures from going negative: 1 x 1 at angle 0 gives -1, hence 0.
    Bitmap dst(std::max(0, nw - 2), std::max(0, nh - 2));
    for (int r = 0; r < dst.height(); ++r) {
        // Coordinates are doubled and made odd so that they name pixel centres in whole numbers,
        // measured from the middle of the picture.
        const int A = 2 * (r - (nh - h) / 2 - h / 2) + 1;
        for (int k = 0; k < dst.width(); ++k) {
            const int E = 2 * (k - (nw - w) / 2 - w / 2) + 1;
            // For 9 x 6 turned by 90, target pixel (0, 0) has E = -5 and A = -7, so g = -7 and l =
            // 5. That leads to source pixel (0, 5), the bottom left corner: positive angles turn
            // clockwise.
            const int g = int(std::nearbyint(c * E - s * A)), l = int(std::nearbyint(s * E + c * A));
            // The integer division cuts towards zero, so g = 0 and g = 1 both land on w / 2. A
            // floor or a shift would pick another pixel for g = 0.
            const int sx = w / 2 + (g - 1) / 2, sy = h / 2 + (l - 1) / 2;
            dst.setPixel(k, r, sx >= 0 && sx < w && sy >= 0 && sy < h ? src.pixel(sx, sy) : kWhite);
        }
    }
    return dst;
}

} // namespace

// Besides the halves, the table fixes the failure value -1, for a zero divisor and for a quotient
// that does not fit an int. In the last case the product passes 32 bits but the quotient fits, so
// the product must be formed in a wider type.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case { int a, b, c, expected; };
    for (const Case& k : {Case{3, 1, 2, 2}, Case{-3, 1, 2, -2}, Case{5, 1, 2, 3}, Case{7, 1, 3, 2},
                          Case{8, 1, 3, 3}, Case{3, -1, -2, 2}, Case{-8, 1, 3, -3}, Case{1, 1, 0, -1},
                          Case{65536, 65536, 1, -1}, Case{65535, 65536, 4000, 1073725}}) {
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << " * " << k.b << " / " << k.c;
    }
}

TEST(ResampleBilinear, TwoByTwoToFourByFour) {
    Bitmap src(2, 2);
    src.setPixel(0, 0, MakeColour(0, 10, 255));
    src.setPixel(1, 0, MakeColour(200, 10, 255));
    src.setPixel(0, 1, MakeColour(100, 10, 255));
    src.setPixel(1, 1, MakeColour(40, 10, 255));
    Bitmap dst(4, 4, kBlack);
    ResampleBilinear(src, dst);
    // Steps of 16384: the first row blends the first source row only (0, 50, 100, 150), the first
    // column the first source column only (0, 25, 50, 75); flat channels stay flat.
    const int firstRow[] = {0, 50, 100, 150}, firstColumn[] = {0, 25, 50, 75};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dst.pixel(i, 0), MakeColour(firstRow[i], 10, 255)) << i;
        EXPECT_EQ(dst.pixel(0, i), MakeColour(firstColumn[i], 10, 255)) << i;
    }
    // The hand-made numbers above vouch for the formula too, which the later tests rely on alone.
    EXPECT_EQ(dst, ReferenceResample(src, 4, 4));
}

TEST(ResampleBilinear, MatchesTheFormula) {
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {7, 3}, {40, 31}, {3, 100}};
    const std::pair<int, int> targets[] = {{1, 1}, {4, 4}, {3, 9}, {13, 2}, {17, 23}, {250, 7}, {9, 131}};
    for (int threads : {1, 3}) {
        const ParallelScope scope(threads); // the rows of the tallest target in bands
        for (auto [sw, sh] : sizes) {
            const Bitmap src = RandomPicture(sw, sh, std::uint32_t(sw * 3 + sh));
            for (auto [dw, dh] : targets) {
                // Equal sizes are a plain copy, tested separately. The formula would not give one:
                // 5 -> 5 columns steps by 52429, less than a whole pixel, and blends neighbours.
                if (dw == sw && dh == sh)
                    continue;
                Bitmap dst(dw, dh);
                ResampleBilinear(src, dst);
                ASSERT_EQ(dst, ReferenceResample(src, dw, dh))
                    << SizeName(sw, sh) << " -> " << SizeName(dw, dh) << " on " << threads << " threads";
            }
        }
    }
}

TEST(ResampleBilinear, StrongEnlargementStaysInsideTheSource) {
    // 2 -> 1000 columns: rounding of the step carries the last columns onto the last source
    // column, which then stands in for its own right neighbour.
    Bitmap src(2, 1);
    src.setPixel(0, 0, MakeColour(0, 0, 0));
    src.setPixel(1, 0, MakeColour(250, 250, 250));
    Bitmap dst(1000, 1);
    ResampleBilinear(src, dst);
    // The step 65.536 is rounded up to 66, so column 993 already stands at 65538, past the start
    // of source column 1. Reading a right neighbour there would go outside the row.
    EXPECT_EQ(dst.pixel(999, 0), MakeColour(250, 250, 250));
    EXPECT_EQ(dst, ReferenceResample(src, 1000, 1));
}

TEST(ResampleBilinear, EqualSizesEmptyAndInvalid) {
    const Bitmap src = RandomPicture(5, 4, 3);
    Bitmap same(5, 4, kBlack);
    ResampleBilinear(src, same);
    EXPECT_EQ(same, src);
    // A target without pixels is accepted and keeps its size, while an empty source for a real
    // target is an error.
    Bitmap none(0, 3);
    ResampleBilinear(src, none);
    EXPECT_EQ(none.width(), 0);
    Bitmap dst(3, 3);
    EXPECT_THROW(ResampleBilinear(Bitmap(), dst), Error);
}

// Each pixel's colour holds its own coordinates, so a misplaced pixel is recognised. The exact
// positions are checked first because a round trip alone would also pass with both directions
// swapped.
TEST(Rotate90, MapsAndRoundTrips) {
    Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            b.setPixel(x, y, MakeColour(x, y, 7));
    b.setBrush(MakeColour(1, 2, 3));
    Bitmap right = b;
    Rotate90(right, 90);
    ASSERT_EQ(right.width(), 2);
    ASSERT_EQ(right.height(), 3);
    // The old left column, bottom to top, is the new top row.
    EXPECT_EQ(right.pixel(0, 0), b.pixel(0, 1));
    EXPECT_EQ(right.pixel(1, 0), b.pixel(0, 0));
    EXPECT_EQ(right.pixel(0, 2), b.pixel(2, 1));
    EXPECT_EQ(right.brush(), MakeColour(1, 2, 3));
    Bitmap left = b;
    Rotate90(left, -90);
    // The old right column, top to bottom, is the new top row.
    EXPECT_EQ(left.pixel(0, 0), b.pixel(2, 0));
    EXPECT_EQ(left.pixel(1, 0), b.pixel(2, 1));
    EXPECT_EQ(left.pixel(0, 2), b.pixel(0, 0));

    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 9}, {70, 131}, {130, 65}}) {
        const Bitmap start = RandomPicture(w, h, std::uint32_t(w + h));
        Bitmap turned = start;
        Rotate90(turned, 90);
        Rotate90(turned, -90);
        EXPECT_EQ(turned, start) << SizeName(w, h);
        Rotate90(turned, 0); // any other angle turns counter-clockwise
        Rotate90(turned, 90);
        EXPECT_EQ(turned, start) << SizeName(w, h);
    }
}

// At angle 0 the missing two columns and rows come off the right and bottom, so the remaining
// pixels keep their coordinates. A quarter turn swaps the sides before the same loss: 9 x 6
// becomes 4 x 7.
TEST(RotateByAngle, ZeroAndQuarterTurnSizes) {
    const Bitmap src = RandomPicture(9, 6, 5);
    Bitmap dst;
    RotateByAngle(src, dst, 0, nullptr);
    ASSERT_EQ(dst.width(), 7);
    ASSERT_EQ(dst.height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(dst.pixel(x, y), src.pixel(x, y));
    RotateByAngle(src, dst, 90, nullptr);
    EXPECT_EQ(dst.width(), 4);
    EXPECT_EQ(dst.height(), 7);
    RotateByAngle(Bitmap(1, 1), dst, 0, nullptr); // smaller than the two lost rows: empty
    EXPECT_TRUE(dst.empty());
    EXPECT_THROW(RotateByAngle(src, dst, std::nan(""), nullptr), Error);
}

TEST(RotateByAngle, FortyFiveDegreesLeavesWhiteCorners) {
    // The source is wholly black, so any white pixel in the result must be the filler for places
    // outside the source.
    const Bitmap src(40, 40, kBlack);
    Bitmap dst;
    RotateByAngle(src, dst, 45, nullptr);
    const int w = dst.width(), h = dst.height();
    EXPECT_EQ(w, 54); // Round(40 * 0.7071) = 28: 28 + 28 - 2
    EXPECT_EQ(h, 54);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {5, 5}})
        EXPECT_EQ(dst.pixel(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(dst.pixel(w / 2, h / 2), kBlack);
    EXPECT_EQ(dst.pixel(w / 2, 2), kBlack);
}

TEST(RotateByAngle, MatchesTheFormula) {
    for (auto [w, h] : TrickySizes()) {
        const Bitmap src = RandomPicture(w, h, std::uint32_t(w * 11 + h));
        for (double angle : {0.0, 1.0, -17.0, 40.0, -40.0, 45.0, 90.0, 135.0, 180.0, 270.0, 359.0, 33.5}) {
            Bitmap dst;
            RotateByAngle(src, dst, angle, nullptr);
            ASSERT_EQ(dst, ReferenceRotate(src, angle)) << SizeName(w, h) << " " << angle;
        }
    }
    Bitmap same = RandomPicture(12, 8, 1); // src and dst may be the same picture
    const Bitmap expected = ReferenceRotate(same, 30);
    RotateByAngle(same, same, 30, nullptr);
    EXPECT_EQ(same, expected);
}

TEST(RotateByAngle, CancelKeepsTheRowsProduced) {
    const Bitmap src = RandomPicture(30, 25, 2);
    const Bitmap full = ReferenceRotate(src, 20);
    TestContext t;
    // This replaces the counting yield of the fixture. The cancel is raised from inside the yield,
    // so a count of 1 shows that the loop looks at the flag right after yielding.
    t.ctx.yield = [&] { ++t.yields; t.state.cancelRequested = true; };
    Bitmap dst(2, 2, kBlack);
    RotateByAngle(src, dst, 20, &t.ctx);
    ASSERT_EQ(dst.width(), full.width());
    // Rows are made from the bottom; the first yield comes before the last row divisible by 10.
    const int stop = (full.height() - 1) / 10 * 10;
    EXPECT_EQ(t.yields, 1);
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            // Rows that were not reached show what resizing the target left there: its old 2 x 2
            // black corner, and white in the area gained.
            const Colour expected = y > stop ? full.pixel(x, y) : (x < 2 && y < 2 ? kBlack : kWhite);
            ASSERT_EQ(dst.pixel(x, y), expected) << x << "," << y;
        }

    TestContext preview; // no messages in the preview, but the cancel is still seen
    preview.state.dialogVisible = true;
    preview.state.cancelRequested = true;
    RotateByAngle(src, dst, 20, &preview.ctx);
    EXPECT_EQ(preview.yields, 0);
}

TEST(CopyImageTile, CopiesOneTileOfTheGrid) {
    Bitmap strip(6, 4); // 3 x 2 tiles of 2 x 2
    // Blue carries the tile number, counted along the rows, so a pixel from the wrong tile is
    // noticed.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            strip.setPixel(x, y, MakeColour(x, y, (x / 2) + 3 * (y / 2)));
    Bitmap dst(5, 5, kBlack);
    // Column 2, row 1, counted from 0: the tile starts at pixel (4, 2) and has number 2 + 3 * 1 =
    // 5. The target keeps its size and its pixels outside the tile.
    CopyImageTile(strip, dst, 2, 2, 2, 1);
    EXPECT_EQ(dst.pixel(0, 0), MakeColour(4, 2, 5));
    EXPECT_EQ(dst.pixel(1, 1), MakeColour(5, 3, 5));
    EXPECT_EQ(dst.pixel(2, 0), kBlack);
    EXPECT_EQ(dst.width(), 5);
    CopyImageTile(strip, strip, 2, 2, 1, 1); // a tile of the picture itself
    EXPECT_EQ(strip.pixel(0, 0), MakeColour(2, 2, 4));
    EXPECT_EQ(strip.pixel(1, 1), MakeColour(3, 3, 4));
}

TEST(RoundHalfEven, AgreesWithNearbyint) {
    // 0.49999999999999994 is the largest double below one half: adding 0.5 and taking the floor
    // would wrongly give 1. The comparison cannot tell -0.0 from 0.0.
    for (double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 1e6 + 0.5, -1e6 - 0.5, 0.49999999999999994, 3.0, -0.0}) {
        EXPECT_EQ(RoundHalfEven(v), std::nearbyint(v)) << v;
    }
    Rng rng(3);
    for (int i = 0; i < 10000; ++i) {
        const double v = (rng.RandomFloat() - 0.5) * 1e6;
        ASSERT_EQ(RoundHalfEven(v), std::nearbyint(v)) << v;
    }
}
