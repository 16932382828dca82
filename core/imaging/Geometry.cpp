#include "imaging/Geometry.h"

#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "imaging/Parallel.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace limner {

namespace {

// a * b / c for a * b >= 0 and c > 0, rounded to nearest with halves up.
std::int64_t RoundedQuotient(std::int64_t product, std::int64_t c) { return (product + c / 2) / c; }

constexpr int kResampleRowsPerBand = 32;

} // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    std::int64_t product = std::int64_t(a) * b, divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const std::int64_t q = product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor;
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return int(q);
}

void ResampleBilinear(const Bitmap& src, Bitmap& dst) {
    const int dw = dst.width(), dh = dst.height(), sw = src.width(), sh = src.height();
    if (dw == 0 || dh == 0)
        return;
    if (sw == dw && sh == dh) {
        if (&src != &dst)
            dst.draw(src, 0, 0);
        return;
    }
    if (src.empty())
        throw Error("cannot resize a picture that has no pixels");

    // Steps and positions are 64-bit: the product (SW - 1) * 65536 and the positions of very wide
    // pictures do not fit in 32 bits, and the values that do are the same.
    const std::int64_t xStep = RoundedQuotient(std::int64_t(sw - 1) * 65536, dw);
    const std::int64_t yStep = RoundedQuotient(std::int64_t(sh - 1) * 65536, dh);

    // Per destination column: the left source pixel's byte offset, the right one's and the fraction.
    std::vector<std::size_t> left(static_cast<std::size_t>(dw)), right(static_cast<std::size_t>(dw));
    std::vector<std::uint32_t> fraction(static_cast<std::size_t>(dw));
    std::int64_t xPos = 0;
    for (int x = 0; x < dw; ++x, xPos += xStep) {
        const int sx = int(std::min<std::int64_t>(xPos >> 16, sw - 1));
        left[std::size_t(x)] = std::size_t(sx) * 3;
        // Rounding can carry the last columns of a strong enlargement onto the last source
        // column; the pixel itself then stands in for its missing right neighbour.
        right[std::size_t(x)] = std::size_t(sx < sw - 1 ? sx + 1 : sx) * 3;
        fraction[std::size_t(x)] = std::uint32_t(xPos & 0xFFFF);
    }

    // Each destination row depends on the source alone, so bands of rows go to the threads; a
    // band starts at the position the running sum of steps reaches at its first row.
    ParallelBands(dh, kResampleRowsPerBand, [&](int firstRow, int lastRow) {
        std::int64_t yPos = std::int64_t(firstRow) * yStep;
        for (int y = firstRow; y < lastRow; ++y, yPos += yStep) {
            const int sy = int(std::min<std::int64_t>(yPos >> 16, sh - 1));
            const std::uint8_t* upper = src.row(sy);
            const std::uint8_t* lower = src.row(sy < sh - 1 ? sy + 1 : sy);
            const std::uint32_t fy = std::uint32_t(yPos & 0xFFFF);
            const std::uint32_t wyLower = fy + 1, wyUpper = 65536 - fy;
            std::uint8_t* out = dst.row(y);
            for (int x = 0; x < dw; ++x, out += 3) {
                const std::uint32_t fx = fraction[std::size_t(x)];
                const std::uint32_t w2 = (fx * wyUpper + 32768) >> 16, w1 = wyUpper - w2;
                const std::uint32_t w4 = (fx * wyLower + 32768) >> 16, w3 = wyLower - w4;
                const std::uint8_t* ul = upper + left[std::size_t(x)];
                const std::uint8_t* ur = upper + right[std::size_t(x)];
                const std::uint8_t* ll = lower + left[std::size_t(x)];
                const std::uint8_t* lr = lower + right[std::size_t(x)];
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = std::uint8_t((ul[ch] * w1 + ur[ch] * w2 + ll[ch] * w3 + lr[ch] * w4) >> 16);
            }
        }
    });
}

void Rotate90(Bitmap& bmp, int angle) {
    const int w = bmp.width(), h = bmp.height();
    Bitmap turned(h, w);
    turned.setBrush(bmp.brush());
    const bool clockwise = angle == 90;
    const std::ptrdiff_t stride = std::ptrdiff_t(bmp.stride());
    // Blocks keep both the rows read and the rows written in cache.
    constexpr int kBlock = 64;
    for (int y0 = 0; y0 < w; y0 += kBlock) {
        const int y1 = std::min(w, y0 + kBlock);
        for (int x0 = 0; x0 < h; x0 += kBlock) {
            const int x1 = std::min(h, x0 + kBlock);
            for (int y = y0; y < y1; ++y) {
                std::uint8_t* out = turned.row(y) + std::size_t(x0) * 3;
                // Clockwise: new (x, y) = old (y, H - 1 - x); otherwise old (W - 1 - y, x).
                const std::uint8_t* in = clockwise ? bmp.row(h - 1 - x0) + std::size_t(y) * 3
                                                   : bmp.row(x0) + std::size_t(w - 1 - y) * 3;
                const std::ptrdiff_t step = clockwise ? -stride : stride;
                for (int x = x0; x < x1; ++x, out += 3, in += step) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                }
            }
        }
    }
    bmp = std::move(turned);
}

void RotateByAngle(const Bitmap& source, Bitmap& dst, double angle, RenderContext* ctx, int progressPass) {
    Bitmap copy;
    if (&source == &dst)
        copy = source;
    const Bitmap& src = &source == &dst ? copy : source;

    if (!std::isfinite(angle))
        throw Error("cannot rotate by an angle that is not a number");
    const double a = -angle * std::numbers::pi / 180;
    const double s = std::sin(a), c = std::cos(a);
    const int w = src.width(), h = src.height();
    auto roundAbs = [](double v) { return int(std::abs(std::nearbyint(v))); };
    const int nw = roundAbs(h * s) + roundAbs(w * c);
    const int nh = roundAbs(s * w) + roundAbs(h * c);
    // Pictures under 3 pixels can come out smaller than nothing; they give an empty picture.
    dst.setSize(std::max(0, nw - 2), std::max(0, nh - 2));

    const int dw = dst.width(), dh = dst.height();
    const int hOff = (nw - w) / 2, vOff = (nh - h) / 2, halfW = w / 2, halfH = h / 2;
    // c * E and s * E per destination column, the same products as in the formulas.
    std::vector<double> cE(static_cast<std::size_t>(dw)), sE(static_cast<std::size_t>(dw));
    for (int k = 0; k < dw; ++k) {
        const int e = 2 * (k - hOff - halfW) + 1;
        cE[std::size_t(k)] = c * e;
        sE[std::size_t(k)] = s * e;
    }
    for (int r = dh - 1; r >= 0; --r) {
        if (ctx) {
            if (!ctx->preview() && r % 10 == 0)
                ctx->Yield();
            if (ctx->CancelRequested())
                return;
            if (progressPass > 0)
                ctx->ReportProgress(dh - 1 - r, dh - 1, progressPass, 3);
        }
        const int A = 2 * (r - vOff - halfH) + 1;
        const double sA = s * A, cA = c * A;
        std::uint8_t* out = dst.row(r);
        for (int k = 0; k < dw; ++k, out += 3) {
            const int g = int(RoundHalfEven(cE[std::size_t(k)] - sA));
            const int l = int(RoundHalfEven(sE[std::size_t(k)] + cA));
            const int sx = halfW + (g - 1) / 2, sy = halfH + (l - 1) / 2;
            if (unsigned(sx) < unsigned(w) && unsigned(sy) < unsigned(h)) {
                const std::uint8_t* in = src.row(sy) + std::size_t(sx) * 3;
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            } else {
                out[0] = out[1] = out[2] = 255;
            }
        }
    }
}

void CopyImageTile(const Bitmap& image, Bitmap& dst, int tileWidth, int tileHeight, int tileColumn,
                   int tileRow) {
    // Products far outside any picture are clipped away like any other outside rectangle.
    auto at = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30)); };
    const Rect from{at(std::int64_t(tileWidth) * tileColumn), at(std::int64_t(tileHeight) * tileRow),
                    at(std::int64_t(tileWidth) * (std::int64_t(tileColumn) + 1)),
                    at(std::int64_t(tileHeight) * (std::int64_t(tileRow) + 1))};
    const Rect to{0, 0, tileWidth, tileHeight};
    if (&image == &dst) {
        const Bitmap scratch = image;
        dst.copyRect(to, scratch, from);
    } else {
        dst.copyRect(to, image, from);
    }
}

} // namespace limner
