#include "styles/BlockMerging.h"

#include "imaging/Bitmap.h"
#include "../imaging/PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::SizeName;
using limner::testing::TrickySizes;

namespace {

// The sweep told pixel by pixel, as the block grid is described.
void ReferenceSweep(Bitmap& b, int offset, int base) {
    for (int yy = 0; yy <= (b.height() >> 1) - 2; ++yy) {
        for (int xx = 0; xx <= (b.width() >> 1) - 2; ++xx) {
            const int c = 2 * xx + offset, r = 2 * yy + offset;
            const int px[4][2] = {{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}};
            Colour p[4];
            for (int k = 0; k < 4; ++k)
                p[k] = b.pixel(px[k][0], px[k][1]);
            const int t = base + (RedOf(p[0]) + GreenOf(p[0]) + BlueOf(p[0])) / 30;
            bool join[4] = {true, false, false, false};
            int n = 1, sr = RedOf(p[0]), sg = GreenOf(p[0]), sb = BlueOf(p[0]);
            for (int k = 1; k < 4; ++k) {
                const int d = std::max({2 * std::abs(RedOf(p[k]) - RedOf(p[0])), std::abs(GreenOf(p[k]) - GreenOf(p[0])),
                                        std::abs(BlueOf(p[k]) - BlueOf(p[0]))});
                if (t > d) {
                    join[k] = true;
                    ++n;
                    sr += RedOf(p[k]);
                    sg += GreenOf(p[k]);
                    sb += BlueOf(p[k]);
                }
            }
            auto mean = [n](int s) { return std::min(s / n + (s % n > n / 2 ? 1 : 0), 255); };
            for (int k = 0; k < 4; ++k)
                if (join[k] && n > 1)
                    b.setPixel(px[k][0], px[k][1], MakeColour(mean(sr), mean(sg), mean(sb)));
        }
    }
}

Bitmap Merged(const Bitmap& picture, int sweeps, int base) {
    BlockMerger merger(picture);
    for (int k = 0; k < sweeps; ++k)
        merger.sweep(k % 2, base);
    Bitmap out(picture.width(), picture.height(), kBlack);
    merger.writeBack(out);
    return out;
}

// The same sweeps as one wave down the picture.
Bitmap MergedAsWave(const Bitmap& picture, int sweeps, int base) {
    BlockMerger merger(picture);
    merger.sweeps(sweeps, base);
    Bitmap out(picture.width(), picture.height(), kBlack);
    merger.writeBack(out);
    return out;
}

} // namespace

TEST(BlockMerging, SweepsMatchTheBlockByBlockDescription) {
    // Few levels make near-equal neighbours (and so merges of every group size) common.
    for (auto [w, h] : TrickySizes()) {
        for (int base : {-25, 15, 60, 230}) {
            const Bitmap picture = RandomPicture(w, h, std::uint32_t(w * 131 + h), 6);
            Bitmap expected = picture;
            for (int k = 0; k < 5; ++k)
                ReferenceSweep(expected, k % 2, base);
            EXPECT_EQ(Merged(picture, 5, base), expected) << SizeName(w, h) << " base " << base;
            EXPECT_EQ(MergedAsWave(picture, 5, base), expected) << SizeName(w, h) << " base " << base;
        }
    }
    // Wide rows go 16 and 8 blocks at a time; the thresholds of the extreme bases leave bytes.
    const Bitmap wide = RandomPicture(203, 12, 9, 9);
    for (int base : {-300, -25, 0, 15, 40, 230, 231, 400}) {
        Bitmap expected = wide;
        for (int k = 0; k < 4; ++k)
            ReferenceSweep(expected, k % 2, base);
        EXPECT_EQ(Merged(wide, 4, base), expected) << "base " << base;
        EXPECT_EQ(MergedAsWave(wide, 4, base), expected) << "base " << base;
    }
}

TEST(BlockMerging, MeansRoundHalfDownAndRedCountsDouble) {
    struct Case {
        Colour p0, p1, p2, p3;
        int base;
        Colour expected0;
        const char* what;
    };
    const Colour k90 = MakeColour(90, 90, 90);
    const Case cases[] = {
        // base 15 on black: T = 15, so green and blue may differ by 14 and red by 7.
        {kBlack, MakeColour(7, 14, 14), MakeColour(8, 0, 0), MakeColour(0, 15, 0), 15, MakeColour(3, 7, 7), "black joins only close pixels"},
        // n = 2: 91 div 2 = 45, remainder 1 is not above 1.
        {MakeColour(45, 90, 90), MakeColour(46, 90, 90), MakeColour(200, 0, 0), MakeColour(200, 0, 0), 15, MakeColour(45, 90, 90), "pairs round down"},
        // n = 3: 5 div 3 = 1 remainder 2 rounds up; 4 div 3 = 1 remainder 1 does not.
        {MakeColour(1, 1, 90), MakeColour(2, 2, 90), MakeColour(2, 1, 90), MakeColour(250, 0, 0), 15, MakeColour(2, 1, 90), "triples round above a third"},
        // n = 4: 362 div 4 remainder 2 stays down, 363 remainder 3 goes up.
        {k90, MakeColour(90, 91, 90), MakeColour(91, 90, 91), MakeColour(91, 91, 92), 15, MakeColour(90, 90, 91), "quads round above a half"},
        // T = base + 9 = 0 on grey 90 with base -9: nothing joins.
        {k90, k90, k90, k90, -9, k90, "T of 0 joins nothing"},
    };
    for (const Case& c : cases) {
        Bitmap b(2, 2);
        b.setPixel(0, 0, c.p0);
        b.setPixel(1, 0, c.p1);
        b.setPixel(0, 1, c.p2);
        b.setPixel(1, 1, c.p3);
        // A 2 x 2 picture has no block; grow it with far-off colours so one block at (0, 0) runs.
        Bitmap big(4, 4, MakeColour(255, 0, 255));
        big.draw(b, 0, 0);
        const Bitmap out = Merged(big, 1, c.base);
        EXPECT_EQ(out.pixel(0, 0), c.expected0) << c.what;
    }
}
