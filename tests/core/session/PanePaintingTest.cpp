#include "session/PanePainting.h"

#include <gtest/gtest.h>

using namespace limner;

namespace {

constexpr Colour kGrey = MakeColour(120, 120, 120);

int Red(const Bitmap& b, int x, int y) { return RedOf(b.pixel(x, y)); }

} // namespace

TEST(PanePainting, BackgroundIsCentredOrStretched) {
    Bitmap bg(8, 6, kBlack);
    bg.setPixel(0, 0, MakeColour(255, 0, 0));
    Bitmap pane(4, 2);
    PaintPaneBackground(pane, bg, {0, 0, 0, 0, false}, true);
    // Centred: the picture's (2, 2) is the pane's (0, 0).
    EXPECT_EQ(pane.pixel(0, 0), kBlack);

    Bitmap wide(16, 12);
    PaintPaneBackground(wide, bg, {0, 0, 0, 0, false}, true);
    // Larger than the background: stretched, so its red corner covers a 2 x 2 block.
    EXPECT_EQ(wide.pixel(0, 0), MakeColour(255, 0, 0));
    EXPECT_EQ(wide.pixel(1, 1), MakeColour(255, 0, 0));
    EXPECT_EQ(wide.pixel(2, 2), kBlack);
}

TEST(PanePainting, ShadowBelowAndRightDarkerNearThePicture) {
    const Bitmap bg(300, 300, kGrey);
    Bitmap pane(300, 300);
    // A picture 100 pixels high: a shadow 2 pixels deep.
    PaintPaneBackground(pane, bg, {50, 50, 100, 100, true}, true);
    EXPECT_LT(Red(pane, 100, 150), 120);                   // just below the picture
    EXPECT_LT(Red(pane, 150, 100), 120);                   // just right of it
    EXPECT_LE(Red(pane, 100, 150), Red(pane, 100, 152));   // lighter further away
    EXPECT_EQ(Red(pane, 100, 160), 120);                   // nothing beyond the depth
    EXPECT_EQ(Red(pane, 49, 100), 120);                    // nothing left of it
    EXPECT_EQ(Red(pane, 100, 45), 120);                    // nor above
    EXPECT_EQ(Red(pane, 100, 100), 120);                   // the picture's own area is untouched

    // Hidden, or reaching the right and bottom edges: no shadow at all.
    for (PanePicture p : {PanePicture{50, 50, 100, 100, false}, PanePicture{-10, -10, 400, 400, true}}) {
        PaintPaneBackground(pane, bg, p, true);
        EXPECT_EQ(pane, bg);
    }
    PaintPaneBackground(pane, bg, {50, 50, 100, 100, true}, false); // zoom repeating
    EXPECT_EQ(pane, bg);
}

TEST(PanePainting, AHugeZoomedPictureOnlyTouchesThePane) {
    const Bitmap bg(64, 64, kGrey);
    Bitmap pane(64, 64);
    // 40000 pixels wide, ending above the bottom edge: the shadow band is clipped to the pane.
    PaintPaneBackground(pane, bg, {-20000, -100, 40000, 140, true}, true);
    EXPECT_LT(Red(pane, 10, 40), 120);
    EXPECT_EQ(Red(pane, 10, 60), 120);
}
