/*
 * Checks sharpening, contrast and blur filters, which change a picture in place, against plain
 * references that read an untouched copy. The two 9 x 9 filters share PaddedCopy and
 * NeighbourMean, and their results also depend on the channel means passed in. The 3 x 3 filters
 * share ReferenceInterior and differ in the function applied to each block. Integer divisions
 * truncate at each stage, so merging or reordering them would change results. Hand-worked values
 * back up the comparison.
 */
#include "imaging/NeighbourhoodFilters.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace limner;
using namespace limner::testing;

namespace {

int Clamp(long long v) { return int(std::clamp(v, 0LL, 255LL)); }

int Channel(Colour p, int ch) { return ch == 0 ? RedOf(p) : ch == 1 ? GreenOf(p) : BlueOf(p); }

long long MeanOf(const ChannelMeans& m, int ch) { return ch == 0 ? m.red : ch == 1 ? m.green : m.blue; }

// The padded copy exactly as described: white, the picture drawn four times.
Bitmap PaddedCopy(const Bitmap& b) {
    // Later drawings cover earlier ones, so the last, at (9, 9), is complete and source pixel (x,
    // y) lies at (x + 9, y + 9). The left and top margins keep parts of the earlier drawings,
    // while the last 9 columns and rows stay white.
    Bitmap p(b.width() + 18, b.height() + 18, kWhite);
    p.draw(b, 0, 0);
    p.draw(b, 9, 0);
    p.draw(b, 0, 9);
    p.draw(b, 9, 9);
    return p;
}

// Neighbour mean of channel ch around source pixel (x, y): 81 additions, minus the centre.
int NeighbourMean(const Bitmap& padded, int x, int y, int ch) {
    int s = 0;
    // From +5 to +13 is the centre at +9 with 4 pixels on each side. Windows of the last 4 source
    // columns or rows therefore reach into the white bands.
    for (int yy = y + 5; yy <= y + 13; ++yy)
        for (int xx = x + 5; xx <= x + 13; ++xx)
            s += Channel(padded.pixel(xx, yy), ch);
    return (s - Channel(padded.pixel(x + 9, y + 9), ch)) / 80;
}

Bitmap ReferenceLocalSharpen(const Bitmap& b, int percent, const ChannelMeans& means) {
    const Bitmap padded = PaddedCopy(b);
    Bitmap out = b;
    // Stops one short in both directions; the last row and column keep the values copied into out.
    for (int y = 0; y <= b.height() - 2; ++y)
        for (int x = 0; x <= b.width() - 2; ++x) {
            int v[3];
            for (int ch = 0; ch < 3; ++ch) {
                const long long c = Channel(b.pixel(x, y), ch);
                // The local mean counts twice, the mean of the whole channel once. With c = 200, a
                // neighbour mean of 100 and a channel mean of 40, m = 240 / 3 = 80; at 50 percent
                // that gives 200 + 60 = 260, clamped to 255.
                const long long m = (2 * NeighbourMean(padded, x, y, ch) + MeanOf(means, ch)) / 3;
                v[ch] = Clamp(c + (percent * (c - m)) / 100);
            }
            out.setPixel(x, y, MakeColour(v[0], v[1], v[2]));
        }
    return out;
}

Bitmap ReferenceSelectiveContrast(const Bitmap& b, int percent, const ChannelMeans& means) {
    const Bitmap padded = PaddedCopy(b);
    Bitmap out = b;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            int c[3], d[3];
            bool smooth = true;
            for (int ch = 0; ch < 3; ++ch) {
                c[ch] = Channel(b.pixel(x, y), ch);
                d[ch] = c[ch] - NeighbourMean(padded, x, y, ch);
                // A pixel is calm only if all three channels stay within half their mean. With a
                // mean of 0, any deviation at all counts as too much.
                smooth = smooth && std::abs(d[ch]) <= MeanOf(means, ch) / 2;
            }
            int v[3];
            // One decision serves all three channels: a calm pixel moves towards its neighbour
            // mean, any other moves away from it.
            for (int ch = 0; ch < 3; ++ch)
                v[ch] = Clamp(smooth ? c[ch] - (percent * d[ch]) / 100 : c[ch] + (percent * d[ch]) / 100);
            out.setPixel(x, y, MakeColour(v[0], v[1], v[2]));
        }
    return out;
}

// 3 x 3 references on the unchanged input; f(sum of the block, centre).
template <class F>
Bitmap ReferenceInterior(const Bitmap& b, F f) {
    // Starting from a copy keeps the one-pixel border. Sums are read from b and never from out, so
    // pixels already written do not affect their neighbours.
    Bitmap out = b;
    for (int y = 1; y <= b.height() - 2; ++y)
        for (int x = 1; x <= b.width() - 2; ++x) {
            int v[3];
            for (int ch = 0; ch < 3; ++ch) {
                int s = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        s += Channel(b.pixel(x + dx, y + dy), ch);
                v[ch] = f(s, Channel(b.pixel(x, y), ch));
            }
            out.setPixel(x, y, MakeColour(v[0], v[1], v[2]));
        }
    return out;
}

int SharpenValue(int s, int c) {
    // Works at four times the scale: five times the centre minus the mean of its 8 neighbours. A
    // flat area of 100 gives 500 - 100 = 400, and 400 / 4 = 100 again. The value can reach 1275,
    // so it is limited before the final division.
    const int v = 5 * c - ((s - c) / 8);
    if (v < 0)
        return 0;
    if (v >= 1024)
        return 255;
    return v / 4;
}

Bitmap ReferenceSoftBlur(const Bitmap& b) {
    // The block mean is truncated before it is doubled, so (c + 2 * (s / 9)) / 3 must not be
    // merged into one division.
    Bitmap out = ReferenceInterior(b, [](int s, int c) { return (c + 2 * (s / 9)) / 3; });
    const int w = b.width(), h = b.height();
    auto avg = [&](Colour p, Colour q, Colour r) {
        int v[3];
        for (int ch = 0; ch < 3; ++ch)
            v[ch] = (Channel(p, ch) + Channel(q, ch) + Channel(r, ch)) / 3;
        return MakeColour(v[0], v[1], v[2]);
    };
    // Edge pixels are averaged along their own edge only: rows here, columns in the loop below.
    // The four corners belong to neither loop and keep their values.
    for (int x = 1; x <= w - 2; ++x) {
        out.setPixel(x, 0, avg(b.pixel(x - 1, 0), b.pixel(x, 0), b.pixel(x + 1, 0)));
        out.setPixel(x, h - 1, avg(b.pixel(x - 1, h - 1), b.pixel(x, h - 1), b.pixel(x + 1, h - 1)));
    }
    for (int y = 1; y <= h - 2; ++y) {
        out.setPixel(0, y, avg(b.pixel(0, y - 1), b.pixel(0, y), b.pixel(0, y + 1)));
        out.setPixel(w - 1, y, avg(b.pixel(w - 1, y - 1), b.pixel(w - 1, y), b.pixel(w - 1, y + 1)));
    }
    return out;
}

// The tests cycle through these: the default means, all zero, and two uneven sets that give each
// channel its own threshold.
const ChannelMeans kMeanSets[] = {ChannelMeans{}, ChannelMeans{0, 0, 0}, ChannelMeans{255, 10, 128},
                                  ChannelMeans{40, 200, 90}};

} // namespace

TEST(LocalSharpen, MatchesTheNaiveWindow) {
    for (auto [w, h] : TrickySizes()) {
        for (int levels : {0, 3}) {
            const Bitmap b = RandomPicture(w, h, std::uint32_t(w * 7 + h * 3 + levels), levels);
            int k = 0;
            for (int percent : {-60, 0, 10, 25, 100, 220}) {
                // The set advances with the percentage, so 100 percent uses the first set again
                // and 220 the second.
                const ChannelMeans& means = kMeanSets[k++ % 4];
                Bitmap got = b;
                LocalSharpen(got, percent, means, nullptr);
                ASSERT_EQ(got, ReferenceLocalSharpen(b, percent, means)) << SizeName(w, h) << " " << percent;
            }
        }
    }
}

TEST(LocalSharpen, LeavesTheLastRowAndColumn) {
    const Bitmap b = RandomPicture(12, 10, 21);
    Bitmap got = b;
    LocalSharpen(got, 100, ChannelMeans{}, nullptr);
    int changed = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x == 11 || y == 9)
                EXPECT_EQ(got.pixel(x, y), b.pixel(x, y));
            else
                changed += got.pixel(x, y) != b.pixel(x, y);
        }
    // 11 * 9 = 99 pixels may change; a few can keep their value by chance, so the test asks for
    // more than 80.
    EXPECT_GT(changed, 80);
}

TEST(LocalSharpen, ProcessesMessagesEvery25PaddedRowsOnlyWhileBusy) {
    const Bitmap b = RandomPicture(4, 60, 2);
    TestContext t;
    Bitmap got = b;
    LocalSharpen(got, 30, ChannelMeans{}, &t.ctx);
    EXPECT_EQ(t.yields, 2); // padded rows 25 and 50 (output rows 20 and 45)
    t.state.busy = false;
    // With busy off, a pending cancel must not cut the work short: the result is compared with the
    // full reference.
    t.state.cancelRequested = true; // never tested
    t.yields = 0;
    got = b;
    LocalSharpen(got, 30, ChannelMeans{}, &t.ctx);
    EXPECT_EQ(t.yields, 0);
    EXPECT_EQ(got, ReferenceLocalSharpen(b, 30, ChannelMeans{}));
}

TEST(SelectiveContrast, MatchesTheNaiveWindow) {
    for (auto [w, h] : TrickySizes()) {
        for (int levels : {0, 4}) {
            const Bitmap b = RandomPicture(w, h, std::uint32_t(w * 5 + h + levels), levels);
            int k = 0;
            for (int percent : {-50, 0, 30, 100}) {
                const ChannelMeans& means = kMeanSets[k++ % 4];
                Bitmap got = b;
                SelectiveContrast(got, percent, means);
                ASSERT_EQ(got, ReferenceSelectiveContrast(b, percent, means)) << SizeName(w, h) << " " << percent;
            }
        }
    }
}

TEST(SelectiveContrast, SmoothsCalmPixelsAndBoostsOthers) {
    // Flat 100 with one bright pixel; the white bands of the padding reach the last 4 columns
    // and rows, so even they deviate.
    Bitmap b(20, 20, MakeColour(100, 100, 100));
    b.setPixel(5, 5, MakeColour(200, 100, 100));
    Bitmap got = b;
    // Green and blue of the bright pixel do not deviate at all, yet it counts as not calm, because
    // red alone exceeds its limit.
    SelectiveContrast(got, 50, ChannelMeans{});
    // The bright pixel: n = (80 * 100) div 80 = 100 for every channel, dR = 100 > 116 div 2.
    EXPECT_EQ(got.pixel(5, 5), MakeColour(250, 100, 100));
    // A calm neighbour: dR = 100 - (79 * 100 + 200) div 80 = -1, smoothed back by 50 * -1 div 100 = 0.
    EXPECT_EQ(got.pixel(6, 5), MakeColour(100, 100, 100));
    // The last pixel's window holds 25 picture pixels and 56 white ones:
    // n = (25 * 100 + 56 * 255 - 100) div 80 = 208, d = -108 beyond every half mean, so it is
    // boosted: 100 + 50 * -108 div 100 = 46.
    EXPECT_EQ(got.pixel(19, 19), MakeColour(46, 46, 46));
}

TEST(Filters3x3, MatchTheNaiveSums) {
    for (auto [w, h] : TrickySizes()) {
        const Bitmap b = RandomPicture(w, h, std::uint32_t(w * 13 + h));
        // Each filter overwrites its argument, so each gets its own copy.
        Bitmap box = b, sharp = b, soft = b;
        BoxBlur3x3(box);
        Sharpen3x3(sharp);
        SoftBlur(soft);
        EXPECT_EQ(box, ReferenceInterior(b, [](int s, int) { return s / 9; })) << SizeName(w, h);
        // The sharpening reference receives the block sum with the centre included and subtracts
        // it itself.
        EXPECT_EQ(sharp, ReferenceInterior(b, SharpenValue)) << SizeName(w, h);
        EXPECT_EQ(soft, ReferenceSoftBlur(b)) << SizeName(w, h);
    }
}

TEST(Filters3x3, HandCheckedValues) {
    Bitmap b(3, 3, MakeColour(100, 0, 255));
    b.setPixel(1, 1, MakeColour(200, 255, 0));
    Bitmap sharp = b;
    Sharpen3x3(sharp);
    // red: 5 * 200 - 800 div 8 = 900 -> 225; green: 1275 -> 255; blue: 0 - 255 < 0 -> 0.
    EXPECT_EQ(sharp.pixel(1, 1), MakeColour(225, 255, 0));
    Bitmap box = b;
    BoxBlur3x3(box);
    // Red is (8 * 100 + 200) div 9 = 111, green 255 div 9 = 28, blue 8 * 255 div 9 = 226.
    EXPECT_EQ(box.pixel(1, 1), MakeColour(111, 28, 226));
    EXPECT_EQ(box.pixel(0, 1), b.pixel(0, 1));
    Bitmap soft = b;
    SoftBlur(soft);
    // interior: (200 + 2 * 111) div 3 = 140; edge midpoints average three pixels in a line.
    EXPECT_EQ(soft.pixel(1, 1), MakeColour(140, 103, 150));
    EXPECT_EQ(soft.pixel(1, 0), MakeColour(100, 0, 255));
    EXPECT_EQ(soft.pixel(0, 0), b.pixel(0, 0));
}

TEST(Filters3x3, ThinPicturesKeepTheirInterior) {
    // With only 2 rows no pixel has neighbours on all sides, so the 3 x 3 filters have nothing to
    // change.
    Bitmap wide = RandomPicture(6, 2, 1);
    const Bitmap before = wide;
    Sharpen3x3(wide);
    BoxBlur3x3(wide);
    EXPECT_EQ(wide, before);
    // SoftBlur still averages the top and bottom rows when they are 3 or more pixels wide.
    SoftBlur(wide);
    EXPECT_NE(wide, before);
    // Corners stay as they were even when the rows between them are averaged.
    EXPECT_EQ(wide.pixel(0, 0), before.pixel(0, 0));
    EXPECT_EQ(wide.pixel(5, 1), before.pixel(5, 1));
    // The same case turned on its side: 2 columns also leave no interior.
    Bitmap thin = RandomPicture(2, 6, 2);
    const Bitmap thinBefore = thin;
    Sharpen3x3(thin);
    BoxBlur3x3(thin);
    EXPECT_EQ(thin, thinBefore);
}
