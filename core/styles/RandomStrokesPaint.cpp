#include "styles/RandomStrokesPaint.h"

#include "imaging/Bitmap.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/BrushStamps.h"
#include "styles/GradientStrokes.h"
#include "styles/ProbeLookahead.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace limner {

namespace {

constexpr std::int64_t kBudgetCap = 700000000;
constexpr Colour kPaperColour = MakeColour(255, 255, 245);

// The stamp's paint pixels (red below 250), row by row, each row sorted by column, with what
// each takes part in: the tint leaves out the stamp's outer ring, the error before the stroke
// the last column and row of an odd stamp.
class StampPixels {
public:
    struct Pixel {
        int i;         // column
        int a;         // red value
        bool tinted;   // 0 < i < width - 1 and 0 < j < height - 1
        bool before;   // i < 2 (width shr 1) and j < 2 (height shr 1)
    };

    void build(const Bitmap& brush) {
        pixels_.clear();
        const int w = brush.width(), h = brush.height();
        rowStart_.assign(std::size_t(h) + 1, 0);
        for (int j = 0; j < h; ++j) {
            rowStart_[std::size_t(j)] = pixels_.size();
            const std::uint8_t* r = brush.row(j);
            for (int i = 0; i < w; ++i)
                if (r[i * 3 + 2] < 250)
                    pixels_.push_back({i, r[i * 3 + 2], i > 0 && i < w - 1 && j > 0 && j < h - 1,
                                       i < 2 * (w >> 1) && j < 2 * (h >> 1)});
        }
        rowStart_[std::size_t(h)] = pixels_.size();
    }

    // The paint pixels of row j, all of them or those with lo <= i <= hi.
    std::pair<const Pixel*, const Pixel*> row(int j) const {
        return {pixels_.data() + rowStart_[std::size_t(j)], pixels_.data() + rowStart_[std::size_t(j) + 1]};
    }
    std::size_t count() const { return pixels_.size(); }
    std::pair<const Pixel*, const Pixel*> row(int j, int lo, int hi) const {
        auto [b, e] = row(j);
        while (b < e && b->i < lo)
            ++b;
        while (e > b && (e - 1)->i > hi)
            --e;
        return {b, e};
    }

private:
    std::vector<Pixel> pixels_;
    std::vector<std::size_t> rowStart_;
};

// The nearest-pixel stretch of a 2 (S shr 1) wide window of the painting onto the S x S patch
// (Bitmap::copyRect's rule: destination centres mapped into the source), as runs of columns that
// copy consecutive source columns. An even stamp is one run; an odd one repeats its centre.
struct PatchMap {
    struct Run {
        int start, length, source; // patch columns start .. start + length - 1 <- source offset
    };
    std::vector<Run> runs;
    std::vector<int> rows; // source row offset of each patch row

    void build(int size, int window) {
        runs.clear();
        rows.assign(std::size_t(size), 0);
        for (int i = 0; i < size; ++i) {
            const int o = int((std::int64_t(2 * i + 1) * window) / (2 * std::int64_t(size)));
            rows[std::size_t(i)] = o;
            if (!runs.empty() && runs.back().source + runs.back().length == o)
                ++runs.back().length;
            else
                runs.push_back({i, 1, o});
        }
    }
};

#if defined(__SSE2__)
// A stroke wholly inside the picture, 16 bytes of a stamp row at a time: per byte, masks of the
// paint pixels and of those the error before the stroke counts, and the tint's weights as
// 16-bit lanes (a and 255 - a for a tinted pixel; 256 and 0, which keep the byte, elsewhere).
class StampVectors {
public:
    void build(int width, int height, const StampPixels& stamp) {
        stride_ = (3 * std::size_t(width) + 15) / 16 * 16;
        paint_.assign(stride_ * std::size_t(height), 0);
        before_.assign(stride_ * std::size_t(height), 0);
        keep_.assign(stride_ * std::size_t(height), 256);
        take_.assign(stride_ * std::size_t(height), 0);
        first_.assign(std::size_t(height), 0);
        end_.assign(std::size_t(height), 0);
        for (int j = 0; j < height; ++j) {
            auto [b, e] = stamp.row(j);
            if (b < e) {
                first_[std::size_t(j)] = 3 * std::size_t(b->i) / 16 * 16;
                end_[std::size_t(j)] = 3 * std::size_t((e - 1)->i) + 3;
            }
            for (; b < e; ++b)
                for (int c = 0; c < 3; ++c) {
                    const std::size_t k = std::size_t(j) * stride_ + 3 * std::size_t(b->i) + std::size_t(c);
                    paint_[k] = 0xFF;
                    before_[k] = b->before ? 0xFF : 0;
                    keep_[k] = std::uint16_t(b->tinted ? b->a : 256);
                    take_[k] = std::uint16_t(b->tinted ? 255 - b->a : 0);
                }
        }
    }

    std::size_t stride() const { return stride_; }
    // The vectors of row j that hold paint: from byte first(j), a multiple of 16, below end(j).
    std::size_t first(int j) const { return first_[std::size_t(j)]; }
    std::size_t end(int j) const { return end_[std::size_t(j)]; }
    __m128i paint(int j, std::size_t o) const { return Load(paint_.data() + std::size_t(j) * stride_ + o); }
    __m128i before(int j, std::size_t o) const { return Load(before_.data() + std::size_t(j) * stride_ + o); }
    // Lanes o .. o + 7 of row j's weights (o counts bytes of the row).
    __m128i keep(int j, std::size_t o) const { return Load(keep_.data() + std::size_t(j) * stride_ + o); }
    __m128i take(int j, std::size_t o) const { return Load(take_.data() + std::size_t(j) * stride_ + o); }

    static __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

private:
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> paint_, before_;
    std::vector<std::uint16_t> keep_, take_;
    std::vector<std::size_t> first_, end_;
};

// Byte i of a vector read at byte o of a row belongs to channel (o + i) mod 3 (16 = 1 mod 3):
// per phase o mod 3, the bytes of each channel.
struct ChannelPhases {
    __m128i channel[3][3];
    ChannelPhases() {
        for (int q = 0; q < 3; ++q)
            for (int c = 0; c < 3; ++c) {
                alignas(16) std::uint8_t b[16];
                for (int i = 0; i < 16; ++i)
                    b[i] = (q + i) % 3 == c ? 0xFF : 0;
                channel[q][c] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
            }
    }
};

// Bytes 0 .. k - 1 of one vector and k .. 15 of another.
struct SplitMasks {
    __m128i from[16];
    SplitMasks() {
        for (int k = 0; k < 16; ++k) {
            alignas(16) std::uint8_t b[16];
            for (int i = 0; i < 16; ++i)
                b[i] = i >= k ? 0xFF : 0;
            from[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
        }
    }
    __m128i join(__m128i a, __m128i b, std::size_t k) const {
        return _mm_or_si128(_mm_andnot_si128(from[k], a), _mm_and_si128(from[k], b));
    }
};

inline std::int64_t Total(__m128i v) { return _mm_cvtsi128_si64(v) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)); }
#endif

// While the gradient strokes are drawn into their work picture, the pane keeps showing the
// painting.
class ShowPaintingInstead {
public:
    ShowPaintingInstead(RenderContext& ctx, const Bitmap& painting) : ctx_(ctx), saved_(ctx.showPartial) {
        if (saved_)
            ctx.showPartial = [this, &painting](const Bitmap&) { saved_(painting); };
    }
    ~ShowPaintingInstead() { ctx_.showPartial = std::move(saved_); }
    ShowPaintingInstead(const ShowPaintingInstead&) = delete;
    ShowPaintingInstead& operator=(const ShowPaintingInstead&) = delete;

private:
    RenderContext& ctx_;
    std::function<void(const Bitmap&)> saved_;
};

class StrokePainter {
public:
    StrokePainter(Bitmap& src, Bitmap& dst, RenderContext& ctx)
        : src_(src), dst_(dst), ctx_(ctx), st_(ctx.settings), rng_(ctx.rng) {}

    void run();

private:
    bool findPosition(int& x, int& y);
    void newStamp();
    void shapeStamp();
    bool stroke(int x, int y);
    bool wholeStroke(int x, int y);
    void makePatch(int x, int y, const int* mean);
    void darkenAlongEdges(const Bitmap& edges);

    Bitmap& src_;
    Bitmap& dst_;
    RenderContext& ctx_;
    const StyleSettings& st_;
    Rng& rng_;
    int w_ = 0, h_ = 0;
    int minPos_ = 0, s0_ = 0, s_ = 0, hw_ = 0, hh_ = 0;
    int prec_ = 0, k_ = 0;
    bool firstPhase_ = true;
    Bitmap brush_, patch_;
    StampPixels stamp_;
    PatchMap map_;
    ProbeLookahead* ahead_ = nullptr;
#if defined(__SSE2__)
    StampVectors vectors_;
#endif
    // The last stroke judged without its patch, which the patch picture does not hold yet.
    struct {
        bool due = false;
        int x = 0, y = 0;
        int mean[3] = {0, 0, 0};
    } pending_;
};

// Draws positions until the painting's red differs from the photo's by at least the precision.
bool StrokePainter::findPosition(int& x, int& y) {
    const std::int64_t bound = 16 * std::int64_t(w_) * h_ + 1000;
    for (std::int64_t tries = 0; tries < bound; ++tries) {
        ahead_->beforeDraw(rng_);
        x = rng_.Random(w_);
        y = rng_.Random(h_);
        const int diff = std::abs(src_.row(y)[x * 3 + 2] - dst_.row(y)[x * 3 + 2]);
        if (diff >= prec_)
            return true;
    }
    return false;
}

// A new stamp: a brush tile (or the custom brush) resampled to the stamp size, turned at random
// and its centre copied back; the last row and column keep the unturned stamp.
void StrokePainter::newStamp() {
    const Bitmap holder = st_.customBrush ? CustomBrush(ctx_) : BrushTile(ctx_, rng_.Random(kBrushTileCount));
    ResampleBilinear(holder, brush_);
    const int a = rng_.Random(360);
    RotateByAngle(brush_, patch_, a, &ctx_);
    const int bw = brush_.width(), bh = brush_.height(), pw = patch_.width(), ph = patch_.height();
    // Near a quarter turn the turned stamp can be smaller than the brush: the part of the
    // window outside it is not read, and those brush pixels keep the unturned stamp.
    brush_.copyRect({0, 0, bw - 1, bh - 1}, patch_, {(pw - bw) / 2, (ph - bh) / 2, (pw + bw) / 2, (ph + bh) / 2});
    patch_.setSize(bw, bh);
    pending_.due = false; // the turned stamp overwrote the patch
    shapeStamp();
    ctx_.Yield();
    if (!ctx_.preview())
        ctx_.ReportProgress(s0_ - s_, s0_ - minPos_, 2, 2);
}

void StrokePainter::shapeStamp() {
    stamp_.build(brush_);
#if defined(__SSE2__)
    vectors_.build(brush_.width(), brush_.height(), stamp_);
#endif
}

// The patch of a stroke at (x, y) with the photo's mean colour `mean` (blue, green, red): the
// painting under the window (patch pixels whose source lies outside keep what they held),
// tinted under the stamp.
void StrokePainter::makePatch(int x, int y, const int* mean) {
    const int ph = patch_.height();
    for (int j = 0; j < ph; ++j) {
        const int sy = y - hh_ + map_.rows[std::size_t(j)];
        if (sy < 0 || sy >= h_)
            continue;
        const std::uint8_t* d = dst_.row(sy);
        std::uint8_t* q = patch_.row(j);
        for (const PatchMap::Run& r : map_.runs) {
            const int sx0 = x - hw_ + r.source;
            const int lo = std::max(0, -sx0), hi = std::min(r.length, w_ - sx0);
            if (lo < hi)
                std::memcpy(q + (r.start + lo) * 3, d + (sx0 + lo) * 3, std::size_t(hi - lo) * 3);
        }
    }
    for (int j = 1; j < brush_.height() - 1; ++j) {
        std::uint8_t* q = patch_.row(j);
        auto [b, e] = stamp_.row(j);
        for (; b < e; ++b)
            if (b->tinted) {
                std::uint8_t* p = q + b->i * 3;
                p[2] = std::uint8_t((p[2] * b->a + (255 - b->a) * mean[2]) >> 8);
                p[1] = std::uint8_t((p[1] * b->a + (255 - b->a) * mean[1]) >> 8);
                p[0] = std::uint8_t((p[0] * b->a + (255 - b->a) * mean[0]) >> 8);
            }
    }
}

#if defined(__SSE2__)
// A stroke whose stamp lies wholly inside the picture, judged 16 bytes at a time from the
// painting itself; its patch is made only when it is laid.
bool StrokePainter::wholeStroke(int x, int y) {
    static const ChannelPhases phases;
    const int bh = brush_.height();
    const std::size_t length = 3 * std::size_t(brush_.width());
    const int ox = x - hw_, oy = y - hh_;
    const __m128i zero = _mm_setzero_si128();

    __m128i blue = zero, green = zero, all = zero;
    // The rows a few ahead of both pictures are fetched meanwhile: each row of a stamp is a
    // short stretch the processor does not foresee.
    constexpr int kAhead = 4;
    auto fetch = [&](int j) {
        if (j >= bh)
            return;
        const std::size_t a = 3 * std::size_t(ox) + vectors_.first(j), b = 3 * std::size_t(ox) + vectors_.end(j);
        for (const std::uint8_t* row : {src_.row(oy + j), dst_.row(oy + j)})
            for (std::size_t i = a; i < b + 64; i += 64)
                __builtin_prefetch(row + std::min(i, b));
    };
    for (int j = 0; j < kAhead; ++j)
        fetch(j);
    for (int j = 0; j < bh; ++j) {
        fetch(j + kAhead);
        const std::uint8_t* s = src_.row(oy + j) + 3 * ox;
        for (std::size_t o = vectors_.first(j), q = o / 16 % 3; o < vectors_.end(j); o += 16, q = q == 2 ? 0 : q + 1) {
            const __m128i v = _mm_and_si128(StampVectors::Load(s + o), vectors_.paint(j, o));
            blue = _mm_add_epi64(blue, _mm_sad_epu8(_mm_and_si128(v, phases.channel[q][0]), zero));
            green = _mm_add_epi64(green, _mm_sad_epu8(_mm_and_si128(v, phases.channel[q][1]), zero));
            all = _mm_add_epi64(all, _mm_sad_epu8(v, zero));
        }
    }
    const std::int64_t n = std::int64_t(stamp_.count());
    const std::int64_t sb = Total(blue), sg = Total(green), sr = Total(all) - sb - sg;
    const int mean[3] = {n > 0 ? int(sb / n) : 0, n > 0 ? int(sg / n) : 0, n > 0 ? int(sr / n) : 0};

    // The mean as 16-bit lanes, per phase and half of a vector.
    __m128i meanLanes[3][2];
    for (int q = 0; q < 3; ++q)
        for (int half = 0; half < 2; ++half) {
            alignas(16) std::uint16_t m[8];
            for (int i = 0; i < 8; ++i)
                m[i] = std::uint16_t(mean[(q + 8 * half + i) % 3]);
            meanLanes[q][half] = _mm_load_si128(reinterpret_cast<const __m128i*>(m));
        }

    // The patch row is the painting's row under it, stretched by the window map: one run, or
    // for an odd stamp a second one that repeats the centre column, read 3 bytes back.
    const std::size_t split = map_.runs.size() > 1 ? 3 * std::size_t(map_.runs[1].start) : length + 16;
    static const SplitMasks splitMasks;
    __m128i before = zero, after = zero;
    for (int j = 0; j < bh; ++j) {
        const std::uint8_t* from = dst_.row(oy + map_.rows[std::size_t(j)]) + 3 * ox;
        const std::uint8_t* s = src_.row(oy + j) + 3 * ox;
        const std::uint8_t* d = dst_.row(oy + j) + 3 * ox;
        for (std::size_t o = vectors_.first(j), q = o / 16 % 3; o < vectors_.end(j); o += 16, q = q == 2 ? 0 : q + 1) {
            const __m128i vs = StampVectors::Load(s + o), vd = StampVectors::Load(d + o);
            __m128i vq;
            if (o + 16 <= split)
                vq = StampVectors::Load(from + o);
            else if (o >= split)
                vq = StampVectors::Load(from + o - 3);
            else
                vq = splitMasks.join(StampVectors::Load(from + o), StampVectors::Load(from + o - 3), split - o);
            const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(vq, zero), vectors_.keep(j, o)),
                                                            _mm_mullo_epi16(vectors_.take(j, o), meanLanes[q][0])),
                                              8);
            const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(vq, zero), vectors_.keep(j, o + 8)),
                                                            _mm_mullo_epi16(vectors_.take(j, o + 8), meanLanes[q][1])),
                                              8);
            const __m128i tinted = _mm_packus_epi16(lo, hi);
            const __m128i paint = vectors_.paint(j, o), counted = vectors_.before(j, o);
            after = _mm_add_epi64(after, _mm_sad_epu8(_mm_and_si128(vs, paint), _mm_and_si128(tinted, paint)));
            before = _mm_add_epi64(before, _mm_sad_epu8(_mm_and_si128(vs, counted), _mm_and_si128(vd, counted)));
        }
    }
    std::int64_t b = (firstPhase_ ? 300000 : -std::int64_t(255 - st_.slot(4)) * hw_) + Total(before);
    if (b < 0)
        b = 0;
    if ((b >> 10) * k_ > Total(after)) {
        makePatch(x, y, mean);
        pending_.due = false;
        dst_.draw(patch_, x - hw_, y - hh_);
        return true;
    }
    pending_ = {true, x, y, {mean[0], mean[1], mean[2]}};
    return false;
}
#endif

// One stroke at (x, y): the patch under the stamp tinted with the photo's mean there, laid on
// the painting when it brings the painting closer to the photo. Returns whether it was kept.
bool StrokePainter::stroke(int x, int y) {
    const int bw = brush_.width(), bh = brush_.height();
    const int ox = x - hw_, oy = y - hh_; // image position of brush pixel (0, 0)
    // Brush columns and rows whose image point lies strictly inside the picture.
    const int iLo = std::max(0, 1 - ox), iHi = std::min(bw - 1, w_ - 2 - ox);
    const int jLo = std::max(0, 1 - oy), jHi = std::min(bh - 1, h_ - 2 - oy);
    const bool whole = iLo == 0 && iHi == bw - 1 && jLo == 0 && jHi == bh - 1;
#if defined(__SSE2__)
    // Rows of a whole stroke are read 16 bytes at a time, up to 15 past the stamp: the picture
    // holds a row below.
    const bool mapFits = map_.runs.size() == 1 ||
                         (map_.runs.size() == 2 && map_.runs[0].source == 0 && map_.runs[1].source == map_.runs[1].start - 1);
    if (whole && w_ >= 8 && mapFits)
        return wholeStroke(x, y);
#endif
    if (pending_.due)
        makePatch(pending_.x, pending_.y, pending_.mean);
    pending_.due = false;

    std::int64_t sr = 0, sg = 0, sb = 0, n = 0;
    for (int j = jLo; j <= jHi; ++j) {
        const std::uint8_t* s = src_.row(oy + j);
        auto [b, e] = whole ? stamp_.row(j) : stamp_.row(j, iLo, iHi);
        n += e - b;
        for (; b < e; ++b) {
            const std::uint8_t* p = s + (ox + b->i) * 3;
            sb += p[0];
            sg += p[1];
            sr += p[2];
        }
    }
    const int mr = n > 0 ? int(sr / n) : 0, mg = n > 0 ? int(sg / n) : 0, mb = n > 0 ? int(sb / n) : 0;

    // The patch: the painting under the window (patch pixels whose source lies outside keep
    // what they held).
    const int ph = patch_.height();
    for (int j = 0; j < ph; ++j) {
        const int sy = y - hh_ + map_.rows[std::size_t(j)];
        if (sy < 0 || sy >= h_)
            continue;
        const std::uint8_t* d = dst_.row(sy);
        std::uint8_t* q = patch_.row(j);
        for (const PatchMap::Run& r : map_.runs) {
            const int sx0 = x - hw_ + r.source;
            const int lo = std::max(0, -sx0), hi = std::min(r.length, w_ - sx0);
            if (lo < hi)
                std::memcpy(q + (r.start + lo) * 3, d + (sx0 + lo) * 3, std::size_t(hi - lo) * 3);
        }
    }

    auto tint = [&](std::uint8_t* p, int a) {
        p[2] = std::uint8_t((p[2] * a + (255 - a) * mr) >> 8);
        p[1] = std::uint8_t((p[1] * a + (255 - a) * mg) >> 8);
        p[0] = std::uint8_t((p[0] * a + (255 - a) * mb) >> 8);
    };
    auto diff = [](const std::uint8_t* p, const std::uint8_t* q) {
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
    };
    std::int64_t before = firstPhase_ ? 300000 : -std::int64_t(255 - st_.slot(4)) * hw_;
    std::int64_t after = 0;
    if (whole) {
        // Every paint pixel is strictly inside: tint and both errors in one sweep.
        for (int j = 0; j < bh; ++j) {
            const std::uint8_t* s = src_.row(oy + j) + ox * 3;
            const std::uint8_t* d = dst_.row(oy + j) + ox * 3;
            std::uint8_t* q = patch_.row(j);
            auto [b, e] = stamp_.row(j);
            for (; b < e; ++b) {
                const int o = b->i * 3;
                if (b->before)
                    before += diff(s + o, d + o);
                if (b->tinted)
                    tint(q + o, b->a);
                after += diff(s + o, q + o);
            }
        }
    } else {
        for (int j = 1; j < bh - 1; ++j) {
            std::uint8_t* q = patch_.row(j);
            auto [b, e] = stamp_.row(j);
            for (; b < e; ++b)
                if (b->tinted)
                    tint(q + b->i * 3, b->a);
        }
        for (int j = jLo; j <= jHi; ++j) {
            const std::uint8_t* s = src_.row(oy + j);
            const std::uint8_t* d = dst_.row(oy + j);
            const std::uint8_t* q = patch_.row(j);
            auto [b, e] = stamp_.row(j, iLo, iHi);
            for (; b < e; ++b) {
                const int o = (ox + b->i) * 3;
                after += diff(s + o, q + b->i * 3);
                if (b->before)
                    before += diff(s + o, d + o);
            }
        }
    }
    if (before < 0)
        before = 0;
    if ((before >> 10) * k_ > after) {
        dst_.draw(patch_, x - hw_, y - hh_);
        return true;
    }
    return false;
}

void StrokePainter::darkenAlongEdges(const Bitmap& edges) {
    const int strength = st_.slot(3);
    for (int y = 0; y + 1 < h_; ++y) {
        const std::uint8_t* s = src_.row(y);
        const std::uint8_t* e = edges.row(y);
        std::uint8_t* d = dst_.row(y);
        for (int x = 0; x + 1 < w_; ++x) {
            const int o = x * 3;
            int sum = 0;
            for (int c = 0; c < 3; ++c)
                sum += (std::abs(d[o + c] - s[o + c]) + 2 * (255 - e[o + c])) / 3;
            const int k = (strength * (sum / 3)) / 300;
            d[o + 2] = ClampByte(d[o + 2] - k);
            d[o + 1] = ClampByte(d[o + 1] - k);
            d[o] = ClampByte(d[o] - k);
        }
    }
}

void StrokePainter::run() {
    LocalSharpen(src_, 10, ctx_.sourceMeans, &ctx_);
    rng_.setSeed(std::uint32_t(st_.slot(0) + st_.slot(1) + st_.slot(2) + st_.slot(3) + st_.slot(4)));
    // A minimum above the maximum is pulled down to it.
    minPos_ = std::min(st_.slot(0), st_.slot(1));

    const std::int64_t area = std::int64_t(dst_.width()) * dst_.height();
    const std::int64_t a = area / 2 * st_.slot(2);
    const std::int64_t f = (st_.slot(1) - minPos_) / 100 + 1;
    std::int64_t budget = std::min((a / f) * 4, kBudgetCap);
    if (st_.strokesMax)
        budget *= 3;
    s0_ = st_.slot(1) + 6;
    s_ = s0_;
    std::int64_t allowed = budget / (std::int64_t(s_) * s_);
    prec_ = (255 - st_.slot(4)) / 10;
    k_ = 2 * st_.slot(4) + 514;

    w_ = src_.width();
    h_ = src_.height();
    dst_ = Bitmap(w_, h_, kPaperColour);
    Bitmap edges;
    {
        ShowPaintingInstead paperInPane(ctx_, dst_);
        DrawGradientStrokes(src_, edges, 4, 20, 180, ctx_);
    }

    brush_ = Bitmap(s_, s_, kWhite);
    brush_.copyRect({0, 0, s_, s_}, BrushTile(ctx_, 0), {0, 0, kBrushTileSize, kBrushTileSize});
    patch_ = Bitmap(s_, s_, kWhite);
    hw_ = brush_.width() >> 1;
    hh_ = brush_.height() >> 1;
    shapeStamp();
    map_.build(s_, 2 * hw_);
    ProbeLookahead ahead(src_, dst_, prec_);
    ahead_ = &ahead;
    ahead.setWindow(-hw_, -hh_, s_, s_);

    std::int64_t n = 1;
    firstPhase_ = true;
    while (s_ >= minPos_ + 5) {
        if (!firstPhase_ || rng_.Random(100) <= 15)
            ++n;
        if (ctx_.CancelRequested()) {
            ctx_.ReportProgress(101, 100, 1, 1);
            return;
        }
        int x = 0, y = 0;
        if (!findPosition(x, y))
            break;
        if (n >= allowed) {
            firstPhase_ = false;
            s_ = s_ * 90 / 100;
            allowed = budget / (std::int64_t(s_) * s_);
            brush_.setSize(s_, s_);
            patch_.setSize(s_, s_);
            hw_ = s_ >> 1;
            hh_ = s_ >> 1;
            n = 0;
            shapeStamp();
            map_.build(s_, 2 * hw_);
            ahead.setWindow(-hw_, -hh_, s_, s_);
        }
        if (n % 500 == 0) {
            firstPhase_ = false;
            newStamp();
        }
        stroke(x, y);
        if (n % 5000 == 0) {
            ctx_.Yield();
            if (ctx_.preview() && n % 25000 == 0)
                ShowPreviewProgress(ctx_, dst_, 199, 199, 200 - (s_ - minPos_));
        }
    }
    ctx_.ReportProgress(s0_, s0_, 2, 2);
    brush_ = Bitmap();
    patch_ = Bitmap();

    darkenAlongEdges(edges);
    LocalSharpen(dst_, 20, ctx_.sourceMeans, &ctx_);
    Sharpen3x3(dst_);
    ctx_.state.busy = false;
}

} // namespace

void RandomStrokesPaint(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    if (src.empty()) {
        dst = Bitmap(src.width(), src.height());
        ctx.state.busy = false;
        return;
    }
    StrokePainter(src, dst, ctx).run();
}

} // namespace limner
