#include "styles/PenAndInkSketch.h"

#include "SketchTestSupport.h"
#include "imaging/Geometry.h"
#include "resources/BuiltinPictures.h"

#include <gtest/gtest.h>

using namespace limner;
using namespace limner::testing;

TEST(PenAndInkSketch, WhiteStaysWhiteAndBlackShowsTheDarkestTile) {
    SketchContext f({50, 50, 90, 127, 0});
    Bitmap photo = Grey(40, 30, 255), out;
    PenAndInkSketch(photo, out, f.ctx);
    EXPECT_EQ(out, Bitmap(40, 30, kWhite));
    EXPECT_EQ(f.rng.seed(), 1969u);

    // Black brightened by 10 % is 25, so "Darken/Lighten" 0 gives m = 0: the interior repeats tile 0
    // every 100 columns and 200 rows; row 0 and column 0 stay white.
    SketchContext g({50, 50, 90, 0, 0});
    Bitmap black = Grey(230, 450, 0);
    PenAndInkSketch(black, out, g.ctx);
    Bitmap tile(100, 200);
    CopyImageTile(BuiltinPictures::instance().hatchingPicture(), tile, 100, 200, 0, 0);
    for (int y = 0; y < 450; ++y)
        for (int x = 0; x < 230; ++x)
            ASSERT_EQ(out.pixel(x, y), x == 0 || y == 0 ? kWhite : tile.pixel(x % 100, y % 200)) << x << "," << y;
}

TEST(PenAndInkSketch, OutlinesAreGreyByTheirContrast) {
    // A hard vertical edge: the pixels right of it differ from their left neighbour by far more
    // than the threshold and turn grey; with "Edge intensity" 255 and m small, they are black.
    SketchContext f({10, 255, 90, 127, 0});
    Bitmap photo = Grey(20, 10, 255);
    photo.fillRect({10, 0, 20, 10}, kBlack);
    Bitmap out;
    PenAndInkSketch(photo, out, f.ctx);
    for (int y = 1; y < 10; ++y) {
        EXPECT_EQ(out.pixel(10, y), kBlack) << y;
        EXPECT_EQ(out.pixel(3, y), kWhite) << y;
    }
}

TEST(PenAndInkSketch, PaperTextureIsTiledWholeWithDoubleStrengths) {
    // A white drawing under a flat paper of 200: 255 + S - 200 * F div 10 with S = 128, 256, 512
    // (F = 10, 20, 40); the paper's last column is used (x mod PW), row 0 and column 0 are not.
    struct Case { int strength, expected; };
    for (const Case c : {Case{0, 183}, Case{1, 111}, Case{2, 0}}) {
        SketchContext f({50, 50, 90, 127, 0});
        f.settings.texture = true;
        f.settings.textureStrength = c.strength;
        f.settings.texturePicture = Grey(4, 4, 200);
        f.settings.texturePicture.setPixel(3, 1, MakeColour(100, 100, 100));
        Bitmap photo = Grey(9, 6, 255), out;
        PenAndInkSketch(photo, out, f.ctx);
        EXPECT_EQ(out.pixel(0, 3), kWhite);
        EXPECT_EQ(out.pixel(5, 0), kWhite);
        EXPECT_EQ(out.pixel(5, 3), MakeColour(c.expected, c.expected, c.expected)) << c.strength;
        EXPECT_EQ(out.pixel(7, 5), kWhite) << "the dark paper pixel (3, 1) lightens it";
    }
}

TEST(PenAndInkSketch, CancelBeforeTheFirstRowLeavesWhite) {
    SketchContext f({50, 50, 90, 127, 0});
    f.state.cancelRequested = true;
    Bitmap photo = Noise(20, 20, 1), out;
    PenAndInkSketch(photo, out, f.ctx);
    EXPECT_EQ(out, Bitmap(20, 20, kWhite));
}

TEST(PenAndInkSketch, SmallPictures) {
    for (auto [w, h] : SmallSizes()) {
        SketchContext f({50, 50, 90, 110, 0});
        Bitmap photo = Noise(w, h, 6), out;
        PenAndInkSketch(photo, out, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}
