#include "session/ZoomMath.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;

TEST(ZoomMath, HeldZoomOutAcceleratesAndStopsAt5) {
    std::vector<int> seen{100};
    int zoom = 100;
    for (int n = 1; n <= 5; ++n) {
        zoom = ZoomRepeatStep(zoom, n, kZoomOut);
        seen.push_back(zoom);
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 98, 96, 94, 92, 89}));
    for (int n = 6; n < 200; ++n)
        zoom = ZoomRepeatStep(zoom, n, kZoomOut);
    EXPECT_EQ(zoom, 5);

    zoom = 100;
    std::vector<int> in{100};
    for (int n = 1; n <= 4; ++n)
        in.push_back(zoom = ZoomRepeatStep(zoom, n, kZoomIn));
    EXPECT_EQ(in, (std::vector<int>{100, 103, 106, 109, 113}));
    for (int n = 5; n < 400; ++n)
        zoom = ZoomRepeatStep(zoom, n, kZoomIn);
    EXPECT_EQ(zoom, 1000);
}

TEST(ZoomMath, RightClicksAndTypedValues) {
    EXPECT_EQ(ZoomOutClick(60), 50);
    EXPECT_EQ(ZoomOutClick(12), 12);
    EXPECT_EQ(ZoomOutClick(15), 5);
    EXPECT_EQ(ZoomOutClick(250), 150);
    EXPECT_EQ(ZoomInClick(900), 1000);
    EXPECT_EQ(ZoomInClick(901), 901);

    EXPECT_EQ(TypedZoom("250"), 250);
    EXPECT_EQ(TypedZoom("5"), 5);
    EXPECT_EQ(TypedZoom("1000"), 1000);
    for (const char* ignored : {"3", "1200", "", "12a", "99999999999999", "-50"})
        EXPECT_FALSE(TypedZoom(ignored).has_value()) << ignored;
}

TEST(ZoomMath, FittedZoomUsesTheTighterSide) {
    EXPECT_EQ(FittedZoom(477, 548, 4000, 3000), 11);      // 11.9 wide, 18.2 high
    EXPECT_EQ(FittedZoom(477, 548, 200, 100), 238);
    EXPECT_EQ(FittedOpenZoom(477, 548, 200, 100), 100);  // never enlarged after opening
    EXPECT_EQ(FittedOpenZoom(477, 548, 1000, 5000), 10);
    EXPECT_EQ(FittedZoom(477, 548, 0, 0), 100);
}

TEST(ZoomMath, OffsetsInsideThePane) {
    EXPECT_EQ(CentredOffset(477, 800), 238 - 400);
    EXPECT_EQ(CentredOffset(477, 101), 238 - 50);
    // Narrower than the pane: stays inside.
    EXPECT_EQ(BoundOffset(-20, 100, 477), 0);
    EXPECT_EQ(BoundOffset(400, 100, 477), 377);
    EXPECT_EQ(BoundOffset(50, 100, 477), 50);
    // Wider: covers it.
    EXPECT_EQ(BoundOffset(10, 800, 477), 0);
    EXPECT_EQ(BoundOffset(-500, 800, 477), -323);
    EXPECT_EQ(BoundOffset(-100, 800, 477), -100);
    EXPECT_EQ(KeepCentreOffset(100, 200, 400), 0);

    EXPECT_EQ(ShadowDepth(100), 2);
    EXPECT_EQ(ShadowDepth(300), 7);
    EXPECT_EQ(ShadowDepth(200), 5);

    EXPECT_EQ(InertiaDecay(40), 34);
    EXPECT_EQ(InertiaDecay(-40), -34);
    EXPECT_TRUE(StartsInertia(12, -11, 10));
    EXPECT_FALSE(StartsInertia(12, 10, 10));
    EXPECT_TRUE(InertiaStops(1, -1));
    EXPECT_FALSE(InertiaStops(2, 0));
}

TEST(ZoomMath, FullScreenPlacement) {
    // A square picture on a 16:9 screen is letterboxed to the screen's height.
    EXPECT_EQ(FullScreenPlacement(1920, 1080, 500, 500), (Rect{420, 0, 1500, 1080}));
    // Close enough ratios fill the screen.
    EXPECT_EQ(FullScreenPlacement(1920, 1080, 1600, 1000), (Rect{0, 0, 1920, 1080}));
    // Landscape 2:1: full width, centred vertically.
    EXPECT_EQ(FullScreenPlacement(1920, 1080, 2000, 1000), (Rect{0, 60, 1920, 1020}));
    // Landscape but not wide enough for the width: the height decides.
    EXPECT_EQ(FullScreenPlacement(1920, 1200, 1000, 900), (Rect{294, 0, 1626, 1200}));
    // Portrait: full height.
    EXPECT_EQ(FullScreenPlacement(1920, 1080, 3000, 4000), (Rect{555, 0, 1365, 1080}));
    // A sliver does not overflow.
    const Rect sliver = FullScreenPlacement(1920, 1080, 65535, 1);
    EXPECT_EQ(sliver.width(), 1920);
    EXPECT_EQ(sliver.height(), 0);
}
