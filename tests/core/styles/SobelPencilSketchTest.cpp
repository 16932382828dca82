#include "styles/SobelPencilSketch.h"

#include "SketchTestSupport.h"
#include "imaging/Error.h"
#include "imaging/NeighbourhoodFilters.h"
#include "parameters/SoftenAndTexture.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

namespace {

// Columns 0..4 grey 250 and 5..9 grey 100: columns 4 and 5 are edge pixels (gx = 150, mag = 75),
// every other pixel is flat.
Bitmap Step() {
    Bitmap b = Grey(10, 8, 250);
    b.fillRect({5, 0, 10, 8}, MakeColour(100, 100, 100));
    return b;
}

Bitmap WhiteWithColumns(int w, int h, std::initializer_list<int> columns, int v) {
    Bitmap b(w, h, kWhite);
    for (int x : columns)
        b.fillRect({x, 1, x + 1, h - 1}, MakeColour(v, v, v));
    return b;
}

} // namespace

TEST(SobelPencilSketch, ShortPlainStrokesDarkenOnlyTheirPixelTwice) {
    // Below t = 32 a plain stroke has the one step k = 0, whatever its angle: the pixel loses
    // t div 12 twice. Grey 120 with "Darken/Lighten" 127 gives t = 15 (d = 1), grey 115 t = 25 (d = 2).
    struct Case { int grey, expected; };
    for (const Case c : {Case{120, 253}, Case{115, 251}, Case{128, 255}}) {
        SketchContext f({255, 127, 30, 127, 0});
        Bitmap out;
        SobelPencilSketch(Grey(9, 7, c.grey), out, f.ctx);
        Bitmap expected(9, 7, kWhite);
        expected.fillRect({1, 1, 8, 6}, MakeColour(c.expected, c.expected, c.expected));
        EXPECT_EQ(out, expected) << c.grey;
        EXPECT_EQ(f.rng.seed(), SeedAfter(4242, 7 * 5)) << "one Random(3) per interior pixel";
    }
}

TEST(SobelPencilSketch, EdgeStrokesOfLengthZero) {
    // "Stroke length" 0: one step, d = -(150 - intensity) div 4, so the edge pixels darken only for
    // an intensity above 153. "Darken/Lighten" 255 removes the plain strokes of greys from 64 up.
    struct Case { int intensity, expected; };
    for (const Case c : {Case{150, 255}, Case{154, 253}, Case{200, 231}, Case{255, 255 - 2 * 26}}) {
        SketchContext f({10, c.intensity, 0, 255, 0});
        Bitmap out;
        SobelPencilSketch(Step(), out, f.ctx);
        EXPECT_EQ(out, WhiteWithColumns(10, 8, {4, 5}, c.expected)) << c.intensity;
        EXPECT_EQ(f.rng.seed(), SeedAfter(4242, 6 * 6)) << "edge pixels draw nothing";
    }
}

TEST(SobelPencilSketch, DiagonalGradientsDrawPlainStrokes) {
    Bitmap diagonal(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            diagonal.setPixel(x, y, MakeColour(100 + 5 * (x + y), 100 + 5 * (x + y), 100 + 5 * (x + y)));
    SketchContext f({0, 255, 100, 255, 0});
    Bitmap out;
    SobelPencilSketch(diagonal, out, f.ctx);
    EXPECT_EQ(out, Bitmap(12, 10, kWhite));
    EXPECT_EQ(f.rng.seed(), SeedAfter(4242, 10 * 8));
}

TEST(SobelPencilSketch, SameSeedSameDrawingAndSoftenTextureAtTheEnd) {
    const Bitmap photo = Scene(60, 45);
    SketchContext a({7, 127, 30, 127, 0}), b({7, 127, 30, 127, 0});
    Bitmap outA, outB;
    SobelPencilSketch(photo, outA, a.ctx);
    SobelPencilSketch(photo, outB, b.ctx);
    EXPECT_EQ(outA, outB);
    EXPECT_TRUE(AllGrey(outA));
    EXPECT_NE(outA, Bitmap(60, 45, kWhite));

    SketchContext c({7, 127, 30, 127, 0});
    c.settings.soften = c.settings.texture = true;
    c.settings.textureStrength = 2;
    c.settings.texturePicture = Noise(16, 16, 5);
    Bitmap outC;
    SobelPencilSketch(photo, outC, c.ctx);
    SoftenAndTexture(outA, outA, c.settings);
    EXPECT_EQ(outC, outA);
}

TEST(SobelPencilSketch, CancelStopsAtTheTwentiethRowOfAFullSizeRender) {
    const Bitmap photo = Noise(40, 80, 11);
    SketchContext f({7, 127, 30, 127, 0});
    f.state.cancelRequested = true;
    f.settings.soften = true;
    Bitmap out;
    SobelPencilSketch(photo, out, f.ctx);
    EXPECT_EQ(f.partials, 1);
    EXPECT_EQ(f.yields, 1);
    // Rows 1..20 were drawn, unsoftened; their strokes reach at most 37 rows further.
    for (int y = 58; y < 80; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(out.pixel(x, y), kWhite) << x << "," << y;
    EXPECT_NE(out.pixel(20, 10), kWhite);
    SketchContext hard({7, 127, 30, 127, 0});
    hard.state.cancelRequested = true;
    Bitmap unsoftened;
    SobelPencilSketch(photo, unsoftened, hard.ctx);
    EXPECT_EQ(out, unsoftened) << "a cancelled render is not softened";

    // The preview has no cancel test: the whole picture is drawn.
    SketchContext p({7, 127, 30, 127, 0});
    p.preview();
    p.state.cancelRequested = true;
    SobelPencilSketch(photo, out, p.ctx);
    EXPECT_NE(out.pixel(20, 75), kWhite);
    EXPECT_EQ(p.yields + p.partials, 0);
}

TEST(SobelPencilSketch, SmallPicturesAreWhiteAndTallOnesRefused) {
    for (auto [w, h] : SmallSizes()) {
        if (w > 2 && h > 2)
            continue;
        SketchContext f({7, 127, 30, 127, 0});
        Bitmap out;
        SobelPencilSketch(Grey(w, h, 0), out, f.ctx);
        EXPECT_EQ(out, Bitmap(w, h, kWhite)) << SizeName(w, h);
    }
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({7, 127, 30, 127, 0});
        Bitmap out;
        SobelPencilSketch(Noise(w, h, 2), out, f.ctx);
        EXPECT_EQ(out.width(), w);
    }
    SketchContext f;
    Bitmap out;
    EXPECT_THROW(SobelPencilSketch(Bitmap(1, 15002), out, f.ctx), Error);
}
