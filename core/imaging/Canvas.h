#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace limner {

struct Point {
    int x = 0, y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// What Canvas::Pixel returns for a position outside the picture.
constexpr Colour kNoColour = 0xFFFFFFFF;

// The drawing surface of a Bitmap: a pen, a brush and a current position, and the line, shape
// and fill operations the renderers draw with. Every operation is clipped to the picture; any
// int coordinates are accepted (huge, negative, reversed) and nothing outside the picture is
// ever written. Drawing is solid: a pixel is either left alone or set to the pen or brush colour.
//
// Coordinates name pixels: pixel (x, y) is column x, row y, and its centre is the point (x, y).
//
// Pen: a colour and a width (values below 1 count as 1, above kMaxPenWidth as kMaxPenWidth).
// Brush: a colour or clear. The brush colour is the bitmap's own brush colour (Bitmap::brush),
// so growing the picture and filling through the canvas use one colour; "clear" belongs to the
// canvas and makes shapes outline-only.
// A new canvas has a black pen of width 1, a solid brush and its position at (0, 0).
//
// One-pixel lines (pen width 1), for integer end points (x0, y0) -> (x1, y1):
//   n = max(|dx|, |dy|) pixels are set, one per step along the major axis (x when |dx| >= |dy|):
//   the start pixel is included, the end pixel is excluded, so a zero-length line sets nothing
//   and a chain of LineTo calls sets every joint exactly once. At step i the minor coordinate is
//   the pixel nearest to the exact line; when the line passes exactly half-way between two
//   pixels the one with the smaller minor coordinate is taken (the upper one for flat lines,
//   the left one for steep lines), whichever way the line runs. So a line and its reverse set
//   the same pixels apart from the excluded end, and 45-degree lines are exact diagonals.
//
// Wide pens (width w > 1): a round pen is stamped on every pixel of the one-pixel path,
//   the end pixel included (the round caps of a wide pen cover both ends). The pen's shape is the
//   set of offsets (dx, dy) with (2dx + e)^2 + (2dy + e)^2 < w^2, e = 1 for even w, else 0: a disc
//   of diameter w centred on the pixel for odd w, and centred on the pixel's top-left corner for
//   even w, so a horizontal line covers exactly w rows. Width 2 is a 2 x 2 square, width 3 a 3 x 3
//   square, width 5 a 5 x 5 square without its corners.
//
// Rectangle(l, t, r, b): the corners are ordered first; right and bottom are exclusive. With a
//   one-pixel pen the outline is columns l and r - 1 and rows t and b - 1 (inside the box) and the
//   brush fills the rest, [l + 1, r - 1) x [t + 1, b - 1). A wide pen is stamped along the closed
//   path through the outline's corner pixels (l, t), (r - 1, t), (r - 1, b - 1), (l, b - 1), over
//   the brush fill. A box of zero width or height draws nothing.
//
// Ellipse(l, t, r, b): ordered like Rectangle, right and bottom exclusive; nothing when the box
//   has zero width or height. The ellipse's region is the set of pixels whose centres lie strictly
//   inside the ellipse inscribed in the box's pixel area (the real rectangle from l - 1/2 to
//   r - 1/2 and from t - 1/2 to b - 1/2); in addition every row of the box keeps at least its
//   central pixel (two when the width is even) and the middle row(s) span the whole width, so the
//   ellipse always touches all four sides of its box. The region is symmetric about both axes and
//   every row of it is one run of pixels. With a one-pixel pen the outline is the region's pixels
//   having a 4-neighbour outside the region (a closed, gap-free, 8-connected line) and the brush
//   fills exactly the remaining pixels, so flood-filling the inside of an outline-only ellipse
//   gives the same picture as drawing it filled. A wide pen of width w paints the ring between the
//   ellipse of the box grown by w div 2 on every side and the ellipse of the box shrunk by
//   w - w div 2 on every side; the brush fills the inner ellipse. A 3 x 3 box is a full square,
//   4 x 4 is a square without its corners. Box coordinates beyond +-2^30 are first clamped to
//   that range (only giant ellipses, far larger than any picture, change by it).
//
// Polygon(points): closed, even-odd ("alternate") fill. On each row y the exact crossings of the
//   non-horizontal edges are found (an edge from ya to yb counts for ya <= y < yb), sorted, and
//   paired; a pair (xa, xb) fills the pixels with xa <= x < xb: pixel centres inside the polygon,
//   those on a left or top edge included, those on a right or bottom edge excluded. Then the
//   outline is drawn with the pen through all points and back to the first (so with a one-pixel
//   pen every edge is drawn with both its end pixels). Fewer than two points draw nothing.
//   The current position does not change.
//
// FloodFill(x, y, c): if pixel (x, y) is inside the picture and has exactly colour c, every pixel
//   of colour c 4-connected to it (sharing an edge, not only a corner) gets the brush colour.
//   Nothing happens with a clear brush or when the brush colour is c. A scanline fill with an
//   explicit stack: any region size, no recursion.
//
// FrameRect and FillRect take half-open rectangles: FillRect sets [l, r) x [t, b), FrameRect its
//   one-pixel border (columns l and r - 1, rows t and b - 1), both in the brush colour (nothing
//   when the brush is clear) or in the colour given. Empty or reversed rectangles draw nothing.
class Canvas {
public:
    // Wider pens are drawn at this width.
    static constexpr int kMaxPenWidth = 1000;

    explicit Canvas(Bitmap& bitmap) : bmp_(&bitmap) {}

    Bitmap& bitmap() { return *bmp_; }
    const Bitmap& bitmap() const { return *bmp_; }

    void setPen(Colour colour, int width = 1) {
        pen_ = colour;
        setPenWidth(width);
    }
    void setPenColour(Colour colour) { pen_ = colour; }
    void setPenWidth(int width) { penWidth_ = width < 1 ? 1 : width > kMaxPenWidth ? kMaxPenWidth : width; }
    Colour penColour() const { return pen_; }
    int penWidth() const { return penWidth_; }

    // A solid brush of this colour (also the bitmap's brush colour).
    void setBrush(Colour colour) {
        bmp_->setBrush(colour);
        brushClear_ = false;
    }
    void setBrushClear(bool clear = true) { brushClear_ = clear; }
    bool brushClear() const { return brushClear_; }
    Colour brushColour() const { return bmp_->brush(); }

    Point penPosition() const { return pos_; }
    void MoveTo(int x, int y) { pos_ = {x, y}; }
    // A line from the current position to (x, y), which becomes the current position.
    void LineTo(int x, int y);
    // MoveTo(x0, y0) then LineTo(x1, y1).
    void Line(int x0, int y0, int x1, int y1) {
        MoveTo(x0, y0);
        LineTo(x1, y1);
    }
    // MoveTo the first point, LineTo every following one (the last point is excluded like any end).
    void Polyline(std::span<const Point> points);

    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const Rect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }
    void Polygon(std::span<const Point> points);

    void FillRect(const Rect& r);
    void FillRect(const Rect& r, Colour colour);
    void FrameRect(const Rect& r);
    void FrameRect(const Rect& r, Colour colour);

    void FloodFill(int x, int y, Colour colour);

    // src stretched into dst with the nearest source pixel (Bitmap::copyRect rules).
    void StretchDraw(const Rect& dst, const Bitmap& src);
    void Draw(int x, int y, const Bitmap& src) { bmp_->draw(src, x, y); }
    void CopyRect(const Rect& dst, const Bitmap& src, const Rect& srcRect) { bmp_->copyRect(dst, src, srcRect); }

    // kNoColour outside the picture; SetPixel outside does nothing.
    Colour Pixel(int x, int y) const;
    void SetPixel(int x, int y, Colour colour);

private:
    struct Span {
        int left, right; // inclusive; left > right when the row is empty
    };
    struct FillSeed {
        int x1, x2, y, dy;
    };
    // A polygon edge walked row by row: x is the first column at or right of its crossing.
    struct Edge {
        std::int64_t x, rem, den; // exact crossing = x - rem / den, 0 <= rem < den
        std::int64_t stepQ, stepR;
        int yStart, yEnd;         // rows yStart <= y < yEnd, already clipped to the picture
    };

    void thinLine(int x0, int y0, int x1, int y1, Colour c);
    void wideLine(int x0, int y0, int x1, int y1, Colour c);
    void segment(int x0, int y0, int x1, int y1) {
        if (penWidth_ == 1)
            thinLine(x0, y0, x1, y1, pen_);
        else
            wideLine(x0, y0, x1, y1, pen_);
    }
    void fillSpan(int y, std::int64_t left, std::int64_t right, Colour c); // inclusive, clipped
    void fillPolygon(std::span<const Point> points, Colour c);
    void updatePenShape();

    Bitmap* bmp_;
    Colour pen_ = kBlack;
    int penWidth_ = 1;
    bool brushClear_ = false;
    Point pos_{};

    // Scratch kept between calls so that repeated drawing does not allocate.
    std::vector<FillSeed> stack_;
    std::vector<Edge> edges_, active_;
    std::vector<std::int64_t> crossings_;
    std::vector<std::int64_t> rowMin_, rowMax_;
    std::vector<Span> shape_; // rows of the wide pen, column offsets from the centre pixel
    int shapeTop_ = 0;        // row offset of shape_[0]
    int shapeWidth_ = 0;      // pen width shape_ was made for
};

} // namespace limner
