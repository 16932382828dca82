/*
 * Checks the frames laid around a finished drawing and the small schematic that previews them.
 * AddFramePicture measures the light opening of a frame picture, scales the frame so that the
 * opening matches the drawing, and lays the drawing in unscaled; MakeTriptych instead cuts the
 * drawing into three shaded panels on a filled ground. Most expected positions are worked out with
 * the same truncating integer arithmetic as the sizes, so they are exact. Flat colours for
 * moulding and drawing let a test attribute pixels by their colour.
 */
#include "finishing/Frames.h"

#include "core/imaging/PictureFixtures.h"
#include "imaging/Geometry.h"
#include "parameters/StyleSettings.h"
#include "resources/BuiltinPictures.h"

#include <gtest/gtest.h>

using namespace limner;
using limner::testing::RandomPicture;

namespace {

constexpr Colour kFill = MakeColour(20, 40, 60);
constexpr Colour kMoulding = MakeColour(120, 80, 40);

// A frame picture: moulding everywhere but a white opening [l, r) x [t, b).
Bitmap FramePicture(int w, int h, int l, int t, int r, int b) {
    Bitmap f(w, h, kMoulding);
    f.fillRect({l, t, r, b}, kWhite);
    return f;
}

TEST(ShadePanelEdges, DarkensTheTopAndLeftBandsTowardsTheEdge) {
    Bitmap b(30, 30, MakeColour(200, 200, 200));
    // The rectangle is half open: 5 to 24 is inside, 25 outside. Rows or columns 0, 2 and 10
    // pixels in lose 80, 64 and 0 levels, which fits a fall of 8 per pixel. Where the two bands
    // meet, the nearer edge decides: (8, 7) is 3 from the left and 2 from the top, so it loses 64.
    // The right and bottom edges are not shaded.
    ShadePanelEdges(b, 5, 5, 25, 25);
    auto level = [&](int x, int y) { return RedOf(b.pixel(x, y)); };
    EXPECT_EQ(level(5, 5), 120) << "the corner by 80";
    EXPECT_EQ(level(12, 5), 120) << "the top row by 80";
    EXPECT_EQ(level(12, 7), 200 - 64);
    EXPECT_EQ(level(7, 12), 200 - 64) << "the left band";
    EXPECT_EQ(level(8, 7), 200 - 64) << "above the diagonal the top band holds";
    EXPECT_EQ(level(7, 8), 200 - 64);
    EXPECT_EQ(level(15, 15), 200) << "10 pixels in from both edges";
    EXPECT_EQ(level(24, 15), 200);
    EXPECT_EQ(level(4, 4), 200) << "outside the rectangle";
    EXPECT_EQ(level(25, 5), 200);

    Bitmap dark(12, 12, MakeColour(30, 30, 30));
    // 30 - 80 would be negative, so the channel has to stop at 0 instead of wrapping round.
    ShadePanelEdges(dark, 0, 0, 12, 12);
    EXPECT_EQ(dark.pixel(0, 0), kBlack) << "never below 0";
}

TEST(MakeTriptych, ThreePanelsWithMarginsAndSpacing) {
    // 301 x 200, margin 150, spacing 75: 600 x 350, panels of 100 at x = 75, 250, 425.
    const Bitmap drawing = RandomPicture(301, 200, 1);
    Bitmap r = drawing;
    FrameSettings frame;
    frame.fillColour = kFill;
    frame.panelSpacing = 75;
    // The margin is the total for both sides, so 75 goes to each. The width is 3 * 100 + 2 * 75 +
    // 150 = 600 and the height 200 + 150 = 350; 301 / 3 is cut to 100, so the last column of the
    // drawing drops out.
    MakeTriptych(r, 150, frame);
    ASSERT_EQ(r.width(), 600);
    ASSERT_EQ(r.height(), 350);
    for (int k = 0; k < 3; ++k) {
        // One panel and one gap take 100 + 75 = 175 pixels, which puts the panels at 75, 250 and
        // 425.
        const int left = 75 + k * 175;
        // Well inside the shaded bands, the panel is the drawing's k-th third.
        EXPECT_EQ(r.pixel(left + 50, 75 + 100), drawing.pixel(k * 100 + 50, 100)) << k;
        EXPECT_EQ(r.pixel(left + 99, 75 + 198), drawing.pixel(k * 100 + 99, 198)) << k;
        EXPECT_EQ(r.pixel(left + 100, 150), kFill) << "spacing after panel " << k;
        EXPECT_EQ(r.pixel(left - 1, 150), kFill);
        // The panel's corner is shaded by 80.
        const Colour c = drawing.pixel(k * 100, 0);
        EXPECT_EQ(RedOf(r.pixel(left, 75)), std::max(0, RedOf(c) - 80));
    }
    EXPECT_EQ(r.pixel(200, 75 + 199), kFill) << "the drawing's last row is left out";
    EXPECT_EQ(r.pixel(599, 349), kFill);
}

TEST(MeasureFrameOpening, FindsTheLightOpeningAlongTheMiddleLines) {
    // Light columns 30..169 and rows 20..99 of 200 x 120.
    const FrameOpening o = MeasureFrameOpening(FramePicture(200, 120, 30, 20, 170, 100));
    EXPECT_EQ(o.left, 30);
    EXPECT_EQ(o.right, 200 - 169 - 3);
    EXPECT_EQ(o.top, 20);
    EXPECT_EQ(o.bottom, 120 - 99 - 3);

    // The pixel a quarter of the way in is already dark: a = 0 (and likewise the other sides).
    const FrameOpening narrow = MeasureFrameOpening(FramePicture(200, 120, 60, 35, 140, 85));
    EXPECT_EQ(narrow.left, 0);
    EXPECT_EQ(narrow.right, 0);
    EXPECT_EQ(narrow.top, 0);
    EXPECT_EQ(narrow.bottom, 0);

    // Light only just above the limit: 0xD2F000 counts, 0xD2EFFF does not.
    Bitmap edge = FramePicture(100, 100, 10, 10, 90, 90);
    for (int x = 10; x < 20; ++x)
        edge.setPixel(x, 50, 0xD2EFFF);
    EXPECT_EQ(MeasureFrameOpening(edge).left, 20);
    edge.setPixel(19, 50, 0xD2F000);
    EXPECT_EQ(MeasureFrameOpening(edge).left, 19);
}

TEST(AddFrame, ScalesTheFrameToTheDrawingAndLaysItIn) {
    // Opening 142 x 82 as measured (light 140 x 80 plus the two pixels of the rule).
    const Bitmap f = FramePicture(200, 120, 30, 20, 170, 100);
    const Bitmap drawing = RandomPicture(284, 123, 2);
    Bitmap r = drawing;
    FrameSettings frame;
    AddFramePicture(r, f, false, frame);
    // Scales are whole numbers in units of 1/20000, one for each axis. Here m is 40000 (twice) and
    // o is 30000 (one and a half times), so the frame becomes 400 x 179 and the drawing starts at
    // (60, 30). The axes are stretched separately, so the frame need not keep its proportions.
    const int m = 284 * 20000 / 142, o = 123 * 20000 / 82;
    ASSERT_EQ(r.width(), 200 * m / 20000);
    ASSERT_EQ(r.height(), 120 * o / 20000 - 1);
    const int x0 = 30 * m / 20000, y0 = 20 * o / 20000;
    EXPECT_EQ(r.pixel(x0, y0), drawing.pixel(0, 0));
    EXPECT_EQ(r.pixel(x0 + 283, y0 + 122), drawing.pixel(283, 122));
    EXPECT_EQ(r.pixel(x0 - 1, y0), kMoulding);
    EXPECT_EQ(r.pixel(5, 5), kMoulding);
}

TEST(AddFrame, APortraitDrawingTurnsALandscapeFrameClockwise) {
    // Light rows 10..100 of a 200 x 120 picture: turned clockwise they become columns 19..109
    // (turned the other way, columns 10..100).
    Bitmap f(200, 120, kMoulding);
    // The opening is off centre, with 10 dark rows above and 19 below, so that a turn in the wrong
    // direction would put the drawing in another place.
    f.fillRect({20, 10, 180, 101}, kWhite);
    const Bitmap drawing = RandomPicture(100, 300, 3);
    Bitmap r = drawing;
    AddFramePicture(r, f, false, FrameSettings{});
    // Uses the same measuring rule on the turned picture, where light columns are 19..109 and
    // light rows 20..179. That gives 120 - (19 + 8) = 93 and 200 - (20 + 18) = 162, hence scales
    // of 21505 and 37037 and a framed picture of 129 x 369.
    const int openW = 120 - (19 + (120 - 109 - 3)), openH = 200 - (20 + (200 - 179 - 3));
    const int m = 100 * 20000 / openW, n = 300 * 20000 / openH;
    ASSERT_EQ(r.width(), 120 * m / 20000);
    ASSERT_EQ(r.height(), 200 * n / 20000 - 1);
    EXPECT_EQ(r.pixel(19 * m / 20000, 20 * n / 20000), drawing.pixel(0, 0));
}

TEST(AddFrame, ColouredFrameAddsTheOffsetsAfterMeasuring) {
    const Bitmap f = FramePicture(200, 120, 30, 20, 170, 100);
    FrameSettings frame;
    frame.redOffset = 100;
    frame.greenOffset = -100;
    frame.blueOffset = 255;
    Bitmap r = RandomPicture(140, 80, 4);
    AddFramePicture(r, f, true, frame);
    // The moulding is (120, 80, 40): 120 + 100 fits, 80 - 100 is held at 0 and 40 + 255 at 255.
    EXPECT_EQ(r.pixel(3, 3), MakeColour(220, 0, 255));
    // The opening is still found where the white was: the drawing fills it.
    Bitmap plain = RandomPicture(140, 80, 4);
    AddFramePicture(plain, f, false, FrameSettings{});
    EXPECT_EQ(r.width(), plain.width());
    EXPECT_EQ(r.pixel(40, 40), plain.pixel(40, 40));
}

// Nothing of the opening's white may show around the drawing: with a flat moulding, every pixel
// outside the drawing is exactly the moulding's colour, scaled up or down, in either orientation.
TEST(AddFrame, TheFrameFitsItsOpeningWithoutASeam) {
    const Bitmap f = FramePicture(1000, 750, 110, 110, 890, 640);
    // The light opening is 780 x 530, so 300 x 200 shrinks the frame and 4000 x 2700 enlarges it.
    // The last two sizes are portrait and take the turned frame.
    for (auto [w, h] : {std::pair{300, 200}, {4000, 2700}, {1234, 777}, {200, 330}, {1500, 2600}}) {
        Bitmap r(w, h, kBlack);
        AddFramePicture(r, f, false, FrameSettings{});
        int seam = 0, inside = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) {
                const Colour c = r.pixel(x, y);
                inside += c == kBlack;
                // Counts blends too: a pixel mixed from white and moulding while scaling is
                // neither of the two allowed colours.
                seam += c != kBlack && c != kMoulding;
            }
        EXPECT_EQ(seam, 0) << w << "x" << h;
        EXPECT_EQ(inside, w * h) << "the whole drawing is visible";
    }
}

TEST(AddFrame, EveryBuiltInFrameTakesTheDrawing) {
    const FrameSettings frame;
    for (int number = 1; number <= 12; ++number)
        for (auto [w, h] : {std::pair{300, 200}, {200, 320}}) {
            Bitmap r(w, h, MakeColour(1, 2, 3));
            AddFrame(r, number, frame);
            EXPECT_GT(r.width(), w) << number;
            EXPECT_GT(r.height(), h) << number;
            int drawing = 0;
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < r.width(); ++x)
                    drawing += r.pixel(x, y) == MakeColour(1, 2, 3);
            // An exact count shows both that the frame covers no part of the drawing and that the
            // drawing is not scaled. It relies on no frame pixel having the colour (1, 2, 3).
            EXPECT_EQ(drawing, w * h) << "frame " << number;
        }
}

TEST(AddFrame, FramePictureNumbersFollowTheDialog) {
    // The number chosen by the user is not the number in the picture's name, so the two lookups
    // must not be skipped.
    EXPECT_EQ(BuiltinPictures::realisticFrameName(8), 10);
    EXPECT_EQ(BuiltinPictures::colouredFrameName(3), 8);
    Bitmap a(90, 60, kBlack), b(90, 60, kBlack);
    AddFrame(a, 99, FrameSettings{});
    AddFrame(b, 1, FrameSettings{});
    EXPECT_TRUE(a == b) << "any other number is the first frame";
}

TEST(FrameSchematic, DrawsEachStyleInsideTwoBlackOutlines) {
    const Bitmap preview = RandomPicture(200, 200, 5);
    FrameSettings frame;
    frame.fillColour = kFill;
    frame.lineColour = kWhite;
    frame.margin = 40;
    for (int style = 0; style <= 4; ++style) {
        frame.style = style;
        const Bitmap s = FrameSchematic(frame, preview);
        ASSERT_EQ(s.width(), 200);
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(s.pixel(i, 0), kBlack);
            EXPECT_EQ(s.pixel(199, i), kBlack);
            // The inner outline starts at row 1, just inside the outer one.
            EXPECT_EQ(s.pixel(1, std::max(i, 1)), kBlack);
        }
    }
    frame.style = 0;
    Bitmap s = FrameSchematic(frame, preview);
    // With a margin of 40 the top band ends before row 42 and the left band before column 22. The
    // points are picked so that each lies in one band alone, and (30, 100) lies between the left
    // band and the preview at 40.
    EXPECT_EQ(s.pixel(30, 10), kFill) << "top band (2, 2)-(200, margin + 2)";
    EXPECT_EQ(s.pixel(10, 100), kFill) << "left band (2, 2)-(margin div 2 + 2, 200)";
    EXPECT_EQ(s.pixel(30, 100), MakeColour(128, 128, 128));
    EXPECT_EQ(s.pixel(40, 40), preview.pixel(0, 0)) << "the preview at (margin, margin)";
    frame.style = 1;
    s = FrameSchematic(frame, preview);
    EXPECT_EQ(s.pixel(100, 38), kWhite) << "the line colour at margin - 2";
    EXPECT_EQ(s.pixel(38, 100), kWhite);

    // Triptych: 2 * 40 + 200 + 2 * 75 = 430 wide, 280 high: a band of 2 * (Floor(280 / 430 * 200) div 2) rows.
    frame.style = 4;
    frame.panelSpacing = 75;
    s = FrameSchematic(frame, preview);
    // 280 / 430 * 200 is 130.2, cut to 130, so the band reaches 65 rows to either side of row 100.
    // It covers rows 35 to 164, and the white points at 34 and 165 are just outside.
    const int u = 130 / 2;
    EXPECT_EQ(s.pixel(100, 100 - u - 1), kWhite);
    EXPECT_EQ(s.pixel(100, 100 + u), kWhite);
    EXPECT_EQ(s.pixel(5, 100 - u), kFill) << "the fill-coloured margin of the triptych";
}

TEST(FrameSchematic, RealisticFrameShowsItsCornerAndTheFill) {
    FrameSettings frame;
    frame.style = 2;
    frame.fillColour = kFill;
    frame.margin = 300; // the preview lands outside the 200 x 200 picture
    const Bitmap s = FrameSchematic(frame, Bitmap(200, 200, kWhite));
    EXPECT_EQ(s.pixel(197, 197), kFill) << "the opening's corner region";
    EXPECT_NE(s.pixel(10, 10), kFill) << "the moulding";
    frame.style = 3;
    // The largest offset brings red to 255 whatever the moulding holds. The fill's red of 20 would
    // also become 255 if it were laid before the offsets.
    frame.redOffset = 255;
    const Bitmap c = FrameSchematic(frame, Bitmap(200, 200, kWhite));
    EXPECT_EQ(RedOf(c.pixel(10, 10)), 255);
    EXPECT_EQ(c.pixel(197, 197), kFill) << "the fill is laid after the offsets";
}

} // namespace
