#include "styles/PenAndInkSketch2.h"

#include "SketchTestSupport.h"
#include "imaging/Error.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

TEST(InkThreshold, UniformPictures) {
    // White: four times the neighbours' mean (1020 per channel) mixed with the source means stays
    // below the pixel's own sum, and the edge sum 2 * 765 exceeds any level (at most 1200).
    SketchContext f({255, 160, 40, 0, 0});
    Bitmap white = Grey(20, 15, 255);
    InkThreshold(white, 100, f.ctx);
    EXPECT_EQ(white, Grey(20, 15, 255));
    Bitmap black = Grey(20, 15, 0);
    InkThreshold(black, 100, f.ctx);
    EXPECT_EQ(black, Grey(20, 15, 0));

    // Grey 150 at "Level of details" 255: the edge sum 6 * 150 = 900 is below 1200, so the
    // interior (2 pixels in from each side) turns black whatever the threshold made of it.
    Bitmap grey = Grey(20, 15, 150);
    InkThreshold(grey, 100, f.ctx);
    for (int y = 2; y < 13; ++y)
        for (int x = 2; x < 18; ++x)
            ASSERT_EQ(grey.pixel(x, y), kBlack);
    EXPECT_TRUE(AllGrey(grey));
}

TEST(InkThreshold, DarkerThanTheNeighbourhoodIsBlack) {
    SketchContext f({15, 160, 40, 0, 0});
    Bitmap b = Grey(30, 30, 200);
    b.fillRect({14, 14, 17, 17}, MakeColour(60, 60, 60));
    InkThreshold(b, 100, f.ctx);
    EXPECT_EQ(b.pixel(15, 15), kBlack);
    EXPECT_EQ(b.pixel(5, 5), kWhite);
}

TEST(InkThreshold, CancelLeavesTheRowsDone) {
    SketchContext f({255, 160, 40, 0, 0});
    f.state.cancelRequested = true;
    Bitmap grey = Grey(20, 15, 150);
    InkThreshold(grey, 100, f.ctx);
    // Row 0 is thresholded, the others and the edge pass are not reached.
    for (int x = 0; x < 20; ++x)
        EXPECT_TRUE(grey.pixel(x, 0) == kBlack || grey.pixel(x, 0) == kWhite) << x;
    for (int y = 1; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(grey.pixel(x, y), MakeColour(150, 150, 150));
}

TEST(InkCleanup, RemovesSpecksAndFillsHoles) {
    // "Image simplification" 40: a black speck in white weighs 168 * 255 >= 215 * 175 and turns
    // white; a white hole in black weighs 7 * 255 <= 40 * 175 and turns black.
    SketchContext f({40, 160, 40, 0, 0});
    Bitmap b = Grey(20, 20, 255);
    b.setPixel(10, 3, kBlack);
    b.fillRect({0, 10, 20, 20}, kBlack);
    b.setPixel(10, 14, kWhite);
    InkCleanup(b, f.ctx);
    Bitmap expected = Grey(20, 20, 255);
    expected.fillRect({0, 10, 20, 20}, kBlack);
    EXPECT_EQ(b, expected);
}

TEST(InkCleanup, TheWhiteFrameWhitensOnlyTheCornersOfABlackPicture) {
    // A corner's 7 x 7 window has weight 111 of 175 outside the picture (white): 111 * 255 = 28305
    // reaches (255 - 100) * 175 = 27125; an edge pixel's 69 does not. Four changes end the passes.
    SketchContext f({40, 160, 100, 0, 0});
    Bitmap b = Grey(20, 20, 0);
    InkCleanup(b, f.ctx);
    Bitmap expected = Grey(20, 20, 0);
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}})
        expected.setPixel(x, y, kWhite);
    EXPECT_EQ(b, expected);
}

TEST(InkCleanup, SimplificationZeroAndCancelChangeNothing) {
    SketchContext f({40, 160, 0, 0, 0});
    Bitmap b = Noise(15, 12, 3), before = b;
    InkCleanup(b, f.ctx);
    EXPECT_EQ(b, before);
    SketchContext g({40, 160, 40, 0, 0});
    g.state.cancelRequested = true;
    InkCleanup(b, g.ctx);
    EXPECT_EQ(b, before);
}

TEST(PenAndInkSketch2, SmallPicturesAndTheRowLimit) {
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({40, 160, 40, 0, 0});
        Bitmap b = Noise(w, h, 4);
        InkThreshold(b, 100, f.ctx);
        InkCleanup(b, f.ctx);
        EXPECT_TRUE(AllGrey(b)) << SizeName(w, h);
    }
    SketchContext f({40, 160, 40, 0, 0});
    Bitmap tall(1, 15002);
    EXPECT_THROW(InkThreshold(tall, 100, f.ctx), Error);
    EXPECT_THROW(InkCleanup(tall, f.ctx), Error);
}
