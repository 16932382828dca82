/*
 * Ages a photo in two stages. The first works on src in place: a full-size render darkens its
 * corners, then each blur pass covers the interior before the edges. The second reads the blurred
 * src together with the paper levels and writes dst, so no pixel may be toned before the last pass
 * ends. The context supplies the settings, the busy flag, the progress reports and the yield
 * points.
 */
#include "styles/VintagePhoto.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Simd.h"
#include "parameters/StyleSettings.h"
#include "styles/StylePictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace limner {

namespace {

// Interior pixels, rows top to bottom, in place: the neighbours above and to the left already
// hold this pass's values. The seven neighbours other than the left one are known before the row
// starts, so they are summed first (sixteen values at a time, at most 1785 each) and only the
// chain through the left neighbour runs pixel by pixel.
void BlurInterior(Bitmap& pic, int a, std::vector<std::uint16_t>& partial) {
    using namespace simd;
    const int w = pic.width(), h = pic.height();
    if (w < 3 || h < 3)
        return;
    // The centre weighs a and its eight neighbours 1 each, so the quotient cannot pass 255. With a
    // = 255 the largest sum is 255 x 263 = 67065, too big for 16 bits, hence the 32-bit arithmetic
    // in the chain.
    const BlurDivisor div(std::uint32_t(a + 8));
    const std::size_t n = std::size_t(w) * 3;
    partial.resize(n);
    const std::uint32_t ua = std::uint32_t(a);
    for (int y = 1; y + 1 < h; ++y) {
        const std::uint8_t* up = pic.row(y - 1);
        std::uint8_t* mid = pic.row(y);
        const std::uint8_t* down = pic.row(y + 1);
        // Bytes 3 .. n - 4 are the interior channels.
        std::size_t i = 3;
        // The furthest load reads 16 bytes from i + 3, so i + 19 <= n keeps it inside the row. The
        // right neighbours in mid are still the old values, because the row is rewritten only once
        // partial is complete.
        for (; i + 16 + 3 <= n; i += 16) {
            const U8x16 v[7] = {Load(up + i - 3),   Load(up + i),   Load(up + i + 3), Load(down + i - 3),
                                Load(down + i), Load(down + i + 3), Load(mid + i + 3)};
            I16x8 lo = WidenLow(v[0]), hi = WidenHigh(v[0]);
            for (int k = 1; k < 7; ++k) {
                lo += WidenLow(v[k]);
                hi += WidenHigh(v[k]);
            }
            std::memcpy(partial.data() + i, &lo, sizeof lo);
            std::memcpy(partial.data() + i + 8, &hi, sizeof hi);
        }
        // Takes what is left over: a row of 10 pixels has n = 30, so the block loop fills bytes 3
        // to 18 and this one 19 to 26.
        for (; i + 3 < n; ++i)
            partial[i] = std::uint16_t(up[i - 3] + up[i] + up[i + 3] + down[i - 3] + down[i] + down[i + 3] + mid[i + 3]);
        // The chain starts from the left edge pixel, which is read here but changed only in
        // BlurEdges.
        std::uint32_t b = mid[0], g = mid[1], r = mid[2];
        for (std::size_t k = 3; k + 3 < n; k += 3) {
            b = div(partial[k] + mid[k] * ua + b);
            g = div(partial[k + 1] + mid[k + 1] * ua + g);
            r = div(partial[k + 2] + mid[k + 2] * ua + r);
            mid[k] = std::uint8_t(b);
            mid[k + 1] = std::uint8_t(g);
            mid[k + 2] = std::uint8_t(r);
        }
    }
}

// Edge rows and columns: the two neighbours along the edge and the three beside it.
void BlurEdges(Bitmap& pic, int a) {
    const int w = pic.width(), h = pic.height();
    // Five neighbours weigh 1 each, hence a + 5. Neither loop reaches the four corners, so the
    // blur reads them but leaves them unchanged.
    const BlurDivisor div(std::uint32_t(a + 5));
    const std::uint32_t ua = std::uint32_t(a);
    if (h >= 2) {
        for (const auto& [y, beside] : {std::pair{0, 1}, std::pair{h - 1, h - 2}}) {
            std::uint8_t* r = pic.row(y);
            const std::uint8_t* b = pic.row(beside);
            for (int x = 1; x + 1 < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    const int o = x * 3 + k;
                    const std::uint32_t s = std::uint32_t(r[o - 3]) + r[o + 3] + b[o - 3] + b[o] + b[o + 3];
                    r[o] = std::uint8_t(div(s + r[o] * ua));
                }
        }
    }
    if (w >= 2) {
        for (const auto& [x, beside] : {std::pair{0, 1}, std::pair{w - 1, w - 2}}) {
            for (int y = 1; y + 1 < h; ++y) {
                std::uint8_t* p = pic.row(y) + x * 3;
                const std::uint8_t* above = pic.row(y - 1);
                const std::uint8_t* below = pic.row(y + 1);
                const std::uint8_t* mid = pic.row(y);
                for (int k = 0; k < 3; ++k) {
                    const int c = beside * 3 + k;
                    // p and mid point into the same row: p at the edge pixel being changed, mid[c]
                    // at the pixel beside it.
                    const std::uint32_t s = std::uint32_t(above[x * 3 + k]) + below[x * 3 + k] + above[c] + mid[c] + below[c];
                    p[k] = std::uint8_t(div(s + p[k] * ua));
                }
            }
        }
    }
}

// The red channel of the old-paper picture.
std::vector<std::uint8_t> PaperLevels(const Bitmap& paper) {
    std::vector<std::uint8_t> levels(std::size_t(paper.width()) * std::size_t(paper.height()));
    for (int y = 0; y < paper.height(); ++y) {
        const std::uint8_t* p = paper.row(y);
        std::uint8_t* out = levels.data() + std::size_t(y) * std::size_t(paper.width());
        for (int x = 0; x < paper.width(); ++x)
            out[x] = p[x * 3 + 2];
    }
    return levels;
}

} // namespace

void Vignette(Bitmap& pic) {
    const int w = pic.width(), h = pic.height();
    if (w == 0 || h == 0)
        return;
    Bitmap v(w, h, kWhite);
    Canvas canvas(v);
    canvas.setBrushClear();
    const int f = std::max(w, h), l = f / 2;
    for (int i = 0; i <= f / 2; ++i) {
        // Once the ring's inner ellipse holds the picture's corner pixels strictly inside, this
        // ring and every larger one miss the picture.
        const double a = (w + 2.0 * i - 2.0) / 2.0, b = (h + 2.0 * i - 2.0) / 2.0;
        // For a picture of 100 x 100 the test first holds at i = 22, where a = b = 71 and the sum
        // is about 0.97, so ring 21 is the last one drawn. The guard keeps tiny pictures, whose a
        // or b is zero or negative, away from the division.
        if (a > 0 && b > 0) {
            const double dx = (w - 1) / 2.0 / a, dy = (h - 1) / 2.0 / b;
            if (dx * dx + dy * dy < 1.0 - 1e-9)
                break;
        }
        // Brightness falls 1.6 times as fast as i grows: with l = 50, ring 21 has step 33 and o =
        // 17 x 255 / 50 = 86. Once step passes l, o can turn negative and the pen is black.
        const int step = i * 16 / 10;
        // A picture one pixel across has no ring: its one ellipse stays white.
        const int o = l > 0 ? (l - step) * 255 / l : 255;
        canvas.setPen(o >= 0 ? MakeColour(o, o, o) : kBlack, 2);
        canvas.Ellipse(-i, -i, w + i, h + i);
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = pic.row(y);
        const std::uint8_t* q = v.row(y);
        // The shift divides by 256, so even under white a nonzero channel loses one: 200 x 255 >>
        // 8 = 199.
        for (std::size_t i = 0; i < pic.stride(); ++i)
            p[i] = std::uint8_t((p[i] * q[i]) >> 8);
    }
}

// src and dst must be different pictures, because dst is replaced while src still has to be
// blurred and read.
void VintagePhoto(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const bool fullSize = !ctx.preview();
    ctx.state.busy = true;
    if (fullSize)
        Vignette(src);

    const Bitmap& paper = PicturesOf(ctx).oldPaper();
    const std::vector<std::uint8_t> levels = PaperLevels(paper);
    const int pw = paper.width(), ph = paper.height();

    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kWhite);

    // A higher slot 1 both lowers the centre's weight and adds passes: 50 gives a = 205 and 6
    // passes, while 0 still runs one pass with a = 255.
    const int a = 255 - st.slot(1);
    const int passes = st.slot(1) / 10 + 1;
    if (fullSize)
        ctx.ReportProgress(0, passes, 1, 2);
    std::vector<std::uint16_t> scratch;
    for (int i = 0; i < passes; ++i) {
        if (fullSize)
            ctx.ReportProgress(i, passes, 1, 2);
        ctx.Yield();
        BlurInterior(src, a, scratch);
        BlurEdges(src, a);
    }
    if (fullSize)
        ctx.ReportProgress(0, w - 1, 2, 2);

    const int effect = st.slot(0), defects = st.slot(2), sepia = st.slot(3), offset = st.slot(4) - 127;
    // Columns are independent, so they are toned in strips of rows (in cache) with the check
    // point after each strip.
    constexpr int kStrip = 64;
    for (int xs = 0; xs < w; xs += kStrip) {
        const int xe = std::min(w, xs + kStrip);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* s = src.row(y);
            std::uint8_t* d = dst.row(y);
            // The paper repeats with a period one short of its size, so its last row and column go
            // unused: with a paper 100 wide, photo column 99 takes paper column 0 again.
            const std::uint8_t* paperRow = levels.data() + std::size_t(y % (ph - 1)) * std::size_t(pw);
            for (int x = xs; x < xe; ++x) {
                const int t = paperRow[x % (pw - 1)];
                // Level 190 is neutral. With defects at 50, a paper level of 140 adds 50 and one
                // of 240 takes 50 away, so dark paper lightens the photo.
                const int shift = (190 - t) * defects / 50;
                const int bl = s[x * 3], gr = s[x * 3 + 1], rd = s[x * 3 + 2];
                const int r = ClampByte(rd + shift), g = ClampByte(gr + shift), b = ClampByte(bl + shift);
                // The weights sum to 1378, 1203 and 937 thousandths, so white clamps to 255 in red
                // and green but gives 238 in blue, a warm tone.
                const int sr = ClampByte((420 * r + 769 * g + 189 * b) / 1000);
                const int sg = ClampByte((349 * r + 686 * g + 168 * b) / 1000);
                const int sb = ClampByte((272 * r + 534 * g + 131 * b) / 1000);
                // The blend starts from the unshifted channels, so with effect at 0 the stains
                // reach dst only through m.
                const int tr = (255 - effect) * rd / 255 + effect * sr / 255;
                const int tg = (255 - effect) * gr / 255 + effect * sg / 255;
                const int tb = (255 - effect) * bl / 255 + effect * sb / 255;
                const int m = (r + g + b) / 3;
                // At sepia 255 only the tone and the offset remain; at 0 all three channels equal
                // offset + m. Slot 4 at 127 means no offset.
                const int grey = offset + m * (255 - sepia) / 255;
                d[x * 3 + 2] = ClampByte(tr * sepia / 255 + grey);
                d[x * 3 + 1] = ClampByte(tg * sepia / 255 + grey);
                d[x * 3] = ClampByte(tb * sepia / 255 + grey);
            }
        }
        ctx.Yield();
        if (fullSize)
            ctx.ReportProgress(xe - 1, w - 1, 2, 2);
    }
    if (fullSize)
        ctx.ReportProgress(100, 100, 2, 2);
    ctx.state.busy = false;
}

} // namespace limner
