#include "styles/RegionGrowingPaint.h"

#include "imaging/Bitmap.h"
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

class RegionGrower {
public:
    RegionGrower(const Bitmap& src, Bitmap& dst, bool watercolour, RenderContext& ctx)
        : src_(src), dst_(dst), ctx_(ctx), st_(ctx.settings), w_(src.width()), h_(src.height()),
          ground_(GroundFor(watercolour)), shade_(ground_.mean, 2 * st_.slot(4)), watercolour_(watercolour),
          growth_(src, st_.slot(1)) {}

    void run();

private:
    void paintPatch(int x, int y, int r);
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
    const bool watercolour_;
    PatchGrowth growth_;
};

// The patch takes its mean colour shaded by the ground, which is shifted by the seed position
// and the red mean so neighbouring patches do not share one grain.
void RegionGrower::paintPatch(int x, int y, int r) {
    const GrownPatch& patch = growth_.patch(x, y, r);
    const int mr = int(patch.sumR / patch.count), mg = int(patch.sumG / patch.count), mb = int(patch.sumB / patch.count);
    auto paint = [&](const RowSpan& s) {
        const std::uint8_t* g = ground_.row((y + mr + s.row) % kGroundH);
        std::uint8_t* d = dst_.row(s.row) + 3 * std::size_t(s.a);
        for (int c = s.a; c <= s.b; ++c, d += 3) {
            const int t = g[(x + mr + c) % kGroundW];
            d[2] = shade_(mr, t);
            d[1] = shade_(mg, t);
            d[0] = shade_(mb, t);
        }
    };
    for (const RowSpan& s : patch.interior)
        paint(s);
    for (const RowSpan& s : patch.bleed)
        paint(s);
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
        if (!found || growth_.painted() / coverageUnit > limit)
            break;

        const int rmax = std::max({x, w_ - x, y, h_ - y});
        const std::int64_t tolBonus = (i * (p + 1)) / tolDivisor;
        const int r = growth_.grow(x, y, rmax, tolBonus);

        if (!ctx_.preview())
            ctx_.Yield();
        if (ctx_.CancelRequested())
            return;

        if (r >= 4)
            paintPatch(x, y, r);
        else
            growth_.keepMarks();
        if (i % 150 == 0 && showsPane())
            ctx_.ShowPartial(dst_);
        if (i % 33 == 0)
            ctx_.ReportProgress(int(growth_.painted() / progressUnit), 85, 1, 1);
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
