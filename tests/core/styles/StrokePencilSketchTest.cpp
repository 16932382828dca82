/*
 * Checks the stroke pencil drawing and its last step, the tile overlay, which mixes shading tiles
 * into a finished drawing. A render hatches first, drawing from the caller's generator, and then
 * runs the tile pass, which sets the seed to 1969. The tests use that value as a mark: finding it
 * shows that the tile pass ran, and missing it shows that a cancel came first.
 */
#include "styles/StrokePencilSketch.h"

#include "SketchTestSupport.h"
#include "imaging/Error.h"
#include "styles/PencilShadingSketch.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

TEST(StrokePencilSketch, WhitePhotoStaysWhiteWhenTheTilesStayOut) {
    // f = 0: j = -Random(10) - "Darken/Lighten" div 8 is never positive, no edges either. The tile
    // tone over white is q = 135 + "Darken/Lighten" div 2: white from 210 up, or with blending 0.
    for (auto slots : {std::array<int, 5>{50, 150, 25, 210, 0}, std::array<int, 5>{50, 150, 0, 0, 40}}) {
        // The first set gives q = 135 + 105 = 240, which is white; the second has q = 135 but a
        // blending weight of 0, so the tone never shows.
        SketchContext f(slots);
        Bitmap out(40, 30);
        StrokePencilSketch(Grey(40, 30, 255), out, f.ctx);
        EXPECT_EQ(out, Bitmap(40, 30, kWhite)) << slots[3];
        EXPECT_EQ(f.rng.seed(), 1969u) << "the tile pass seeds the generator";
    }
    // Here q = 135 + 64 = 199 with a weight of 50, so even a white photo picks up some tone.
    SketchContext f({50, 150, 25, 128, 0});
    Bitmap out(40, 30);
    StrokePencilSketch(Grey(40, 30, 255), out, f.ctx);
    EXPECT_NE(out, Bitmap(40, 30, kWhite));
}

TEST(TileShadingOverlay, LaysTheToneWhereTheDrawingIsLight) {
    // White drawing (d = 255): u is the tone itself, mixed in by w = 2 * "Blending intensity".
    SketchContext f({50, 150, 50, 128, 0});
    // Cut from the same context as the overlay uses, so these tiles can serve as the expected
    // tone.
    const ShadingTiles tiles = CutShadingTiles(f.ctx);
    Bitmap out(30, 20, kWhite);
    TileShadingOverlay(Grey(30, 20, 255), out, f.ctx);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // q = 255 + 64 - 120 = 199: tiles 8 and 9, t = 7.
            const Colour a = tiles[8].pixel(x, y), b = tiles[9].pixel(x, y);
            // q = 199 is 8 * 24 + 7, hence 7 parts of tile 9 and 17 of tile 8. Each part is
            // divided on its own and loses its remainder: two channels of 255 give 74 + 180 = 254,
            // so merging the divisions would change the result.
            auto channel = [&](int shift) {
                const int tone = ((int(b >> shift) & 0xFF) * 7) / 24 + (17 * (int(a >> shift) & 0xFF)) / 24;
                return (155 * 255 + 100 * tone) / 255;
            };
            ASSERT_EQ(out.pixel(x, y), MakeColour(channel(0), channel(8), channel(16))) << x << "," << y;
        }
    // A black drawing (d = 0) keeps its own value.
    Bitmap black(30, 20, kBlack);
    TileShadingOverlay(Grey(30, 20, 255), black, f.ctx);
    EXPECT_EQ(black, Bitmap(30, 20, kBlack));
}

TEST(TileShadingOverlay, BlueDominantPixelsGetDarkerTones) {
    SketchContext f({50, 150, 100, 128, 0});
    Bitmap blue(60, 60, kWhite), red(60, 60, kWhite);
    // Both colours hold the same three values with red and blue swapped, so their plain mean is
    // 150 either way and only an unequal weighting of the channels can separate the sums.
    TileShadingOverlay(Bitmap(60, 60, MakeColour(100, 120, 230)), blue, f.ctx);
    TileShadingOverlay(Bitmap(60, 60, MakeColour(230, 120, 100)), red, f.ctx);
    long long sumBlue = 0, sumRed = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60 * 3; ++x) {
            sumBlue += blue.row(y)[x];
            sumRed += red.row(y)[x];
        }
    EXPECT_LT(sumBlue, sumRed);
}

TEST(StrokePencilSketch, RepeatsWithTheSameSeedAndDiffersWithAnother) {
    const Bitmap photo = Scene(50, 40);
    SketchContext a({50, 150, 25, 128, 200}), b({50, 150, 25, 128, 200}), c({50, 150, 25, 128, 200});
    // Only the strokes before the tile pass can depend on this seed, because that pass sets its
    // own.
    c.rng.setSeed(7);
    Bitmap outA(50, 40), outB(50, 40), outC(50, 40);
    StrokePencilSketch(photo, outA, a.ctx);
    StrokePencilSketch(photo, outB, b.ctx);
    StrokePencilSketch(photo, outC, c.ctx);
    EXPECT_EQ(outA, outB);
    EXPECT_NE(outA, outC);
}

TEST(StrokePencilSketch, CancelAfterTheFirstHatchingRow) {
    SketchContext f({50, 150, 25, 128, 200});
    f.state.cancelRequested = true;
    Bitmap out(40, 60);
    StrokePencilSketch(Grey(40, 60, 0), out, f.ctx);
    EXPECT_NE(f.rng.seed(), 1969u) << "the tile pass did not run";
    EXPECT_EQ(f.partials, 1);
    // Hatching strokes of row 0 reach at most 8 rows down.
    for (int y = 9; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(out.pixel(x, y), kWhite);
    // Some hatching must be there, or the white rows above would also fit a render that drew
    // nothing.
    EXPECT_NE(out.pixel(20, 0), kWhite);
}

TEST(StrokePencilSketch, SmallPicturesAndTheRowLimit) {
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({50, 150, 25, 128, 200});
        Bitmap out(w, h);
        StrokePencilSketch(Noise(w, h, 5), out, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
    SketchContext f;
    Bitmap out;
    // 15002 rows are over the limit, and the call has to throw even for a picture one pixel wide.
    EXPECT_THROW(StrokePencilSketch(Bitmap(1, 15002), out, f.ctx), Error);
}
