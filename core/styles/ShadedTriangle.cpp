/*
 * Fills a triangle with colours blended linearly between its three corners. The corners are sorted
 * by y, and two edges are then walked down one row at a time, the long one from top to bottom
 * corner and the short one in two parts that meet at the middle corner. Each row blends from left
 * edge to right edge, is clipped to the local frame and to the real bitmap, and widens the
 * rectangle that is returned.
 */
#include "styles/ShadedTriangle.h"

#include "imaging/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace limner {

namespace {

// Keeps divisions finite for flat edges; the huge steps that result are never walked, since such
// an edge spans no rows.
float NonZero(float d) { return d == 0.0f ? 0.001f : d; }

// Low byte of Trunc(v); values far outside any colour range (never reached by sane corners)
// give 0 instead of an undefined conversion.
std::uint8_t LowByteOfTrunc(float v) {
    // Written as a negated comparison so that NaN also gives 0.
    if (!(std::fabs(v) < 9.0e18f))
        return 0;
    // Wraps instead of clamping: 256 gives 0 and -1.5 gives 255.
    return std::uint8_t(std::uint64_t(std::int64_t(v)) & 0xFF);
}

int RoundToInt(float v) { return int(RoundHalfEven(double(v))); }

struct EdgeState {
    float x = 0;
    float c[3] = {0, 0, 0}; // blue, green, red
    float xStep = 0;
    float cStep[3] = {0, 0, 0};
};

void Colours(const TriangleVertex& v, float out[3]) {
    out[0] = v.blue;
    out[1] = v.green;
    out[2] = v.red;
}

EdgeState MakeEdge(const TriangleVertex& from, const TriangleVertex& to, float d) {
    EdgeState e;
    float c0[3], c1[3];
    Colours(from, c0);
    Colours(to, c1);
    e.x = float(from.x);
    e.xStep = float(double(to.x - from.x) / double(d));
    for (int k = 0; k < 3; ++k) {
        e.c[k] = c0[k];
        e.cStep[k] = float((double(c1[k]) - double(c0[k])) / double(d));
    }
    return e;
}

void Advance(EdgeState& e) {
    e.x = e.x + e.xStep;
    for (int k = 0; k < 3; ++k)
        e.c[k] = e.c[k] + e.cStep[k];
}

// The local frame sits at (left, top) and may stick out of the picture. The written rectangle is
// in picture coordinates and means nothing until any is set.
struct Target {
    Bitmap& picture;
    int left, top, width, height;
    Rect written{0, 0, 0, 0};
    bool any = false;
};

// One row of the local width x height picture.
void ShadeRow(Target& t, int y, const EdgeState& l, const EdgeState& r) {
    const float xl = l.x, xr = r.x;
    const float w = NonZero(float(double(xr) - double(xl) + 1.0));
    float step[3], c[3];
    for (int k = 0; k < 3; ++k)
        step[k] = float((double(r.c[k]) - double(l.c[k])) / double(w));
    int first;
    if (xl >= 0) {
        first = RoundToInt(xl);
        for (int k = 0; k < 3; ++k)
            c[k] = l.c[k];
    } else {
        // Moves the colour on to column 0: with xl = -3, colour 10 and step 2 it starts at 16.
        first = 0;
        for (int k = 0; k < 3; ++k)
            c[k] = float(double(l.c[k]) + std::fabs(double(xl)) * double(step[k]));
    }
    // The right end is exclusive: xl = 2 and xr = 5 paint columns 2 to 4, leaving column 5 to a
    // neighbour that starts there.
    const int last = double(xr) - 1.0 > double(t.width - 1) ? t.width - 1 : RoundToInt(xr) - 1;

    const int py = t.top + y;
    if (py < 0 || py >= t.picture.height() || first > last)
        return;
    // Columns of the local picture that land on the real one.
    const int colEnd = std::min(last, t.picture.width() - 1 - t.left);
    const int colStart = std::max(first, -t.left);
    if (colStart > colEnd)
        return;
    // Repeated addition gives hidden columns the same float rounding as painted ones, so clipping
    // doesn't alter the visible colours.
    for (int col = first; col < colStart; ++col)
        for (int k = 0; k < 3; ++k)
            c[k] = c[k] + step[k];
    std::uint8_t* p = t.picture.row(py) + std::size_t(t.left + colStart) * 3;
    for (int col = colStart; col <= colEnd; ++col, p += 3) {
        p[0] = LowByteOfTrunc(c[0]);
        p[1] = LowByteOfTrunc(c[1]);
        p[2] = LowByteOfTrunc(c[2]);
        for (int k = 0; k < 3; ++k)
            c[k] = c[k] + step[k];
    }
    const Rect row{t.left + colStart, py, t.left + colEnd + 1, py + 1};
    if (!t.any) {
        t.written = row;
        t.any = true;
    } else {
        t.written.left = std::min(t.written.left, row.left);
        t.written.right = std::max(t.written.right, row.right);
        t.written.top = std::min(t.written.top, row.top);
        t.written.bottom = std::max(t.written.bottom, row.bottom);
    }
}

// Rows from..to-1, stopping at the first row below the picture; rows above it only advance.
void ShadePart(Target& t, int from, int to, EdgeState& left, EdgeState& right) {
    for (int y = from; y < to; ++y) {
        if (y > t.height - 1)
            return;
        // Rows above the frame must still advance both edges, or the first visible row would start
        // from the corner's values.
        if (y >= 0)
            ShadeRow(t, y, left, right);
        Advance(left);
        Advance(right);
    }
}

} // namespace

Rect ShadedTriangleAt(Bitmap& picture, int left, int top, int width, int height, TriangleVertex v0,
                      TriangleVertex v1, TriangleVertex v2) {
    // Top corner first, bottom corner last.
    TriangleVertex& lower = v0.y >= v1.y ? v0 : v1;
    // For y values 5, 9, 2 this swap gives 5, 2, 9 and the next one 2, 5, 9.
    if (lower.y >= v2.y)
        std::swap(lower, v2);
    if (v0.y >= v1.y)
        std::swap(v0, v1);

    const float d02 = NonZero(float(v2.y - v0.y));
    const float d01 = NonZero(float(v1.y - v0.y));
    // Compares the middle corner with the long edge's x at the same height: from (0,0) to (10,10),
    // a middle corner at (2,5) lies left of 5.
    const bool middleOnLeft =
        double(v1.x) <= double(v0.x) + double(v2.x - v0.x) * double(d01) / double(d02);

    EdgeState longEdge = MakeEdge(v0, v2, d02);
    EdgeState shortEdge = MakeEdge(v0, v1, d01);

    Target t{picture, left, top, width, height};
    if (middleOnLeft)
        ShadePart(t, v0.y, v1.y, shortEdge, longEdge);
    else
        ShadePart(t, v0.y, v1.y, longEdge, shortEdge);

    // The long edge carries on from where the upper part left it.
    const float d12 = NonZero(float(v2.y - v1.y));
    shortEdge = MakeEdge(v1, v2, d12);
    if (middleOnLeft)
        ShadePart(t, v1.y, v2.y, shortEdge, longEdge);
    else
        ShadePart(t, v1.y, v2.y, longEdge, shortEdge);
    return t.any ? t.written : Rect{};
}

void ShadedTriangle(Bitmap& picture, TriangleVertex v0, TriangleVertex v1, TriangleVertex v2) {
    ShadedTriangleAt(picture, 0, 0, picture.width(), picture.height(), v0, v1, v2);
}

} // namespace limner
