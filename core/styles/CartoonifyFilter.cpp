#include "styles/CartoonifyFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/PixelAdjust.h"
#include "imaging/PixelMath.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "imaging/Simd.h"
#include "styles/BlockMerging.h"
#include "styles/PatchGrowing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace limner {

namespace {

// The mask colour of the patch being painted (a seed colour never has green 127 and red 255
// together with blue 0 unless the photo holds exactly that colour).
constexpr Colour kMarker = MakeColour(255, 127, 0);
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
        : src_(src), dst_(dst), ctx_(ctx), w_(src.width()), h_(src.height()), mask_(w_, h_), canvas_(mask_),
          rows_(src, false), columns_(src, true), unpainted_(w_, h_), maskRows_(w_, h_), top_(std::size_t(w_)), bottom_(std::size_t(w_)), count_(std::size_t(w_)),
          green_(std::size_t(w_)) {
        canvas_.setBrush(kMarker);
    }

    // False when the render was cancelled.
    bool run();

private:
    int grow(int x, int y, const std::uint8_t* seed, std::int64_t lift);
    void paint(int x, int y, int r, const std::uint8_t* seed);
    // A still unpainted ring pixel close to the seed takes the seed colour in the mask.
    void take(int cx, int cy, const std::uint8_t* seed) {
        std::uint8_t* m = mask_.row(cy) + 3 * cx;
        m[0] = seed[0];
        m[1] = seed[1];
        m[2] = seed[2];
        maskRows_.mark(cx, cy);
    }

    const Bitmap& src_;
    Bitmap& dst_;
    RenderContext& ctx_;
    const int w_, h_;
    Bitmap mask_;
    Canvas canvas_;
    const ChunkedLines rows_, columns_; // the photo by rows and by columns, for the rings' sides
    Unpainted unpainted_;
    MaskRows maskRows_;
    std::int64_t painted_ = 0;
    // Per column of a patch window: first and last marker row and the number of markers.
    std::vector<int> top_, bottom_, count_;
    std::vector<int> green_; // per column, markers (green 127) among five rows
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
        if (!found || painted_ / coverageBlock > limit)
            break;
        std::uint8_t seed[3];
        std::copy_n(src_.row(y) + 3 * x, 3, seed);
        // The tolerance widens as the patches go on, slower in a full-size render.
        const std::int64_t lift = (i * (p + 1)) / (ctx_.state.busy ? 512 : 32);
        const int r = grow(x, y, seed, lift);
        if (hidden)
            ctx_.Yield();
        if (ctx_.CancelRequested())
            return false;
        if (r >= 4)
            paint(x, y, r, seed);
        if (i % 150 == 0 && paintsPane)
            ctx_.ShowPartial(dst_);
        if (i % 33 == 0 && hidden)
            ctx_.ReportProgress(int(painted_ / progressBlock), 85, 1, 3);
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

// Square rings around the seed mark the still unpainted pixels close enough to the seed colour;
// growth stops when the rings' four sides hold only short runs of such pixels. Returns the
// radius where it stopped (the largest radius + 1 when it never did).
int FlatPatches::grow(int x, int y, const std::uint8_t* seed, std::int64_t lift) {
    const int p = ctx_.settings.slot(1);
    const int rmax = std::max({x, w_ - x, y, h_ - y});
    SeedTest near(seed);
    for (int r = 1; r <= rmax; ++r) {
        // Differences never exceed 765, so a larger tolerance admits everything alike.
        near.setTolerance(int(std::min<std::int64_t>(std::max(p / 8, p - r) + 1 + lift, 1000)));
        const int left = std::max(x - r, 0), right = std::min(x + r, w_ - 1);
        const int top = std::max(y - r, 0), bottom = std::min(y + r, h_ - 1);
        int sum = 0;
        if (y - r >= 0)
            sum += VisitSide(unpainted_.rowBits(y - r), rows_, y - r, left, right, near, [&](int cx) { take(cx, y - r, seed); });
        if (y + r <= h_ - 1)
            sum += VisitSide(unpainted_.rowBits(y + r), rows_, y + r, left, right, near, [&](int cx) { take(cx, y + r, seed); });
        if (x - r >= 0)
            sum += VisitSide(unpainted_.columnBits(x - r), columns_, x - r, top, bottom, near, [&](int cy) { take(x - r, cy, seed); });
        if (x + r <= w_ - 1)
            sum += VisitSide(unpainted_.columnBits(x + r), columns_, x + r, top, bottom, near, [&](int cy) { take(x + r, cy, seed); });
        if ((r < 20 && sum <= 3) || (r >= 20 && sum <= 10))
            return r;
    }
    return rmax + 1;
}

void FlatPatches::paint(int x, int y, int r, const std::uint8_t* seed) {
    std::uint8_t* m = mask_.row(y) + 3 * x;
    std::copy_n(seed, 3, m);
    maskRows_.mark(x, y);
    canvas_.FloodFill(x, y, MakeColour(seed[2], seed[1], seed[0]));

    // Mean colour of the marked pixels in the window (the count starts at 1), and per column the
    // first and last marked rows.
    const int x0 = std::max(x - r, 0), x1 = std::min(w_ - 1, x + r);
    const int y0 = std::max(y - r, 0), y1 = std::min(h_ - 1, y + r);
    std::fill(count_.begin() + x0, count_.begin() + x1 + 1, 0);
    std::int64_t sb = 0, sg = 0, sr = 0, n = 1;
    for (int cy = y0; cy <= y1; ++cy) {
        const std::uint8_t* s = src_.row(cy);
        int a = x0, b = x1;
        maskRows_.clip(cy, a, b);
        ForEachMarker(mask_.row(cy), a, b, [&](int cx) {
            sb += s[3 * cx];
            sg += s[3 * cx + 1];
            sr += s[3 * cx + 2];
            ++n;
            if (count_[std::size_t(cx)]++ == 0)
                top_[std::size_t(cx)] = cy;
            bottom_[std::size_t(cx)] = cy;
        });
    }
    // The bounding box as a column-by-column walk finds it: a column (row) below the minimum
    // replaces the minimum, otherwise one above the maximum replaces the maximum, the maxima
    // starting at 1. A single marked pixel therefore leaves the maxima at 1.
    int minX = w_, maxX = 1, minY = h_, maxY = 1;
    auto take = [](int v, int& lo, int& hi) {
        if (v < lo)
            lo = v;
        else if (v > hi)
            hi = v;
    };
    for (int cx = x0; cx <= x1; ++cx) {
        const int k = count_[std::size_t(cx)];
        if (k == 0)
            continue;
        take(cx, minX, maxX);
        take(top_[std::size_t(cx)], minY, maxY);
        if (k > 1) {
            take(cx, minX, maxX);
            take(bottom_[std::size_t(cx)], minY, maxY);
        }
    }
    const std::uint8_t colour[3] = {std::uint8_t(std::min<std::int64_t>(sb / n, 254)),
                                    std::uint8_t(std::min<std::int64_t>(sg / n, 254)),
                                    std::uint8_t(std::min<std::int64_t>(sr / n, 254))};

    // Interior: every marked pixel of the box (kept inside the picture, which the maxima of 1
    // can leave in a one-pixel-wide picture).
    const int bx1 = std::min(maxX, w_ - 1), by1 = std::min(maxY, h_ - 1);
    for (int cy = minY; cy <= by1 && minX <= bx1; ++cy) {
        std::uint8_t* d = dst_.row(cy);
        int a = minX, b = bx1;
        maskRows_.clip(cy, a, b);
        ForEachMarker(mask_.row(cy), a, b, [&](int cx) {
            std::copy_n(colour, 3, d + 3 * cx);
            unpainted_.paint(cx, cy);
            ++painted_;
        });
    }

    // Bleed: unmarked (white) mask pixels inside the box with at least 8 pixels of green 127
    // among their 24 neighbours take the colour too.
    if (maxX - minX >= 4 && maxY - minY >= 4) {
        auto greenRow = [&](int cy, int sign) {
            const std::uint8_t* mr = mask_.row(cy);
            for (int cx = minX; cx <= maxX; ++cx)
                green_[std::size_t(cx)] += sign * (mr[3 * cx + 1] == 127);
        };
        std::fill(green_.begin() + minX, green_.begin() + maxX + 1, 0);
        for (int cy = minY; cy < minY + 4; ++cy)
            greenRow(cy, 1);
        for (int cy = minY + 2; cy <= maxY - 2; ++cy) {
            greenRow(cy + 2, 1);
            const std::uint8_t* mr = mask_.row(cy);
            std::uint8_t* d = dst_.row(cy);
            int around = 0;
            for (int cx = minX; cx < minX + 4; ++cx)
                around += green_[std::size_t(cx)];
            for (int cx = minX + 2; cx <= maxX - 2; ++cx) {
                around += green_[std::size_t(cx + 2)];
                if (around >= 8 && IsWhite(mr + 3 * cx)) {
                    std::copy_n(colour, 3, d + 3 * cx);
                    unpainted_.paint(cx, cy);
                }
                around -= green_[std::size_t(cx - 2)];
            }
            greenRow(cy - 2, -1);
        }
    }

    for (int cy = std::max(y - r - 1, 0); cy <= std::min(y + r, h_ - 1); ++cy)
        maskRows_.whiten(mask_.row(cy), cy, x - r - 1, x + r);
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
        const auto yield = [&ctx] { ctx.Yield(); };
        for (int k = 0; k < kMergeSweeps; ++k) {
            if (hidden)
                ctx.ReportProgress(k, kMergeSweeps - 1, 2, 3);
            merger.sweep(k % 2, kMergeBase, yield);
        }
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
