/*
 * Computes zoom percentages, a picture's offset in its pane, pan inertia and the full-screen
 * rectangle. Each result depends on the arguments alone, so the caller keeps the running zoom,
 * offset and velocity between ticks. Divisions between integers truncate, which sets where small
 * steps vanish.
 */
#include "session/ZoomMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace limner {

int ClampZoom(int zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

int FittedZoom(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 100;
    // Not clamped to kMinZoom: a 500-pixel pane and a 20000-pixel side give 50000 / 20000 = 2.
    const int a = paneWidth * 100 / pictureWidth;
    const int b = paneHeight * 100 / pictureHeight;
    return std::min(a, b);
}

int FittedOpenZoom(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight) {
    return std::min(FittedZoom(paneWidth, paneHeight, pictureWidth, pictureHeight), 100);
}

int ZoomRepeatStep(int p, int n, int direction) {
    if (direction == kZoomOut)
        return ClampZoom(p - n / 5 - p / 35);
    // At zoom 20 both quotients are 0 until n reaches 4, which gives 21; at 100 with n = 10 the
    // result is 100 + 2 + 3 = 105.
    if (direction == kZoomIn)
        return ClampZoom(p + n / 4 + p / 30);
    return p;
}

int ZoomOutClick(int zoom) {
    if (zoom > 100)
        return zoom - 100;
    // The smallest zoom that still steps, 15, lands exactly on kMinZoom.
    if (zoom > 14)
        return zoom - 10;
    return zoom;
}

int ZoomInClick(int zoom) { return zoom <= 900 ? zoom + 100 : zoom; }

std::optional<int> TypedZoom(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first non-digit, so ptr != end rejects "50%"; a number too large for
    // int sets ec.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    if (value < kMinZoom || value > kMaxZoom)
        return std::nullopt;
    return value;
}

int BoundOffset(int offset, int picture, int pane) {
    if (picture < pane) {
        if (offset < 0)
            offset = 0;
        if (offset > pane - picture)
            offset = pane - picture;
    } else {
        // Pane 100 and picture 300 keep the offset within -200 .. 0, so no gap opens at either
        // edge.
        if (offset < pane - picture)
            offset = pane - picture;
        if (offset > 0)
            offset = 0;
    }
    return offset;
}

bool StartsInertia(int vx, int vy, int threshold) { return std::abs(vx) > threshold && std::abs(vy) > threshold; }

bool InertiaStops(int vx, int vy) { return std::abs(vx) <= 1 && std::abs(vy) <= 1; }

Rect FullScreenPlacement(int sw, int sh, int pw, int ph) {
    if (pw <= 0 || ph <= 0 || sw <= 0 || sh <= 0)
        return {0, 0, sw, sh};
    const double r = double(pw) / ph;
    const double R = double(sw) / sh;
    // Height per 100 of width and width per 100 of height; 64-bit, as a sliver of a picture
    // gives huge ratios.
    const auto upTall = std::int64_t(std::floor(100.0 / r));
    const auto upWide = std::int64_t(std::floor(r * 100.0));
    // The cap keeps the narrowing to int in range, and is meant to exceed the screen side so the
    // other branch refits.
    auto scaled = [](std::int64_t per100, int side) { return int(std::min<std::int64_t>(per100 * side / 100, 1 << 30)); };
    int left = 0, top = 0, width = sw, height = sh;
    if (std::abs(R - r) < 0.2) {
        // fills the screen
    } else if (ph < pw) {
        width = sw;
        height = scaled(upTall, width);
        top = (sh - height) / 2;
        // Screen 1920 x 1080, picture 1500 x 1000: height 66 * 1920 / 100 = 1267 is too tall, so
        // width becomes 150 * 1080 / 100 = 1620 and left 150.
        if (height > sh) {
            height = sh;
            width = scaled(upWide, height);
            top = 0;
            left = (sw - width) / 2;
        }
    } else {
        height = sh;
        width = scaled(upWide, height);
        top = 0;
        left = (sw - width) / 2;
        if (width > sw) {
            width = sw;
            height = scaled(upTall, width);
            top = (sh - height) / 2;
            left = 0;
        }
    }
    return {left, top, left + width, top + height};
}

} // namespace limner
