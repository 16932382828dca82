#include "styles/HalftoneLines.h"

#include "SketchTestSupport.h"
#include "imaging/Error.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

TEST(HalftoneLines, WhiteCellsLeaveTwoFaintEndPixelsPerColumn) {
    // Cells of 4 ("Level of abstraction" 0), grey lines ("Color intensity" 0): c = 255 * 100 div 165
    // = 154. A white cell keeps the length at its floor 1.1: no segment, but the end pixels at rows
    // Yc - 1 and Yc take (c + e + previous) div 3. The first column of a strip starts from length 0
    // and white (221), the second fades in 1.1 (e = 245, 218), the rest repeat 214. Later strips
    // restart the length but not the previous colour (245): 218, 218, then 214.
    SketchContext f({0, 45, 0, 0, 0});
    const Bitmap white = Grey(20, 20, 255);
    Bitmap out(20, 20, kWhite);
    HalftoneLines(white, out, f.ctx);
    Bitmap expected(20, 20, kWhite);
    for (int yc : {6, 10, 14, 18}) // strips at y = 0, 4, 8, 12; cells at x = 0, 4, 8, 12
        for (int row : {yc - 1, yc})
            for (int x = 0; x < 16; ++x) {
                const int v = x == 0 ? (yc == 6 ? 221 : 218) : x == 1 ? 218 : 214;
                expected.setPixel(x, row, MakeColour(v, v, v));
            }
    EXPECT_EQ(out, expected);
}

TEST(HalftoneLines, DarkCellsDrawLongSegmentsInTheSampledColour) {
    // Black cells of 20 ("Level of abstraction" 32): target 255 div 12 = 21, so the length grows
    // every column until it is held at b - 1.5 = 18.5; full colour takes the sampled pixel (black).
    SketchContext f({32, 45, 100, 0, 0});
    Bitmap out(200, 100, kWhite);
    HalftoneLines(Grey(200, 100, 0), out, f.ctx);
    // First strip: Yc = 30. Once long, a column is black over rows 21..38 at least.
    for (int x = 30; x < 160; ++x)
        for (int y = 22; y < 38; ++y)
            ASSERT_EQ(out.pixel(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(out.pixel(30, 5), kWhite);
    EXPECT_EQ(out.pixel(190, 30), kWhite) << "past the last whole cell";
}

TEST(HalftoneLines, NarrowPicturesAndTheRowLimit) {
    // Pictures narrower than one and a half cells have no cells; nothing is read outside.
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({255, 45, 100, 0, 0});
        Bitmap out(w, h, kWhite);
        HalftoneLines(Noise(w, h, 2), out, f.ctx);
        EXPECT_EQ(out, Bitmap(w, h, kWhite)) << SizeName(w, h);
    }
    SketchContext f({0, 45, 100, 0, 0});
    Bitmap out(5, 300, kWhite);
    HalftoneLines(Grey(5, 300, 0), out, f.ctx);
    EXPECT_EQ(out, Bitmap(5, 300, kWhite));
    Bitmap tall(2, 15002);
    EXPECT_THROW(HalftoneLines(tall, tall, f.ctx), Error);
}
