#include "styles/OilPastelSketch.h"

#include "imaging/Bitmap.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/GradientStrokes.h"
#include "styles/ProbeLookahead.h"
#include "styles/SketchSupport.h"
#include "styles/StylePictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace limner {

namespace {

constexpr Colour kCream = MakeColour(255, 255, 240);
constexpr Colour kProgressLine = MakeColour(128, 190, 255);

// An ink pixel of the stamp: its place, its transparency (the stamp's red, 0 = full ink) and
// whether the tint reaches it (the stamp's outer ring is never tinted); its byte offsets from
// the stamp's top-left pixel in the candidate and in the pictures, and in the pictures that of
// the painting pixel the candidate copies there.
struct InkPixel {
    int i, j, a;
    bool tinted;
    std::size_t candidate;
    std::ptrdiff_t picture, copied;
};

// Ink of transparency a over pixel c, towards the mean colour.
inline void Tint(std::uint8_t* c, int a, const int* mean) {
    c[2] = std::uint8_t((c[2] * a + (255 - a) * mean[2]) >> 8);
    c[1] = std::uint8_t((c[1] * a + (255 - a) * mean[1]) >> 8);
    c[0] = std::uint8_t((c[0] * a + (255 - a) * mean[0]) >> 8);
}

// The stamp and the picture of the painting under it.
class Stamp {
public:
    // The first stamp: the pencil stamp stretched to s x s, for pictures of `stride` bytes a row.
    Stamp(const Bitmap& pencil, int s, std::size_t stride) : s1_(s, s, kWhite), s2_(s, s, kWhite), stride_(stride) {
        s1_.copyRect({0, 0, s, s}, pencil, {0, 0, pencil.width(), pencil.height()});
        mapWindow();
        collectInk();
    }

    int size() const { return s1_.width(); }
    int half() const { return s1_.width() >> 1; }
    const std::vector<InkPixel>& ink() const { return ink_; }
    Bitmap& candidate() { return s2_; }

    // A new size: both pictures keep their top-left part, the stamp is remade next.
    void resize(int s) {
        s1_.setSize(s, s);
        s2_.setSize(s, s);
        mapWindow();
    }

    // The pencil stamp resampled, turned by `degrees` and cut back to the stamp's size.
    void remake(const Bitmap& pencil, int degrees, RenderContext& ctx) {
        const int w1 = s1_.width(), h1 = s1_.height();
        ResampleBilinear15(pencil, s1_);
        RotateByAngle(s1_, s2_, degrees, &ctx);
        const int w2 = s2_.width(), h2 = s2_.height();
        // The centred window of the turned stamp, squeezed by one pixel each way.
        s1_.copyRect({0, 0, w1 - 1, h1 - 1}, s2_, {(w2 - w1) >> 1, (h2 - h1) >> 1, (w2 + w1) >> 1, (h2 + h1) >> 1});
        s2_.setSize(w1, h1);
        collectInk();
    }

    // The candidate as a stroke at (left, top) with the given mean makes it: the painting's
    // window, its ink tinted.
    void makeCandidate(const Bitmap& painting, int left, int top, const int* mean) {
        copyWindow(painting, left, top);
        for (const InkPixel& p : ink_)
            if (p.tinted)
                Tint(s2_.data() + p.candidate, p.a, mean);
    }

    // The candidate becomes the painting's window (left, top) .. (left + 2 half, top + 2 half),
    // stretched onto the whole candidate when the size is odd. Candidate pixels whose source lies
    // outside the painting keep their value.
    void copyWindow(const Bitmap& painting, int left, int top) {
        const int s = size(), pw = painting.width(), ph = painting.height();
        for (int j = 0; j < s; ++j) {
            const int y = top + rowMap_[std::size_t(j)];
            if (y < 0 || y >= ph)
                continue;
            const std::uint8_t* in = painting.row(y);
            std::uint8_t* out = s2_.row(j);
            if (s % 2 == 0 && left >= 0 && left + s <= pw) {
                std::copy(in + std::size_t(left) * 3, in + std::size_t(left + s) * 3, out);
                continue;
            }
            for (int i = 0; i < s; ++i) {
                const int x = left + columnMap_[std::size_t(i)];
                if (x < 0 || x >= pw)
                    continue;
                const std::uint8_t* p = in + std::size_t(x) * 3;
                std::uint8_t* o = out + std::size_t(i) * 3;
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
            }
        }
    }

private:
    void collectInk() {
        ink_.clear();
        const int w = s1_.width(), h = s1_.height();
        for (int j = 0; j < h; ++j) {
            const std::uint8_t* p = s1_.row(j);
            for (int i = 0; i < w; ++i, p += 3)
                if (p[2] < 250)
                    ink_.push_back({i, j, p[2], i > 0 && j > 0 && i < w - 1 && j < h - 1,
                                    3 * (std::size_t(j) * std::size_t(w) + std::size_t(i)),
                                    std::ptrdiff_t(j) * std::ptrdiff_t(stride_) + 3 * i,
                                    std::ptrdiff_t(rowMap_[std::size_t(j)]) * std::ptrdiff_t(stride_) +
                                        3 * columnMap_[std::size_t(i)]});
        }
    }

    // Nearest-pixel map of a window of 2 half pixels onto s pixels (the identity for even s).
    void mapWindow() {
        const int s = size(), from = 2 * half();
        columnMap_.resize(std::size_t(s));
        for (int i = 0; i < s; ++i)
            columnMap_[std::size_t(i)] = int((std::int64_t(2 * i + 1) * from) / (2 * std::int64_t(s)));
        rowMap_ = columnMap_;
    }

    Bitmap s1_, s2_;
    std::size_t stride_;
    std::vector<InkPixel> ink_;
    std::vector<int> columnMap_, rowMap_;
};

// Picks a spot whose red differs from the painting's by at least `minimum`. When a long run of
// draws finds nothing, the picture is scanned: with no such spot left, false ends the painting.
bool PickPosition(const Bitmap& src, const Bitmap& dst, int minimum, Rng& rng, ProbeLookahead& ahead, int& x, int& y) {
    const int w = src.width(), h = src.height();
    const std::int64_t scanAfter = std::max<std::int64_t>(std::int64_t(w) * h, 4096);
    std::int64_t sinceScan = 0, total = 0;
    for (;;) {
        ahead.beforeDraw(rng);
        x = rng.Random(w);
        y = rng.Random(h);
        if (std::abs(src.row(y)[std::size_t(x) * 3 + 2] - dst.row(y)[std::size_t(x) * 3 + 2]) >= minimum)
            return true;
        // The draws repeat after 2^31 pairs: a spot not met by then never will be.
        if (++total >= (std::int64_t(1) << 31))
            return false;
        if (++sinceScan < scanAfter)
            continue;
        sinceScan = 0;
        bool any = false;
        for (int yy = 0; yy < h && !any; ++yy) {
            const std::uint8_t* a = src.row(yy) + 2;
            const std::uint8_t* b = dst.row(yy) + 2;
            for (int xx = 0; xx < w; ++xx)
                if (std::abs(a[std::size_t(xx) * 3] - b[std::size_t(xx) * 3]) >= minimum) {
                    any = true;
                    break;
                }
        }
        if (!any)
            return false;
    }
}

// The dialog's preview during the painting: the painting with two progress lines along the
// bottom, as long as the sizes done so far.
void ShowPreviewProgress(const Bitmap& painting, int lineEnd, RenderContext& ctx) {
    if (!ctx.PreviewLineDue())
        return;
    Bitmap shown(200, 200, kWhite);
    shown.copyRect({1, 1, 199, 199}, painting, {1, 1, 199, 199});
    shown.fillRect({0, 198, std::clamp(lineEnd, 0, 200), 200}, kProgressLine);
    ctx.showPreviewLine(shown);
}

// Darkens the painting where it differs from the photograph and where the gradient strokes lie.
void DarkenOutlines(const Bitmap& src, const Bitmap& strokes, Bitmap& dst, int strength) {
    const int w = dst.width(), h = dst.height();
    for (int y = 0; y <= h - 2; ++y) {
        const std::uint8_t* s = src.row(y);
        const std::uint8_t* t = strokes.row(y);
        std::uint8_t* d = dst.row(y);
        for (int x = 0; x <= w - 2; ++x) {
            const std::size_t o = std::size_t(x) * 3;
            int e = 0;
            for (int c = 0; c < 3; ++c)
                e += (std::abs(d[o + c] - s[o + c]) + 2 * (255 - t[o + c])) / 3;
            const int darken = (strength * (e / 3)) / 300;
            for (int c = 2; c >= 0; --c)
                d[o + c] = ClampByte(d[o + c] - darken);
        }
    }
}

} // namespace

void ResampleBilinear15(const Bitmap& src, Bitmap& dst) {
    const int dw = dst.width(), dh = dst.height(), sw = src.width(), sh = src.height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return;
    const std::uint32_t xs = (std::uint32_t(sw - 1) << 15) / std::uint32_t(dw);
    const std::uint32_t ys = (std::uint32_t(sh - 1) << 15) / std::uint32_t(dh);
    std::uint32_t yPos = 0;
    for (int y = 0; y < dh; ++y, yPos += ys) {
        const std::uint32_t r0 = yPos >> 15;
        const std::uint32_t r1 = r0 + 1 < std::uint32_t(sh) ? r0 + 1 : r0;
        const std::uint32_t fy = yPos & 32767u, gy = 32768u - fy;
        const std::uint8_t* upper = src.row(int(r0));
        const std::uint8_t* lower = src.row(int(r1));
        std::uint8_t* out = dst.row(y);
        std::uint32_t xPos = 0;
        for (int x = 0; x < dw; ++x, xPos += xs, out += 3) {
            const std::uint32_t c0 = xPos >> 15;
            const std::uint32_t c1 = c0 + 1 < std::uint32_t(sw) ? c0 + 1 : c0;
            const std::uint32_t fx = xPos & 32767u;
            const std::uint32_t w01 = (fx * gy) >> 15, w00 = gy - w01;
            const std::uint32_t w11 = (fx * fy) >> 15, w10 = fy - w11;
            for (int c = 2; c >= 0; --c)
                out[c] = std::uint8_t((upper[c1 * 3 + std::uint32_t(c)] * w01 + upper[c0 * 3 + std::uint32_t(c)] * w00 +
                                       lower[c0 * 3 + std::uint32_t(c)] * w10 + lower[c1 * 3 + std::uint32_t(c)] * w11) >>
                                      15);
        }
    }
}

void OilPastelSketch(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    CheckSketchRows(src, "Oil pastel sketch");
    LocalSharpen(src, 10, ctx.sourceMeans, &ctx);

    const StyleSettings& st = ctx.settings;
    const int maxSize = st.slot(1), iterations = st.slot(2), edges = st.slot(3), precision = st.slot(4);
    // The minimum never exceeds the maximum.
    const int minSize = maxSize <= st.slot(0) ? maxSize : st.slot(0);
    const std::int64_t accept = (precision * 150) / 100 + 640;
    const int minimumDifference = (255 - precision) / 10;
    const int s0 = maxSize + 6;

    const std::int64_t pixels = std::int64_t(dst.width()) * dst.height();
    const std::int64_t levels = (maxSize - minSize) / 100 + 1;
    const std::int64_t budget = std::min<std::int64_t>((((pixels / 2) * iterations) / levels) * 2, 5000000000LL);
    int s = s0;
    std::int64_t perLevel = budget / (std::int64_t(s) * s);

    const int w = src.width(), h = src.height();
    dst = Bitmap(w, h, kCream);
    dst.setBrush(kCream);
    if (src.empty()) {
        ctx.state.busy = false;
        return;
    }
    Bitmap strokes(w, h, kWhite);
    DrawGradientStrokes(src, strokes, 4, 20, 180, ctx);

    const Bitmap& pencil = PicturesOf(ctx).pencilStamp();
    Stamp stamp(pencil, s, dst.stride());
    Rng& rng = ctx.rng;
    ProbeLookahead ahead(src, dst, minimumDifference);
    // The last stroke wholly inside, whose candidate is not made yet.
    struct {
        bool due;
        int left, top;
        int mean[3];
    } pending{false, 0, 0, {0, 0, 0}};
    std::int64_t cnt = 0;

    while (s >= minSize + 5) {
        ++cnt;
        if (ctx.CancelRequested()) {
            ctx.ReportProgress(101, 100, 1, 1);
            ctx.state.busy = false;
            return;
        }
        int x = 0, y = 0;
        ahead.setWindow(-stamp.half(), -stamp.half(), stamp.size(), stamp.size());
        if (!PickPosition(src, dst, minimumDifference, rng, ahead, x, y))
            break;
        if (cnt >= perLevel) {
            s = s * 90 / 100;
            perLevel = budget / (std::int64_t(s) * s);
            stamp.resize(s);
            cnt = 0;
        }
        if (cnt % 500 == 0) {
            stamp.remake(pencil, rng.Random(360), ctx);
            pending.due = false; // the turned stamp overwrote the candidate
            ctx.Yield();
            if (!ctx.preview())
                ctx.ReportProgress(s0 - s, s0 - minSize, 2, 2);
        }

        const int half = stamp.half(), left = x - half, top = y - half;
        const std::vector<InkPixel>& ink = stamp.ink();
        // The photograph's mean colour under the stamp's ink, inside the picture's interior.
        // A stamp wholly inside needs no test per pixel.
        const bool inside = left >= 1 && top >= 1 && left + stamp.size() - 1 <= w - 2 && top + stamp.size() - 1 <= h - 2;
        const std::ptrdiff_t origin = inside ? std::ptrdiff_t(top) * std::ptrdiff_t(dst.stride()) + 3 * left : 0;
        std::int64_t sum[3] = {0, 0, 0}, count = 0;
        if (inside) {
            const std::uint8_t* s0 = src.data() + origin;
            for (const InkPixel& p : ink) {
                const std::uint8_t* c = s0 + p.picture;
                sum[0] += c[0];
                sum[1] += c[1];
                sum[2] += c[2];
            }
            count = std::int64_t(ink.size());
        } else {
            for (const InkPixel& p : ink) {
                const int px = left + p.i, py = top + p.j;
                if (px < 1 || px > w - 2 || py < 1 || py > h - 2)
                    continue;
                const std::uint8_t* c = src.row(py) + std::size_t(px) * 3;
                sum[0] += c[0];
                sum[1] += c[1];
                sum[2] += c[2];
                ++count;
            }
        }
        int mean[3] = {0, 0, 0};
        if (count > 0)
            for (int c = 0; c < 3; ++c)
                mean[c] = int(sum[c] / count);

        // A stroke wholly inside reads the candidate's pixels from the painting and makes the
        // candidate only to lay it; until then the candidate stays what the last such stroke
        // would have made of it, which a stroke at the edge needs first.
        Bitmap& candidate = stamp.candidate();
        std::int64_t before = 0, after = 0;
        auto difference = [](const std::uint8_t* p, const std::uint8_t* q) {
            return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
        };
        if (inside) {
            const std::uint8_t* s0 = src.data() + origin;
            const std::uint8_t* d0 = dst.data() + origin;
            for (const InkPixel& p : ink) {
                std::uint8_t c[3];
                std::copy_n(d0 + p.copied, 3, c);
                if (p.tinted)
                    Tint(c, p.a, mean);
                const std::uint8_t* o = s0 + p.picture;
                before += difference(o, d0 + p.picture);
                after += difference(o, c);
            }
            pending = {true, left, top, {mean[0], mean[1], mean[2]}};
        } else {
            if (pending.due)
                stamp.makeCandidate(dst, pending.left, pending.top, pending.mean);
            pending.due = false;
            stamp.copyWindow(dst, left, top);
            for (const InkPixel& p : ink) {
                std::uint8_t* c = candidate.row(p.j) + std::size_t(p.i) * 3;
                if (p.tinted)
                    Tint(c, p.a, mean);
                const int px = left + p.i, py = top + p.j;
                if (px < 1 || px > w - 2 || py < 1 || py > h - 2)
                    continue;
                const std::uint8_t* o = src.row(py) + std::size_t(px) * 3;
                before += difference(o, dst.row(py) + std::size_t(px) * 3);
                after += difference(o, c);
            }
        }
        if ((before >> 10) * accept > after) {
            if (pending.due)
                stamp.makeCandidate(dst, left, top, mean);
            pending.due = false;
            dst.draw(candidate, left, top);
        }

        if (cnt % 10000 == 0) {
            if (ctx.preview() && cnt % 25000 == 0)
                ShowPreviewProgress(dst, 200 - (s - minSize), ctx);
            ctx.Yield();
        }
    }

    ctx.ReportProgress(s0, s0, 2, 2);
    DarkenOutlines(src, strokes, dst, edges);
    AdjustSaturation(dst, 10, &ctx);
    LocalSharpen(dst, 10, ctx.sourceMeans, &ctx);
    ctx.state.busy = false;
}

} // namespace limner
