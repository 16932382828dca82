/*
 * Draws on small bitmaps through Canvas and checks the exact pixels left behind. A Canvas paints
 * straight into the Bitmap it was built on, so the tests draw through the canvas and read the
 * result from the bitmap. Expected results come from three sources: hand-drawn glyph pictures
 * compared through Ascii, slow but simple reference algorithms written here, and properties such
 * as symmetry or agreement between two ways of drawing one shape. Pen, brush and pen position
 * persist in a canvas between calls, so within a test the order of setter calls and drawing calls
 * matters.
 */
#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <queue>
#include <random>
#include <string>
#include <vector>

using namespace limner;

namespace {

// The named colours must stay distinct: Glyph uses them as case labels, and two equal values would
// not compile.
constexpr Colour kPen = MakeColour(200, 0, 0);    // '#'
constexpr Colour kBrush = MakeColour(0, 0, 200);  // 'o'
constexpr Colour kOther = MakeColour(0, 150, 0);  // '+'

// Any colour outside the five known ones shows as '?', so a blended or garbled pixel cannot pass
// for an expected one.
char Glyph(Colour c) {
    switch (c) {
    case kWhite: return '.';
    case kPen: return '#';
    case kBrush: return 'o';
    case kOther: return '+';
    case kBlack: return 'x';
    default: return '?';
    }
}

// Inverse of Glyph for its five colours; every character not listed, '.' included, becomes white.
Colour FromGlyph(char g) {
    switch (g) {
    case '#': return kPen;
    case 'o': return kBrush;
    case '+': return kOther;
    case 'x': return kBlack;
    default: return kWhite;
    }
}

// Rows run from top to bottom, so a failed comparison prints as a readable picture.
std::vector<std::string> Ascii(const Bitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string s;
        for (int x = 0; x < b.width(); ++x)
            s += Glyph(b.pixel(x, y));
        rows.push_back(s);
    }
    return rows;
}

Bitmap FromAscii(const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be at least one row and none may be
    // shorter than the first.
    Bitmap b(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, FromGlyph(rows[std::size_t(y)][std::size_t(x)]));
    return b;
}

// The bitmap must outlive the returned canvas, which goes on painting into it.
Canvas PenAndBrush(Bitmap& b, int width = 1) {
    Canvas c(b);
    c.setPen(kPen, width);
    c.setBrush(kBrush);
    return c;
}

// Positions off the bitmap count as unpainted, so callers can ask about neighbours of edge pixels
// without a bounds check.
bool Painted(const Bitmap& b, int x, int y) {
    return x >= 0 && y >= 0 && x < b.width() && y < b.height() && b.pixel(x, y) != kWhite;
}

// The nearest pixel to the exact line, ties to the smaller coordinate, start in, end out.
Bitmap ReferenceLine(int w, int h, int x0, int y0, int x1, int y1) {
    Bitmap b(w, h);
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
    // Stopping before n leaves the end point out. For a zero-length line n is 0, so the loop never
    // runs and nearest never divides by zero.
    for (std::int64_t i = 0; i < n; ++i) {
        // coordinate c0 + i * d / n, nearest integer, ties down: ceil((2 * num - n) / (2n))
        auto nearest = [&](std::int64_t c0, std::int64_t d) {
            // The exact coordinate is num / n. For (0,0)-(5,2) at i = 2, num is 4, a is 3 and q is
            // 10, giving y = 1. For the tie at i = 1 of (0,0)-(4,2), num is 2 and a is 0, giving y
            // = 0.
            const std::int64_t num = c0 * n + i * d;
            const std::int64_t a = 2 * num - n, q = 2 * n;
            // Integer division truncates towards zero, which is already the ceiling for negative
            // values; the others need q - 1 added first. Without the split, ties at negative
            // coordinates would round differently from ties at positive ones.
            return a >= 0 ? (a + q - 1) / q : -((-a) / q);
        };
        const std::int64_t x = nearest(x0, dx), y = nearest(y0, dy);
        // Clips after rounding, so the visible part of a line does not depend on where its ends
        // lie.
        if (x >= 0 && y >= 0 && x < w && y < h)
            b.setPixel(int(x), int(y), kPen);
    }
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Lines

TEST(CanvasLine, FlatAndTiedLinesInBothDirections) {
    Bitmap b(7, 4);
    Canvas c = PenAndBrush(b);
    c.Line(0, 0, 5, 2);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "##.....",
                            "..##...",
                            "....#..",
                            ".......",
                        }));
    b.fill(kWhite);
    c.Line(5, 2, 0, 0); // same pixels but the start is in and the end is out
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".#.....",
                            "..##...",
                            "....##.",
                            ".......",
                        }));
    b.fill(kWhite);
    // (0,0)-(4,2) passes half-way between rows at x = 1 and x = 3: the upper pixel wins both ways.
    c.Line(0, 0, 4, 2);
    // Each line leaves out its own end, and the other line supplies that pixel. The union shows no
    // extra pixels in between because both directions round the ties at x = 1 and x = 3 alike.
    c.Line(4, 2, 0, 0);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "##.....",
                            "..##...",
                            "....#..",
                            ".......",
                        }));
    // The pen moves to the end of the last line even though that line did not paint the pixel
    // there.
    EXPECT_EQ(c.penPosition(), (Point{0, 0}));
}

TEST(CanvasLine, SteepTiesTakeTheLeftPixel) {
    Bitmap b(3, 5);
    Canvas c = PenAndBrush(b);
    // At y = 1 the exact x is 0.5 and at y = 3 it is 1.5; these become 0 and 1 in both directions.
    c.Line(0, 0, 2, 4);
    c.Line(2, 4, 0, 0);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "#..",
                            "#..",
                            ".#.",
                            ".#.",
                            "..#",
                        }));
}

TEST(CanvasLine, EveryOctantMatchesTheNearestPixelRule) {
    // All lines from two start points to every end point of a 17 x 17 grid around them,
    // reaching outside the 10 x 10 picture on all sides.
    for (const Point start : {Point{4, 5}, Point{1, 8}}) {
        // With 289 end points for each start, this covers every octant, horizontal and vertical
        // lines, and the zero-length line.
        for (int ey = -3; ey <= 13; ++ey) {
            for (int ex = -3; ex <= 13; ++ex) {
                Bitmap b(10, 10);
                Canvas c = PenAndBrush(b);
                c.Line(start.x, start.y, ex, ey);
                const Bitmap expected = ReferenceLine(10, 10, start.x, start.y, ex, ey);
                ASSERT_TRUE(b == expected) << "line (" << start.x << "," << start.y << ")-(" << ex << "," << ey << ")";
                // These checks do not depend on ReferenceLine. They need an end point on the
                // bitmap and skip the zero-length line, which paints nothing.
                if (ex >= 0 && ey >= 0 && ex < 10 && ey < 10 && !(ex == start.x && ey == start.y)) {
                    EXPECT_EQ(b.pixel(start.x, start.y), kPen);
                    EXPECT_EQ(b.pixel(ex, ey), kWhite) << "end point drawn";
                }
            }
        }
    }
}

TEST(CanvasLine, ChainedLinesSetEveryCornerOnce) {
    Bitmap b(8, 7);
    Canvas c = PenAndBrush(b);
    const Point square[] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}, {1, 1}};
    // Each segment paints its start and leaves its end to the next one. The last end, (1,1), was
    // painted as the start of the first segment, so the outline closes without a gap.
    c.Polyline(square);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "........",
                            ".######.",
                            ".#....#.",
                            ".#....#.",
                            ".#....#.",
                            ".######.",
                            "........",
                        }));
    EXPECT_EQ(c.penPosition(), (Point{1, 1}));
    b.fill(kWhite);
    // This holds for a pen of width 1; a wider pen paints a dot for the same call, as WidePens
    // shows.
    c.Line(3, 3, 3, 3); // zero length: nothing
    EXPECT_EQ(b, Bitmap(8, 7));
}

TEST(CanvasLine, FarOutEndPointsGiveTheSameVisiblePixels) {
    // The same infinite line (slope 3/7 through (5, 5)) with short and with huge end points.
    const int k = 300'000'000;
    // With this k, 7 * k is 2.1 billion and just fits in an int, while the distance between the
    // two ends, 4.2 billion, does not. Both lines are offset from (5,5) by whole multiples of
    // (7,3), so they must round alike at every visible pixel.
    Bitmap near(10, 10), far(10, 10);
    PenAndBrush(near).Line(5 - 7 * 2, 5 - 3 * 2, 5 + 7 * 2, 5 + 3 * 2);
    PenAndBrush(far).Line(5 - 7 * k, 5 - 3 * k, 5 + 7 * k, 5 + 3 * k);
    EXPECT_TRUE(near == far);
    Bitmap nearSteep(10, 10), farSteep(10, 10);
    // Drawn from bottom to top, so the steep case also covers the reversed direction.
    PenAndBrush(nearSteep).Line(5 + 3 * 2, 5 + 7 * 2, 5 - 3 * 2, 5 - 7 * 2);
    PenAndBrush(farSteep).Line(5 + 3 * k, 5 + 7 * k, 5 - 3 * k, 5 - 7 * k);
    EXPECT_TRUE(nearSteep == farSteep);

    Bitmap b(10, 10);
    Canvas c = PenAndBrush(b);
    // The span of 2^32 - 1 overflows a 32-bit difference; exact arithmetic still has to pass
    // through every (i, i).
    c.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(b.pixel(i, i), kPen);
    b.fill(kWhite);
    c.Line(INT_MIN, 4, INT_MAX, 4);
    c.Line(7, INT_MAX, 7, INT_MIN);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b.pixel(i, 4), kPen);
        EXPECT_EQ(b.pixel(7, i), kPen);
    }
}

TEST(CanvasLine, WidePens) {
    Bitmap b(9, 9);
    Canvas c = PenAndBrush(b, 3);
    c.Line(2, 4, 6, 4); // round caps: both ends covered
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".........",
                            ".........",
                            ".........",
                            ".#######.",
                            ".#######.",
                            ".#######.",
                            ".........",
                            ".........",
                            ".........",
                        }));
    b.fill(kWhite);
    c.setPenWidth(5);
    // With a wide pen a zero-length line leaves one round stamp of the pen, here rows of 3, 5, 5,
    // 5 and 3 pixels.
    c.Line(4, 4, 4, 4); // a dot
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".........",
                            ".........",
                            "...###...",
                            "..#####..",
                            "..#####..",
                            "..#####..",
                            "...###...",
                            ".........",
                            ".........",
                        }));
    b.fill(kWhite);
    c.setPenWidth(4); // even widths: centred on the pixel's top-left corner, exactly 4 rows
    c.Line(2, 4, 6, 4);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".........",
                            ".........",
                            ".######..",
                            "########.",
                            "########.",
                            ".######..",
                            ".........",
                            ".........",
                            ".........",
                        }));
    b.fill(kWhite);
    c.setPenWidth(2);
    // On a diagonal the round two-pixel pen leaves a band of up to three pixels per row.
    c.Line(1, 1, 5, 5);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "##.......",
                            "###......",
                            ".###.....",
                            "..###....",
                            "...###...",
                            "....##...",
                            ".........",
                            ".........",
                            ".........",
                        }));
    // Out-of-range widths are clamped, not ignored: the width was 2 before this call, so reading
    // back 1 proves that the request took effect.
    c.setPenWidth(0);
    EXPECT_EQ(c.penWidth(), 1);
    c.setPenWidth(INT_MAX);
    EXPECT_EQ(c.penWidth(), Canvas::kMaxPenWidth);
}

// ---------------------------------------------------------------------------------------------
// Rectangles

TEST(CanvasRectangle, OutlineInsideTheBoxBrushInside) {
    Bitmap b(10, 8);
    Canvas c = PenAndBrush(b);
    // The right and bottom arguments are exclusive: the box covers columns 1 to 7 and rows 2 to 6,
    // with the outline on its outermost pixels.
    c.Rectangle(1, 2, 8, 7);
    const std::vector<std::string> expected{
        "..........",
        "..........",
        ".#######..",
        ".#ooooo#..",
        ".#ooooo#..",
        ".#ooooo#..",
        ".#######..",
        "..........",
    };
    EXPECT_EQ(Ascii(b), expected);
    b.fill(kWhite);
    c.Rectangle(8, 7, 1, 2); // corners in any order
    EXPECT_EQ(Ascii(b), expected);

    b.fill(kWhite);
    // With the brush clear the interior is left as it was, so the 3 x 3 box keeps a white centre.
    c.setBrushClear();
    c.Rectangle(0, 0, 3, 3);
    c.Rectangle(5, 0, 6, 4);   // one column wide
    c.Rectangle(7, 0, 7, 5);   // no width: nothing
    c.Rectangle(8, 1, 10, 1);  // no height: nothing
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "###..#....",
                            "#.#..#....",
                            "###..#....",
                            ".....#....",
                            "..........",
                            "..........",
                            "..........",
                            "..........",
                        }));
}

TEST(CanvasRectangle, FillAndFrameAreHalfOpen) {
    Bitmap b(8, 6);
    Canvas c = PenAndBrush(b);
    // Columns 1 to 3 and rows 1 to 2 are filled without an outline. The frame that follows starts
    // at column 4, so the two shapes touch but do not overlap.
    c.FillRect({1, 1, 4, 3});
    c.FrameRect({4, 1, 8, 6}, kPen);
    // Unlike Rectangle, which accepts its corners in any order, FillRect treats a reversed
    // rectangle as empty.
    c.FillRect({6, 6, 2, 2}); // reversed: nothing
    c.FrameRect({0, 5, 0, 6}, kPen);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "........",
                            ".ooo####",
                            ".ooo#..#",
                            "....#..#",
                            "....#..#",
                            "....####",
                        }));
    // A clear brush turns off FillRect, and FrameRect too when no colour is passed. The corner
    // (0,0) lies on both shapes, so one pixel is enough to show it.
    c.setBrushClear();
    c.FillRect({0, 0, 8, 6});
    c.FrameRect({0, 0, 8, 6});
    EXPECT_EQ(b.pixel(0, 0), kWhite);
}

TEST(CanvasRectangle, WidePenStraddlesTheOutline) {
    Bitmap b(9, 9);
    Canvas c = PenAndBrush(b, 3);
    // The thin outline would run along rows and columns 2 and 6. A pen of width 3 adds one pixel
    // on each side, covering 1 to 3 and 5 to 7, which leaves (4,4) as the only brush pixel.
    c.Rectangle(2, 2, 7, 7);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".........",
                            ".#######.",
                            ".#######.",
                            ".#######.",
                            ".###o###.",
                            ".#######.",
                            ".#######.",
                            ".#######.",
                            ".........",
                        }));
}

// ---------------------------------------------------------------------------------------------
// Ellipses

TEST(CanvasEllipse, SmallCircle) {
    Bitmap b(9, 8);
    Canvas c = PenAndBrush(b);
    c.Ellipse(1, 0, 8, 7);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "...###...",
                            "..#ooo#..",
                            ".#ooooo#.",
                            ".#ooooo#.",
                            ".#ooooo#.",
                            "..#ooo#..",
                            "...###...",
                            ".........",
                        }));
    b.fill(kWhite);
    // The boxes are 4 x 4, 3 x 3, 1 x 3 and 6 x 2. In the last two every pixel borders the
    // outside, so they are all pen and have no brush.
    c.Ellipse(0, 0, 4, 4);
    c.Ellipse(5, 0, 8, 3);
    c.Ellipse(0, 5, 1, 8); // one pixel wide: a column
    c.Ellipse(2, 5, 8, 7);
    c.Ellipse(3, 3, 3, 9); // empty box
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".##..###.",
                            "#oo#.#o#.",
                            "#oo#.###.",
                            ".##......",
                            ".........",
                            "#.######.",
                            "#.######.",
                            "#........",
                        }));
}

// Symmetry, touching the box, one run per row, brush exactly inside the outline, the outline
// a thin ring, and flood-filling an outline giving the filled ellipse.
TEST(CanvasEllipse, ShapePropertiesForManyBoxes) {
    for (int h = 1; h <= 23; ++h) {
        for (int w = 1; w <= 23; ++w) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            const int l = 2, t = 3;
            // Leaves a margin of two columns and three rows on each side, so paint outside the box
            // is seen. The unequal offsets also expose a mix-up of x and y.
            Bitmap b(w + 4, h + 6);
            Canvas c = PenAndBrush(b);
            c.Ellipse(l, t, l + w, t + h);
            for (int y = 0; y < b.height(); ++y) {
                int runs = 0;
                for (int x = 0; x < b.width(); ++x) {
                    const Colour p = b.pixel(x, y);
                    // mirror images about both axes of the box
                    ASSERT_EQ(p, b.pixel(2 * l + w - 1 - x, y));
                    if (y >= t && y < t + h) {
                        // Rows outside the box are skipped here because they are required to be
                        // white further down.
                        ASSERT_EQ(p, b.pixel(x, 2 * t + h - 1 - y));
                    }
                    // A run starts at a painted pixel whose left neighbour is unpainted, so a hole
                    // in a row would give a count of two.
                    if (p != kWhite && !Painted(b, x - 1, y))
                        ++runs;
                    // Together the two branches fix which colour a painted pixel has: brush when
                    // all four neighbours are painted, pen when at least one is not. An outline
                    // that is too thick or has gaps breaks one of them.
                    if (p == kBrush) { // all four neighbours painted
                        ASSERT_TRUE(Painted(b, x - 1, y) && Painted(b, x + 1, y) && Painted(b, x, y - 1) &&
                                    Painted(b, x, y + 1));
                    } else if (p == kPen) { // some neighbour not painted
                        ASSERT_FALSE(Painted(b, x - 1, y) && Painted(b, x + 1, y) && Painted(b, x, y - 1) &&
                                     Painted(b, x, y + 1));
                    }
                    if (x < l || x >= l + w || y < t || y >= t + h) {
                        ASSERT_EQ(p, kWhite);
                    }
                }
                ASSERT_EQ(runs, (y >= t && y < t + h) ? 1 : 0) << "row " << y;
            }
            // The middle row has to span the full width of the box, and the middle column has to
            // touch its top and bottom rows.
            for (int x = l; x < l + w; ++x) // every column of the box reached
                ASSERT_TRUE(Painted(b, x, t + h / 2));
            ASSERT_TRUE(Painted(b, l + w / 2, t) && Painted(b, l + w / 2, t + h - 1));

            Bitmap outline(b.width(), b.height());
            Canvas o(outline);
            o.setPen(kPen);
            o.setBrushClear();
            o.Ellipse(l, t, l + w, t + h);
            // The brush is set after the outline is drawn; set earlier, it would fill the ellipse
            // and leave nothing for the flood fill to prove.
            o.setBrush(kBrush);
            // Each still-white interior pixel seeds a fill that covers its whole connected part,
            // so later pixels of that part are skipped by the colour test.
            for (int y = 0; y < b.height(); ++y) // the interior may be any shape: fill each part
                for (int x = 0; x < b.width(); ++x)
                    if (b.pixel(x, y) == kBrush && outline.pixel(x, y) == kWhite)
                        o.FloodFill(x, y, kWhite);
            ASSERT_TRUE(outline == b);
        }
    }
}

TEST(CanvasEllipse, FloodFilledOutlineEqualsFilledCircle) {
    Bitmap filled(64, 64), outlined(64, 64);
    PenAndBrush(filled).Ellipse(2, 3, 61, 62);
    Canvas c(outlined);
    c.setPen(kPen);
    c.setBrushClear();
    c.Ellipse(2, 3, 61, 62);
    c.setBrush(kBrush);
    // The seed is next to the centre of the 59 x 59 box, and a single fill has to reach the whole
    // interior.
    c.FloodFill(31, 32, kWhite);
    EXPECT_TRUE(filled == outlined);
    EXPECT_EQ(outlined.pixel(0, 0), kWhite); // nothing leaked outside
}

TEST(CanvasEllipse, WidePenRing) {
    Bitmap b(13, 13);
    Canvas c = PenAndBrush(b, 2);
    // The box spans columns 2 to 10 and the ring starts at column 1, so the pen covers one pixel
    // outside the box and one inside it.
    c.Ellipse(2, 2, 11, 11);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".............",
                            "....#####....",
                            "...#######...",
                            "..###ooo###..",
                            ".###ooooo###.",
                            ".##ooooooo##.",
                            ".##ooooooo##.",
                            ".##ooooooo##.",
                            ".###ooooo###.",
                            "..###ooo###..",
                            "...#######...",
                            "....#####....",
                            ".............",
                        }));
}

TEST(CanvasEllipse, GiantBoxesAreClipped) {
    Bitmap b(10, 10);
    Canvas c = PenAndBrush(b);
    // The visible pixels lie close to the centre of this ellipse, so all of them are interior and
    // take the brush. Width and height are 2^32 - 1, too large for 32-bit arithmetic.
    c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(b == Bitmap(10, 10, kBrush));
    b.fill(kWhite);
    // A box one row high has no interior, so the row is pen, not brush.
    c.Ellipse(-1'000'000, 5, 1'000'000, 6); // one row high: the whole visible row
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(b.pixel(x, 5), kPen);
    EXPECT_EQ(b.pixel(0, 4), kWhite);
}

// ---------------------------------------------------------------------------------------------
// Polygons

TEST(CanvasPolygon, SquareEqualsRectangle) {
    Bitmap poly(10, 10), rect(10, 10);
    const Point square[] = {{1, 2}, {7, 2}, {7, 8}, {1, 8}};
    PenAndBrush(poly).Polygon(square);
    // Polygon corners are pixels on the outline, while Rectangle excludes its right and bottom
    // edges; corner (7,8) therefore corresponds to the arguments 8 and 9.
    PenAndBrush(rect).Rectangle(1, 2, 8, 9);
    EXPECT_TRUE(poly == rect);
}

TEST(CanvasPolygon, StarHasAnUnfilledCentre) {
    Bitmap b(21, 21);
    Canvas c = PenAndBrush(b);
    // The corners are joined in an order that makes the edges cross. On row 10 two edges lie left
    // of x = 10, at about 3.7 and at 7, an even count, so the centre stays unfilled. On row 3 one
    // edge lies to the left, at about 9.1, so that pixel is filled.
    const Point star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    // Polygon must leave the pen position alone, unlike Line and Polyline; the check after the
    // call relies on this move.
    c.MoveTo(3, 3);
    c.Polygon(star);
    EXPECT_EQ(c.penPosition(), (Point{3, 3}));
    EXPECT_EQ(b.pixel(10, 10), kWhite); // the pentagon in the middle is crossed twice
    EXPECT_EQ(b.pixel(10, 9), kWhite);
    EXPECT_EQ(b.pixel(10, 3), kBrush);  // inside the arms
    EXPECT_EQ(b.pixel(3, 8), kBrush);
    EXPECT_EQ(b.pixel(7, 15), kBrush);
    for (const Point p : star)          // every corner is outlined
        EXPECT_EQ(b.pixel(p.x, p.y), kPen);
}

TEST(CanvasPolygon, MatchesEvenOddReference) {
    std::mt19937 gen(7);
    // Coordinates reach four pixels past the 12 x 12 picture on each side, so clipped edges,
    // repeated corners and self-crossing shapes can all turn up.
    std::uniform_int_distribution<int> coord(-4, 15), count(3, 7);
    for (int round = 0; round < 400; ++round) {
        std::vector<Point> pts(std::size_t(count(gen)));
        for (Point& p : pts)
            p = {coord(gen), coord(gen)};
        Bitmap b(12, 12);
        Canvas c(b);
        c.setPen(kPen);
        c.setBrush(kBrush);
        c.Polygon(pts);

        // Reference: pixel (x, y) is filled when an odd number of edges (counted on rows
        // ya <= y < yb) cross row y at or left of x; then the closed outline on top.
        Bitmap expected(12, 12);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                int crossings = 0;
                for (std::size_t i = 0; i < pts.size(); ++i) {
                    Point a = pts[i], e = pts[(i + 1) % pts.size()];
                    // Puts the upper end in a, which makes e.y - a.y positive in the
                    // multiplied-out comparison below, so the inequality keeps its direction.
                    if (a.y > e.y)
                        std::swap(a, e);
                    // The half-open row range counts a corner between two descending edges once,
                    // not twice. It also drops horizontal edges, for which the range is empty.
                    if (!(a.y <= y && y < e.y))
                        continue;
                    // a.x + (y - a.y) * (e.x - a.x) / (e.y - a.y) <= x
                    if (std::int64_t(a.x) * (e.y - a.y) + std::int64_t(y - a.y) * (e.x - a.x) <=
                        std::int64_t(x) * (e.y - a.y))
                        ++crossings;
                }
                if (crossings % 2)
                    expected.setPixel(x, y, kBrush);
            }
        }
        // The outline is drawn with Polyline, so this test relies on the line tests for it and
        // checks the fill rule and the painting order itself.
        Canvas ec(expected);
        ec.setPen(kPen);
        std::vector<Point> closed = pts;
        // Polyline does not join its last point to its first, so the first point is repeated.
        closed.push_back(pts[0]);
        ec.Polyline(closed);
        ASSERT_TRUE(b == expected) << "round " << round;
    }
}

TEST(CanvasPolygon, DegeneratePolygons) {
    Bitmap b(6, 3);
    Canvas c = PenAndBrush(b);
    const Point one[] = {{2, 1}};
    c.Polygon(one);
    c.Polygon({});
    EXPECT_EQ(b, Bitmap(6, 3));
    const Point two[] = {{1, 1}, {4, 1}};
    // The first edge leaves out (4,1) and the returning edge paints it. Both edges are horizontal,
    // so no row has a crossing to fill from.
    c.Polygon(two); // there and back: both ends drawn, no fill
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{"......", ".####.", "......"}));
}

// ---------------------------------------------------------------------------------------------
// Flood fill

TEST(CanvasFloodFill, FourConnectedSurface) {
    // The walls of the diamond touch at their corners alone, so a fill that also spread diagonally
    // would leak out. The single 'x' in the middle has to be passed on both sides.
    Bitmap b = FromAscii({
        "...x....",
        "..x.x...",
        ".x...x..",
        "x..x..x.",
        ".x...x..",
        "..x.x...",
        "...x..+.",
    });
    Canvas c(b);
    c.setBrush(kBrush);
    c.FloodFill(2, 3, kWhite);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            "...x....",
                            "..xox...",
                            ".xooox..",
                            "xooxoox.",
                            ".xooox..",
                            "..xox...",
                            "...x..+.",
                        }));
    // None of the five calls below may change a pixel. The brush is cleared last because the white
    // seed at (0,0) could be filled until then; cleared sooner, it would hide mistakes in the
    // other cases.
    const Bitmap before = b;
    c.FloodFill(0, 0, kBrush);     // seed is not of that colour
    c.FloodFill(-1, 3, kWhite);    // outside
    c.FloodFill(3, 1, kBrush);     // brush colour equals the colour: nothing to do
    c.FloodFill(0, 0, kNoColour);  // no pixel has it
    c.setBrushClear();
    c.FloodFill(0, 0, kWhite);
    EXPECT_TRUE(b == before);
}

TEST(CanvasFloodFill, MatchesBreadthFirstReferenceOnNoise) {
    std::mt19937 gen(11);
    for (int round = 0; round < 30; ++round) {
        const int w = 40 + round, h = 30 + round % 7;
        Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (gen() % 100 < 40)
                    b.setPixel(x, y, kBlack);
        const int sx = int(gen() % unsigned(w)), sy = int(gen() % unsigned(h));
        // The seed may have landed on a wall; without this the fill would have nothing to do.
        b.setPixel(sx, sy, kWhite);

        // Copied after the seed has been whitened, so the reference and the canvas start from the
        // same picture.
        Bitmap expected = b;
        std::queue<Point> q;
        q.push({sx, sy});
        expected.setPixel(sx, sy, kBrush);
        while (!q.empty()) {
            const Point p = q.front();
            q.pop();
            for (const Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
                const int x = p.x + d.x, y = p.y + d.y;
                if (x >= 0 && y >= 0 && x < w && y < h && expected.pixel(x, y) == kWhite) {
                    // Painted when queued rather than when taken out: the colour doubles as the
                    // visited mark, so no pixel enters the queue twice.
                    expected.setPixel(x, y, kBrush);
                    q.push({x, y});
                }
            }
        }
        Canvas c(b);
        c.setBrush(kBrush);
        c.FloodFill(sx, sy, kWhite);
        ASSERT_TRUE(b == expected) << "round " << round;
    }
}

TEST(CanvasFloodFill, HugeSerpentineNeedsNoRecursion) {
    // 3000 x 3000 with walls every other column, open alternately at the top and the bottom:
    // one corridor about 4.5 million pixels long.
    const int n = 3000;
    Bitmap b(n, n);
    std::int64_t walls = 0;
    for (int x = 1; x < n; x += 2) {
        // Wall 1 is open in the last row, wall 3 in the first, and so on. The corridor goes down
        // column 0, through the gap, up column 2 and onwards.
        const int gap = (x / 2) % 2 == 0 ? n - 1 : 0;
        for (int y = 0; y < n; ++y) {
            if (y != gap) {
                // Writes the three bytes of a pixel directly; black has all of them equal, so
                // their order does not matter here.
                std::uint8_t* p = b.row(y) + std::size_t(x) * 3;
                p[0] = p[1] = p[2] = 0;
                ++walls;
            }
        }
    }
    Canvas c(b);
    c.setBrush(kBrush);
    c.FloodFill(0, 0, kWhite);
    std::int64_t filled = 0, black = 0;
    for (int y = 0; y < n; ++y) {
        const std::uint8_t* p = b.row(y);
        for (int x = 0; x < n; ++x, p += 3) {
            // Rows store blue, green, red, whereas MakeColour takes red, green, blue. This c hides
            // the canvas of the same name inside the loop.
            const Colour c = MakeColour(p[2], p[1], p[0]);
            filled += c == kBrush;
            black += c == kBlack;
        }
    }
    // The 1500 walls hold 2999 pixels each, 4,498,500 in all, which leaves 4,501,500 to fill. The
    // two counts add up to the whole picture, so no pixel can have a third colour.
    EXPECT_EQ(black, walls);
    EXPECT_EQ(filled, std::int64_t(n) * n - walls);
}

// ---------------------------------------------------------------------------------------------
// Clipping, pixels, brush and stretching

TEST(CanvasClipping, ArbitraryCoordinatesNeverWriteOutside) {
    // Run under the address sanitizer: any stray write is an error there.
    std::mt19937 gen(3);
    const int picks[] = {INT_MIN, INT_MIN + 1, -1'000'000'000, -70000, -5, -1, 0, 1, 3, 6, 7, 8, 65535,
                         1'000'000'000, INT_MAX - 1, INT_MAX};
    // About a third of the values fall between -2 and 9, around the 7 x 5 picture; the rest are
    // boundary and extreme values. Mixing them yields shapes that cross the picture as well as
    // shapes far outside it.
    auto pick = [&] { return gen() % 3 == 0 ? int(gen() % 12) - 2 : picks[gen() % std::size(picks)]; };
    Bitmap b(7, 5);
    Canvas c = PenAndBrush(b);
    for (int round = 0; round < 3000; ++round) {
        // Every fifth round takes a width from 1 to 6; the others use the thin pen.
        c.setPenWidth(round % 5 == 0 ? 1 + int(gen() % 6) : 1);
        // The order in which call arguments are evaluated is left to the compiler, so the
        // coordinates may differ between compilers despite the fixed seed.
        c.Line(pick(), pick(), pick(), pick());
        c.Rectangle(pick(), pick(), pick(), pick());
        c.Ellipse(pick(), pick(), pick(), pick());
        c.FillRect({pick(), pick(), pick(), pick()});
        c.FrameRect({pick(), pick(), pick(), pick()}, kOther);
        const Point pts[] = {{pick(), pick()}, {pick(), pick()}, {pick(), pick()}, {pick(), pick()}};
        c.Polygon(pts);
        c.SetPixel(pick(), pick(), kOther);
    }
    // No pixels are compared: the test passes when all the calls return without a crash or a
    // sanitizer report.
    SUCCEED();
}

TEST(CanvasClipping, RectanglesAndPolygonsBeyondThePicture) {
    Bitmap b(6, 4);
    Canvas c = PenAndBrush(b);
    // The top edge is on row -1 and both sides are far off the picture, so the bottom edge on row
    // 2 is the only outline in view, with brush above it.
    c.Rectangle(INT_MIN, -1, INT_MAX, 3);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{"oooooo", "oooooo", "######", "......"}));
    b.fill(kWhite);
    // Near row 0 the slanted sides are about a billion pixels left and right of the picture, so
    // every visible pixel is interior. The top edge is 4 billion long, beyond a 32-bit difference.
    const Point tri[] = {{-2'000'000'000, -2'000'000'000}, {2'000'000'000, -2'000'000'000}, {0, 2'000'000'000}};
    c.Polygon(tri);
    EXPECT_TRUE(b == Bitmap(6, 4, kBrush));
}

TEST(Canvas, PixelsBrushAndStretch) {
    Bitmap b(4, 4);
    Canvas c(b);
    c.SetPixel(1, 2, kOther);
    // Column 4 is just past the right edge of the 4 x 4 picture; the write has to be dropped.
    c.SetPixel(4, 0, kOther);
    EXPECT_EQ(c.Pixel(1, 2), kOther);
    EXPECT_EQ(c.Pixel(-1, 0), kNoColour);
    EXPECT_EQ(c.Pixel(0, 4), kNoColour);

    // The brush colour is the picture's own: growing the picture uses it.
    c.setBrush(kBrush);
    EXPECT_EQ(b.brush(), kBrush);
    b.setSize(5, 4);
    EXPECT_EQ(b.pixel(4, 0), kBrush);
    c.setBrushClear();
    // Clearing the brush turns filling off but keeps its colour, which can still be read back.
    EXPECT_TRUE(c.brushClear());
    EXPECT_EQ(c.brushColour(), kBrush);

    Bitmap src(2, 2);
    src.setPixel(0, 0, kPen);
    src.setPixel(1, 1, kOther);
    // Each source pixel becomes a 2 x 2 block. White source pixels are copied as well: they erase
    // the earlier pixel at (1,2) and the brush-coloured top of column 4, while column 0 lies
    // outside the target and keeps its white.
    c.StretchDraw({1, 0, 5, 4}, src);
    EXPECT_EQ(Ascii(b), (std::vector<std::string>{
                            ".##..",
                            ".##..",
                            "...++",
                            "...++",
                        }));
}
