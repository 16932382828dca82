/*
 * Turns retouch sliders into an ordered list of primitive steps and checks that list, its effect
 * on pixels and the preview window's geometry. RetouchChain is compared with written-out step
 * lists first; RetouchPicture is then compared with direct calls of the filters. RetouchPicture in
 * turn serves as the reference for RetouchSource, which does the work in bands and gets its
 * channel means, progress callbacks and cancel flag from the context. When several tests fail
 * together, begin with the chain, since the later ones build on it.
 */
#include "finishing/SourceRetouch.h"

#include "core/imaging/PictureFixtures.h"
#include "imaging/MedianFilter.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/Parallel.h"
#include "imaging/PixelAdjust.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;

namespace {

using P = RetouchPrimitive;

// Fills RetouchSettings by position. Because the values are plain integers, reordering that
// struct's members would still compile and would quietly swap sliders in these tests.
RetouchSettings Sliders(int luminosity, int contrast, int saturation, int blurSharpen, int simplification) {
    return {luminosity, contrast, saturation, blurSharpen, simplification};
}

// The size test has to come first: std::equal takes its length from a alone and would read past
// the end of a smaller b. Whole strides are compared, so any padding bytes at the end of a row
// count too.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.stride() * std::size_t(a.height()), b.data());
}

// The three means differ from one another, so mixing up channels can change the LocalSharpen
// result.
const ChannelMeans kMeans{90, 120, 60};

// The contrast slider picks its primitive by sign: -30 gives Contrast with -30, while 0 and above
// give LocalSharpen with twice the value, so 40 becomes 80. Simplification n above 0 puts a Median
// with n + 2 in front. On the blur side -1 to -3 give that many SoftBlur steps, and -4 and -5 put
// one or two BoxBlur steps before three SoftBlur steps. Positive values give that many Sharpen
// steps.
TEST(RetouchChain, RunsThePrimitivesForTheSlidersInOrder) {
    struct Case {
        RetouchSettings sliders;
        std::vector<RetouchStep> steps;
    };
    // A step written without a number takes the default argument. The first and fourth rows both
    // have brightness 0, one with the number and one without, so they can only both pass if that
    // default is 0.
    const std::vector<Case> cases = {
        {Sliders(0, 0, 0, 0, 0), {{P::Brightness, 0}, {P::LocalSharpen, 0}, {P::Saturation, 0}}},
        {Sliders(-20, -30, 15, 0, 0), {{P::Brightness, -20}, {P::Contrast, -30}, {P::Saturation, 15}}},
        {Sliders(0, 40, 0, 0, 0), {{P::Brightness, 0}, {P::LocalSharpen, 80}, {P::Saturation, 0}}},
        {Sliders(0, 0, 0, -1, 0), {{P::Brightness}, {P::LocalSharpen}, {P::Saturation}, {P::SoftBlur}}},
        {Sliders(0, 0, 0, -3, 0),
         {{P::Brightness}, {P::LocalSharpen}, {P::Saturation}, {P::SoftBlur}, {P::SoftBlur}, {P::SoftBlur}}},
        {Sliders(0, 0, 0, -4, 0),
         {{P::Brightness}, {P::LocalSharpen}, {P::Saturation}, {P::BoxBlur}, {P::SoftBlur}, {P::SoftBlur},
          {P::SoftBlur}}},
        {Sliders(0, 0, 0, -5, 0),
         {{P::Brightness}, {P::LocalSharpen}, {P::Saturation}, {P::BoxBlur}, {P::BoxBlur}, {P::SoftBlur},
          {P::SoftBlur}, {P::SoftBlur}}},
        {Sliders(0, 0, 0, 2, 1),
         {{P::Median, 3}, {P::Brightness}, {P::LocalSharpen}, {P::Saturation}, {P::Sharpen}, {P::Sharpen}}},
        // Positions 2 and 3 both give a 5 x 5 window (the filter raises an even size).
        {Sliders(0, 0, 0, 0, 2), {{P::Median, 4}, {P::Brightness}, {P::LocalSharpen}, {P::Saturation}}},
        {Sliders(100, 100, -100, 5, 9),
         {{P::Median, 11}, {P::Brightness, 100}, {P::LocalSharpen, 200}, {P::Saturation, -100}, {P::Sharpen},
          {P::Sharpen}, {P::Sharpen}, {P::Sharpen}, {P::Sharpen}}},
    };
    for (const Case& c : cases) {
        const RetouchSettings& s = c.sliders;
        EXPECT_EQ(RetouchChain(s), c.steps) << s.luminosity << " " << s.contrast << " " << s.saturation << " "
                                            << s.blurSharpen << " " << s.simplification;
    }
}

TEST(RetouchPicture, CallsEachPrimitiveWithItsArguments) {
    const Bitmap original = RandomPicture(37, 29, 5);
    // Simplification 3 asks for a window of 3 + 2 = 5. The median must run before the adjustments,
    // as these filters do not commute.
    Bitmap expected = MedianFilter(original, 5);
    AdjustBrightness(expected, 25);
    AdjustContrast(expected, 127, -40);
    AdjustSaturation(expected, 30, nullptr);
    // Blur position -4 is one box blur followed by three soft blurs.
    BoxBlur3x3(expected);
    SoftBlur(expected);
    SoftBlur(expected);
    SoftBlur(expected);
    Bitmap picture = original;
    RetouchPicture(picture, Sliders(25, -40, 30, -4, 3), kMeans);
    EXPECT_TRUE(SamePixels(picture, expected));

    // The calls work in place, so both bitmaps start again from the original.
    expected = original;
    AdjustBrightness(expected, -10);
    // Contrast 25 is not negative, so it becomes local sharpening with 2 * 25 = 50.
    LocalSharpen(expected, 50, kMeans, nullptr);
    // Saturation 0 is still called, because the chain contains that step at any slider position.
    AdjustSaturation(expected, 0, nullptr);
    Sharpen3x3(expected);
    picture = original;
    RetouchPicture(picture, Sliders(-10, 25, 0, 1, 0), kMeans);
    EXPECT_TRUE(SamePixels(picture, expected)) << "the local sharpening reads the source's means";
}

// Banding and threading must not show in the result: a filter that looks at neighbouring rows has
// to see the same pixels at a band's border as it does when the whole picture is done at once.
TEST(RetouchSource, GivesThePreviewChainsBytesInAnyBandSize) {
    // Simplification 9 gives a median window of 11, the widest here. That is larger than at least
    // one side of each of the 9 x 3, 1 x 14 and 23 x 1 pictures, so their windows reach over
    // opposite edges at once.
    const std::vector<RetouchSettings> settings = {Sliders(30, 20, -25, 3, 9), Sliders(-15, -50, 40, -5, 4),
                                                   Sliders(0, 0, 0, 0, 1), Sliders(0, 0, 0, 0, 6)};
    for (auto [w, h] : {std::pair{41, 57}, std::pair{9, 3}, std::pair{1, 14}, std::pair{23, 1}, std::pair{12, 100}}) {
        const Bitmap source = RandomPicture(w, h, std::uint32_t(w * h), 6);
        for (const RetouchSettings& s : settings) {
            Bitmap expected = source;
            RetouchPicture(expected, s, kMeans);
            // Band sizes count pixels, not rows. One pixel is less than a row in the wider
            // pictures, 3 * w and 10 * w are whole rows, and 1 << 20 exceeds the largest picture
            // (41 * 57 = 2337), leaving it in one band.
            for (long long band : {1LL, 3LL * w, 10LL * w, 1LL << 20})
                for (int threads : {1, 3}) {
                    // The object needs a name to last until the end of the loop body; a temporary
                    // would be gone before RetouchSource runs.
                    const ParallelScope scope(threads);
                    TestContext t;
                    // RetouchSource reads the means from the context, while RetouchPicture got
                    // them as an argument. Unless both are the same, the settings with local
                    // sharpening differ.
                    t.ctx.sourceMeans = kMeans;
                    Bitmap result;
                    ASSERT_TRUE(RetouchSource(source, result, s, t.ctx, band));
                    EXPECT_TRUE(SamePixels(result, expected)) << w << "x" << h << " median " << s.simplification
                                                              << ", bands of " << band << " pixels, " << threads
                                                              << " threads";
                }
        }
    }
}

TEST(RetouchSource, ReportsProgressAndYieldsEvenWithTheParametersDialogShown) {
    const Bitmap source = RandomPicture(64, 80, 3);
    TestContext t;
    t.state.dialogVisible = true;
    std::vector<int> percents;
    int started = 0;
    t.ctx.progress.started = [&] { ++started; };
    t.ctx.progress.changed = [&](int p) { percents.push_back(p); };
    Bitmap result;
    // Bands of 64 * 8 pixels are eight rows, so the 80 rows make ten bands.
    ASSERT_TRUE(RetouchSource(source, result, Sliders(10, 10, 10, 2, 9), t.ctx, 64 * 8));
    EXPECT_EQ(started, 1);
    EXPECT_GT(t.yields, 10) << "one check point per median band at least";
    // This must be an ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(percents.empty());
    // Sorted allows repeats: a percentage may be reported twice but must not go back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GE(percents.back(), 99);
    EXPECT_LE(percents.back(), 100);
}

TEST(RetouchSource, StopsAtTheCheckPointThatSeesTheCancel) {
    const Bitmap source = RandomPicture(50, 60, 8);
    for (int stopAt : {1, 3, 12}) {
        TestContext t;
        // This replaces the context's own yield callback, so it has to do the counting itself. The
        // cancel is raised inside the yield, as a click handled there would do.
        t.ctx.yield = [&] {
            if (++t.yields == stopAt)
                t.state.cancelRequested = true;
        };
        Bitmap result;
        EXPECT_FALSE(RetouchSource(source, result, Sliders(20, 20, 20, -2, 8), t.ctx, 50 * 4));
        // One more check point after the cancel would yield again and make the count stopAt + 1.
        EXPECT_EQ(t.yields, stopAt) << "no work after the cancel";
    }
}

// The new origin is the old one minus the mouse's travel, held between 0 and the side minus 150,
// or at 0 where that is negative. From 110, a travel of -30 gives 140; from 600, a travel of -90
// gives 690, which is cut to 800 - 150 = 650.
TEST(RetouchPreview, DragMovesTheWindowAgainstTheMouseAndClampsIt) {
    struct Case {
        RetouchOrigin from;
        int dx, dy, w, h;
        RetouchOrigin to;
    };
    const std::vector<Case> cases = {
        {{110, 0}, -30, -20, 800, 600, {140, 20}},  // the picture follows the mouse
        {{110, 0}, 200, 10, 800, 600, {0, 0}},      // past the left and top edges
        {{600, 400}, -90, -90, 800, 600, {650, 450}}, // past the right and bottom edges
        {{110, 0}, -5, -5, 100, 120, {0, 0}},       // sides shorter than the window stay at 0
        {{110, 0}, 0, 0, 260, 150, {110, 0}},       // exactly the window's size
        {{10, 40}, 0, 0, 140, 700, {0, 40}},
    };
    // Only the difference between the two mouse positions counts; 50, 50 is an arbitrary start.
    for (const Case& c : cases)
        EXPECT_EQ(DragRetouchOrigin(c.from, 50, 50, 50 + c.dx, 50 + c.dy, c.w, c.h), c.to)
            << c.from.x << "," << c.from.y << " by " << c.dx << "," << c.dy << " on " << c.w << "x" << c.h;
}

TEST(RetouchPreview, CropsTheSourceAndDrawsTwoBlackOutlines) {
    const Bitmap source = RandomPicture(200, 160, 4);
    Bitmap preview;
    // The source is 200 wide, so a crop from 110 has 90 columns of picture. Preview column 89
    // shows source column 199, and column 90 is the first one filled with grey.
    CopyRetouchCrop(source, {110, 0}, preview);
    ASSERT_EQ(preview.width(), kRetouchPreviewSize);
    ASSERT_EQ(preview.height(), kRetouchPreviewSize);
    EXPECT_EQ(preview.pixel(0, 0), source.pixel(110, 0));
    EXPECT_EQ(preview.pixel(89, 149), source.pixel(199, 149));
    EXPECT_EQ(preview.pixel(90, 10), MakeColour(128, 128, 128)) << "beyond the source's right edge";

    // Two outlines, each one pixel wide, cover rows and columns 0, 1, 148 and 149. The pixels from
    // 2 to 147 must still show the crop.
    DrawRetouchFrame(preview);
    for (int i : {0, 1, 148, 149})
        for (int j = 0; j < kRetouchPreviewSize; ++j) {
            EXPECT_EQ(preview.pixel(i, j), kBlack);
            EXPECT_EQ(preview.pixel(j, i), kBlack);
        }
    EXPECT_EQ(preview.pixel(2, 2), source.pixel(112, 2));
    EXPECT_EQ(preview.pixel(2, 147), source.pixel(112, 147));
}

} // namespace
