/*
 * Checks how two mouse positions become a crop block and how that block is cut out. The corners
 * are put in order, the far one is moved out by one pixel because right and bottom are exclusive,
 * and the result is clipped to the picture.
 */
#include "session/CropSelection.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(CropSelection, EitherDirectionGivesTheSameBlock) {
    const Rect ltr = CropSelectionRect(10, 5, 30, 25, 100, 80);
    EXPECT_EQ(ltr, (Rect{10, 5, 31, 26})); // the pixel under the cursor is included
    EXPECT_EQ(CropSelectionRect(30, 25, 10, 5, 100, 80), ltr);
    EXPECT_EQ(CropSelectionRect(30, 5, 10, 25, 100, 80), ltr);
    EXPECT_EQ(CropSelectionRect(10, 25, 30, 5, 100, 80), ltr);
}

TEST(CropSelection, ClippedToThePictureWithoutItsLastRowAndColumn) {
    // The limits are width - 1 and height - 1, so right stops at 99 and bottom at 79.
    EXPECT_EQ(CropSelectionRect(50, 40, 200, 300, 100, 80), (Rect{50, 40, 99, 79}));
    EXPECT_EQ(CropSelectionRect(50, 40, 99, 79, 100, 80), (Rect{50, 40, 99, 79}));
    EXPECT_EQ(CropSelectionRect(50, 40, -30, -7, 100, 80), (Rect{0, 0, 51, 41}));
    EXPECT_EQ(CropSelectionRect(7, 7, 7, 7, 100, 80), (Rect{7, 7, 8, 8})); // a click: one pixel
    // Nothing left: a click on the last column.
    EXPECT_EQ(CropSelectionRect(99, 10, 99, 20, 100, 80), Rect{});
}

TEST(CropSelection, CropPictureTakesTheBlock) {
    Bitmap b(6, 4);
    // Each pixel gets its own colour, so a block taken from the wrong place cannot match.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            b.setPixel(x, y, MakeColour(x * 40, y * 60, 9));
    Bitmap c = b;
    CropPicture(c, {2, 1, 5, 3});
    ASSERT_EQ(c.width(), 3);
    ASSERT_EQ(c.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(c.pixel(x, y), b.pixel(x + 2, y + 1));
    Bitmap same = b;
    // An empty block leaves the picture as it is.
    CropPicture(same, {});
    EXPECT_EQ(same, b);
}
