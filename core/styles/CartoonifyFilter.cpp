#include "styles/CartoonifyFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "styles/BlockMerging.h"
#include "styles/PatchGrowing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace limner {

namespace {

constexpr int kSeedAttempts = 151;
constexpr int kMergeSweeps = 36;
// Block merging: a pixel joins when (R + G + B) div 30 + 15 exceeds its difference.
constexpr int kMergeBase = 15;

inline bool IsWhite(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Pass 1: patches of mean colour grown from random seeds, then the gaps filled from the photo.
// Every painted channel stays at most 254, so white marks what is still unpainted.
class FlatPatches {
public:
    FlatPatches(const Bitmap& src, Bitmap& dst, RenderContext& ctx)
        : src_(src), dst_(dst), ctx_(ctx), w_(src.width()), h_(src.height()), growth_(src, ctx.settings.slot(1)) {}

    // False when the render was cancelled.
    bool run();

private:
    void paint(int x, int y, int r);

    const Bitmap& src_;
    Bitmap& dst_;
    RenderContext& ctx_;
    const int w_, h_;
    PatchGrowth growth_;
};

bool FlatPatches::run() {
    const StyleSettings& st = ctx_.settings;
    const bool hidden = !ctx_.preview();
    const bool paintsPane = ctx_.state.busy && hidden;
    dst_ = Bitmap(w_, h_);
    if (paintsPane)
        ctx_.ShowPartial(dst_);
    if (hidden)
        ctx_.ReportProgress(0, 85, 1, 3);

    const std::int64_t area = std::int64_t(w_) * h_;
    // Pictures under 140 (or 100) pixels would divide by zero; they count as one block.
    const std::int64_t coverageBlock = std::max<std::int64_t>(area / 140, 1);
    const std::int64_t progressBlock = std::max<std::int64_t>(area / 100, 1);
    const int limit = st.slot(0) / 2;
    const std::int64_t p = st.slot(1);
    const std::int64_t iterations = area > 0 ? (std::int64_t(w_) + h_) * 100 : -1;
    for (std::int64_t i = 0; i <= iterations; ++i) {
        int x = 0, y = 0;
        bool found = false;
        for (int attempt = 0; attempt < kSeedAttempts && !found; ++attempt) {
            x = ctx_.rng.Random(w_ - 1);
            y = ctx_.rng.Random(h_ - 1);
            const std::uint8_t* s = src_.row(y) + 3 * x;
            found = IsWhite(dst_.row(y) + 3 * x) && (s[0] < 250 || s[1] < 250 || s[2] < 250);
        }
        if (!found || growth_.painted() / coverageBlock > limit)
            break;
        // The tolerance widens as the patches go on, slower in a full-size render.
        const std::int64_t lift = (i * (p + 1)) / (ctx_.state.busy ? 512 : 32);
        const int r = growth_.grow(x, y, std::max({x, w_ - x, y, h_ - y}), lift);
        if (hidden)
            ctx_.Yield();
        if (ctx_.CancelRequested())
            return false;
        if (r >= 4)
            paint(x, y, r);
        else
            growth_.keepMarks();
        if (i % 150 == 0 && paintsPane)
            ctx_.ShowPartial(dst_);
        if (i % 33 == 0 && hidden)
            ctx_.ReportProgress(int(growth_.painted() / progressBlock), 85, 1, 3);
    }

    // Gaps take the photo.
    for (int y = 0; y < h_; ++y) {
        std::uint8_t* d = dst_.row(y);
        const std::uint8_t* s = src_.row(y);
        for (int i = 0; i < 3 * w_; i += 3)
            if (IsWhite(d + i))
                for (int c = 0; c < 3; ++c)
                    d[i + c] = std::min<std::uint8_t>(s[i + c], 254);
    }
    if (hidden)
        ctx_.ReportProgress(100, 100, 1, 3);
    return true;
}

// A patch takes the mean photo colour under it.
void FlatPatches::paint(int x, int y, int r) {
    const GrownPatch& patch = growth_.patch(x, y, r);
    const std::uint8_t colour[3] = {std::uint8_t(std::min<std::int64_t>(patch.sumB / patch.count, 254)),
                                    std::uint8_t(std::min<std::int64_t>(patch.sumG / patch.count, 254)),
                                    std::uint8_t(std::min<std::int64_t>(patch.sumR / patch.count, 254))};
    for (const std::vector<RowSpan>* spans : {&patch.interior, &patch.bleed})
        for (const RowSpan& s : *spans) {
            std::uint8_t* d = dst_.row(s.row) + 3 * std::size_t(s.a);
            for (int c = s.a; c <= s.b; ++c, d += 3)
                std::copy_n(colour, 3, d);
        }
}

// Each channel to 0, 12, 24 .. 252 and 255.
void Posterize(Bitmap& bmp) {
    std::uint8_t level[256];
    for (int c = 0; c < 256; ++c)
        level[c] = std::uint8_t(std::min((c / 11) * 12, 255));
    for (int y = 0; y < bmp.height(); ++y) {
        std::uint8_t* p = bmp.row(y);
        for (std::size_t i = 0; i < bmp.stride(); ++i)
            p[i] = level[p[i]];
    }
}

// 3 x 3 mean in place, rows 1 .. H-2 and columns 1 .. W-2 in reading order, each window taking
// the new values above and to the left.
void RunningBlur(Bitmap& bmp) {
    const int w = bmp.width(), h = bmp.height();
    if (w < 3 || h < 3)
        return;
    std::vector<int> vertical(std::size_t(w) * 3);
    for (int y = 1; y <= h - 2; ++y) {
        const std::uint8_t* above = bmp.row(y - 1);
        const std::uint8_t* below = bmp.row(y + 1);
        std::uint8_t* p = bmp.row(y);
        for (int i = 0; i < 3 * w; ++i)
            vertical[std::size_t(i)] = above[i] + below[i];
        for (int c = 0; c < 3; ++c) {
            int left = p[c];
            for (int i = 3 + c; i < 3 * w - 3; i += 3) {
                const int sum = vertical[std::size_t(i - 3)] + vertical[std::size_t(i)] + vertical[std::size_t(i + 3)] +
                                left + p[i] + p[i + 3];
                left = sum / 9;
                p[i] = std::uint8_t(left);
            }
        }
    }
}

// Pass 3: pixels where the blurred photo changes strongly are darkened by twice the change.
// Columns are walked in strips (rows inside a strip), reporting each column as it comes.
void Outlines(const Bitmap& blurred, Bitmap& dst, RenderContext& ctx) {
    const int w = dst.width(), h = dst.height();
    const bool hidden = !ctx.preview();
    if (hidden)
        ctx.ReportProgress(0, w, 3, 3);
    const int threshold = 255 - ctx.settings.slot(3);
    constexpr int kStrip = 16;
    for (int x0 = 1; x0 <= w - 2; x0 += kStrip) {
        const int x1 = std::min(x0 + kStrip - 1, w - 2);
        if (hidden) {
            for (int x = x0; x <= x1; ++x) {
                ctx.ReportProgress(x, w, 3, 3);
                ctx.Yield();
            }
        }
        for (int y = 1; y <= h - 2; ++y) {
            const std::uint8_t* up = blurred.row(y - 1);
            const std::uint8_t* mid = blurred.row(y);
            const std::uint8_t* down = blurred.row(y + 1);
            std::uint8_t* d = dst.row(y);
            for (int i = 3 * x0; i <= 3 * x1; i += 3) {
                int sum = 0;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(up[i + c] - down[i + c]) + std::abs(mid[i + c - 3] - mid[i + c + 3]);
                const int e = std::min(sum / 3, 255);
                if (e > threshold)
                    for (int c = 2; c >= 0; --c)
                        d[i + c] = ClampByte(d[i + c] + 1 - 2 * e);
            }
        }
    }
}

} // namespace

void CartoonifyFilter(const Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const StyleSettings& st = ctx.settings;
    const bool hidden = !ctx.preview();
    {
        FlatPatches patches(src, dst, ctx);
        if (!patches.run())
            return;
    }

    Posterize(dst);

    if (hidden)
        ctx.ReportProgress(0, kMergeSweeps - 1, 2, 3);
    {
        BlockMerger merger(dst);
        // The sweeps go down the picture together: progress counts the steps of that wave.
        const std::int64_t steps = std::max((dst.height() >> 1) - 1, 0) + 2 * (kMergeSweeps - 1);
        std::int64_t step = 0;
        merger.sweeps(kMergeSweeps, kMergeBase, [&] {
            if (hidden)
                ctx.ReportProgress(int(step++ * (kMergeSweeps - 1) / steps), kMergeSweeps - 1, 2, 3);
            ctx.Yield();
        });
        merger.writeBack(dst);
    }
    if (hidden)
        ctx.ReportProgress(100, 100, 2, 3);

    AdjustBrightness(dst, (st.slot(2) - 50) * 2);

    Bitmap blurred = src;
    RunningBlur(blurred);
    Outlines(blurred, dst, ctx);

    TileContrast(dst, 50, &ctx);
    AdjustSaturation(dst, ((st.slot(4) - 127) * 100) / 127, &ctx);
    if (hidden)
        ctx.ReportProgress(101, 100, 3, 3);
    if (ctx.state.busy && hidden)
        ctx.ShowPartial(dst);
    ctx.state.busy = false;
}

} // namespace limner
