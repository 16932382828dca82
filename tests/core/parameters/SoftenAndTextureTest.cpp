/*
 * Checks the step that optionally softens a picture and lays a repeating texture over it, and the
 * helpers that prepare textures and brushes. Each test builds a small StyleSettings by hand and
 * looks at single pixels or compares with SoftBlur. The texture cases rely on row 0 and column 0
 * staying untouched.
 */
#include "parameters/SoftenAndTexture.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(SoftenAndTexture, TextureValuesShiftByStrength) {
    // strength index, texture value, expected result on a pixel of 100
    struct Case { int strength; int t; int expected; };
    // A texture value of 128 is neutral, darker ones lighten the picture and lighter ones darken
    // it. Strength 0 works at half weight with integer division: 255 * 5 / 10 is 127, so 100 + 64
    // - 127 = 37. Results outside 0 to 255 are clamped, as with 100 + 128 - 255 = -27.
    const Case cases[] = {
        {1, 128, 100}, {1, 0, 228}, {1, 200, 100 + 128 - 200}, {1, 255, 0}, {0, 0, 164},
        {0, 128, 100}, {0, 255, 100 + 64 - 255 * 5 / 10}, {2, 128, 100}, {2, 0, 255}, {2, 255, 0},
    };
    for (const Case& c : cases) {
        StyleSettings st;
        st.texture = true;
        st.textureStrength = c.strength;
        st.texturePicture = Bitmap(4, 4, MakeColour(c.t, c.t, c.t));
        Bitmap picture(3, 3, MakeColour(100, 100, 100));
        Bitmap out;
        SoftenAndTexture(picture, out, st);
        EXPECT_EQ(out.pixel(2, 2), MakeColour(c.expected, c.expected, c.expected)) << c.strength << "/" << c.t;
        EXPECT_EQ(out.pixel(0, 1), MakeColour(100, 100, 100)) << "column 0 is not textured";
        EXPECT_EQ(out.pixel(1, 0), MakeColour(100, 100, 100)) << "row 0 is not textured";
    }
}

TEST(SoftenAndTexture, TextureRepeatsWithoutItsLastRowAndColumn) {
    Bitmap texture(3, 3, MakeColour(128, 128, 128));
    texture.setPixel(0, 0, MakeColour(0, 0, 0));
    texture.setPixel(2, 2, MakeColour(255, 255, 255)); // never used
    StyleSettings st;
    st.texture = true;
    st.textureStrength = 1;
    st.texturePicture = texture;
    Bitmap picture(5, 5, MakeColour(50, 60, 70));
    // Source and destination are the same picture here, so the step must also work in place.
    SoftenAndTexture(picture, picture, st);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) {
            // Leaving out the last row and column makes a 3 x 3 texture repeat every 2 pixels. Its
            // black corner then falls on even coordinates and adds 128, taking 50 to 178.
            const bool dark = x % 2 == 0 && y % 2 == 0;
            EXPECT_EQ(picture.pixel(x, y), dark ? MakeColour(178, 188, 198) : MakeColour(50, 60, 70)) << x << "," << y;
        }
}

TEST(SoftenAndTexture, SoftenIsSoftBlurAndCopiesOtherwise) {
    Bitmap picture(4, 4, kWhite);
    picture.setPixel(1, 1, kBlack);
    StyleSettings st;
    Bitmap out;
    // With neither option set, the empty destination must come back as a full copy, size included.
    SoftenAndTexture(picture, out, st);
    EXPECT_EQ(out, picture);
    st.soften = true;
    SoftenAndTexture(picture, out, st);
    Bitmap expected = picture;
    SoftBlur(expected);
    EXPECT_EQ(out, expected);
}

TEST(Textures, TileChoiceAndCustomBrushSquare) {
    Bitmap strip(1280, 512, kWhite);
    strip.fillRect({512, 256, 768, 512}, MakeColour(7, 8, 9)); // row 1, column 2
    // The strip holds 256-pixel tiles, five to a row, so index 7 is row 1, column 2.
    EXPECT_EQ(PaperTextureTile(strip, 7).pixel(100, 100), MakeColour(7, 8, 9));
    EXPECT_EQ(PaperTextureTile(strip, 2).pixel(100, 100), kWhite);

    const Bitmap brush = CustomBrushSquare(Bitmap(100, 50, kBlack));
    EXPECT_EQ(brush.width(), 142);
    EXPECT_EQ(brush.height(), 142);
    // The brush sits centred in the square: the margins are (142 - 100) / 2 = 21 and (142 - 50) /
    // 2 = 46, so black runs from (21, 46) to (120, 95).
    EXPECT_EQ(brush.pixel(21, 46), kBlack);
    EXPECT_EQ(brush.pixel(20, 46), kWhite);
    EXPECT_EQ(brush.pixel(21, 45), kWhite);
    EXPECT_EQ(brush.pixel(120, 95), kBlack);
    EXPECT_EQ(brush.pixel(121, 95), kWhite);
}

TEST(Textures, MapsHoldTheRedChannelByColumnAndRow) {
    Bitmap ground(1024, 768, MakeColour(10, 0, 0));
    ground.setPixel(1023, 5, MakeColour(200, 1, 2));
    const TextureMap map(ground);
    EXPECT_EQ(map.at(1023, 5), 200);
    EXPECT_EQ(map.at(0, 0), 10);
    // One step past the last column and row reads as 0.
    EXPECT_EQ(map.at(1024, 768), 0);
    // The one brighter pixel adds 190 spread over 786432 pixels, which integer division drops.
    EXPECT_EQ(map.mean(), 10);
}
