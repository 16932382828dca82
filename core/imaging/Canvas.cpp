#include "imaging/Canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace limner {

namespace {

// Line and shape arithmetic on int coordinates needs up to about 2^66; 128 bits keep it exact.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

using std::int64_t;

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

bool FitsInt64(Int128 v) { return v >= kInt64Min && v <= kInt64Max; }

// Truncating division and remainder; 64-bit when the operands allow (the usual case).
void DivMod(Int128 a, Int128 b, Int128& q, Int128& r) {
    if (FitsInt64(a) && FitsInt64(b) && !(a == kInt64Min && b == -1)) {
        q = int64_t(a) / int64_t(b);
        r = int64_t(a) % int64_t(b);
    } else {
        q = a / b;
        r = a % b;
    }
}

// b > 0
Int128 FloorDiv(Int128 a, Int128 b) {
    Int128 q, r;
    DivMod(a, b, q, r);
    return (r != 0 && a < 0) ? q - 1 : q;
}
Int128 CeilDiv(Int128 a, Int128 b) {
    Int128 q, r;
    DivMod(a, b, q, r);
    return (r != 0 && a > 0) ? q + 1 : q;
}

void FillPixels(std::uint8_t* p, std::size_t n, Colour c) {
    const std::uint8_t b = std::uint8_t(BlueOf(c)), g = std::uint8_t(GreenOf(c)), r = std::uint8_t(RedOf(c));
    if (b == g && g == r) {
        std::memset(p, b, n * 3);
        return;
    }
    // Four pixels (12 bytes) at a time.
    const std::uint8_t pattern[12] = {b, g, r, b, g, r, b, g, r, b, g, r};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4, p += 12)
        std::memcpy(p, pattern, 12);
    for (; i < n; ++i, p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
}

// Calls f(x, y) for the pixels of the one-pixel line from (x0, y0) to (x1, y1) that lie in the
// box [bx0, bx1] x [by0, by1], in order from the start; the end pixel only when withEnd.
//
// With n = |major delta| and m = |minor delta|, step i (0 <= i < n, or <= n with the end) sets
// minor offset k_i = floor((2im + n - bias) / 2n): the nearest pixel, ties going to the smaller
// minor coordinate (bias 1 when the minor coordinate grows, 0 when it shrinks). The box is
// applied to the step range exactly, so far-out end points cost nothing.
template <class F>
void WalkLine(int x0, int y0, int x1, int y1, bool withEnd, int64_t bx0, int64_t by0, int64_t bx1,
              int64_t by1, F&& f) {
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    const int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t c0 = xMajor ? x0 : y0, m0 = xMajor ? y0 : x0;
    const int64_t lo = xMajor ? bx0 : by0, hi = xMajor ? bx1 : by1;
    const int64_t mlo = xMajor ? by0 : bx0, mhi = xMajor ? by1 : bx1;
    const int64_t count = withEnd ? n + 1 : n;
    if (count == 0)
        return;
    if (n == 0) {
        if (x0 >= bx0 && x0 <= bx1 && y0 >= by0 && y0 <= by1)
            f(x0, y0);
        return;
    }

    // Steps whose major coordinate is inside the box.
    Int128 iA = 0, iB = count - 1;
    if (sMajor > 0) {
        iA = std::max<Int128>(iA, lo - c0);
        iB = std::min<Int128>(iB, hi - c0);
    } else {
        iA = std::max<Int128>(iA, c0 - hi);
        iB = std::min<Int128>(iB, c0 - lo);
    }
    if (iA > iB)
        return;

    // Steps whose minor offset k lies in [kLo, kHi].
    const int64_t kLo = sMinor > 0 ? mlo - m0 : m0 - mhi;
    const int64_t kHi = sMinor > 0 ? mhi - m0 : m0 - mlo;
    const int64_t bias = sMinor > 0 ? 1 : 0;
    if (kHi < 0)
        return;
    if (m == 0) {
        if (kLo > 0)
            return;
    } else {
        if (kLo > 0)
            iA = std::max(iA, CeilDiv(Int128(2 * n) * kLo - n + bias, 2 * m));
        iB = std::min(iB, CeilDiv(Int128(2 * n) * kHi + n + bias, 2 * m) - 1);
    }
    if (iA > iB)
        return;

    Int128 q, r;
    DivMod(Int128(2) * iA * m + n - bias, 2 * n, q, r); // numerator >= 0
    int64_t k = int64_t(q);
    int64_t e = int64_t(r);
    int64_t major = c0 + sMajor * int64_t(iA);
    for (int64_t i = int64_t(iA), last = int64_t(iB); i <= last; ++i) {
        const int64_t minor = m0 + sMinor * k;
        if (xMajor)
            f(int(major), int(minor));
        else
            f(int(minor), int(major));
        major += sMajor;
        e += 2 * m;
        if (e >= 2 * n) {
            e -= 2 * n;
            ++k;
        }
    }
}

// Largest X >= 0 with X^2 h^2 < w^2 (h^2 - y^2), for 0 <= y < h (X = 0 always qualifies).
template <class T>
int64_t HalfWidth(int64_t w, int64_t h, std::uint64_t y) {
    const T h2 = T(std::uint64_t(h)) * T(std::uint64_t(h));
    const T q = T(std::uint64_t(w)) * T(std::uint64_t(w)) * (h2 - T(y) * T(y));
    auto inside = [&](int64_t v) { return T(std::uint64_t(v)) * T(std::uint64_t(v)) * h2 < q; };
    int64_t x = std::clamp<int64_t>(int64_t(std::sqrt(double(q) / double(h2))), 0, w);
    while (x > 0 && !inside(x))
        --x;
    while (inside(x + 1))
        ++x;
    return x;
}

// An ellipse box with exact row spans (see the header for the rule). Right and bottom exclusive,
// non-empty, coordinates within about +-2^30 so that every product fits 128 bits.
struct EllipseBox {
    int64_t l, t, r, b;

    bool hasRow(int64_t y) const { return y >= t && y < b; }

    // Inclusive column span of row y (t <= y < b); never empty.
    void row(int64_t y, int64_t& left, int64_t& right) const {
        const int64_t w = r - l, h = b - t;
        const int64_t s = l + r - 1;          // pixel x sits at X = 2x - s (doubled offset)
        const int64_t Y = 2 * y - (t + b - 1); // doubled row offset, |Y| < h
        const std::uint64_t ay = std::uint64_t(Y < 0 ? -Y : Y);
        // 64 bits suffice for boxes up to 2^15 pixels, then every product stays below 2^62.
        const int64_t x = (w <= (1 << 15) && h <= (1 << 15)) ? HalfWidth<std::uint64_t>(w, h, ay)
                                                             : HalfWidth<UInt128>(w, h, ay);
        left = int64_t(CeilDiv(s - x, 2));
        right = int64_t(FloorDiv(s + x, 2));
        if (left > right) { // no centre inside (extreme row of an even width): keep the central pair
            left = int64_t(FloorDiv(s, 2));
            right = int64_t(CeilDiv(s, 2));
        }
        if (Y >= -1 && Y <= 1) {
            left = l;
            right = r - 1;
        }
    }
};

constexpr int64_t kEllipseLimit = int64_t(1) << 30;

} // namespace

void Canvas::fillSpan(int y, int64_t left, int64_t right, Colour c) {
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, bmp_->width() - 1);
    if (left > right)
        return;
    FillPixels(bmp_->row(y) + std::size_t(left) * 3, std::size_t(right - left + 1), c);
}

void Canvas::thinLine(int x0, int y0, int x1, int y1, Colour c) {
    Bitmap& bm = *bmp_;
    if (bm.empty())
        return;
    std::uint8_t* data = bm.data();
    const std::size_t stride = bm.stride();
    const std::uint8_t b = std::uint8_t(BlueOf(c)), g = std::uint8_t(GreenOf(c)), r = std::uint8_t(RedOf(c));
    WalkLine(x0, y0, x1, y1, false, 0, 0, bm.width() - 1, bm.height() - 1, [&](int x, int y) {
        std::uint8_t* p = data + std::size_t(y) * stride + std::size_t(x) * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
    });
}

void Canvas::updatePenShape() {
    if (shapeWidth_ == penWidth_)
        return;
    const int64_t w = penWidth_;
    const int64_t e = (w % 2 == 0) ? 1 : 0;
    shape_.clear();
    shapeTop_ = 0;
    for (int64_t dy = -w; dy <= w; ++dy) {
        const int64_t t = 2 * dy + e;
        const int64_t room = w * w - t * t; // (2dx + e)^2 must stay below this
        int64_t dxMax = int64_t(std::sqrt(double(std::max<int64_t>(room, 0)))) / 2 + 1;
        while (dxMax >= 0 && (2 * dxMax + e) * (2 * dxMax + e) >= room)
            --dxMax;
        if (dxMax < 0)
            continue;
        if (shape_.empty())
            shapeTop_ = int(dy);
        // (2dx + e)^2 is symmetric about dx = -e / 2.
        shape_.push_back({int(-dxMax - e), int(dxMax)});
    }
    shapeWidth_ = penWidth_;
}

void Canvas::wideLine(int x0, int y0, int x1, int y1, Colour c) {
    Bitmap& bm = *bmp_;
    if (bm.empty())
        return;
    updatePenShape();
    const int W = bm.width(), H = bm.height();
    const int64_t rows = int64_t(shape_.size());
    const int64_t reach = penWidth_ + 1; // the pen reaches less than this from its centre
    const int64_t yA = std::max<int64_t>(0, int64_t(std::min(y0, y1)) + shapeTop_);
    const int64_t yB = std::min<int64_t>(H - 1, int64_t(std::max(y0, y1)) + shapeTop_ + rows - 1);
    if (yA > yB)
        return;
    // The stamps of a straight path cover one run per row: keep its ends, then fill.
    rowMin_.assign(std::size_t(yB - yA + 1), kInt64Max);
    rowMax_.assign(std::size_t(yB - yA + 1), kInt64Min);
    WalkLine(x0, y0, x1, y1, true, -reach, -reach, W - 1 + reach, H - 1 + reach, [&](int px, int py) {
        const int64_t first = int64_t(py) + shapeTop_;
        const int64_t jLo = std::max<int64_t>(0, yA - first), jHi = std::min<int64_t>(rows - 1, yB - first);
        for (int64_t j = jLo; j <= jHi; ++j) {
            const std::size_t i = std::size_t(first + j - yA);
            const Span& s = shape_[std::size_t(j)];
            rowMin_[i] = std::min<int64_t>(rowMin_[i], int64_t(px) + s.left);
            rowMax_[i] = std::max<int64_t>(rowMax_[i], int64_t(px) + s.right);
        }
    });
    for (int64_t y = yA; y <= yB; ++y) {
        const std::size_t i = std::size_t(y - yA);
        if (rowMin_[i] <= rowMax_[i])
            fillSpan(int(y), rowMin_[i], rowMax_[i], c);
    }
}

void Canvas::LineTo(int x, int y) {
    segment(pos_.x, pos_.y, x, y);
    pos_ = {x, y};
}

void Canvas::Polyline(std::span<const Point> points) {
    if (points.empty())
        return;
    MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].x, points[i].y);
}

void Canvas::FillRect(const Rect& r) {
    if (!brushClear_)
        bmp_->fillRect(r, bmp_->brush());
}

void Canvas::FillRect(const Rect& r, Colour colour) { bmp_->fillRect(r, colour); }

void Canvas::FrameRect(const Rect& r) {
    if (!brushClear_)
        FrameRect(r, bmp_->brush());
}

void Canvas::FrameRect(const Rect& r, Colour colour) {
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    bmp_->fillRect({r.left, r.top, r.right, r.top + 1}, colour);
    bmp_->fillRect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    bmp_->fillRect({r.left, r.top, r.left + 1, r.bottom}, colour);
    bmp_->fillRect({r.right - 1, r.top, r.right, r.bottom}, colour);
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return;
    if (!brushClear_)
        bmp_->fillRect({left + 1, top + 1, right - 1, bottom - 1}, bmp_->brush());
    if (penWidth_ == 1) {
        FrameRect({left, top, right, bottom}, pen_);
        return;
    }
    wideLine(left, top, right - 1, top, pen_);
    wideLine(right - 1, top, right - 1, bottom - 1, pen_);
    wideLine(right - 1, bottom - 1, left, bottom - 1, pen_);
    wideLine(left, bottom - 1, left, top, pen_);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
    Bitmap& bm = *bmp_;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom || bm.empty())
        return;
    auto clampCoord = [](int v) { return std::clamp<int64_t>(v, -kEllipseLimit, kEllipseLimit); };
    EllipseBox box{clampCoord(left), clampCoord(top), clampCoord(right), clampCoord(bottom)};
    if (box.l == box.r || box.t == box.b)
        return; // only when the whole box lies beyond the limit
    const int H = bm.height();
    const Colour brush = bm.brush();

    if (penWidth_ == 1) {
        // Outline: region pixels with a 4-neighbour outside; the rest is the brush's.
        const int64_t y0 = std::max<int64_t>(box.t, 0), y1 = std::min<int64_t>(box.b, H);
        if (y0 >= y1)
            return;
        int64_t upL = 0, upR = -1, curL, curR, dnL = 0, dnR = -1;
        bool up = box.hasRow(y0 - 1);
        if (up)
            box.row(y0 - 1, upL, upR);
        box.row(y0, curL, curR);
        for (int64_t y = y0; y < y1; ++y) {
            const bool dn = box.hasRow(y + 1);
            if (dn)
                box.row(y + 1, dnL, dnR);
            int64_t inL = 1, inR = 0;
            if (up && dn) {
                inL = std::max({curL + 1, upL, dnL});
                inR = std::min({curR - 1, upR, dnR});
            }
            if (inL <= inR) {
                if (!brushClear_)
                    fillSpan(int(y), inL, inR, brush);
                fillSpan(int(y), curL, inL - 1, pen_);
                fillSpan(int(y), inR + 1, curR, pen_);
            } else {
                fillSpan(int(y), curL, curR, pen_);
            }
            up = true;
            upL = curL;
            upR = curR;
            curL = dnL;
            curR = dnR;
        }
        return;
    }

    // Wide pen: the ring between the grown and the shrunk ellipse.
    const int64_t grow = penWidth_ / 2, shrink = penWidth_ - grow;
    const EllipseBox outer{box.l - grow, box.t - grow, box.r + grow, box.b + grow};
    const EllipseBox inner{box.l + shrink, box.t + shrink, box.r - shrink, box.b - shrink};
    const bool hasInner = inner.l < inner.r && inner.t < inner.b;
    const int64_t y0 = std::max<int64_t>(outer.t, 0), y1 = std::min<int64_t>(outer.b, H);
    for (int64_t y = y0; y < y1; ++y) {
        int64_t oL, oR;
        outer.row(y, oL, oR);
        if (hasInner && inner.hasRow(y)) {
            int64_t iL, iR;
            inner.row(y, iL, iR);
            if (!brushClear_)
                fillSpan(int(y), iL, iR, brush);
            fillSpan(int(y), oL, std::min(iL - 1, oR), pen_);
            fillSpan(int(y), std::max(iR + 1, oL), oR, pen_);
        } else {
            fillSpan(int(y), oL, oR, pen_);
        }
    }
}

void Canvas::fillPolygon(std::span<const Point> points, Colour c) {
    const int H = bmp_->height();
    edges_.clear();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        Point a = points[i], b = points[(i + 1) % n];
        if (a.y == b.y)
            continue; // horizontal edges cross no row
        if (a.y > b.y)
            std::swap(a, b);
        const int yStart = std::max(a.y, 0), yEnd = std::min(b.y, H);
        if (yStart >= yEnd)
            continue;
        // Crossing on row y: a.x + (y - a.y) * dx / dy; its ceiling is the first filled column.
        const int64_t dy = int64_t(b.y) - a.y, dx = int64_t(b.x) - a.x;
        const Int128 num = Int128(int64_t(yStart) - a.y) * dx + (dy - 1);
        const Int128 q = FloorDiv(num, dy);
        const int64_t stepQ = int64_t(FloorDiv(dx, dy));
        edges_.push_back({a.x + int64_t(q), int64_t(num - q * dy), dy, stepQ, dx - stepQ * dy, yStart, yEnd});
    }
    if (edges_.empty())
        return;
    std::sort(edges_.begin(), edges_.end(), [](const Edge& p, const Edge& q) { return p.yStart < q.yStart; });
    active_.clear();
    std::size_t next = 0;
    int y = edges_[0].yStart;
    int firstEnd = INT_MAX; // the earliest yEnd among the active edges
    for (;;) {
        while (next < edges_.size() && edges_[next].yStart == y) {
            firstEnd = std::min(firstEnd, edges_[next].yEnd);
            active_.push_back(edges_[next++]);
        }
        if (y >= firstEnd) {
            std::erase_if(active_, [y](const Edge& e) { return e.yEnd <= y; });
            firstEnd = INT_MAX;
            for (const Edge& e : active_)
                firstEnd = std::min(firstEnd, e.yEnd);
        }
        if (active_.empty()) {
            if (next == edges_.size())
                break;
            y = edges_[next].yStart;
            continue;
        }
        crossings_.clear();
        for (const Edge& e : active_)
            crossings_.push_back(e.x);
        for (std::size_t i = 1; i < crossings_.size(); ++i) { // few crossings per row
            const int64_t v = crossings_[i];
            std::size_t j = i;
            for (; j > 0 && crossings_[j - 1] > v; --j)
                crossings_[j] = crossings_[j - 1];
            crossings_[j] = v;
        }
        for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2)
            fillSpan(y, crossings_[i], crossings_[i + 1] - 1, c);
        for (Edge& e : active_) {
            e.x += e.stepQ;
            e.rem += e.stepR;
            if (e.rem >= e.den) {
                e.rem -= e.den;
                ++e.x;
            }
        }
        ++y;
    }
}

void Canvas::Polygon(std::span<const Point> points) {
    if (points.size() < 2 || bmp_->empty())
        return;
    if (!brushClear_ && points.size() >= 3)
        fillPolygon(points, bmp_->brush());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i], b = points[(i + 1) % points.size()];
        segment(a.x, a.y, b.x, b.y);
    }
}

void Canvas::FloodFill(int x, int y, Colour colour) {
    Bitmap& bm = *bmp_;
    const int W = bm.width(), H = bm.height();
    if (brushClear_ || x < 0 || y < 0 || x >= W || y >= H || colour > 0xFFFFFF)
        return;
    const Colour fill = bm.brush();
    if (fill == colour)
        return;
    const std::uint8_t tb = std::uint8_t(BlueOf(colour)), tg = std::uint8_t(GreenOf(colour)),
                       tr = std::uint8_t(RedOf(colour));
    auto match = [&](const std::uint8_t* row, int px) {
        const std::uint8_t* p = row + std::size_t(px) * 3;
        return p[0] == tb && p[1] == tg && p[2] == tr;
    };
    if (!match(bm.row(y), x))
        return;

    // Span fill: each entry is a run [x1, x2] of the row y - dy that was filled, whose
    // neighbours on row y are still to be looked at; filled pixels no longer match, so every
    // pixel is filled once and the stack holds runs, not pixels.
    stack_.clear();
    stack_.push_back({x, x, y, 1});
    stack_.push_back({x, x, y - 1, -1});
    while (!stack_.empty()) {
        const FillSeed s = stack_.back();
        stack_.pop_back();
        if (s.y < 0 || s.y >= H)
            continue;
        std::uint8_t* row = bm.row(s.y);
        int x1 = s.x1;
        const int x2 = s.x2;
        int lx = x1;
        if (match(row, lx)) {
            while (lx > 0 && match(row, lx - 1))
                --lx;
            if (lx < x1) {
                FillPixels(row + std::size_t(lx) * 3, std::size_t(x1 - lx), fill);
                stack_.push_back({lx, x1 - 1, s.y - s.dy, -s.dy});
            }
        }
        while (x1 <= x2) {
            const int start = x1;
            while (x1 < W && match(row, x1))
                ++x1;
            if (x1 > start)
                FillPixels(row + std::size_t(start) * 3, std::size_t(x1 - start), fill);
            if (x1 > lx)
                stack_.push_back({lx, x1 - 1, s.y + s.dy, s.dy});
            if (x1 - 1 > x2)
                stack_.push_back({x2 + 1, x1 - 1, s.y - s.dy, -s.dy});
            ++x1;
            while (x1 < x2 && !match(row, x1))
                ++x1;
            lx = x1;
        }
    }
}

void Canvas::StretchDraw(const Rect& dst, const Bitmap& src) {
    bmp_->copyRect(dst, src, {0, 0, src.width(), src.height()});
}

Colour Canvas::Pixel(int x, int y) const {
    const Bitmap& bm = *bmp_;
    if (x < 0 || y < 0 || x >= bm.width() || y >= bm.height())
        return kNoColour;
    const std::uint8_t* p = bm.row(y) + std::size_t(x) * 3;
    return MakeColour(p[2], p[1], p[0]);
}

void Canvas::SetPixel(int x, int y, Colour colour) {
    Bitmap& bm = *bmp_;
    if (x < 0 || y < 0 || x >= bm.width() || y >= bm.height())
        return;
    std::uint8_t* p = bm.row(y) + std::size_t(x) * 3;
    p[0] = std::uint8_t(BlueOf(colour));
    p[1] = std::uint8_t(GreenOf(colour));
    p[2] = std::uint8_t(RedOf(colour));
}

} // namespace limner
