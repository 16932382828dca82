/*
 * Creates, resizes, fills and copies pictures of three bytes per pixel. Sizes are checked before
 * storage is requested, and resizing builds a second picture and moves it into place. The fill and
 * copy operations clip their area first and then work row by row without further complaint, while
 * single-pixel access throws when it falls outside.
 */
#include "imaging/Bitmap.h"

#include "imaging/Error.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace limner {

// Takes 64-bit values so that sizes can be tested before they are narrowed to int.
void CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0)
        throw Error("invalid picture size " + std::to_string(width) + "x" + std::to_string(height));
    // The sides are tested first, which keeps the product small enough for 64 bits. Both limits
    // matter: 65535 x 65535 passes the side test but exceeds the pixel limit.
    if (width > Bitmap::kMaxSide || height > Bitmap::kMaxSide || width * height > Bitmap::kMaxPixels)
        throw Error("picture too large: " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels");
}

namespace {

void fillBytes(std::uint8_t* p, std::size_t pixels, Colour c) {
    const std::uint8_t b = std::uint8_t(BlueOf(c)), g = std::uint8_t(GreenOf(c)),
                       r = std::uint8_t(RedOf(c));
    if (pixels == 0)
        return; // an empty picture has no storage; memset must not see its null pointer
    // Greys, white and black included, have three equal bytes and can be set in one call.
    if (b == g && g == r) {
        std::memset(p, b, pixels * 3);
        return;
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        p[3 * i] = b;
        p[3 * i + 1] = g;
        p[3 * i + 2] = r;
    }
}

} // namespace

Bitmap::Bitmap(int width, int height, Colour fillColour) {
    CheckPictureSize(width, height);
    width_ = width;
    height_ = height;
    data_ = PixelBuffer(std::size_t(width) * std::size_t(height) * 3);
    fillBytes(data_.data(), std::size_t(width) * std::size_t(height), fillColour);
}

void Bitmap::setSize(int width, int height) {
    if (width == width_ && height == height_)
        return;
    CheckPictureSize(width, height);
    // All work happens on the new picture, so an error while making it leaves this one as it was.
    // The constructor uses the brush only as fill, hence the separate assignment.
    Bitmap grown(width, height, brush_);
    grown.brush_ = brush_;
    const int w = std::min(width, width_), h = std::min(height, height_);
    for (int y = 0; y < h; ++y)
        std::memcpy(grown.row(y), row(y), std::size_t(w) * 3);
    *this = std::move(grown);
}

void Bitmap::fill(Colour c) { fillBytes(data_.data(), std::size_t(width_) * height_, c); }

void Bitmap::fillRect(const Rect& r, Colour c) {
    const int l = std::max(r.left, 0), t = std::max(r.top, 0);
    const int rr = std::min(r.right, width_), b = std::min(r.bottom, height_);
    // Also catches empty and inverted rectangles, whose width would otherwise turn into a huge
    // unsigned count.
    if (l >= rr || t >= b)
        return;
    for (int y = t; y < b; ++y)
        fillBytes(row(y) + std::size_t(l) * 3, std::size_t(rr - l), c);
}

void Bitmap::draw(const Bitmap& src, int x, int y) {
    // The visible part in source coordinates: a 10-wide source at x = -3 on a 5-wide picture gives
    // columns 3 to 7, landing on 0 to 4.
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    const int sx1 = std::min(src.width_, width_ - x), sy1 = std::min(src.height_, height_ - y);
    if (sx0 >= sx1 || sy0 >= sy1)
        return;
    const std::size_t bytes = std::size_t(sx1 - sx0) * 3;
    for (int sy = sy0; sy < sy1; ++sy)
        std::memmove(row(sy + y) + std::size_t(sx0 + x) * 3, src.row(sy) + std::size_t(sx0) * 3, bytes);
}

void Bitmap::copyRect(const Rect& d, const Bitmap& src, const Rect& s) {
    const int dw = d.width(), dh = d.height(), sw = s.width(), sh = s.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    if (dw == sw && dh == sh) {
        // 1:1: clip against both pictures.
        int l = d.left, t = d.top, r = d.right, b = d.bottom;
        // d.left - s.left is where source column 0 lands: with d.left 10 and s.left -4, copying
        // starts at column 14.
        l = std::max({l, 0, d.left - s.left});
        t = std::max({t, 0, d.top - s.top});
        r = std::min({r, width_, d.left + (src.width_ - s.left)});
        b = std::min({b, height_, d.top + (src.height_ - s.top)});
        if (l >= r || t >= b)
            return;
        const std::size_t bytes = std::size_t(r - l) * 3;
        const int dx = s.left - d.left, dy = s.top - d.top;
        // When rows move down within one picture, going from the bottom up reads each row before
        // it is overwritten; memmove covers overlap inside a row.
        if (&src == this && dy < 0) {
            for (int y = b - 1; y >= t; --y)
                std::memmove(row(y) + std::size_t(l) * 3, src.row(y + dy) + std::size_t(l + dx) * 3, bytes);
        } else {
            for (int y = t; y < b; ++y)
                std::memmove(row(y) + std::size_t(l) * 3, src.row(y + dy) + std::size_t(l + dx) * 3, bytes);
        }
        return;
    }
    // Nearest-pixel stretch: destination pixel centre mapped into the source rectangle.
    const Bitmap* from = &src;
    Bitmap copy;
    // Stretching within one picture would read pixels already replaced, so it reads from a copy.
    if (&src == this) {
        copy = src;
        from = &copy;
    }
    // Source columns are worked out once for all rows; -1 marks those outside the source, whose
    // destination pixels keep their value.
    std::vector<int> columns(std::size_t(dw), -1);
    for (int i = 0; i < dw; ++i) {
        // Stretching 2 columns to 4 picks 0, 0, 1, 1; shrinking 4 to 2 picks 1 and 3.
        const int sx = s.left + int((std::int64_t(2 * i + 1) * sw) / (2 * std::int64_t(dw)));
        if (sx >= 0 && sx < from->width_)
            columns[std::size_t(i)] = sx;
    }
    for (int j = 0; j < dh; ++j) {
        const int y = d.top + j;
        if (y < 0 || y >= height_)
            continue;
        const int sy = s.top + int((std::int64_t(2 * j + 1) * sh) / (2 * std::int64_t(dh)));
        if (sy < 0 || sy >= from->height_)
            continue;
        const std::uint8_t* in = from->row(sy);
        std::uint8_t* out = row(y);
        for (int i = 0; i < dw; ++i) {
            const int x = d.left + i;
            const int sx = columns[std::size_t(i)];
            if (x < 0 || x >= width_ || sx < 0)
                continue;
            std::memcpy(out + std::size_t(x) * 3, in + std::size_t(sx) * 3, 3);
        }
    }
}

Colour Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw Error("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the picture");
    const std::uint8_t* p = row(y) + std::size_t(x) * 3;
    return MakeColour(p[2], p[1], p[0]);
}

void Bitmap::setPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw Error("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the picture");
    std::uint8_t* p = row(y) + std::size_t(x) * 3;
    p[0] = std::uint8_t(BlueOf(c));
    p[1] = std::uint8_t(GreenOf(c));
    p[2] = std::uint8_t(RedOf(c));
}

} // namespace limner
