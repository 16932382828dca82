#include "styles/PaddedMedianFilter.h"

#include "imaging/Bitmap.h"
#include "../imaging/PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::SizeName;
using limner::testing::TestContext;
using limner::testing::TrickySizes;

namespace {

// What the padded picture holds at source coordinates (x, y), -k <= x < W + k: the picture
// inside, its own first rows and columns again above and to the left (where the picture is big
// enough), white to the right and below.
Colour PaddedAt(const Bitmap& src, int k, int x, int y) {
    const int w = src.width(), h = src.height();
    const int ax = x + k, ay = y + k; // padded coordinates
    // Later draws win: (k, k), then (k, 0), then (0, k), then (0, 0).
    const int offsets[4][2] = {{k, k}, {k, 0}, {0, k}, {0, 0}};
    for (const auto& o : offsets) {
        const int sx = ax - o[0], sy = ay - o[1];
        if (sx >= 0 && sx < w && sy >= 0 && sy < h)
            return src.pixel(sx, sy);
    }
    return kWhite;
}

Bitmap ReferenceMedian(const Bitmap& src, int k) {
    k = std::clamp(k, 2, 11);
    const int q = (k * k - 1) / 2;
    Bitmap out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            std::vector<int> ch[3];
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const Colour c = PaddedAt(src, k, x - k / 2 + dx, y - k / 2 + dy);
                    ch[0].push_back(RedOf(c));
                    ch[1].push_back(GreenOf(c));
                    ch[2].push_back(BlueOf(c));
                }
            int v[3];
            for (int i = 0; i < 3; ++i) {
                std::sort(ch[i].begin(), ch[i].end());
                v[i] = ch[i][std::size_t(q - 1)]; // the q-th smallest
            }
            out.setPixel(x, y, MakeColour(v[0], v[1], v[2]));
        }
    }
    return out;
}

} // namespace

TEST(PaddedMedianFilter, MatchesTheSortedWindowOfThePaddedPicture) {
    for (auto [w, h] : TrickySizes()) {
        for (int k : {1, 2, 3, 4, 6, 11, 14}) {
            TestContext t;
            const Bitmap src = RandomPicture(w, h, std::uint32_t(w * 7 + h * 3 + k), 9);
            Bitmap dst(w, h, kBlack);
            PaddedMedianFilter(src, dst, k, 1, 1, t.ctx);
            EXPECT_EQ(dst, ReferenceMedian(src, k)) << SizeName(w, h) << " k " << k;
        }
    }
}

TEST(PaddedMedianFilter, SizeTwoTakesTheMinimumReachingUpAndLeft) {
    TestContext t;
    Bitmap src(3, 3, MakeColour(100, 100, 100));
    src.setPixel(0, 0, MakeColour(10, 20, 30));
    Bitmap dst(3, 3);
    PaddedMedianFilter(src, dst, 2, 1, 1, t.ctx);
    // (0, 0) and (1, 1) see the dark pixel (above-left padding repeats it), (2, 2) does not.
    EXPECT_EQ(dst.pixel(0, 0), MakeColour(10, 20, 30));
    EXPECT_EQ(dst.pixel(1, 1), MakeColour(10, 20, 30));
    EXPECT_EQ(dst.pixel(2, 2), MakeColour(100, 100, 100));
}

TEST(PaddedMedianFilter, CancelLeavesTheDestinationAndReportsEveryWindowRow) {
    TestContext t;
    std::vector<int> percents;
    t.ctx.progress.changed = [&](int p) {
        percents.push_back(p);
        if (percents.size() == 3)
            t.state.cancelRequested = true;
    };
    const Bitmap src = RandomPicture(20, 30, 4);
    Bitmap dst(20, 30, MakeColour(1, 2, 3));
    const Bitmap before = dst;
    PaddedMedianFilter(src, dst, 4, 1, 2, t.ctx);
    EXPECT_EQ(dst, before);
    // Rows 0, 1, 2 of 30 - 4 - 1 = 25, first of two passes.
    EXPECT_EQ(percents, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(t.yields, 3);
}
