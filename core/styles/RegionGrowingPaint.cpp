#include "styles/RegionGrowingPaint.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "styles/PatchGrowing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace limner {

namespace {

// The grounds are read only at x 0..1022 and y 0..766; a row-major copy of that part keeps the
// row loops on consecutive bytes.
constexpr int kGroundW = 1023, kGroundH = 767;

struct Ground {
    std::vector<std::uint8_t> t; // t[y * kGroundW + x] = map[x][y]
    int mean = 0;
    explicit Ground(const TextureMap& map) : t(std::size_t(kGroundW) * kGroundH), mean(map.mean()) {
        for (int y = 0; y < kGroundH; ++y)
            for (int x = 0; x < kGroundW; ++x)
                t[std::size_t(y) * kGroundW + std::size_t(x)] = map.at(x, y);
    }
    const std::uint8_t* row(int y) const { return t.data() + std::size_t(y) * kGroundW; }
};

const Ground& GroundFor(bool watercolour) {
    if (watercolour) {
        static const Ground g(WatercolourTextureMap());
        return g;
    }
    static const Ground g(ImpastoTextureMap());
    return g;
}

// Shade(c, t) = clamp(c + ((Tm - t) * K) div 255, 0, 254): the offset per ground byte.
struct Shader {
    std::array<int, 256> offset{};
    Shader(int mean, int k) {
        for (int t = 0; t < 256; ++t)
            offset[std::size_t(t)] = ((mean - t) * k) / 255;
    }
    std::uint8_t operator()(int c, int t) const {
        const int v = c + offset[std::size_t(t)];
        return std::uint8_t(v < 0 ? 0 : v > 254 ? 254 : v);
    }
};

// The generator's update s -> a * s + c as an affine map, so that the draw of any pixel of a
// column-major sweep can be reached from a row-major one.
struct Advance {
    std::uint32_t a = 1, c = 0;
    std::uint32_t operator()(std::uint32_t s) const { return a * s + c; }
    // This map followed by g.
    Advance then(Advance g) const { return {g.a * a, g.a * c + g.c}; }
};

Advance AdvanceBy(std::uint64_t steps) {
    Advance result, power{134775813u, 1u};
    for (; steps; steps >>= 1) {
        if (steps & 1)
            result = result.then(power);
        power = power.then(power);
    }
    return result;
}

bool IsWhite(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

constexpr Colour kMarker = MakeColour(255, 127, 0);


class RegionGrower {
public:
    RegionGrower(const Bitmap& src, Bitmap& dst, bool watercolour, RenderContext& ctx)
        : src_(src), dst_(dst), ctx_(ctx), st_(ctx.settings), w_(src.width()), h_(src.height()),
          ground_(GroundFor(watercolour)), shade_(ground_.mean, 2 * st_.slot(4)), mask_(w_, h_, kWhite),
          canvas_(mask_), watercolour_(watercolour), rows_(src, false), columns_(src, true), unpainted_(w_, h_), maskRows_(w_, h_),
          top_(std::size_t(w_)), bottom_(std::size_t(w_)), count_(std::size_t(w_)) {
        canvas_.setBrush(kMarker);
    }

    void run();

private:
    // Ring growth around (x, y); returns the radius at which it stopped.
    int grow(int x, int y, const std::uint8_t* seed, int rmax, std::int64_t tolBonus);
    // A ring pixel within the tolerance takes the seed colour in the mask.
    void take(int cx, int cy, const std::uint8_t* seed) {
        std::uint8_t* m = mask_.row(cy) + 3 * std::size_t(cx);
        m[0] = seed[0];
        m[1] = seed[1];
        m[2] = seed[2];
        maskRows_.mark(cx, cy);
    }
    void paintPatch(int x, int y, const std::uint8_t* seed, int r);
    void gapFill();
    void grainAndBrightness();
    void edgeStrokes();

    bool showsPane() const { return ctx_.state.busy && !ctx_.preview(); }

    const Bitmap& src_;
    Bitmap& dst_;
    RenderContext& ctx_;
    const StyleSettings& st_;
    const int w_, h_;
    const Ground& ground_;
    const Shader shade_;
    Bitmap mask_;
    Canvas canvas_;
    const bool watercolour_;
    std::int64_t painted_ = 0;
    const ChunkedLines rows_, columns_; // the source by rows and by columns, for the rings' sides
    Unpainted unpainted_;  // white pixels of dst_
    MaskRows maskRows_;
    // Per column of a patch window: first and last marker row and the number of markers.
    std::vector<int> top_, bottom_, count_;
    std::vector<int> bleedColumns_;
};

int RegionGrower::grow(int x, int y, const std::uint8_t* seed, int rmax, std::int64_t tolBonus) {
    const int p = st_.slot(1);
    SeedTest near(seed);
    for (int r = 1; r <= rmax; ++r) {
        // Differences never exceed 765, so a larger tolerance admits everything alike.
        near.setTolerance(int(std::min<std::int64_t>(std::max(p / 8, p - r) + 1 + tolBonus, 1000)));
        const int x0 = std::max(x - r, 0), x1 = std::min(x + r, w_ - 1);
        const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h_ - 1);
        int sum = 0;
        if (y - r >= 0)
            sum += VisitSide(unpainted_.rowBits(y - r), rows_, y - r, x0, x1, near, [&](int c) { take(c, y - r, seed); });
        if (y + r <= h_ - 1)
            sum += VisitSide(unpainted_.rowBits(y + r), rows_, y + r, x0, x1, near, [&](int c) { take(c, y + r, seed); });
        if (x - r >= 0)
            sum += VisitSide(unpainted_.columnBits(x - r), columns_, x - r, y0, y1, near, [&](int row) { take(x - r, row, seed); });
        if (x + r <= w_ - 1)
            sum += VisitSide(unpainted_.columnBits(x + r), columns_, x + r, y0, y1, near, [&](int row) { take(x + r, row, seed); });
        if ((r < 20 && sum <= 3) || (r >= 20 && sum <= 10))
            return r;
    }
    return rmax + 1;
}

void RegionGrower::paintPatch(int x, int y, const std::uint8_t* seed, int r) {
    std::uint8_t* m0 = mask_.row(y) + std::size_t(x) * 3;
    m0[0] = seed[0];
    m0[1] = seed[1];
    m0[2] = seed[2];
    maskRows_.mark(x, y);
    canvas_.FloodFill(x, y, MakeColour(seed[2], seed[1], seed[0]));

    // Mean colour of the marker pixels in the window (the count starts at 1), and per column the
    // first and last marker rows; only the stretch of each row that holds colour is searched.
    const int bx0 = std::max(x - r, 0), bx1 = std::min(w_ - 1, x + r);
    const int by0 = std::max(y - r, 0), by1 = std::min(h_ - 1, y + r);
    std::fill(count_.begin() + bx0, count_.begin() + bx1 + 1, 0);
    std::int64_t sumR = 0, sumG = 0, sumB = 0, count = 1;
    for (int row = by0; row <= by1; ++row) {
        int a = bx0, b = bx1;
        maskRows_.clip(row, a, b);
        const std::uint8_t* s = src_.row(row);
        ForEachMarker(mask_.row(row), a, b, [&](int c) {
            sumR += s[3 * c + 2];
            sumG += s[3 * c + 1];
            sumB += s[3 * c];
            ++count;
            if (count_[std::size_t(c)]++ == 0)
                top_[std::size_t(c)] = row;
            bottom_[std::size_t(c)] = row;
        });
    }
    // The bounding box as a column-by-column walk finds it: a column (row) below the minimum
    // replaces the minimum, otherwise one above the maximum replaces the maximum, the maxima
    // starting at 1. A single marker pixel therefore leaves the maxima at 1.
    int minX = w_, maxX = 1, minY = h_, maxY = 1;
    auto take = [](int v, int& lo, int& hi) {
        if (v < lo)
            lo = v;
        else if (v > hi)
            hi = v;
    };
    for (int c = bx0; c <= bx1; ++c) {
        const int k = count_[std::size_t(c)];
        if (k == 0)
            continue;
        take(c, minX, maxX);
        take(top_[std::size_t(c)], minY, maxY);
        if (k > 1) {
            take(c, minX, maxX);
            take(bottom_[std::size_t(c)], minY, maxY);
        }
    }
    const int mr = int(sumR / count), mg = int(sumG / count), mb = int(sumB / count);

    // Interior: marker pixels take the mean shaded by the ground, which is shifted by the seed
    // position and the red mean so neighbouring patches do not share one grain.
    auto paint = [&](std::uint8_t* d, int c, int row) {
        const int t = ground_.row((y + mr + row) % kGroundH)[(x + mr + c) % kGroundW];
        d[2] = shade_(mr, t);
        d[1] = shade_(mg, t);
        d[0] = shade_(mb, t);
    };
    // The box tracking can name a last column or row of 1 beyond a one-pixel-wide picture.
    const int px1 = std::min(maxX, w_ - 1), py1 = std::min(maxY, h_ - 1);
    for (int row = minY; row <= py1; ++row) {
        int a = minX, b = px1;
        maskRows_.clip(row, a, b);
        std::uint8_t* d = dst_.row(row);
        ForEachMarker(mask_.row(row), a, b, [&](int c) {
            paint(d + c * 3, c, row);
            unpainted_.paint(c, row);
            ++painted_;
        });
    }

    // Bleed: free mask pixels with at least 8 pixels of green 127 around them in a 5 x 5
    // window take the patch colour too. Counted with sliding column sums of the window.
    const int cx0 = minX + 2, cx1 = maxX - 2, cy0 = minY + 2, cy1 = maxY - 2;
    if (cx0 <= cx1 && cy0 <= cy1) {
        const int span = cx1 - cx0 + 5; // columns cx0 - 2 .. cx1 + 2
        bleedColumns_.assign(std::size_t(span), 0);
        auto addRow = [&](int row, int sign) {
            const std::uint8_t* m = mask_.row(row) + std::size_t(cx0 - 2) * 3;
            for (int i = 0; i < span; ++i)
                bleedColumns_[std::size_t(i)] += sign * (m[i * 3 + 1] == 127);
        };
        for (int row = cy0 - 2; row <= cy0 + 1; ++row)
            addRow(row, 1);
        for (int row = cy0; row <= cy1; ++row) {
            addRow(row + 2, 1);
            const std::uint8_t* m = mask_.row(row);
            std::uint8_t* d = dst_.row(row);
            const int* col = bleedColumns_.data();
            int window = col[0] + col[1] + col[2] + col[3];
            for (int c = cx0; c <= cx1; ++c) {
                const int i = c - cx0;
                window += col[i + 4];
                // The centre is white, so it never counts itself.
                if (window >= 8 && IsWhite(m + c * 3)) {
                    paint(d + c * 3, c, row);
                    unpainted_.paint(c, row);
                }
                window -= col[i];
            }
            addRow(row - 2, -1);
        }
    }

    for (int row = std::max(y - r - 1, 0); row <= std::min(y + r, h_ - 1); ++row)
        maskRows_.whiten(mask_.row(row), row, x - r - 1, x + r);
}

void RegionGrower::gapFill() {
    for (int row = 0; row < h_; ++row) {
        const std::uint8_t* s = src_.row(row);
        std::uint8_t* d = dst_.row(row);
        const std::uint8_t* g = ground_.row(row % kGroundH);
        for (int c = 0; c < w_; ++c) {
            std::uint8_t* p = d + c * 3;
            if (!IsWhite(p))
                continue;
            const int t = g[c % kGroundW];
            const std::uint8_t* q = s + c * 3;
            p[2] = shade_(q[2], t);
            p[1] = shade_(q[1], t);
            p[0] = shade_(q[0], t);
        }
    }
}

// One draw per pixel, column by column. The sweep runs row by row for the cache: the draw of
// pixel (x, y) is the (x * H + y + 1)-th from the start, reached by jumping the generator.
void RegionGrower::grainAndBrightness() {
    const int shift = 127 - st_.slot(3);
    const std::uint32_t seed0 = ctx_.rng.seed();
    const std::uint64_t total = std::uint64_t(w_) * std::uint64_t(h_);
    if (watercolour_) {
        const Advance column = AdvanceBy(std::uint64_t(h_));
        Advance toRow = AdvanceBy(1);
        const Advance down = AdvanceBy(1);
        for (int row = 0; row < h_; ++row, toRow = toRow.then(down)) {
            std::uint32_t s = toRow(seed0);
            std::uint8_t* d = dst_.row(row);
            for (int c = 0; c < w_; ++c, s = column(s)) {
                std::uint8_t* p = d + c * 3;
                const int g = (p[2] + p[1] + p[0]) >> 5;
                const int n = g + int((std::uint64_t(s) * std::uint32_t(g >> 2)) >> 32) - shift;
                p[2] = ClampByte(p[2] + n);
                p[1] = ClampByte(p[1] + n);
                p[0] = ClampByte(p[0] + n);
            }
        }
    } else {
        // No grain: every draw has range 0, only the brightness offset moves the pixels.
        for (int row = 0; row < h_; ++row) {
            std::uint8_t* d = dst_.row(row);
            for (int i = 0; i < w_ * 3; ++i)
                d[i] = ClampByte(d[i] - shift);
        }
    }
    ctx_.rng.setSeed(AdvanceBy(total)(seed0));
}

void RegionGrower::edgeStrokes() {
    for (int row = 0; row + 1 < h_; ++row) {
        const std::uint8_t* s = src_.row(row);
        const std::uint8_t* below = src_.row(row + 1);
        std::uint8_t* d = dst_.row(row);
        for (int c = 0; c + 1 < w_; ++c) {
            const std::uint8_t* p = s + c * 3;
            const std::uint8_t* right = p + 3;
            const std::uint8_t* down = below + c * 3;
            int e = 0;
            for (int k = 0; k < 3; ++k)
                e += std::abs(p[k] - right[k]) + std::abs(p[k] - down[k]);
            e /= 4;
            const int lum = (p[0] + p[1] + p[2]) / 3;
            const int dark = std::min(((356 - lum) * e) / 256, 65);
            if (dark >= 5) {
                std::uint8_t* q = d + c * 3;
                q[2] = ClampByte(q[2] - dark);
                q[1] = ClampByte(q[1] - dark);
                q[0] = ClampByte(q[0] - dark);
            }
        }
    }
}

void RegionGrower::run() {
    dst_ = Bitmap(w_, h_, kWhite);
    if (showsPane())
        ctx_.ShowPartial(dst_);
    ctx_.ReportProgress(0, 85, 1, 1);

    const std::int64_t area = std::int64_t(w_) * h_;
    // Pictures under 140 (or 100) pixels would divide by zero: one pixel then counts as a share.
    const std::int64_t coverageUnit = std::max<std::int64_t>(area / 140, 1);
    const std::int64_t progressUnit = std::max<std::int64_t>(area / 100, 1);
    const int limit = st_.slot(0) / 2;
    const int p = st_.slot(1);
    const int tolDivisor = ctx_.state.busy ? 512 : 32;
    const std::int64_t iterations = (std::int64_t(w_) + h_) * 100;

    for (std::int64_t i = 0; i <= iterations; ++i) {
        int x = 0, y = 0;
        bool found = false;
        for (int attempt = 0; attempt < 151; ++attempt) {
            x = ctx_.rng.Random(w_ - 1);
            y = ctx_.rng.Random(h_ - 1);
            const std::uint8_t* s = src_.row(y) + std::size_t(x) * 3;
            if (IsWhite(dst_.row(y) + std::size_t(x) * 3) && (s[0] < 250 || s[1] < 250 || s[2] < 250)) {
                found = true;
                break;
            }
        }
        if (!found || painted_ / coverageUnit > limit)
            break;

        const std::uint8_t* sp = src_.row(y) + std::size_t(x) * 3;
        const std::uint8_t seed[3] = {sp[0], sp[1], sp[2]};
        const int rmax = std::max({x, w_ - x, y, h_ - y});
        const std::int64_t tolBonus = (i * (p + 1)) / tolDivisor;
        const int r = grow(x, y, seed, rmax, tolBonus);

        if (!ctx_.preview())
            ctx_.Yield();
        if (ctx_.CancelRequested())
            return;

        if (r >= 4)
            paintPatch(x, y, seed, r);
        if (i % 150 == 0 && showsPane())
            ctx_.ShowPartial(dst_);
        if (i % 33 == 0)
            ctx_.ReportProgress(int(painted_ / progressUnit), 85, 1, 1);
    }

    gapFill();
    ctx_.ReportProgress(85, 85, 1, 1);
    grainAndBrightness();
    edgeStrokes();
    AdjustSaturation(dst_, (st_.slot(2) - 50) * 2, &ctx_);
    if (showsPane())
        ctx_.ShowPartial(dst_);
    ctx_.state.busy = false;
}

} // namespace

void RegionGrowingPaint(const Bitmap& src, Bitmap& dst, std::string_view name, RenderContext& ctx) {
    if (src.empty()) {
        // Nothing to seed or paint (an empty manual-brush region).
        dst = Bitmap(src.width(), src.height());
        ctx.state.busy = false;
        return;
    }
    RegionGrower(src, dst, name == kWatercolourName, ctx).run();
}

} // namespace limner
