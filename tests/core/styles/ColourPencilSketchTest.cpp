/*
 * Tests the coloured pencil style, each render in a fresh context whose five slots are set first;
 * the fifth runs the blend from screen at 0 to multiply at 255. The style draws grey strokes and
 * then colours them. The checks cover both stages through exact pixel values, repeated runs, the
 * generator's seed and a render that is cancelled before the colouring.
 */
#include "styles/ColourPencilSketch.h"

#include "SketchTestSupport.h"
#include "imaging/Error.h"
#include "imaging/PixelAdjust.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

TEST(ColourPencilSketch, UntouchedPaperTakesTheBlendOfThePhoto) {
    // No strokes ("Darken/Lighten" 255, greys from 64 up): the interior is coloured from white
    // paper: screen gives 255 * 255 div 256 = 254, multiply ((255 * o) shr 8) * k div 256.
    struct Case { int grey, k, expected; };
    // Grey 200 at k 255 gives (255 * 200) shr 8 = 199, then 199 * 255 div 256 = 198; grey 90 gives
    // 89 and then 88.
    for (const Case c : {Case{200, 0, 254}, Case{200, 255, 198}, Case{200, 128, 226}, Case{90, 255, 88}}) {
        SketchContext f({255, 127, 30, 255, c.k});
        Bitmap out;
        ColourPencilSketch(Grey(9, 7, c.grey), out, f.ctx);
        Bitmap expected(9, 7, kWhite);
        // The right and bottom bounds are exclusive, so columns 1 to 7 and rows 1 to 5 are
        // coloured and the one-pixel border stays white.
        expected.fillRect({1, 1, 8, 6}, MakeColour(c.expected, c.expected, c.expected));
        EXPECT_EQ(out, expected) << c.grey << "/" << c.k;
    }
}

TEST(ColourPencilSketch, BlackPhotoGivesBlackAtFullColourAndSkipsBlackPixels) {
    SketchContext f({10, 200, 20, 0, 255});
    Bitmap out;
    ColourPencilSketch(Grey(30, 20, 0), out, f.ctx);
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 29; ++x)
            ASSERT_EQ(out.pixel(x, y), kBlack);
    // Every plain stroke of a black photo at "Darken/Lighten" 0 blackens its pixel (d = 31 twice),
    // so the later pixels it covered are skipped without drawing.
    EXPECT_NE(f.rng.seed(), SeedAfter(4242, 28 * 18));
}

TEST(ColourPencilSketch, ColoursTheStrokesOfTheSobelSketch) {
    const Bitmap photo = Scene(50, 40);
    SketchContext a({10, 200, 20, 50, 50}), b({10, 200, 20, 50, 50});
    Bitmap outA, outB;
    ColourPencilSketch(photo, outA, a.ctx);
    ColourPencilSketch(photo, outB, b.ctx);
    EXPECT_EQ(outA, outB);
    EXPECT_FALSE(AllGrey(outA));
}

TEST(ColourPencilSketch, CancelLeavesTheGreyStrokesUncoloured) {
    SketchContext f({10, 200, 20, 50, 255});
    f.state.cancelRequested = true;
    Bitmap out;
    ColourPencilSketch(Noise(30, 70, 4), out, f.ctx);
    EXPECT_TRUE(AllGrey(out));
    EXPECT_EQ(f.partials, 1);
    // Row 68 is the last one inside the border of a 70-row picture; the strokes stop before they
    // reach it.
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(out.pixel(x, 68), kWhite);
}

TEST(ColourPencilSketch, SmallPicturesAndTheRowLimit) {
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({10, 200, 20, 50, 50});
        Bitmap out;
        ColourPencilSketch(Noise(w, h, 8), out, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
    SketchContext f;
    Bitmap out;
    EXPECT_THROW(ColourPencilSketch(Bitmap(1, 15002), out, f.ctx), Error);
}
