/*
 * Checks the median filter against a reference that gathers and sorts every window anew, channel
 * by channel. Both must agree exactly, including clipped windows at the borders and the rounding
 * of even counts. Picture sizes, window sizes and value ranges are varied together so that ties,
 * extremes and odd shapes are all met. The byte sort is tested on its own at the end.
 */
#include "imaging/MedianFilter.h"

#include "imaging/Error.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace limner;
using namespace limner::testing;

namespace {

// Every window gathered and sorted from scratch.
Bitmap ReferenceMedian(const Bitmap& b, int size) {
    // The division truncates, so 4 and 5 give the same window, and 0 and 1 give just the pixel
    // itself.
    const int r = size / 2;
    Bitmap out(b.width(), b.height());
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            std::vector<std::uint8_t> v[3];
            // Windows are clipped at the border instead of padded, so they shrink there: with r =
            // 1 a corner of a larger picture has 4 values, an even count.
            for (int yy = std::max(0, y - r); yy <= std::min(b.height() - 1, y + r); ++yy)
                for (int xx = std::max(0, x - r); xx <= std::min(b.width() - 1, x + r); ++xx) {
                    const Colour p = b.pixel(xx, yy);
                    v[0].push_back(std::uint8_t(RedOf(p)));
                    v[1].push_back(std::uint8_t(GreenOf(p)));
                    v[2].push_back(std::uint8_t(BlueOf(p)));
                }
            int m[3];
            for (int ch = 0; ch < 3; ++ch) {
                std::sort(v[ch].begin(), v[ch].end());
                const std::size_t n = v[ch].size();
                // The sum of the middle pair is computed as int, so it cannot overflow a byte, and
                // the division drops the half.
                m[ch] = n % 2 ? v[ch][n / 2] : (v[ch][n / 2 - 1] + v[ch][n / 2]) / 2;
            }
            out.setPixel(x, y, MakeColour(m[0], m[1], m[2]));
        }
    return out;
}

} // namespace

TEST(MedianFilter, MatchesSortedWindows) {
    for (auto [w, h] : TrickySizes()) {
        // Random bytes, and few levels including 0 and 255 (ties, extreme values).
        for (int levels : {0, 2, 5}) {
            const Bitmap b = RandomPicture(w, h, std::uint32_t(w * 17 + h * 5 + levels), levels);
            for (int size : {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 40}) {
                const Bitmap got = MedianFilter(b, size);
                ASSERT_EQ(got, ReferenceMedian(b, size)) << SizeName(w, h) << " size " << size << " levels " << levels;
            }
        }
    }
}

TEST(MedianFilter, WiderPicturesReachTheVectorPath) {
    // Interior rows longer than one vector, and lengths that end just past a vector boundary.
    for (int w : {8, 9, 10, 11, 12, 14, 19, 29, 30, 40}) {
        const Bitmap b = RandomPicture(w, 11, std::uint32_t(w));
        for (int size : {3, 5, 7, 9}) {
            ASSERT_EQ(MedianFilter(b, size), ReferenceMedian(b, size)) << w << " size " << size;
        }
    }
}

TEST(MedianFilter, EvenCountUsesTruncatedMeanOfTheMiddlePair) {
    Bitmap b(2, 2);
    b.setPixel(0, 0, MakeColour(10, 0, 255));
    b.setPixel(1, 0, MakeColour(20, 0, 255));
    b.setPixel(0, 1, MakeColour(31, 255, 254));
    b.setPixel(1, 1, MakeColour(200, 255, 0));
    const Bitmap before = b;
    // On a 2 x 2 picture a 3 x 3 window clips to the same four pixels everywhere, hence one result
    // for all.
    const Bitmap m = MedianFilter(b, 3);
    // red (20 + 31) div 2, green (0 + 255) div 2, blue (254 + 255) div 2, for every pixel.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(m.pixel(x, y), MakeColour(25, 127, 254));
    EXPECT_EQ(b, before);
}

TEST(MedianFilter, RemovesAnIsolatedSpeck) {
    Bitmap b(7, 7, MakeColour(40, 80, 120));
    b.setPixel(3, 3, kWhite);
    // The smallest window, at a corner, still has 9 pixels, and a single speck among them sorts to
    // the end, away from the middle.
    EXPECT_EQ(MedianFilter(b, 5), Bitmap(7, 7, MakeColour(40, 80, 120)));
}

TEST(MedianFilter, NegativeSizeIsRefused) {
    EXPECT_THROW(MedianFilter(Bitmap(3, 3), -1), Error);
    EXPECT_TRUE(MedianFilter(Bitmap(), 5).empty());
}

TEST(SortBytes, CountsAndRewrites) {
    std::vector<std::uint8_t> v = {5, 255, 0, 5, 17, 9, 1};
    // Only the first 5 bytes take part; the trailing 9 and 1 stay in place. The flag selects
    // ascending or descending order.
    SortBytes(v, 5, true);
    EXPECT_EQ(v, (std::vector<std::uint8_t>{0, 5, 5, 17, 255, 9, 1}));
    SortBytes(v, 7, false);
    EXPECT_EQ(v, (std::vector<std::uint8_t>{255, 17, 9, 5, 5, 1, 0}));
    SortBytes(v, 0, true);
    EXPECT_EQ(v.front(), 255);
    // A count beyond the 7 bytes held is refused.
    EXPECT_THROW(SortBytes(v, 8, true), Error);
}
