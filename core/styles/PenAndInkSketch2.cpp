#include "styles/PenAndInkSketch2.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleSettings.h"
#include "styles/SketchSupport.h"

#include <cstdint>
#include <algorithm>
#include <vector>

namespace limner {

namespace {

// Every pixel's red + green + blue.
std::vector<int> ChannelSums(const Bitmap& bmp) {
    const int w = bmp.width(), h = bmp.height();
    std::vector<int> sums(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = bmp.row(y);
        int* s = sums.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x, p += 3)
            s[x] = p[0] + p[1] + p[2];
    }
    return sums;
}

// Blackens the pixels where the edge kernel of the softened copy falls below the detail level:
// 5 x 5 weights of -1, 30 at the centre and -5 two rows below it.
void DarkenEdges(Bitmap& bmp, const Bitmap& softened, int level) {
    const int w = bmp.width(), h = bmp.height();
    if (w < 5 || h < 5)
        return;
    const std::vector<int> q = ChannelSums(softened);
    auto at = [&](int x, int y) { return q[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    // Five-row column sums, slid down one row at a time.
    std::vector<int> column(std::size_t(w), 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < w; ++x)
            column[std::size_t(x)] += at(x, y);
    for (int y = 2; y <= h - 3; ++y) {
        if (y > 2)
            for (int x = 0; x < w; ++x)
                column[std::size_t(x)] += at(x, y + 2) - at(x, y - 3);
        int box = column[0] + column[1] + column[2] + column[3] + column[4];
        std::uint8_t* out = bmp.row(y);
        for (int x = 2; x <= w - 3; ++x) {
            if (x > 2)
                box += column[std::size_t(x + 2)] - column[std::size_t(x - 3)];
            // All weights -1, then the centre lifted to 30 and the cell below lowered to -5.
            const int s = -box + 31 * at(x, y) - 4 * at(x, y + 2);
            if (level > s) {
                std::uint8_t* p = out + x * 3;
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
}

} // namespace

void InkThreshold(Bitmap& bmp, int /*n*/, RenderContext& ctx) {
    CheckSketchRows(bmp, "Pen & Ink sketch 2");
    const int w = bmp.width(), h = bmp.height();
    if (!ctx.preview())
        ctx.ReportProgress(0, h - 1, 1, 2);

    Bitmap q = bmp;
    SoftBlur(q);
    // The picture with a 9-pixel band on every side: the left and top bands repeat the first
    // columns and rows, the right and bottom bands stay white.
    Bitmap p(w + 18, h + 18, kWhite);
    p.draw(bmp, 0, 0);
    p.draw(bmp, 9, 0);
    p.draw(bmp, 0, 9);
    p.draw(bmp, 9, 9);
    SoftBlur(p);

    const StyleSettings& st = ctx.settings;
    const std::int64_t offset = 192 - st.slot(1);
    const std::int64_t means[3] = {ctx.sourceMeans.blue, ctx.sourceMeans.green, ctx.sourceMeans.red};
    const int pw = p.width();
    // Nine-row column sums of P per byte, slid down one row at a time.
    std::vector<int> column(std::size_t(pw) * 3, 0);
    for (int r = 5; r <= 13 && r < p.height(); ++r) {
        const std::uint8_t* row = p.row(r);
        for (int i = 0; i < pw * 3; ++i)
            column[std::size_t(i)] += row[i];
    }
    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            const std::uint8_t* leaving = p.row(y + 4);
            const std::uint8_t* entering = p.row(y + 13);
            for (int i = 0; i < pw * 3; ++i)
                column[std::size_t(i)] += entering[i] - leaving[i];
        }
        int window[3] = {0, 0, 0};
        for (int c = 5; c <= 13; ++c)
            for (int k = 0; k < 3; ++k)
                window[k] += column[std::size_t(c) * 3 + std::size_t(k)];
        const std::uint8_t* centreRow = p.row(y + 9);
        std::uint8_t* out = bmp.row(y);
        for (int x = 0; x < w; ++x) {
            if (x > 0)
                for (int k = 0; k < 3; ++k)
                    window[k] += column[std::size_t(x + 13) * 3 + std::size_t(k)] -
                                 column[std::size_t(x + 4) * 3 + std::size_t(k)];
            const std::uint8_t* centre = centreRow + (x + 9) * 3;
            std::int64_t t = 0;
            for (int k = 0; k < 3; ++k)
                t += ((window[k] - centre[k]) / 20 + means[k] + offset) / 6;
            const std::uint8_t v = t < centre[0] + centre[1] + centre[2] ? 255 : 0;
            std::uint8_t* o = out + x * 3;
            o[0] = o[1] = o[2] = v;
        }
        if (y % 50 == 0 && ctx.state.busy)
            ctx.Yield();
        if (y % 25 == 0 && !ctx.preview())
            ctx.ReportProgress(y, h - 1, 1, 2);
        if (ctx.CancelRequested())
            return;
    }

    DarkenEdges(bmp, q, (st.slot(0) - 15) * 5);
}

void InkCleanup(Bitmap& bmp, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const int strength = st.slot(2);
    if (strength == 0 || ctx.CancelRequested()) {
        ctx.ReportProgress(101, 100, 2, 2);
        return;
    }
    CheckSketchRows(bmp, "Pen & Ink sketch 2");
    const int w = bmp.width(), h = bmp.height();
    if (!ctx.preview())
        ctx.ReportProgress(0, h * 10, 2, 2);
    const int hi = strength * 175, lo = (255 - strength) * 175;

    // Each pass reads the red channel as it was at the pass's start, on a 3-pixel white band.
    // The weight 7 - |dx| - |dy| is half of (7 - 2|dx|) + (7 - 2|dy|), so the window sum is half
    // of the column sums of row-weighted sums plus the column-weighted sums of row sums; the row
    // sums of every band row are taken before the pass changes anything.
    static constexpr int kTent[7] = {1, 3, 5, 7, 5, 3, 1};
    const int th = h + 6;
    std::vector<std::uint16_t> tent(std::size_t(w) * std::size_t(th)), box(std::size_t(w) * std::size_t(th));
    std::vector<int> padded(std::size_t(w) + 6, 255);
    std::vector<int> sum(static_cast<std::size_t>(w));

    for (int it = 0;;) {
        int changes = 0;
        for (int y = 0; y < th; ++y) {
            const int* r = padded.data();
            if (y >= 3 && y < h + 3) {
                const std::uint8_t* p = bmp.row(y - 3) + 2;
                for (int x = 0; x < w; ++x)
                    padded[std::size_t(x) + 3] = p[std::size_t(x) * 3];
            } else {
                std::fill(padded.begin(), padded.end(), 255);
            }
            std::uint16_t* tr = tent.data() + std::size_t(y) * std::size_t(w);
            std::uint16_t* br = box.data() + std::size_t(y) * std::size_t(w);
            for (int x = 0; x < w; ++x) {
                int a = 0, b = 0;
                for (int k = 0; k < 7; ++k) {
                    a += kTent[k] * r[x + k];
                    b += r[x + k];
                }
                tr[x] = std::uint16_t(a);
                br[x] = std::uint16_t(b);
            }
        }
        for (int y = 0; y < h; ++y) {
            std::fill(sum.begin(), sum.end(), 0);
            for (int k = 0; k < 7; ++k) {
                const std::uint16_t* tr = tent.data() + std::size_t(y + k) * std::size_t(w);
                const std::uint16_t* br = box.data() + std::size_t(y + k) * std::size_t(w);
                for (int x = 0; x < w; ++x)
                    sum[std::size_t(x)] += tr[x] + kTent[k] * br[x];
            }
            std::uint8_t* p = bmp.row(y);
            for (int x = 0; x < w; ++x) {
                const int s = sum[std::size_t(x)] / 2;
                std::uint8_t& red = p[std::size_t(x) * 3 + 2];
                if (s <= hi && red == 255) {
                    red = 0;
                    ++changes;
                } else if (s >= lo && red == 0) {
                    red = 255;
                    ++changes;
                }
            }
            if (y % 50 == 0 && ctx.state.busy) {
                ctx.ReportProgress(it * h + y, h * 10, 2, 2);
                ctx.Yield();
            }
            if (ctx.CancelRequested()) {
                ctx.ReportProgress(101, 100, 2, 2);
                return;
            }
        }
        if (changes < 20)
            break;
        if (++it == 11)
            break;
    }

    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = bmp.row(y);
        for (int x = 0; x < w; ++x, p += 3)
            p[0] = p[1] = p[2];
    }
    ctx.ReportProgress(101, 100, 2, 2);
}

} // namespace limner
