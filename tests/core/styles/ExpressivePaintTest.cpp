/*
 * Checks the brush-stroke painter by exact bitmap comparison with a slow, plain model of one pass.
 * ReferencePass first lays jittered strokes pixel by pixel while filling a table of best brush
 * matches, then goes through that table cell by cell for a second layer. Both sides must draw
 * random numbers in the same order, since a single extra draw shifts every later stroke. The
 * whole-style tests then build their expected picture from the pass and the sharpening filters,
 * and cover cancelling, odd sizes and the chain entry points.
 */
#include "styles/ExpressivePaint.h"

#include "../imaging/PictureFixtures.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "resources/BuiltinPictures.h"
#include "styles/Chains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

using namespace limner;
using limner::testing::TestContext;

namespace {

// ReferencePass seeds from the sum of these, 445 here. Slot 1 sets how long strokes pause after a
// very good fit, and slot 2 how loose a fit may be.
constexpr std::array<int, 5> kDefaults = {50, 25, 70, 85, 215};

// The sample is stretched to w by h without keeping its proportions.
Bitmap SmallPhoto(int w, int h) {
    Bitmap b(w, h);
    ResampleBilinear(BuiltinPictures::instance().samplePhoto(), b);
    return b;
}

// Tiles are counted along rows of five, so k = 11 is column 1, row 2 and k = 36 is column 1, row
// 7.
Bitmap StripTile(int k) {
    Bitmap tile(250, 250);
    CopyImageTile(BuiltinPictures::instance().brushStrip(), tile, 250, 250, k % 5, k / 5);
    return tile;
}

// A dark ellipse of 60 x 30 on white, loaded as a custom brush.
Bitmap EllipseBrush() {
    Bitmap image(60, 30, kWhite);
    Canvas c(image);
    c.setBrush(MakeColour(40, 40, 40));
    c.setPen(MakeColour(120, 120, 120), 1);
    c.Ellipse(0, 0, 60, 30);
    return CustomBrushSquare(image);
}

// Flat blocks: costs of zero everywhere inside them, so the cell search meets ties.
Bitmap Blocks(int w, int h) {
    Bitmap b(w, h, MakeColour(200, 180, 150));
    // The second rectangle overwrites part of this one: at 90 x 70 this covers x 0..44, y 0..34,
    // and the other starts at (30, 23).
    b.fillRect({0, 0, w / 2, h / 2}, MakeColour(30, 60, 90));
    b.fillRect({w / 3, h / 3, w, h}, MakeColour(120, 40, 40));
    return b;
}

int Red(const Bitmap& b, int x, int y) { return RedOf(b.pixel(x, y)); }
int Channel(Colour c, int i) { return int((c >> (8 * i)) & 255); } // 0 red, 1 green, 2 blue

// Best brush match for one pixel: the rotation index, its cost and the mean colour to paint with.
// The huge cost marks a pixel that was never matched or whose match has been used up.
struct MatchEntry {
    int orientation = 0, cost = 99999999;
    int m[3] = {0, 0, 0};
};

// One stroke pass written out plainly: a full match table, the cell search by repeated scans
// and the stroke buffer copied out and back.
void ReferencePass(const Bitmap& src, Bitmap& dst, int size, int count, int range, int pass,
                   const StyleSettings& st, Rng& rng) {
    // An even size lets the footprint run from -half to half - 1 around its centre; 27 becomes 28
    // and 15 becomes 16.
    if (size % 2)
        ++size;
    const int half = size / 2, W = dst.width(), H = dst.height();
    // Seeding from the slots makes the result independent of what the generator held before the
    // call.
    rng.setSeed(std::uint32_t(st.slot(0) + st.slot(1) + st.slot(2) + st.slot(3) + st.slot(4)));
    std::vector<MatchEntry> M(std::size_t(W) * H);
    // The table is stored by columns, whereas E below is stored by rows, so the two indexes must
    // not be swapped.
    auto at = [&](int x, int y) -> MatchEntry& { return M[std::size_t(x) * H + std::size_t(y)]; };

    // Edge strength: how far each channel lies from the mean of its eight neighbours, averaged
    // over the channels. A grey 140 among greys of 100 gives (40 + 40 + 40) / 3 = 40. The
    // outermost rows and columns stay 0 and so count as flat.
    std::vector<int> E(std::size_t(W) * H, 0);
    for (int y = 1; y <= H - 2; ++y)
        for (int x = 1; x <= W - 2; ++x) {
            int d = 0;
            for (int i = 0; i < 3; ++i) {
                int sum = 0;
                for (int j = -1; j <= 1; ++j)
                    for (int k = -1; k <= 1; ++k)
                        if (j || k)
                            sum += Channel(src.pixel(x + k, y + j), i);
                d += std::abs(Channel(src.pixel(x, y), i) - (sum >> 3));
            }
            E[std::size_t(y) * W + x] = d / 3;
        }

    const Bitmap holder = st.customBrush ? st.customBrushPicture : StripTile(pass == 1 ? 11 : 36);
    std::vector<Bitmap> B(10);
    // Ten rotations in steps of 18 degrees. Only i = 0 and i = 5 are exact quarter turns, and i =
    // 0 is turned by -90 rather than left upright, so orientation 0 is not the brush as loaded.
    for (int i = 0; i < 10; ++i) {
        B[i] = Bitmap(size, size);
        ResampleBilinear(holder, B[i]);
        Bitmap T;
        if ((i * 18) % 90 != 0) {
            RotateByAngle(B[i], T, i * 18, nullptr);
        } else {
            T = B[i];
            Rotate90(T, i == 0 ? -90 : 90);
        }
        const int tw = T.width(), th = T.height();
        // An oblique turn enlarges the bitmap, so its centre is cut out: for size 28 and a turned
        // width of 36, columns 4 to 31.
        B[i].copyRect({0, 0, size, size}, T, {(tw - size) >> 1, (th - size) >> 1, (tw + size) >> 1, (th + size) >> 1});
    }
    // Red below 245 counts as paint, the same bound as w > 10 in the cost below. Only orientation
    // 0 is summed, and it stands for all ten.
    std::int64_t inkSum = 0;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            if (Red(B[0], i, j) < 245)
                inkSum += 255 - Red(B[0], i, j);
    // The cost allowance grows with the paint on the brush. Slot 2 at 70 allows 55 / 5 = 11 per
    // unit of ink, at 0 it allows 25, so a lower slot accepts worse fits.
    const std::int64_t ink = ((125 - st.slot(2)) * inkSum) / 5;

    int pause = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int e = E[std::size_t(y) * W + x];
            // Drawn for every pixel, including those skipped below, so that the sequence of random
            // numbers stays in step with the tested pass.
            const std::int64_t limit = rng.Random(std::int32_t(ink >> 3)) + ink;
            if (e >= 5)
                pause = 0;
            // A pause of 30 skips the next 29 flat pixels, and the count reaches 0 on the 30th.
            // Any pixel with e of 5 or more has already ended it.
            if (pause > 0)
                --pause;
            // The draw must come before the pause test: with the operands swapped, a paused pixel
            // would draw no number. The bar drops from 97 on flat ground to 57 at e = 40, so edges
            // get more strokes.
            if (rng.Random(range) < 97 - e || pause != 0)
                continue;
            for (int k = 0; k < 10; ++k) {
                int sum[3] = {0, 0, 0}, n = 0, mean[3] = {0, 0, 0};
                for (int j = 0; j < size; ++j)
                    for (int i = 0; i < size; ++i) {
                        const int c = x + i - half, r = y + j - half;
                        // The mean leaves out the last column and row of the photo, although the
                        // cost loop below includes them.
                        if (Red(B[k], i, j) < 245 && c >= 0 && c < W - 1 && r >= 0 && r < H - 1) {
                            for (int ch = 0; ch < 3; ++ch)
                                sum[ch] += Channel(src.pixel(c, r), ch);
                            ++n;
                        }
                    }
                // With no paint inside the photo the mean stays black instead of dividing by zero.
                if (n > 0)
                    for (int ch = 0; ch < 3; ++ch)
                        mean[ch] = sum[ch] / n;
                int cost = 0;
                for (int yy = std::max(0, y - half); yy <= std::min(H, y + half) - 1; ++yy)
                    for (int xx = std::max(0, x - half); xx <= std::min(W, x + half) - 1; ++xx) {
                        const int w = 255 - Red(B[k], xx - x + half, yy - y + half);
                        if (w > 10) {
                            int d = 0;
                            for (int ch = 0; ch < 3; ++ch)
                                d += std::abs(Channel(src.pixel(xx, yy), ch) - mean[ch]);
                            // Colour error weighted by paint: 10 off in each channel under w = 200
                            // adds (30 * 200) >> 5 = 187.
                            cost += (d * w) >> 5;
                        }
                    }
                // The strict comparison keeps the lowest orientation on a tie. The match is stored
                // even if the limit rejects the stroke below, so the cell search can still pick
                // it.
                if (at(x, y).cost > cost)
                    at(x, y) = {k, cost, {mean[0], mean[1], mean[2]}};
            }
            const MatchEntry m = at(x, y);
            if (m.cost > limit)
                continue;
            // A fit within an eighth of the limit starts the pause; slot 1 at 25 gives 33 - 3 =
            // 30.
            if (m.cost <= (limit >> 3))
                pause = 33 - st.slot(1) / 8;
            // Jitter shrinks with detail: J is 14 on flat ground and 2 from e = 12 upwards. dx
            // must be drawn before dy.
            const int J = 14 - std::min(e, 12);
            const int dx = rng.Random(J) - J / 2;
            const int dy = rng.Random(J) - J / 2;
            // Trimming by the size of the shift on both sides keeps the brush index inside 0..size
            // - 1. With dx = 3 it runs from 0 to size - 7, with dx = -3 from 6 to size - 1.
            for (int yy = y - half + std::abs(dy); yy <= y + half - 1 - std::abs(dy); ++yy)
                for (int xx = x - half + std::abs(dx); xx <= x + half - 1 - std::abs(dx); ++xx) {
                    if (xx < 0 || yy < 0 || xx >= W || yy >= H)
                        continue;
                    const int w = Red(B[m.orientation], xx - x + half - dx, yy - y + half - dy);
                    if (w >= 245)
                        continue;
                    int c[3];
                    // Matching reads src and painting blends into dst, so earlier strokes never
                    // influence later matches. The shift divides by 256, so even full paint of 255
                    // lands as 254.
                    for (int ch = 0; ch < 3; ++ch)
                        c[ch] = (Channel(dst.pixel(xx, yy), ch) * w + m.m[ch] * (255 - w)) >> 8;
                    dst.setPixel(xx, yy, MakeColour(c[0], c[1], c[2]));
                }
        }

    // The cell layer is stricter: a match may cost at most 40 percent of the ink allowance.
    const std::int64_t ink2 = (ink * 100) / 250;
    std::vector<int> CX(std::size_t(count) + 1), CY(std::size_t(count) + 1);
    // Cells start at index 1 and stop one short of the last whole cell, so every footprint taken
    // from them lies inside the picture. With fewer than two whole cells either way, no cell is
    // visited.
    for (int gy = H / size - 1; gy >= 1; --gy)
        for (int gx = W / size - 1; gx >= 1; --gx) {
            int first = 0;
            // Takes up to count + 1 matches, cheapest first, filling the lists from the end. Using
            // up an entry by raising its cost lets the next scan find the runner-up.
            for (int k = count; k >= 0; --k) {
                int best = 99999999, bx = 0, by = 0;
                for (int c = gx * size - half; c <= gx * size + half - 1; ++c)
                    for (int r = gy * size - half; r <= gy * size + half - 1; ++r)
                        if (at(c, r).cost < best)
                            best = at(c, r).cost, bx = c, by = r;
                CX[k] = bx;
                CY[k] = by;
                // If the cell has no match left this writes to (0, 0), which belongs to no cell,
                // so nothing is lost.
                at(bx, by).cost = 99999999;
                if (best > ink2) {
                    first = k + 1;
                    break;
                }
            }
            // Painting runs from the worst accepted fit to the best, which leaves the best one on
            // top.
            for (int k = first; k <= count; ++k) {
                const int bx = CX[k], by = CY[k];
                const MatchEntry& m = at(bx, by);
                Bitmap S(size, size);
                S.copyRect({0, 0, size, size}, dst, {bx - half, by - half, bx + half, by + half});
                for (int j = 0; j < size; ++j)
                    for (int i = 0; i < size; ++i) {
                        const int w = Red(B[m.orientation], i, j);
                        int c[3];
                        for (int ch = 0; ch < 3; ++ch)
                            c[ch] = Channel(S.pixel(i, j), ch);
                        // Only the last three strokes of a cell, and only where centred on an edge
                        // of 10 or more, take the softer mix below.
                        if (count - k > 2 || E[std::size_t(by) * W + bx] < 10) {
                            if (w >= 245)
                                continue;
                            for (int ch = 0; ch < 3; ++ch)
                                c[ch] = (c[ch] * w + m.m[ch] * (255 - w)) >> 8;
                        } else {
                            if (w >= 240)
                                continue;
                            for (int ch = 0; ch < 3; ++ch) {
                                // The offset is +1, 0 and -1 for those three strokes. For the last
                                // one, canvas 200, mean 100 and w = 55 give a = 99, a half mix of
                                // 149 and a weighted mix of 121, so 135 is stored.
                                const int a = std::clamp(m.m[ch] + (count - k) - 1, 0, 255);
                                c[ch] = (((c[ch] * 50 + a * 50) / 100) + ((c[ch] * w + m.m[ch] * (255 - w)) >> 8)) >> 1;
                            }
                        }
                        S.setPixel(i, j, MakeColour(c[0], c[1], c[2]));
                    }
                dst.draw(S, bx - half, by - half);
            }
        }
}

} // namespace

TEST(ExpressivePaint, RotateQuarterTurnsLikeRotate90) {
    // Unequal sides expose a turn that fails to swap width and height. Directions 1 and 0 show
    // that only the sign counts, with zero turning the same way as -90.
    const Bitmap picture = limner::testing::RandomPicture(7, 4, 3);
    for (int direction : {90, 1, 0, -90}) {
        Bitmap turned;
        RotateQuarter(direction, picture, turned);
        Bitmap expected = picture;
        Rotate90(expected, direction > 0 ? 90 : -90);
        EXPECT_EQ(turned, expected) << direction;
    }
}

TEST(ExpressivePaint, StrokePassMatchesThePlainReference) {
    struct Case {
        const char* what;
        int w, h, size, count, range, pass;
        std::array<int, 5> slots;
        bool custom;
        bool blocks = false;
    };
    // The 40 x 30 case at size 28 and the 12 x 9 case at size 20 have under two whole cells each
    // way, so they test the pixel strokes alone.
    const std::vector<Case> cases = {
        {"pass 1 brush", 90, 70, 16, 70, 104, 1, kDefaults, false},
        {"pass 2 brush, edges only", 90, 70, 14, 60, 96, 2, kDefaults, false},
        {"odd size, many per cell", 80, 64, 15, 150, 120, 1, {10, 200, 100, 30, 0}, false},
        {"loose fit, no cells", 40, 30, 28, 0, 104, 1, {50, 25, 0, 85, 215}, false},
        {"footprint larger than the photo", 12, 9, 20, 10, 150, 1, kDefaults, false},
        {"custom brush", 90, 70, 18, 80, 110, 1, kDefaults, true},
        {"flat blocks, tied costs", 90, 70, 16, 40, 200, 1, {50, 25, 20, 85, 215}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bitmap photo = c.blocks ? Blocks(c.w, c.h) : SmallPhoto(c.w, c.h);
        TestContext t;
        t.settings.slots = c.slots;
        if (c.custom) {
            t.settings.customBrush = true;
            t.settings.customBrushPicture = EllipseBrush();
        }
        Bitmap out = photo;
        ExpressiveStrokePass(photo, out, c.size, c.count, c.range, c.pass, t.ctx);

        Bitmap expected = photo;
        // The 777 has no effect on the result, because ReferencePass reseeds before its first
        // draw.
        Rng rng(777);
        ReferencePass(photo, expected, c.size, c.count, c.range, c.pass, t.settings, rng);
        EXPECT_EQ(out, expected);
        // Equal final seeds show that both sides drew equally often, which matching pixels alone
        // might hide.
        EXPECT_EQ(t.rng.seed(), rng.seed());
        // Guards against a case in which neither side paints and the comparison proves nothing.
        EXPECT_NE(out, photo);
    }
}

TEST(ExpressivePaint, DefaultsRunTwoPassesWithTheStatedSizes) {
    // Defaults 50, 25, 70, 85, 215: size 27 (painted at 28), count 199, range 104; the second
    // pass at size 14 with range 96; contrast 85 sharpens the photo by 17 and the painting by 21.
    const Bitmap photo = SmallPhoto(96, 72);
    TestContext t;
    t.settings.slots = kDefaults;
    t.state.busy = false;
    Bitmap src = photo, out = photo;
    ExpressivePaint(src, out, t.ctx);

    TestContext r;
    r.settings.slots = kDefaults;
    Bitmap rs = photo, expected = photo;
    LocalSharpen(rs, 17, r.ctx.sourceMeans, nullptr);
    EXPECT_EQ(src, rs); // the photo comes back sharpened
    // Strokes are matched against the sharpened photo but laid over the unsharpened one. The
    // second pass goes on painting over the first, after a sharpening step between them.
    ExpressiveStrokePass(rs, expected, 27, 199, 104, 1, r.ctx);
    Sharpen3x3(expected);
    ExpressiveStrokePass(rs, expected, 14, 199, 96, 2, r.ctx);
    LocalSharpen(expected, 21, r.ctx.sourceMeans, nullptr);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(t.state.busyStyle, 20);
    EXPECT_TRUE(t.state.busy); // a full-size render sets it
}

TEST(ExpressivePaint, SameSettingsPaintTheSameWhateverTheGeneratorHeld) {
    const Bitmap photo = SmallPhoto(70, 50);
    std::vector<Bitmap> results;
    for (std::uint32_t seed : {1u, 123456u}) {
        TestContext t;
        t.settings.slots = kDefaults;
        // Two different starting states must be wiped out by the seeding from the slots inside the
        // pass.
        t.rng.setSeed(seed);
        Bitmap src = photo, out = photo;
        ExpressivePaint(src, out, t.ctx);
        results.push_back(out);
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(ExpressivePaint, ABrushWithoutPaintOnlySharpens) {
    const Bitmap photo = SmallPhoto(60, 45);
    TestContext t;
    t.settings.slots = kDefaults;
    t.settings.customBrush = true;
    // Red 250 is above the paint bound of 245, so strokes may be accepted but change no pixel, and
    // only the sharpening of the painting remains.
    t.settings.customBrushPicture = Bitmap(40, 40, MakeColour(250, 250, 250));
    Bitmap src = photo, out = photo;
    ExpressivePaint(src, out, t.ctx);
    Bitmap expected = photo;
    Sharpen3x3(expected);
    LocalSharpen(expected, 21, t.ctx.sourceMeans, nullptr);
    EXPECT_EQ(out, expected);
}

TEST(ExpressivePaint, CancelInThePreviewAndInTheFullSizeRender) {
    const Bitmap photo = SmallPhoto(60, 45);
    // Full size: stopped while the photo is sharpened, so the first pass returns at once; the
    // painting is the untouched photo (no sharpening) and the progress display ends.
    {
        TestContext t;
        t.settings.slots = kDefaults;
        t.state.busy = false;
        t.ctx.yield = [&] { t.state.cancelRequested = true; };
        bool ended = false;
        t.ctx.progress.ended = [&] { ended = true; };
        Bitmap src = photo, out = photo;
        ExpressivePaint(src, out, t.ctx);
        EXPECT_EQ(out, photo);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(t.state.busy);
        EXPECT_EQ(t.state.busyStyle, 20);
    }
    // Preview: Busy is left alone, and nothing reaches the pane or the progress display.
    {
        TestContext t;
        t.settings.slots = kDefaults;
        t.state.busy = false;
        t.state.dialogVisible = true;
        int shown = 0, progress = 0, previews = 0;
        t.ctx.showPartial = [&](const Bitmap&) { ++shown; };
        t.ctx.progress.changed = [&](int) { ++progress; };
        t.ctx.showPreviewLine = [&](const Bitmap& b) {
            EXPECT_EQ(b.width(), 200);
            // Cancelling inside the third line and still counting three afterwards shows that no
            // further line is sent.
            if (++previews == 3)
                t.state.cancelRequested = true;
        };
        Bitmap src = photo, out = photo;
        ExpressivePaint(src, out, t.ctx);
        EXPECT_EQ(previews, 3);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(progress, 0);
        EXPECT_FALSE(t.state.busy);
    }
}

TEST(ExpressivePaint, TinyAndThinPicturesDoNotFail) {
    auto sizes = limner::testing::TrickySizes();
    sizes.insert(sizes.end(), {{0, 0}, {0, 5}, {5, 0}}); // an empty manual-brush region
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(limner::testing::SizeName(w, h));
        TestContext t;
        t.settings.slots = kDefaults;
        // out copies src, which is declared before it in the same statement and so is already
        // filled.
        Bitmap src = limner::testing::RandomPicture(w, h, 4, 3), out = src;
        ExpressivePaint(src, out, t.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}

TEST(ExpressivePaint, ChainsClearTheFlagsAndTheRegionLeavesThePaneAlone) {
    const Bitmap photo = SmallPhoto(64, 48);
    TestContext t;
    t.settings.style = 20;
    t.settings.slots = kDefaults;
    int repaints = 0;
    t.ctx.showPartial = [&](const Bitmap&) { ++repaints; };
    Bitmap drawing(10, 10, kBlack);
    // The drawing starts at 10 x 10 to show that the chain replaces it with one of the photo's
    // size.
    ChainOf(20).fullSize(photo, drawing, t.ctx);
    EXPECT_EQ(drawing.width(), 64);
    EXPECT_GT(repaints, 0);
    EXPECT_EQ(t.state.busyStyle, 0);

    repaints = 0;
    Bitmap r = photo, p = photo;
    // The full-size chain left busyStyle at 0, so the 20 checked below can only come from this
    // call.
    ChainOf(20).region(r, p, t.ctx);
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(t.state.busyStyle, 20); // a brush stroke keeps it until the next idle moment

    TestContext pv;
    pv.settings.slots = kDefaults;
    pv.state.busy = false;
    pv.state.dialogVisible = true;
    Bitmap s = photo, result(200, 200);
    s.setSize(200, 200);
    // Kept aside because the frame hands s itself to the chain.
    const Bitmap crop = s;
    PreviewFrame frame{s, result, photo, photo};
    ChainOf(20).preview(frame, pv.ctx);
    EXPECT_EQ(pv.state.busyStyle, 0);
    EXPECT_FALSE(pv.state.busy);
    EXPECT_EQ(s, crop); // the renderer works on copies
}
