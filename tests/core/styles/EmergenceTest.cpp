/*
 * Checks two renderers that rebuild a photo on a black canvas from random polygons or shaded
 * triangles, large ones first and then smaller ones kept only when they bring the canvas closer to
 * the photo. Reference spells out that algorithm, and a parameterised test runs it and the real
 * renderer on equal inputs. The order of random draws is therefore part of what must match.
 * Further tests cover cancelling, the stop after 800 rejections, tiny pictures, progress display
 * and manual-brush regions, and the last group checks the triangle fill itself.
 */
#include "styles/EmergencePolygons.h"
#include "styles/EmergenceTriangles.h"
#include "styles/ShadedTriangle.h"

#include "core/imaging/PictureFixtures.h"
#include "imaging/Canvas.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "styles/OtherChains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;

namespace {

// ---- a literal reference of the two renderers: the patch P is a real picture, the error test
// scans the whole window, and nothing is skipped. Slow, but plainly what the style says.

enum class Kind { Polygons, Triangles };

// Rows hold three bytes a pixel with blue at k = 0, green at 1 and red at 2, which is why q[2]
// goes first into MakeColour below.
int At(const Bitmap& b, int x, int y, int k) { return b.row(y)[x * 3 + k]; }

void Reference(Kind kind, Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const int tb1 = st.slot(0), tb2 = st.slot(1), tb5 = st.slot(2), tb3 = st.slot(3);
    // Lifting the maximum to the minimum keeps the size cap at or above 2 * tb3 + 20. Slots 40 and
    // 12 give tb4 = 40 and so a cap of 100 pixels.
    const int tb4 = std::max(st.slot(4), tb3);
    dst.fill(kBlack);
    ctx.state.busyStyle = 22;
    ctx.rng.setSeed(1969);
    const int w = src.width(), h = src.height();
    // Each inner pixel gets its mean distance from the average of its eight neighbours, kept in
    // byte 2; the outermost pixels stay 0. It must be measured before the source is sharpened and
    // brightened below.
    Bitmap edge(w, h, kBlack);
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x) {
            int e = 0;
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx != 0 || dy != 0)
                            sum += At(src, x + dx, y + dy, k);
                e += std::abs(At(src, x, y, k) - (sum >> 3));
            }
            edge.row(y)[x * 3 + 2] = std::uint8_t(e / 3);
        }
    LocalSharpen(src, 2 * tb5, ctx.sourceMeans, nullptr);
    AdjustBrightness(src, tb5 / 8);
    // The 0 of the preview gives one patch a level. At full size small pictures get 2, which
    // multiplies the patches of the later levels.
    const int m1 = ctx.preview() ? 0 : (dst.width() / 102 + dst.height() / 77) / 20 + 2;
    int m2 = 0;
    // The first 2000 levels for polygons, or 3000 for triangles, use the large untested patches;
    // the rest use the small tested ones.
    const int t0 = tb2 * 128 + (kind == Kind::Polygons ? 4000 : 5000);
    const int m0 = st.iterationsMax ? 3 : 1;
    int f = 0;
    Bitmap p;
    for (int t = t0; t >= 0; --t) {
        // m2 grows as t falls: with tb2 = 0 it is 3000 / 1315 = 2 at level 4000 and 7000 / 1315 =
        // 5 at level 0, so with m1 = 2 and m0 = 1 the last level tries 11 patches.
        if (t < 7000)
            m2 = (7000 - t) / (1315 - 5 * tb2);
        if (t % 300 == 0)
            p = Bitmap();
        if (t % 100 == 0 && ctx.CancelRequested())
            return;
        for (int j = 0; j <= m0 * m2 * m1; ++j) {
            int s = 1000;
            if (tb2 * 128 + 2000 >= t) {
                // Patches shrink with t. For tb2 = 0, tb3 = 25 and tb4 = 130 the size is 15 + 50 +
                // 20 = 85 at level 2000 and 70 at level 0, well under the cap of 280. It does not
                // drop below 20, which keeps the arguments of Random below positive.
                s = (t >> 7) + 2 * tb3 + 20;
                if (s > 2 * tb4 + 20)
                    s = 2 * tb4 + 20;
            }
            const int half = s >> 1;
            int score = -100000, tries = 0, x = 0, y = 0;
            // A spot qualifies when its edge value plus the canvas's distance from the photo
            // exceeds a threshold that rises as t falls: with tb1 = 100 it is 100 - 19 = 81 at
            // level 5000 and 100 at level 0.
            while (score <= tb1 - (t >> 8) && tries <= 75) {
                x = ctx.rng.Random(w);
                y = ctx.rng.Random(h);
                score = edge.row(y)[x * 3 + 2];
                for (int k = 0; k < 3; ++k)
                    score += std::abs(At(src, x, y, k) - At(dst, x, y, k));
                ++tries;
            }
            auto place = [&] {
                // The window is cut at the picture's edges while P keeps its full size s and
                // starts at x0, y0, so xe and ye limit the scan to pixels that exist in both.
                const int x0 = std::max(x - half, 0), y0 = std::max(y - half, 0);
                const int xe = std::min(x + half, dst.width()), ye = std::min(y + half, dst.height());
                bool test = s <= 500;
                if (test) {
                    if (p.width() != s)
                        p.setSize(s, s);
                    p.copyRect({0, 0, s, s}, dst, {x0, y0, x0 + s, y0 + s});
                }
                std::int64_t eOld = 0, eNew = 0;
                if (kind == Kind::Polygons) {
                    int xs[4] = {x, 0, 0, 0}, ys[4] = {y, 0, 0, 0};
                    xs[1] = x + ctx.rng.Random(s) - half;
                    xs[2] = x + ctx.rng.Random(s) - half;
                    xs[3] = x + ctx.rng.Random(s) - half;
                    ys[1] = y + ctx.rng.Random(s - 7) - half;
                    ys[2] = y + ctx.rng.Random(s) - half;
                    ys[3] = y + ctx.rng.Random(s) - half;
                    std::array<Point, 4> pts;
                    int q[3] = {0, 0, 0};
                    for (int i = 0; i < 4; ++i) {
                        pts[std::size_t(i)] = {std::clamp(xs[i], 0, w - 1), std::clamp(ys[i], 0, h - 1)};
                        for (int k = 0; k < 3; ++k)
                            q[k] += At(src, pts[std::size_t(i)].x, pts[std::size_t(i)].y, k);
                    }
                    for (int& v : q)
                        v >>= 2;
                    const Colour qc = MakeColour(q[2], q[1], q[0]);
                    // Large patches go straight onto the canvas and leave the rejection count
                    // alone.
                    if (!test) {
                        Canvas c(dst);
                        c.setPen(qc);
                        c.setBrush(qc);
                        c.Polygon(pts);
                        return;
                    }
                    for (Point& pt : pts)
                        pt = {pt.x - x0, pt.y - y0};
                    Canvas c(p);
                    c.setPen(qc);
                    c.setBrush(qc);
                    c.Polygon(pts);
                    for (int yy = y0; yy < ye; ++yy)
                        for (int xx = x0; xx < xe; ++xx) {
                            // Canvas pixels outside the polygon that already have the colour qc
                            // pass this check too, but they add the same amount to both sums and
                            // change nothing.
                            if (p.pixel(xx - x0, yy - y0) != qc)
                                continue;
                            for (int k = 0; k < 3; ++k) {
                                eOld += std::abs(At(src, xx, yy, k) - At(dst, xx, yy, k));
                                eNew += std::abs(At(src, xx, yy, k) - q[k]);
                            }
                        }
                } else {
                    // The offsets run from k16 - half to s - 1 - half: for s = 70 that is 4 - 35 =
                    // -31 to 69 - 35 = 34.
                    const int k16 = s / 16;
                    int x1 = x + ctx.rng.Random(s - k16) + k16 - half;
                    int x2 = x + ctx.rng.Random(s - k16) + k16 - half;
                    int y1 = y + ctx.rng.Random(s - k16) + k16 - half;
                    int y2 = y + ctx.rng.Random(s - k16) + k16 - half;
                    x1 = std::clamp(x1, 0, w - 1);
                    x2 = std::clamp(x2, 0, w - 1);
                    y1 = std::clamp(y1, 0, h - 1);
                    y2 = std::clamp(y2, 0, h - 1);
                    auto vertex = [&](int vx, int vy, int ox, int oy) {
                        return TriangleVertex{vx - ox, vy - oy, float(At(src, vx, vy, 2)), float(At(src, vx, vy, 1)),
                                              float(At(src, vx, vy, 0))};
                    };
                    if (!test) {
                        ShadedTriangle(dst, vertex(x, y, 0, 0), vertex(x1, y1, 0, 0), vertex(x2, y2, 0, 0));
                        return;
                    }
                    ShadedTriangle(p, vertex(x, y, x0, y0), vertex(x1, y1, x0, y0), vertex(x2, y2, x0, y0));
                    // The triangle must win by more than tb1 / 8 per pixel of side: tb1 = 100 and
                    // s = 70 give 12 * 70 = 840. Pixels outside it cancel out, because P holds a
                    // copy of the canvas there.
                    eOld = -std::int64_t(tb1 / 8) * s;
                    for (int yy = y0; yy < ye; ++yy)
                        for (int xx = x0; xx < xe; ++xx)
                            for (int k = 0; k < 3; ++k) {
                                eOld += std::abs(At(src, xx, yy, k) - At(dst, xx, yy, k));
                                eNew += std::abs(At(src, xx, yy, k) - At(p, xx - x0, yy - y0, k));
                            }
                }
                // A tie counts as a rejection, which is what lets a finished flat picture stop the
                // render. The flag set at 800 takes effect only at the next cancel check.
                if (eNew < eOld) {
                    dst.draw(p, x0, y0);
                    f = 0;
                } else if (++f == 800) {
                    ctx.state.cancelRequested = true;
                }
            };
            // The loop above can make 76 tries, but a spot found on the 75th or 76th is dropped
            // along with a failed search.
            if (tries < 75)
                place();
            // j = 0 qualifies, so a request is noticed at least once on each level.
            if (j % 50 == 0 && ctx.CancelRequested())
                return;
        }
    }
}

struct Case {
    const char* name;
    int w, h;
    // In slot order these are tb1, tb2, tb5, tb3 and tb4 of Reference, so the last two are the
    // minimum and the maximum.
    std::array<int, 5> slots;
    bool preview;
    bool max;
};

const Case kCases[] = {
    {"preview defaults", 40, 30, {100, 0, 30, 25, 130}, true, false},
    {"full size, small radii", 37, 29, {20, 0, 60, 2, 10}, false, false},
    {"full size, MAX, minimum above maximum", 45, 23, {60, 2, 0, 40, 12}, false, true},
    {"wide and low, abstraction 0", 90, 6, {0, 1, 100, 0, 3}, false, false},
};

class EmergenceReference : public ::testing::TestWithParam<std::tuple<Kind, Case>> {};

TEST_P(EmergenceReference, SameCanvasAndGeneratorAsTheLiteralAlgorithm) {
    const auto [kind, c] = GetParam();
    const Bitmap photo = RandomPicture(c.w, c.h, 77, 6);
    auto run = [&](bool reference) {
        TestContext t;
        t.settings.slots = c.slots;
        t.settings.iterationsMax = c.max;
        t.state.dialogVisible = c.preview;
        t.state.busy = !c.preview;
        Bitmap src = photo, dst = photo;
        if (reference)
            Reference(kind, src, dst, t.ctx);
        else if (kind == Kind::Polygons)
            EmergencePolygons(src, dst, t.ctx);
        else
            EmergenceTriangles(src, dst, t.ctx);
        return std::make_tuple(dst, src, t.rng.seed(), t.state.cancelRequested);
    };
    const auto expected = run(true);
    const auto actual = run(false);
    EXPECT_TRUE(std::get<0>(actual) == std::get<0>(expected)) << c.name;
    EXPECT_TRUE(std::get<1>(actual) == std::get<1>(expected)) << "the adjusted source";
    EXPECT_EQ(std::get<2>(actual), std::get<2>(expected)) << "the generator's draws";
    EXPECT_EQ(std::get<3>(actual), std::get<3>(expected)) << "a self-stop after 800 rejections";
}

INSTANTIATE_TEST_SUITE_P(Emergence, EmergenceReference,
                         ::testing::Combine(::testing::Values(Kind::Polygons, Kind::Triangles),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param) == Kind::Polygons ? "Polygons_" : "Triangles_";
                             // Test names may hold only letters, digits and underscores, so other
                             // characters are replaced. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (const char* c = std::get<1>(info.param).name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// ---- behaviour ------------------------------------------------------------------------------------

using Renderer = void (*)(Bitmap&, Bitmap&, RenderContext&);

class EmergenceBoth : public ::testing::TestWithParam<Renderer> {};

TEST_P(EmergenceBoth, RepeatsExactlyAndMarksItselfBusy) {
    const Bitmap photo = RandomPicture(50, 40, 3, 8);
    auto render = [&](std::uint32_t seed) {
        TestContext t;
        t.rng.setSeed(seed);
        t.settings.slots = {100, 10, 30, 25, 130};
        // A 7 x 7 canvas goes in and one 50 pixels wide must come out, so the renderer has to
        // resize it itself.
        Bitmap src = photo, dst(7, 7);
        GetParam()(src, dst, t.ctx);
        EXPECT_EQ(t.state.busyStyle, 22);
        EXPECT_EQ(dst.width(), 50);
        return dst;
    };
    EXPECT_TRUE(render(1) == render(99)) << "the style seeds itself";
}

TEST_P(EmergenceBoth, CancelStopsAtTheNextCheckPointAndClosesTheProgress) {
    TestContext t;
    t.settings.slots = {100, 0, 30, 25, 130};
    t.state.cancelRequested = true;
    int ended = 0, last = -1;
    t.ctx.progress.ended = [&] { ++ended; };
    t.ctx.progress.changed = [&](int p) { last = p; };
    Bitmap src = RandomPicture(30, 30, 5), dst = src;
    GetParam()(src, dst, t.ctx);
    EXPECT_EQ(ended, 1) << "the cancel report (110 of 100)";
    EXPECT_EQ(last, 0);
}

TEST_P(EmergenceBoth, PatchesThatChangeNothingAreRejectedUntilTheStyleStopsItself) {
    // A flat photo: after the untested large patches the canvas equals it, and with abstraction 0
    // every spot qualifies while no patch can improve anything.
    TestContext t;
    t.state.busy = false;
    t.state.dialogVisible = true;
    // The preview places one patch a level and the tested ones begin at level 2000, so if each is
    // rejected the 800th falls at level 1201, well before t runs out.
    t.settings.slots = {0, 0, 0, 10, 10};
    int dialogs = 0;
    t.ctx.showDialog = [&] { ++dialogs; };
    const Bitmap flat(30, 20, MakeColour(90, 120, 150));
    Bitmap src = flat, dst = flat;
    GetParam()(src, dst, t.ctx);
    EXPECT_TRUE(t.state.cancelRequested);
    EXPECT_EQ(dialogs, 1);
    // (Triangles never reach the last row and column: their bottom row and right end are left out.)
    for (int y = 0; y + 1 < dst.height(); ++y)
        for (int x = 0; x + 1 < dst.width(); ++x)
            ASSERT_EQ(dst.pixel(x, y), flat.pixel(x, y)) << x << "," << y;
}

TEST_P(EmergenceBoth, TinyAndThinPicturesRender) {
    // Patches here are at least 70 pixels wide, larger than these pictures, and a picture under
    // three pixels on a side has no inner pixels for the edge map.
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 3}, {1, 9}, {64, 2}}) {
        TestContext t;
        t.settings.slots = {100, 0, 30, 25, 130};
        Bitmap src = RandomPicture(w, h, 9), dst = src;
        GetParam()(src, dst, t.ctx);
        EXPECT_EQ(dst.width(), w);
        EXPECT_EQ(dst.height(), h);
    }
}

TEST_P(EmergenceBoth, FullSizeShowsItsWorkAndThePreviewDrawsItsProgressLines) {
    TestContext full;
    full.settings.slots = {100, 0, 30, 25, 130};
    int partial = 0;
    full.ctx.showPartial = [&](const Bitmap& b) {
        ++partial;
        EXPECT_EQ(b.width(), 60);
    };
    Bitmap src = RandomPicture(60, 40, 11), dst = src;
    GetParam()(src, dst, full.ctx);
    EXPECT_GT(partial, 0);

    TestContext preview;
    preview.state.busy = false;
    preview.state.dialogVisible = true;
    preview.settings.slots = {100, 0, 30, 25, 130};
    std::vector<Bitmap> shown;
    preview.ctx.showPreviewLine = [&](const Bitmap& b) { shown.push_back(b); };
    preview.ctx.showPartial = [&](const Bitmap&) { ADD_FAILURE() << "the drawing pane is left alone"; };
    Bitmap s = RandomPicture(200, 200, 12), r = s;
    GetParam()(s, r, preview.ctx);
    // Every 1000 levels from T0 (4000 or 5000) down to 0: the lines grow from nothing to the full width.
    ASSERT_GE(shown.size(), 5u);
    const Colour pen = MakeColour(128, 190, 255);
    EXPECT_NE(shown[0].pixel(0, 198), pen);
    EXPECT_EQ(shown[1].pixel(0, 198), pen);
    EXPECT_EQ(shown[1].pixel(0, 199), pen);
    // One step of 1000 out of 4000 or 5000 levels is a quarter or a fifth of the way, near column
    // 50 or 40, so column 150 is still free.
    EXPECT_NE(shown[1].pixel(150, 199), pen);
    EXPECT_NE(shown[1].pixel(0, 197), pen);
    EXPECT_EQ(shown.back().pixel(199, 199), pen);
    EXPECT_EQ(shown[1].width(), 200);
    EXPECT_EQ(shown[1].pixel(0, 0), kBlack) << "the preview's outline";
}

INSTANTIATE_TEST_SUITE_P(Emergence, EmergenceBoth, ::testing::Values(&EmergencePolygons, &EmergenceTriangles),
                         [](const auto& info) { return info.param == &EmergencePolygons ? "Polygons" : "Triangles"; });

TEST(EmergenceChains, ManualBrushRegionsShowNothingAndNeverCallTheDialog) {
    for (auto region : {&EmergenceRegion, &Emergence2Region}) {
        TestContext t;
        // With these slots a flat preview stops itself and calls the dialog, so the silence of a
        // region is checked where a preview would speak.
        t.settings.slots = {0, 0, 0, 10, 10};
        t.ctx.showPartial = [](const Bitmap&) { ADD_FAILURE() << "the drawing pane is left alone"; };
        t.ctx.showDialog = [] { ADD_FAILURE() << "no dialog while brushing"; };
        Bitmap r(30, 20, MakeColour(90, 120, 150)), p = r;
        region(r, p, t.ctx);
        EXPECT_EQ(p.width(), 30);
    }
}

// ---- ShadedTriangle -------------------------------------------------------------------------------

TriangleVertex V(int x, int y, float r, float g, float b) { return {x, y, r, g, b}; }

TEST(ShadedTriangle, FlatCornersFillAStaircaseWithoutTheBottomRow) {
    Bitmap b(6, 6, kWhite);
    // The long edge runs from (4, 0) to (0, 4), so it meets row y at 4 - y and the span ends one
    // column before it.
    ShadedTriangle(b, V(0, 0, 10, 20, 30), V(4, 0, 10, 20, 30), V(0, 4, 10, 20, 30));
    // Row y spans columns 0 .. 3 - y; row 4 (the bottom corner's) is not drawn.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.pixel(x, y), y < 4 && x <= 3 - y ? MakeColour(10, 20, 30) : kWhite) << x << "," << y;
}

TEST(ShadedTriangle, ColoursRunLinearlyAndAreTruncated) {
    Bitmap b(12, 3, kWhite);
    // Two rows, each from column 0 towards the long edge; red falls 240 -> 0 along x.
    ShadedTriangle(b, V(0, 0, 240, 0, 0), V(10, 0, 0, 0, 0), V(0, 2, 240, 0, 0));
    EXPECT_EQ(RedOf(b.pixel(0, 0)), 240);
    // Row 0: xl = 0, xr = 10, w = 11, step = -240 / 11; pixel 5 holds Trunc(240 - 5 * 21.818...).
    EXPECT_EQ(RedOf(b.pixel(5, 0)), 130);
    EXPECT_EQ(b.pixel(10, 0), kWhite) << "the span ends at Round(xr) - 1";
    EXPECT_EQ(b.pixel(0, 2), kWhite);
}

TEST(ShadedTriangle, DegenerateAndOffPictureTrianglesAreSafe) {
    Bitmap b(5, 5, kWhite);
    const Bitmap before = b;
    ShadedTriangle(b, V(0, 2, 0, 0, 0), V(4, 2, 0, 0, 0), V(2, 2, 0, 0, 0));
    EXPECT_TRUE(b == before) << "zero height draws nothing";
    // The corners lie far outside but the triangle covers all 25 pixels, so negative coordinates
    // and clipping on every side are exercised.
    ShadedTriangle(b, V(-50, -40, 0, 0, 0), V(90, -30, 0, 0, 0), V(10, 80, 0, 0, 0));
    EXPECT_EQ(b.pixel(0, 0), kBlack) << "clipped to the picture";
    EXPECT_EQ(b.pixel(4, 4), kBlack);
    Bitmap c(5, 5, kWhite);
    ShadedTriangle(c, V(10, 10, 0, 0, 0), V(20, 10, 0, 0, 0), V(10, 20, 0, 0, 0));
    EXPECT_TRUE(c == before);
}

TEST(ShadedTriangle, APlacedPatchMatchesDrawingIntoItsOwnPicture) {
    // The placed form (used by the emergence test) against a real patch picture.
    const Bitmap back = RandomPicture(30, 20, 4);
    for (int k = 0; k < 40; ++k) {
        Rng r{std::uint32_t(k)};
        // x0 can reach 19 and y0 can reach 11, so a 16-pixel patch may hang over the right or
        // bottom edge of the 30 x 20 picture.
        const int x0 = r.Random(20), y0 = r.Random(12), s = 16;
        TriangleVertex v[3];
        // C++ leaves the order of these argument draws open, so the triangles can differ between
        // compilers; both forms receive the same v, so the comparison still holds.
        for (auto& t : v)
            t = V(r.Random(s), r.Random(s), float(r.Random(256)), float(r.Random(256)), float(r.Random(256)));
        Bitmap patch(s, s);
        patch.copyRect({0, 0, s, s}, back, {x0, y0, x0 + s, y0 + s});
        ShadedTriangle(patch, v[0], v[1], v[2]);
        Bitmap expected = back;
        expected.draw(patch, x0, y0);
        Bitmap actual = back;
        ShadedTriangleAt(actual, x0, y0, s, s, v[0], v[1], v[2]);
        EXPECT_TRUE(actual == expected) << k;
    }
}

} // namespace
