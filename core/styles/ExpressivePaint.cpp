/*
 * Paints a photo with brush stamps in one large-brush pass and, when its setting is above zero, a
 * second pass with a smaller brush on top. A pass builds a detail map and ten turned copies of the
 * brush, then scans the photo, looks at chosen pixels for the orientation covering the most
 * uniform colour, and stamps it when its cost stays within a partly random limit. Matches that
 * fall in a grid cell are kept as candidates, stamped or not, and a second phase stamps the best
 * of each cell over the first layer. Map, brushes, limit and candidates live in one object per
 * pass, so the scan must finish before the cell phase. With SSE2, footprints wholly inside the
 * photo take a vector path that must give the same numbers as the scalar one.
 */
#include "styles/ExpressivePaint.h"

#include "imaging/Bitmap.h"
#include "imaging/Error.h"
#include "imaging/Geometry.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/BrushStamps.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace limner {

namespace {

// The brush angles are i * 18 degrees, 0 to 162. The index is stored in a byte in Candidate.
constexpr int kOrientations = 10;
// The starting cost of a search and the cost of the filler candidate in cells(). It has to stay
// above real costs, or evaluate() would keep its empty starting match.
constexpr int kNoMatch = 99999999;

// Floor of v / 2 for either sign (an arithmetic shift right by one).
constexpr int HalfDown(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// A brush pixel that carries paint: red below 245, weight 255 - red.
struct BrushPixel {
    // Built with the photo's stride, so it cannot be used on a picture with another row length.
    std::ptrdiff_t offset; // from the footprint's top-left pixel in the photo
    int i, j;              // column and row in the brush
    int weight;
};

// The same turned brush in two forms: stamping reads the picture, weighing reads the paint list.
// brushes() derives the list from the picture, so a change to one needs the other rebuilt.
struct Orientation {
    Bitmap picture;
    std::vector<BrushPixel> paint;
};

// r, g and b are the mean photo colour under the brush's paint, which is also the colour the
// stroke is laid in.
struct Match {
    int orientation = 0;
    int cost = kNoMatch;
    int r = 0, g = 0, b = 0;
};

// An evaluated pixel that lies in a cell of phase 2.
struct Candidate {
    int cell;
    int cost;
    int x, y;
    // Bytes are enough: the orientation is below 10 and the colours are means of byte values.
    std::uint8_t orientation, r, g, b;
};

#if defined(__SSE2__)
// The photo's rows around the raster scan as blue, green and red planes, so that a footprint is
// weighed 16 pixels at a time; a ring holds the rows the footprints of the current row reach.
class PlanarRows {
public:
    // The stride leaves at least 16 spare bytes after the picture's width. A footprint row starts
    // at x - half and is read in whole vectors, up to 15 bytes past the brush, so loads near the
    // right edge stay within the plane row. A held value of -1 marks a slot that has no row yet.
    PlanarRows(const Bitmap& src, int rows)
        : src_(src), stride_((std::size_t(src.width()) + 31) / 16 * 16), rows_(rows),
          planes_(3 * stride_ * std::size_t(rows), 0), held_(std::size_t(rows), -1) {}

    // The blue, green and red plane rows of picture row y (which must be held).
    const std::uint8_t* plane(int y, int channel) const {
        // Row y sits in slot y % rows_, with its three planes one after another. With 21 slots,
        // row 25 is in slot 4 and replaces row 4.
        return planes_.data() + (std::size_t(y % rows_) * 3 + std::size_t(channel)) * stride_;
    }
    // Rows y0 .. y1 held from now on.
    void hold(int y0, int y1) {
        // Rows outside the picture are skipped, which is fine because footprints reaching them are
        // weighed by the scalar path. The range may not exceed rows_, or two of its rows would
        // share a slot.
        for (int y = std::max(y0, 0); y <= std::min(y1, src_.height() - 1); ++y) {
            // Consecutive scan rows share all but one of their footprint rows, so after the first
            // call usually just one row is split into planes.
            if (held_[std::size_t(y % rows_)] == y)
                continue;
            held_[std::size_t(y % rows_)] = y;
            const std::uint8_t* s = src_.row(y);
            std::uint8_t* b = planes_.data() + std::size_t(y % rows_) * 3 * stride_;
            std::uint8_t* g = b + stride_;
            std::uint8_t* r = g + stride_;
            for (int x = 0; x < src_.width(); ++x, s += 3) {
                b[x] = s[0];
                g[x] = s[1];
                r[x] = s[2];
            }
        }
    }

private:
    const Bitmap& src_;
    const std::size_t stride_;
    const int rows_;
    std::vector<std::uint8_t> planes_;
    std::vector<int> held_;
};

// A brush footprint as rows of 16-bit weights (0 off the paint) and byte masks, padded to whole
// vectors.
struct DenseBrush {
    // The brush size rounded up to a multiple of 16: size 28 gives 32. The padding lanes keep
    // weight and mask 0 and so add nothing to the sums.
    std::size_t stride = 0; // lanes per row
    std::vector<std::uint16_t> weight;
    std::vector<std::uint8_t> mask;
};
#endif

class StrokePass {
public:
    // Expects an even, positive size and pictures of equal size; ExpressiveStrokePass() sees to
    // both. The pictures and the context are held by reference and must outlive the pass.
    StrokePass(const Bitmap& src, Bitmap& dst, int size, int count, int range, int pass, RenderContext& ctx)
        : src_(src), dst_(dst), ctx_(ctx), st_(ctx.settings), w_(dst.width()), h_(dst.height()), size_(size),
          half_(size / 2), count_(count), range_(range), pass_(pass) {}

    void run();

private:
    void edgeMap();
    void brushes();
    Match evaluate(int x, int y) const;
    void stamp(int x, int y, const Match& m, int dx, int dy);
    bool rasterScan();
    bool cells();
    void stampCell(const Candidate& c, bool edgeBlend, int rank);
    bool inCell(int x, int y, int& cell) const;

    const Bitmap& src_;
    Bitmap& dst_;
    RenderContext& ctx_;
    const StyleSettings& st_;
    const int w_, h_, size_, half_, count_, range_, pass_;
    std::vector<std::uint8_t> edges_;
    std::array<Orientation, kOrientations> brush_;
#if defined(__SSE2__)
    std::array<DenseBrush, kOrientations> dense_;
    // Points at a local of rasterScan() while the scan runs and is null otherwise, in which case
    // evaluate() uses the scalar path.
    PlanarRows* planar_ = nullptr;
    Match evaluateInside(int x, int y) const;
#endif
    // The base cost limit, set by brushes(). The scan allows up to about an eighth more, the cell
    // phase 40 percent of it.
    std::int64_t ink_ = 0;
    std::vector<Candidate> candidates_;
    Match corner_; // the match of pixel (0, 0), which an empty cell search falls back to
    int cellColumns_ = 0, cellRows_ = 0;
};

void StrokePass::edgeMap() {
    // The border stays 0, as do all pixels of a photo under three pixels wide or high, where the
    // loops do not run.
    edges_.assign(std::size_t(w_) * std::size_t(h_), 0);
    for (int y = 1; y <= h_ - 2; ++y) {
        const std::uint8_t* up = src_.row(y - 1);
        const std::uint8_t* mid = src_.row(y);
        const std::uint8_t* down = src_.row(y + 1);
        std::uint8_t* e = edges_.data() + std::size_t(y) * std::size_t(w_);
        for (int x = 1; x <= w_ - 2; ++x) {
            const int o = x * 3;
            int d = 0;
            for (int k = 0; k < 3; ++k) {
                const int i = o + k;
                const int around = up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i + 3] + down[i - 3] + down[i] +
                                   down[i + 3];
                d += std::abs(mid[i] - (around >> 3));
            }
            // If all channels are 100 and their neighbours average 80, d is 60 and the value 20.
            // The largest d is 765, so the result fits a byte.
            e[x] = std::uint8_t(d / 3);
        }
    }
    ctx_.Yield();
}

void StrokePass::brushes() {
    Bitmap holder = st_.customBrush ? CustomBrush(ctx_) : BrushTile(ctx_, pass_ == 1 ? 11 : 36);
    Bitmap turned;
    // The paint offsets step through the photo, not through the brush picture, hence the photo's
    // stride.
    const std::ptrdiff_t stride = std::ptrdiff_t(src_.stride());
    for (int i = 0; i < kOrientations; ++i) {
        Bitmap& b = brush_[std::size_t(i)].picture;
        b = Bitmap(size_, size_);
        // The brush is resampled afresh for every angle, so rounding from one rotation does not
        // build up in the next.
        ResampleBilinear(holder, b);
        const int a = i * 18;
        if (a % 90 != 0)
            RotateByAngle(b, turned, a, &ctx_);
        else
            RotateQuarter(a, b, turned); // the 0-degree brush is turned a quarter too
        const int tw = turned.width(), th = turned.height();
        // Cuts the middle size x size out of the turned brush. Rounding down keeps the source
        // rectangle exactly size wide even if the turned picture is smaller: for 19 against 22 it
        // runs from -2 to 20, while plain division would start at -1 and lose a column.
        b.copyRect({0, 0, size_, size_}, turned,
                   {HalfDown(tw - size_), HalfDown(th - size_), HalfDown(tw + size_), HalfDown(th + size_)});
        std::vector<BrushPixel>& paint = brush_[std::size_t(i)].paint;
        paint.clear();
        for (int j = 0; j < size_; ++j) {
            const std::uint8_t* r = b.row(j);
            for (int c = 0; c < size_; ++c)
                if (r[c * 3 + 2] < 245)
                    paint.push_back({std::ptrdiff_t(j) * stride + c * 3, c, j, 255 - r[c * 3 + 2]});
        }
    }
#if defined(__SSE2__)
    for (int i = 0; i < kOrientations; ++i) {
        DenseBrush& d = dense_[std::size_t(i)];
        d.stride = (std::size_t(size_) + 15) / 16 * 16;
        d.weight.assign(d.stride * std::size_t(size_), 0);
        d.mask.assign(d.stride * std::size_t(size_), 0);
        // The dense form is filled from the paint list, so both paths weigh exactly the same
        // pixels.
        for (const BrushPixel& p : brush_[std::size_t(i)].paint) {
            d.weight[std::size_t(p.j) * d.stride + std::size_t(p.i)] = std::uint16_t(p.weight);
            d.mask[std::size_t(p.j) * d.stride + std::size_t(p.i)] = 0xFF;
        }
    }
#endif
    std::int64_t inkSum = 0;
    for (const BrushPixel& p : brush_[0].paint)
        inkSum += p.weight;
    // A higher slot 2 makes the limit stricter. With slot 2 at 25 and a weight sum of 10000, the
    // limit is 100 * 10000 / 5 = 200000.
    ink_ = ((125 - st_.slot(2)) * inkSum) / 5;
}

// The orientation whose footprint covers the most uniform photo colour, with that colour. The
// mean leaves out the photo's last column and row; the cost counts them.
Match StrokePass::evaluate(int x, int y) const {
    Match best;
    const int sw = src_.width(), sh = src_.height();
    // An inside footprint ends at column x + half - 1, at most the last but one, and likewise for
    // rows. That keeps it clear of the last column and row, which the mean leaves out, so both
    // branches follow the same rule.
    const bool inside = x >= half_ && y >= half_ && x + half_ <= sw - 1 && y + half_ <= sh - 1;
#if defined(__SSE2__)
    if (inside && planar_)
        return evaluateInside(x, y);
#endif
    const std::uint8_t* base = inside ? src_.row(y - half_) + std::size_t(x - half_) * 3 : nullptr;
    for (int k = 0; k < kOrientations; ++k) {
        const std::vector<BrushPixel>& paint = brush_[std::size_t(k)].paint;
        int sr = 0, sg = 0, sb = 0, n = 0;
        int cost = 0;
        if (inside) {
            for (const BrushPixel& p : paint) {
                const std::uint8_t* q = base + p.offset;
                sb += q[0];
                sg += q[1];
                sr += q[2];
            }
            n = int(paint.size());
            const int mr = n ? sr / n : 0, mg = n ? sg / n : 0, mb = n ? sb / n : 0;
            for (const BrushPixel& p : paint) {
                const std::uint8_t* q = base + p.offset;
                // The shift is applied per pixel, not to the total: a difference of 40 at weight
                // 200 adds 8000 >> 5 = 250. evaluateInside() has to round in the same place to
                // match.
                cost += ((std::abs(q[2] - mr) + std::abs(q[1] - mg) + std::abs(q[0] - mb)) * p.weight) >> 5;
            }
            sr = mr, sg = mg, sb = mb;
        } else {
            for (const BrushPixel& p : paint) {
                const int col = x + p.i - half_, row = y + p.j - half_;
                if (col < 0 || row < 0 || col >= sw - 1 || row >= sh - 1)
                    continue;
                const std::uint8_t* q = src_.row(row) + std::size_t(col) * 3;
                sb += q[0];
                sg += q[1];
                sr += q[2];
                ++n;
            }
            // At the corners no paint may lie within the photo; the mean is then taken as 0
            // instead of dividing by zero.
            const int mr = n ? sr / n : 0, mg = n ? sg / n : 0, mb = n ? sb / n : 0;
            for (const BrushPixel& p : paint) {
                const int col = x + p.i - half_, row = y + p.j - half_;
                if (col < 0 || row < 0 || col >= sw || row >= sh)
                    continue;
                const std::uint8_t* q = src_.row(row) + std::size_t(col) * 3;
                cost += ((std::abs(q[2] - mr) + std::abs(q[1] - mg) + std::abs(q[0] - mb)) * p.weight) >> 5;
            }
            sr = mr, sg = mg, sb = mb;
        }
        // The strict comparison lets the lower orientation win a tie; evaluateInside() does the
        // same.
        if (best.cost > cost)
            best = {k, cost, sr, sg, sb};
    }
    return best;
}

#if defined(__SSE2__)
// evaluate() for a footprint wholly inside, 16 pixels at a time from the planes.
Match StrokePass::evaluateInside(int x, int y) const {
    Match best;
    const __m128i zero = _mm_setzero_si128();
    // The byte sums arrive in two 64-bit halves, one for each 8 pixels, and are added here.
    auto total = [](__m128i v) { return _mm_cvtsi128_si64(v) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)); };
    auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    // Unsigned subtraction that stops at 0 leaves the difference in one of the two terms and 0 in
    // the other, so the OR is the absolute difference.
    auto absDiff = [](__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); };
    const std::size_t left = std::size_t(x - half_);
    for (int k = 0; k < kOrientations; ++k) {
        const DenseBrush& d = dense_[std::size_t(k)];
        const int n = int(brush_[std::size_t(k)].paint.size());
        __m128i sb = zero, sg = zero, sr = zero;
        for (int j = 0; j < size_; ++j) {
            const int row = y - half_ + j;
            const std::uint8_t* b = planar_->plane(row, 0) + left;
            const std::uint8_t* g = planar_->plane(row, 1) + left;
            const std::uint8_t* r = planar_->plane(row, 2) + left;
            const std::uint8_t* m = d.mask.data() + std::size_t(j) * d.stride;
            for (std::size_t i = 0; i < d.stride; i += 16) {
                // The mask removes unpainted pixels from the sums; in the cost loop below a weight
                // of 0 does the same job.
                const __m128i mk = load(m + i);
                sb = _mm_add_epi64(sb, _mm_sad_epu8(_mm_and_si128(load(b + i), mk), zero));
                sg = _mm_add_epi64(sg, _mm_sad_epu8(_mm_and_si128(load(g + i), mk), zero));
                sr = _mm_add_epi64(sr, _mm_sad_epu8(_mm_and_si128(load(r + i), mk), zero));
            }
        }
        const int mr = n ? int(total(sr)) / n : 0, mg = n ? int(total(sg)) / n : 0, mb = n ? int(total(sb)) / n : 0;
        const __m128i vb = _mm_set1_epi8(char(mb)), vg = _mm_set1_epi8(char(mg)), vr = _mm_set1_epi8(char(mr));
        __m128i cost = zero;
        for (int j = 0; j < size_; ++j) {
            const int row = y - half_ + j;
            const std::uint8_t* b = planar_->plane(row, 0) + left;
            const std::uint8_t* g = planar_->plane(row, 1) + left;
            const std::uint8_t* r = planar_->plane(row, 2) + left;
            const std::uint16_t* wt = d.weight.data() + std::size_t(j) * d.stride;
            for (std::size_t i = 0; i < d.stride; i += 16) {
                const __m128i db = absDiff(load(b + i), vb), dg = absDiff(load(g + i), vg), dr = absDiff(load(r + i), vr);
                for (int half = 0; half < 2; ++half) {
                    const __m128i sum = half == 0 ? _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(db, zero), _mm_unpacklo_epi8(dg, zero)),
                                                                  _mm_unpacklo_epi8(dr, zero))
                                                  : _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(db, zero), _mm_unpackhi_epi8(dg, zero)),
                                                                  _mm_unpackhi_epi8(dr, zero));
                    const __m128i w = load(wt + i + 8 * std::size_t(half));
                    // A difference sum of up to 765 times a weight of up to 255 gives 195075, too
                    // much for 16 bits. The low and high halves are therefore interleaved into
                    // 32-bit products before the shift.
                    const __m128i lo = _mm_mullo_epi16(sum, w), hi = _mm_mulhi_epu16(sum, w);
                    cost = _mm_add_epi32(cost, _mm_srli_epi32(_mm_unpacklo_epi16(lo, hi), 5));
                    cost = _mm_add_epi32(cost, _mm_srli_epi32(_mm_unpackhi_epi16(lo, hi), 5));
                }
            }
        }
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), cost);
        const int c = lanes[0] + lanes[1] + lanes[2] + lanes[3];
        if (best.cost > c)
            best = {k, c, mr, mg, mb};
    }
    return best;
}
#endif

// The brush moved by (dx, dy); the 2|dx| columns and 2|dy| rows on the side it moved towards
// are left out.
void StrokePass::stamp(int x, int y, const Match& m, int dx, int dy) {
    const Bitmap& b = brush_[std::size_t(m.orientation)].picture;
    // Shrinking the range by |dy| at both ends keeps the brush row index within 0 to size - 1
    // after the shift. The same holds for columns, and the outer max and min clip to the painting.
    const int y0 = std::max(y - half_ + std::abs(dy), 0), y1 = std::min(y + half_ - 1 - std::abs(dy), h_ - 1);
    const int x0 = std::max(x - half_ + std::abs(dx), 0), x1 = std::min(x + half_ - 1 - std::abs(dx), w_ - 1);
    for (int yy = y0; yy <= y1; ++yy) {
        const std::uint8_t* br = b.row(yy - y + half_ - dy) + std::size_t(x0 - x + half_ - dx) * 3;
        std::uint8_t* d = dst_.row(yy) + std::size_t(x0) * 3;
        for (int xx = x0; xx <= x1; ++xx, br += 3, d += 3) {
            const int wgt = br[2];
            if (wgt >= 245)
                continue;
            // The weights add up to 255 but the shift divides by 256, so strokes darken slightly:
            // 200 over 200 gives 199.
            d[2] = std::uint8_t((d[2] * wgt + m.r * (255 - wgt)) >> 8);
            d[1] = std::uint8_t((d[1] * wgt + m.g * (255 - wgt)) >> 8);
            d[0] = std::uint8_t((d[0] * wgt + m.b * (255 - wgt)) >> 8);
        }
    }
}

bool StrokePass::inCell(int x, int y, int& cell) const {
    // Cells are centred on multiples of the size: with size 20, columns 10 to 29 belong to cell
    // column 1. Pixels in the outer margin belong to no cell.
    const int gx = (x + half_) / size_, gy = (y + half_) / size_;
    if (gx < 1 || gx > cellColumns_ || gy < 1 || gy > cellRows_)
        return false;
    // gx runs from 1 to cellColumns_, so a row length of cellColumns_ + 1 keeps the numbers
    // unique.
    cell = gy * (cellColumns_ + 1) + gx;
    return true;
}

// Phase 1. Returns false when cancelled.
bool StrokePass::rasterScan() {
    Rng& rng = ctx_.rng;
    const int pauseLength = 33 - st_.slot(1) / 8;
    int pause = 0;
#if defined(__SSE2__)
    PlanarRows planar(src_, size_ + 1);
    planar_ = &planar;
    // Clears planar_ on every way out, including cancellation, because planar ends with this
    // function.
    struct Forget {
        PlanarRows*& rows;
        ~Forget() { rows = nullptr; }
    } forget{planar_};
#endif
    for (int y = 0; y < h_; ++y) {
#if defined(__SSE2__)
        planar.hold(y - half_, y + half_ - 1);
#endif
        if (!ctx_.preview() && y % 10 == 0)
            ctx_.ReportProgress(y, h_, 2 * pass_ - 1, 4);
        const std::uint8_t* e = edges_.data() + std::size_t(y) * std::size_t(w_);
        for (int x = 0; x < w_; ++x) {
            const int edge = e[x];
            // Drawn for each pixel, even one skipped below, as is r. Moving either draw behind a
            // test would shift the random sequence and change the picture for the same settings.
            const std::int64_t limit = rng.Random(std::int32_t(ink_ >> 3)) + ink_;
            // Detail ends a pause at once, so a good match in a flat area does not suppress
            // strokes on a nearby edge.
            if (edge >= 5)
                pause = 0;
            if (pause > 0)
                --pause;
            const int r = rng.Random(range_);
            // Detail raises the chance of a stroke. With range 98 and edge 0, just r = 97 passes;
            // with edge 20, r from 77 up does. A second pass with range 35 has r of at most 34 and
            // so needs an edge of at least 63.
            if (r < 97 - edge || pause != 0)
                continue;
            if (ctx_.CancelRequested())
                return false;
            const Match m = evaluate(x, y);
            if (x == 0 && y == 0)
                corner_ = m;
            int cell = 0;
            // Recorded before the limit is tested, so the cell phase can also choose from matches
            // the scan does not stamp.
            if (m.cost < kNoMatch && inCell(x, y, cell))
                candidates_.push_back({cell, m.cost, x, y, std::uint8_t(m.orientation), std::uint8_t(m.r),
                                       std::uint8_t(m.g), std::uint8_t(m.b)});
            if (m.cost > limit)
                continue;
            // A match at an eighth of the limit or less marks a very even area. A pause of 23
            // skips the next 22 pixels and lets the 23rd be tried, running on into the next row if
            // need be.
            if (m.cost <= (limit >> 3))
                pause = pauseLength;
            // Strokes scatter widely on flat ground and stay put on edges: edge 0 gives shifts of
            // -7 to 6, an edge of 12 or more gives -1 or 0.
            const int j = 14 - std::min(edge, 12);
            const int dx = rng.Random(j) - j / 2;
            const int dy = rng.Random(j) - j / 2;
            stamp(x, y, m, dx, dy);
        }
        if (y % 15 == 0) {
            if (y % 45 == 0 && !ctx_.preview())
                ctx_.ShowPartial(dst_);
            ctx_.Yield();
        }
        if (ctx_.preview() && y % 10 == 0) {
            ShowPreviewProgress(ctx_, dst_, 199, 198, pass_ == 1 ? y * 150 / h_ : -1);
            ctx_.Yield();
        }
    }
    return true;
}

// A phase-2 stamp at (x, y), in place (the stroke buffer is a 1:1 copy of the drawing there).
// The three best candidates of a cell on an edge blend half towards a slightly lifted colour.
void StrokePass::stampCell(const Candidate& c, bool edgeBlend, int rank) {
    const Bitmap& b = brush_[std::size_t(c.orientation)].picture;
    const int m[3] = {c.b, c.g, c.r};
    int lifted[3];
    for (int k = 0; k < 3; ++k)
        lifted[k] = std::clamp(m[k] + rank - 1, 0, 255);
    for (int j = 0; j < size_; ++j) {
        const int yy = c.y - half_ + j;
        if (yy < 0 || yy >= h_)
            continue;
        const std::uint8_t* br = b.row(j);
        std::uint8_t* d = dst_.row(yy);
        for (int i = 0; i < size_; ++i) {
            const int xx = c.x - half_ + i;
            if (xx < 0 || xx >= w_)
                continue;
            const int wgt = br[i * 3 + 2];
            std::uint8_t* p = d + std::size_t(xx) * 3;
            if (!edgeBlend) {
                if (wgt >= 245)
                    continue;
                for (int k = 2; k >= 0; --k)
                    p[k] = std::uint8_t((p[k] * wgt + m[k] * (255 - wgt)) >> 8);
            } else {
                if (wgt >= 240)
                    continue;
                // The mean of an even mix with the lifted colour and the normal brush blend. For p
                // = 100, m = 200, rank 1 and full paint these are 150 and 199, giving 174.
                for (int k = 2; k >= 0; --k)
                    p[k] = std::uint8_t((((p[k] * 50 + lifted[k] * 50) / 100) + ((p[k] * wgt + m[k] * (255 - wgt)) >> 8)) >> 1);
            }
        }
    }
}

// Phase 2: per cell, from the bottom-right, the count + 1 best candidates whose cost stays
// within the limit, the weakest first. Returns false when cancelled.
bool StrokePass::cells() {
    const std::int64_t ink2 = (ink_ * 100) / 250;
    // Within a cell the search takes the lowest cost, ties going to the first pixel in column
    // order: that is the order of a sort by cost, then column, then row.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        // Sorting by cell first is what lets the binary search below find a cell's candidates as
        // one run.
        if (a.cell != b.cell)
            return a.cell < b.cell;
        if (a.cost != b.cost)
            return a.cost < b.cost;
        if (a.x != b.x)
            return a.x < b.x;
        return a.y < b.y;
    });
    std::vector<Candidate> chosen;
    // Takes the place of missing candidates. Its cost ends the list at the test below unless the
    // limit itself reaches kNoMatch.
    const Candidate none{0, kNoMatch, 0, 0, std::uint8_t(corner_.orientation), std::uint8_t(corner_.r),
                         std::uint8_t(corner_.g), std::uint8_t(corner_.b)};
    for (int gy = cellRows_; gy >= 1; --gy) {
        for (int gx = cellColumns_; gx >= 1; --gx) {
            const int cell = gy * (cellColumns_ + 1) + gx;
            auto it = std::lower_bound(candidates_.begin(), candidates_.end(), cell,
                                       [](const Candidate& a, int c) { return a.cell < c; });
            auto end = it;
            while (end != candidates_.end() && end->cell == cell)
                ++end;
            const std::size_t available = std::size_t(end - it);
            // chosen[count - k] holds CX[k], CY[k].
            chosen.clear();
            for (int k = count_; k >= 0; --k) {
                const std::size_t rank = std::size_t(count_ - k);
                const Candidate& c = rank < available ? *(it + std::ptrdiff_t(rank)) : none;
                // Costs rise with rank, so the first one over the limit rules out the rest.
                if (c.cost > ink2)
                    break;
                chosen.push_back(c);
            }
            const int first = count_ + 1 - int(chosen.size());
            // Walks chosen from back to front, leaving the best stroke on top. With count 3 and
            // two chosen, k runs 2, 3 and picks index 1, then 0. An empty list gives first = count
            // + 1 and no strokes.
            for (int k = first; k <= count_; ++k) {
                const Candidate& c = chosen[std::size_t(count_ - k)];
                const bool edgeBlend = !(count_ - k > 2 || edges_[std::size_t(c.y) * std::size_t(w_) + std::size_t(c.x)] < 10);
                stampCell(c, edgeBlend, count_ - k);
            }
            if (ctx_.preview())
                ShowPreviewProgress(ctx_, dst_, 199, 198, pass_ == 1 ? 150 + ((gy * size_ + half_) * 50) / h_ : -1);
            if (gx == 1)
                ctx_.Yield();
            if (ctx_.CancelRequested()) {
                ctx_.ReportProgress(101, 100, 1, 1);
                return false;
            }
            if (!ctx_.preview())
                ctx_.ReportProgress(h_ - gy * size_, h_, 2 * pass_, 4);
        }
    }
    return true;
}

void StrokePass::run() {
    // May be 0 or -1 for a painting less than two brushes wide; inCell() then accepts nothing and
    // the cell loops do not run.
    cellColumns_ = w_ / size_ - 1;
    cellRows_ = h_ / size_ - 1;
    // Both passes start from the same sum, so the same settings repeat the same random sequence,
    // and settings with equal sums share one.
    ctx_.rng.setSeed(std::uint32_t(st_.slot(0) + st_.slot(1) + st_.slot(2) + st_.slot(3) + st_.slot(4)));
    edgeMap();
    brushes();
    if (!rasterScan())
        return;
    if (!cells())
        return;
    ctx_.Yield();
}

} // namespace

// A positive direction turns clockwise, 0 or a negative one counter-clockwise. dst is replaced
// before src is read, so the two must be different pictures.
void RotateQuarter(int direction, const Bitmap& src, Bitmap& dst) {
    const int w = src.width(), h = src.height();
    dst = Bitmap(h, w);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = src.row(y);
        for (int x = 0; x < w; ++x) {
            std::uint8_t* d = direction > 0 ? dst.row(x) + std::size_t(h - 1 - y) * 3 : dst.row(w - 1 - x) + std::size_t(y) * 3;
            d[0] = s[x * 3];
            d[1] = s[x * 3 + 1];
            d[2] = s[x * 3 + 2];
        }
    }
}

void ExpressiveStrokePass(const Bitmap& src, Bitmap& dst, int size, int count, int range, int pass,
                          RenderContext& ctx) {
    if (ctx.CancelRequested())
        return;
    // The footprint runs from -half to half - 1, which covers the whole brush just for even sizes;
    // 27 becomes 28.
    if (size % 2 != 0)
        ++size;
    if (src.width() != dst.width() || src.height() != dst.height())
        throw Error("expressive brushstrokes need a photo and a painting of one size");
    // Also keeps run() from dividing by a zero size.
    if (size <= 0 || dst.empty())
        return;
    StrokePass(src, dst, size, count, range, pass, ctx).run();
}

void ExpressivePaint(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    ctx.state.busyStyle = 20;
    if (!ctx.preview())
        ctx.state.busy = true;
    LocalSharpen(src, st.slot(3) / 5, ctx.sourceMeans, &ctx);
    const int size = st.slot(0) / 4 + 15;
    // Uses the size before it is rounded to even: slot 0 at 50 gives size 27, and slot 2 at 50
    // then gives 50 * 729 / 256 = 142. The second pass keeps this count although its brush is
    // smaller.
    const int count = (st.slot(2) * size * size) / 256;
    ExpressiveStrokePass(src, dst, size, count, st.slot(1) / 4 + 98, 1, ctx);
    if (ctx.CancelRequested()) {
        ctx.ReportProgress(101, 100, 4, 4);
        return;
    }
    // Sharpens the first layer before the second pass paints over it; the second pass still takes
    // its colours from src.
    Sharpen3x3(dst);
    if (st.slot(4) > 0)
        ExpressiveStrokePass(src, dst, (size * 100) / 185, count, st.slot(4) / 3 + 25, 2, ctx);
    LocalSharpen(dst, st.slot(3) / 4, ctx.sourceMeans, &ctx);
    ctx.ReportProgress(101, 100, 4, 4);
}

} // namespace limner
