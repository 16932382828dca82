#include "styles/ColouredShapes.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace limner {

namespace {

// Upper bound on the tries for one size, which keeps large pictures from running without limit.
constexpr std::int64_t kMaxShapesPerSize = 100000;

struct WindowTest {
    int mr = 0, mg = 0, mb = 0; // mean photo colour, the shape's colour
    bool paint = false;
};

// The photo's mean over the window and the two errors that decide whether a flat patch of that
// mean would beat the drawing. Column 0 and row 0 never count.
WindowTest TestWindowScalar(const Bitmap& src, const Bitmap& dst, int x, int y, int h, int abstraction) {
    const int w = src.width(), ht = src.height();
    const int c0 = std::max(x - h, 1), c1 = std::min(x + h, w - 1);
    const int r0 = std::max(y - h, 1), r1 = std::min(y + h, ht - 1);
    WindowTest t;
    if (c0 > c1 || r0 > r1)
        return t; // no point counts: mean black, both errors 0, never painted
    const int n = (c1 - c0 + 1) * (r1 - r0 + 1);
    int sr = 0, sg = 0, sb = 0;
    for (int r = r0; r <= r1; ++r) {
        const std::uint8_t* s = src.row(r) + c0 * 3;
        for (int i = 0; i < (c1 - c0 + 1) * 3; i += 3) {
            sb += s[i];
            sg += s[i + 1];
            sr += s[i + 2];
        }
    }
    t.mr = sr / n;
    t.mg = sg / n;
    t.mb = sb / n;
    int dr = 0, dg = 0, db = 0, e1 = 0, e2 = 0;
    for (int r = r0; r <= r1; ++r) {
        const std::uint8_t* s = src.row(r) + c0 * 3;
        const std::uint8_t* d = dst.row(r) + c0 * 3;
        for (int i = 0; i < (c1 - c0 + 1) * 3; i += 3) {
            db += d[i];
            dg += d[i + 1];
            dr += d[i + 2];
            e1 += std::abs(s[i + 2] - t.mr) + std::abs(s[i + 1] - t.mg) + std::abs(s[i] - t.mb);
            e2 += std::abs(s[i + 2] - d[i + 2]) + std::abs(s[i + 1] - d[i + 1]) + std::abs(s[i] - d[i]);
        }
    }
    e1 = e1 / n + 15;
    e2 = e2 / n;
    const bool blank = dr / n > 250 && dg / n > 250 && db / n > 250;
    t.paint = abstraction + e1 < e2 || blank;
    return t;
}

#if defined(__SSE2__)

// The same test with sums of absolute differences over 16 bytes at a time. A row of the window
// is read in whole vectors and a last one that ends with the row, whose bytes already read are
// masked out; byte i of a vector read at offset o of the row holds channel (o + i) mod 3.
class WindowSums {
public:
    WindowSums() {
        for (int q = 0; q < 3; ++q)
            for (int c = 0; c < 3; ++c) {
                alignas(16) std::uint8_t b[16];
                for (int i = 0; i < 16; ++i)
                    b[i] = (q + i) % 3 == c ? 0xFF : 0;
                channel_[q][c] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
            }
        for (int n = 0; n <= 16; ++n) {
            alignas(16) std::uint8_t b[16];
            for (int i = 0; i < 16; ++i)
                b[i] = i >= 16 - n ? 0xFF : 0;
            last_[n] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
        }
    }

    WindowTest test(const Bitmap& src, const Bitmap& dst, int x, int y, int h, int abstraction) const {
        const int w = src.width(), ht = src.height();
        const int c0 = std::max(x - h, 1), c1 = std::min(x + h, w - 1);
        const int r0 = std::max(y - h, 1), r1 = std::min(y + h, ht - 1);
        WindowTest t;
        if (c0 > c1 || r0 > r1)
            return t;
        const int n = (c1 - c0 + 1) * (r1 - r0 + 1);
        const int length = 3 * (c1 - c0 + 1);
        // The last vector of a row starts at length - 16 (before the row's own bytes when the
        // row is short: still inside the picture, which holds a row above).
        const int tail = length % 16 == 0 ? 0 : length % 16;
        const int lastPhase = ((length - 16) % 3 + 3) % 3;
        const __m128i keep = last_[length < 16 ? length : tail];
        const bool extra = length < 16 || tail != 0;

        __m128i blue = _mm_setzero_si128(), green = blue, all = blue;
        auto addSums = [&](__m128i v, int q, __m128i& b, __m128i& g, __m128i& a) {
            const __m128i zero = _mm_setzero_si128();
            b = _mm_add_epi64(b, _mm_sad_epu8(_mm_and_si128(v, channel_[q][0]), zero));
            g = _mm_add_epi64(g, _mm_sad_epu8(_mm_and_si128(v, channel_[q][1]), zero));
            a = _mm_add_epi64(a, _mm_sad_epu8(v, zero));
        };
        for (int r = r0; r <= r1; ++r) {
            const std::uint8_t* s = src.row(r) + 3 * c0;
            int o = 0, q = 0;
            for (; o + 16 <= length; o += 16, q = q == 2 ? 0 : q + 1)
                addSums(Load(s + o), q, blue, green, all);
            if (extra)
                addSums(_mm_and_si128(Load(s + length - 16), keep), lastPhase, blue, green, all);
        }
        const int sb = Total(blue), sg = Total(green), sr = Total(all) - sb - sg;
        t.mr = sr / n;
        t.mg = sg / n;
        t.mb = sb / n;

        __m128i mean[3];
        for (int q = 0; q < 3; ++q)
            mean[q] = _mm_or_si128(_mm_or_si128(_mm_and_si128(channel_[q][0], _mm_set1_epi8(char(t.mb))),
                                                _mm_and_si128(channel_[q][1], _mm_set1_epi8(char(t.mg)))),
                                   _mm_and_si128(channel_[q][2], _mm_set1_epi8(char(t.mr))));
        __m128i e1 = _mm_setzero_si128(), e2 = e1, db = e1, dg = e1, da = e1;
        for (int r = r0; r <= r1; ++r) {
            const std::uint8_t* s = src.row(r) + 3 * c0;
            const std::uint8_t* d = dst.row(r) + 3 * c0;
            int o = 0, q = 0;
            for (; o + 16 <= length; o += 16, q = q == 2 ? 0 : q + 1) {
                const __m128i vs = Load(s + o), vd = Load(d + o);
                e1 = _mm_add_epi64(e1, _mm_sad_epu8(vs, mean[q]));
                e2 = _mm_add_epi64(e2, _mm_sad_epu8(vs, vd));
                addSums(vd, q, db, dg, da);
            }
            if (extra) {
                const __m128i vs = _mm_and_si128(Load(s + length - 16), keep);
                const __m128i vd = _mm_and_si128(Load(d + length - 16), keep);
                e1 = _mm_add_epi64(e1, _mm_sad_epu8(vs, _mm_and_si128(mean[lastPhase], keep)));
                e2 = _mm_add_epi64(e2, _mm_sad_epu8(vs, vd));
                addSums(vd, lastPhase, db, dg, da);
            }
        }
        const int blueSum = Total(db), greenSum = Total(dg), redSum = Total(da) - blueSum - greenSum;
        const int error1 = Total(e1) / n + 15, error2 = Total(e2) / n;
        const bool blank = redSum / n > 250 && greenSum / n > 250 && blueSum / n > 250;
        t.paint = abstraction + error1 < error2 || blank;
        return t;
    }

private:
    static __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static int Total(__m128i v) { return int(_mm_cvtsi128_si64(v) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v))); }

    __m128i channel_[3][3]; // [phase][channel]: the bytes of that channel
    __m128i last_[17];      // the last n bytes
};

WindowTest TestWindow(const Bitmap& src, const Bitmap& dst, int x, int y, int h, int abstraction) {
    static const WindowSums sums;
    // A short row's last vector reaches back into the row above: rows of 16 bytes at least.
    if (src.width() < 6)
        return TestWindowScalar(src, dst, x, y, h, abstraction);
    return sums.test(src, dst, x, y, h, abstraction);
}

#else

WindowTest TestWindow(const Bitmap& src, const Bitmap& dst, int x, int y, int h, int abstraction) {
    return TestWindowScalar(src, dst, x, y, h, abstraction);
}

#endif

} // namespace

void ColouredShapesFilter(const Bitmap& src, Bitmap& dst, ColouredShape shape, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const bool fullSize = ctx.state.busy && !ctx.preview();
    if (fullSize)
        ctx.ShowPartial(src);

    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kWhite);
    if (src.empty()) {
        ctx.state.busy = false;
        return;
    }
    Canvas canvas(dst);
    canvas.setBrush(kWhite);
    canvas.setPen(kWhite, 1);
    ctx.ReportProgress(0, 50, 1, 1);

    // A minimum above the maximum is pulled down to it.
    const int minSlot = std::min(st.slot(3), st.slot(4));
    const int smin = minSlot / 5 + 2, smax = st.slot(4) / 5 + 3;
    const std::int64_t area = std::int64_t(w) * h;

    for (int s = smax; s >= smin; --s) {
        ctx.ReportProgress(smax - s, smax - smin, 1, 1);
        std::int64_t n = ((st.slot(1) * ((area / (s * s)) / (smax - smin + 1))) / 255) * 300 + 1;
        if (!ctx.state.busy && n < 5000)
            n *= 3;
        n = std::min(n, kMaxShapesPerSize);
        const int half = s / 2;
        // Each shape draws its centre and nothing else: the windows of the shapes some draws
        // ahead are fetched into the cache meanwhile.
        Rng ahead = ctx.rng;
        auto fetchAhead = [&] {
            const int ax = ahead.Random(w - 1), ay = ahead.Random(h - 1);
            const int c0 = std::max(ax - half, 1), c1 = std::min(ax + half, w - 1);
            for (int r = std::max(ay - half, 1); r <= std::min(ay + half, h - 1) && c0 <= c1; ++r)
                for (const Bitmap* b : {&src, static_cast<const Bitmap*>(&dst)}) {
                    const std::uint8_t* p = b->row(r);
                    for (int i = 3 * c0; i < 3 * c1 + 3 + 63; i += 64)
                        __builtin_prefetch(p + std::min(i, 3 * c1 + 2));
                }
        };
        constexpr int kAhead = 6;
        for (int k = 0; k < kAhead; ++k)
            fetchAhead();
        for (std::int64_t k = 0; k <= n; ++k) {
            fetchAhead();
            if (ctx.CancelRequested()) {
                // Only a full-size render shows the partial drawing: a preview or a manual-brush
                // region must not replace the drawing in the pane.
                if (fullSize)
                    ctx.ShowPartial(dst);
                return;
            }
            const int x = ctx.rng.Random(w - 1);
            const int y = ctx.rng.Random(h - 1);
            if (ctx.state.busy)
                ctx.Yield();
            const WindowTest t = TestWindow(src, dst, x, y, half, st.slot(0));
            if (!t.paint)
                continue;
            const Colour colour = MakeColour(t.mr, t.mg, t.mb);
            if (shape == ColouredShape::Square) {
                canvas.FillRect({x - s, y - s, x + s, y + s}, colour);
            } else {
                canvas.setBrush(colour);
                canvas.setPenColour(MakeColour(std::max(t.mr - 10, 0), std::max(t.mg - 10, 0), std::max(t.mb - 10, 0)));
                canvas.Ellipse(x - s, y - s, x + s, y + s);
            }
        }
        if (fullSize)
            ctx.ShowPartial(dst);
    }

    AdjustSaturation(dst, (st.slot(2) - 50) * 2, &ctx);
    ctx.ReportProgress(100, 100, 1, 1);
    if (fullSize)
        ctx.ShowPartial(dst);
    ctx.state.busy = false;
}

} // namespace limner
