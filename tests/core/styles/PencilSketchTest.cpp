/*
 * Checks a pencil filter against an expectation worked out separately, then its repeatability,
 * tiny input, cancelling, and the progress reported by a rotation helper. Each test builds its own
 * Fixture, adjusts settings, state or callbacks through it, and renders into an empty bitmap.
 * Noise supplies photos that repeat for a given seed, while EdgeOnlyExpectation computes the edge
 * colour and then applies the two sharpening steps in the order the filter must match.
 */
#include "styles/PencilSketch.h"

#include "imaging/Bitmap.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;

namespace {

struct Fixture {
    StyleSettings settings;
    Rng rng{12345};
    RenderState state;
    // Built from the three members above, so they must stay declared before it. Tests change them
    // afterwards and rely on ctx seeing the new values.
    RenderContext ctx{settings, rng, state};
    Fixture() { settings.slots = {25, 100, 80, 160, 25}; }
};

Bitmap Noise(int w, int h, std::uint32_t seed) {
    Rng r(seed);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i)
            b.row(y)[i] = std::uint8_t(r.Random(256));
    return b;
}

// The hatching pass with every pixel an edge: the left neighbour shifted by 255 - 2 * intensity,
// written one row up and one column left, before the two sharpening steps.
Bitmap EdgeOnlyExpectation(Colour flat, int w, int h, int intensity, int k, const RenderContext& ctx) {
    Bitmap e(w, h, kWhite);
    const int shift = 255 - 2 * intensity;
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    const int r = clamp(RedOf(flat) + shift), g = clamp(GreenOf(flat) + shift), b = clamp(BlueOf(flat) + shift);
    // The grey part stays scaled by 100 - k until the final division. For (200, 100, 50) at
    // intensity 127 the shift is 1, so k = 0 gives 100 * 353 / 3 = 11766 and a grey of 117, while
    // k = 100 keeps 201, 101, 51.
    const int grey = ((100 - k) * (r + g + b)) / 3;
    e.fillRect({0, 0, w - 2, h - 2}, MakeColour((grey + k * r) / 100, (grey + k * g) / 100, (grey + k * b) / 100));
    Sharpen3x3(e);
    LocalSharpen(e, 25, ctx.sourceMeans, nullptr);
    return e;
}

} // namespace

TEST(PencilSketchFilter, EdgePixelsFollowTheEdgeFormula) {
    struct Case { Colour flat; int intensity, k; };
    // Intensity 0 shifts by 255 and drives every channel to 255; intensity 255 shifts by -255 and
    // drives them to 0, so both ends of the clamp are reached.
    const Case cases[] = {
        {MakeColour(100, 100, 100), 127, 80}, {MakeColour(200, 100, 50), 127, 100},
        {MakeColour(200, 100, 50), 127, 0},   {MakeColour(30, 240, 90), 0, 50},
        {MakeColour(30, 240, 90), 255, 70},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.settings.slots = {0, c.intensity, c.k, 127, 0}; // threshold 0: every pixel is an edge
        Bitmap out;
        PencilSketchFilter(Bitmap(9, 7, c.flat), out, f.ctx);
        EXPECT_EQ(out, EdgeOnlyExpectation(c.flat, 9, 7, c.intensity, c.k, f.ctx)) << c.intensity << "/" << c.k;
    }
}

TEST(PencilSketchFilter, SeedsItselfSoRendersRepeat) {
    const Bitmap photo = Noise(40, 30, 7);
    Fixture a, b;
    // The generators now start at 12345 and 99, so equal pictures and equal final seeds require
    // the filter to set the seed itself.
    b.rng.setSeed(99);
    Bitmap outA, outB;
    PencilSketchFilter(photo, outA, a.ctx);
    PencilSketchFilter(photo, outB, b.ctx);
    EXPECT_EQ(outA, outB);
    EXPECT_EQ(a.rng.seed(), b.rng.seed());
}

TEST(PencilSketchFilter, TinyPicturesGiveWhite) {
    // With a side of 1 or 2 there is no interior pixel to draw. The black input tells untouched
    // white paper from a copied photo.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 9}, {9, 2}}) {
        Fixture f;
        Bitmap out;
        PencilSketchFilter(Bitmap(w, h, kBlack), out, f.ctx);
        EXPECT_EQ(out, Bitmap(w, h, kWhite)) << w << "x" << h;
    }
}

TEST(PencilSketchFilter, CancelStopsAtTheFirstRow) {
    Fixture f;
    f.state.cancelRequested = true;
    Bitmap out;
    PencilSketchFilter(Noise(20, 20, 3), out, f.ctx);
    EXPECT_EQ(out, Bitmap(20, 20, kWhite));
}

TEST(RotateWithProgress, SameMappingAsRotateByAngleWithPassProgress) {
    Fixture f;
    f.state.busy = true;
    std::vector<int> percents;
    int starts = 0, ends = 0;
    f.ctx.progress.started = [&] { ++starts; };
    f.ctx.progress.changed = [&](int p) { percents.push_back(p); };
    f.ctx.progress.ended = [&] { ++ends; };
    const Bitmap photo = Noise(31, 20, 5);
    Bitmap a, b;
    RotateWithProgress(photo, a, 40, f.ctx);
    RotateByAngle(photo, b, 40, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 33) << "pass 1 of 3 ends at a third";
    // Cleared so that front() below belongs to the second call; starts and ends keep counting over
    // both.
    percents.clear();
    RotateWithProgress(photo, a, -40, f.ctx);
    EXPECT_EQ(percents.front(), 66);
    EXPECT_EQ(ends, 1) << "the last row of pass 3 ends the display";
}
