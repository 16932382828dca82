#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/PixelBuffer.h"

namespace limner {

// Colours packed into one integer are 0xBBGGRR: red in the low byte, blue in the high byte.
using Colour = std::uint32_t;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

constexpr Colour MakeColour(int r, int g, int b) {
    return Colour(r & 0xFF) | (Colour(g & 0xFF) << 8) | (Colour(b & 0xFF) << 16);
}
constexpr int RedOf(Colour c) { return int(c & 0xFF); }
constexpr int GreenOf(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return int((c >> 16) & 0xFF); }

// Half-open rectangle: left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A 24-bit picture: three bytes per pixel in the order blue, green, red, rows from the top,
// tightly packed (stride = 3 * width). Copying copies the pixels.
//
// Every picture carries a brush colour (white unless changed): growing the picture and
// fillRect without a colour use it.
class Bitmap {
public:
    // Largest accepted side and pixel count; larger requests raise limner::Error.
    static constexpr int kMaxSide = 65535;
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 31;

    Bitmap() = default;
    Bitmap(int width, int height, Colour fill = kWhite);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::size_t stride() const { return std::size_t(width_) * 3; }

    std::uint8_t* row(int y) { return data_.data() + std::size_t(y) * stride(); }
    const std::uint8_t* row(int y) const { return data_.data() + std::size_t(y) * stride(); }
    std::uint8_t* data() { return data_.data(); }
    const std::uint8_t* data() const { return data_.data(); }

    Colour brush() const { return brush_; }
    void setBrush(Colour c) { brush_ = c; }

    // Keeps the content at the top-left, unscaled; new area is filled with the brush colour;
    // shrinking crops at the right and bottom.
    void setSize(int width, int height);
    void setWidth(int width) { setSize(width, height_); }
    void setHeight(int height) { setSize(width_, height); }

    void fill(Colour c);
    // Fills the half-open rectangle (clipped) with the brush colour or the given colour.
    void fillRect(const Rect& r) { fillRect(r, brush_); }
    void fillRect(const Rect& r, Colour c);

    // Draws the whole of src with its top-left at (x, y), clipped to this picture.
    void draw(const Bitmap& src, int x, int y);

    // Copies srcRect of src into dstRect of this picture. Equal sizes copy 1:1; different sizes
    // stretch with the nearest source pixel (pixel centres mapped). Both rectangles are clipped:
    // destination pixels outside this picture are skipped, source pixels outside src are not read
    // (such destination pixels keep their value).
    void copyRect(const Rect& dstRect, const Bitmap& src, const Rect& srcRect);

    // Bounds-checked access for tests and non-hot code; throws limner::Error when outside.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour c);

    bool samePixels(const Bitmap& other) const {
        return width_ == other.width_ && height_ == other.height_ && data_ == other.data_;
    }
    friend bool operator==(const Bitmap& a, const Bitmap& b) { return a.samePixels(b); }

private:
    int width_ = 0;
    int height_ = 0;
    Colour brush_ = kWhite;
    PixelBuffer data_;
};

// Throws limner::Error when a picture of this size cannot be held.
void CheckPictureSize(std::int64_t width, std::int64_t height);

} // namespace limner
