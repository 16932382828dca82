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

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace limner {

namespace {

constexpr std::int64_t kBudgetCap = 700000000;
constexpr Colour kPaperColour = MakeColour(255, 255, 245);

// The stamp's paint pixels (red below 250), row by row, each row sorted by column.
class StampPixels {
public:
    struct Pixel {
        int i, a; // column and red value
    };

    void build(const Bitmap& brush) {
        pixels_.clear();
        rowStart_.assign(std::size_t(brush.height()) + 1, 0);
        for (int j = 0; j < brush.height(); ++j) {
            rowStart_[std::size_t(j)] = pixels_.size();
            const std::uint8_t* r = brush.row(j);
            for (int i = 0; i < brush.width(); ++i)
                if (r[i * 3 + 2] < 250)
                    pixels_.push_back({i, r[i * 3 + 2]});
        }
        rowStart_[std::size_t(brush.height())] = pixels_.size();
    }

    // The paint pixels of row j with lo <= i <= hi.
    std::pair<const Pixel*, const Pixel*> row(int j, int lo, int hi) const {
        const Pixel* b = pixels_.data() + rowStart_[std::size_t(j)];
        const Pixel* e = pixels_.data() + rowStart_[std::size_t(j) + 1];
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
    bool stroke(int x, int y);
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
};

// Draws positions until the painting's red differs from the photo's by at least the precision.
bool StrokePainter::findPosition(int& x, int& y) {
    const std::int64_t bound = 16 * std::int64_t(w_) * h_ + 1000;
    for (std::int64_t tries = 0; tries < bound; ++tries) {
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
    stamp_.build(brush_);
    ctx_.Yield();
    if (!ctx_.preview())
        ctx_.ReportProgress(s0_ - s_, s0_ - minPos_, 2, 2);
}

// One stroke at (x, y): the patch under the stamp tinted with the photo's mean there, laid on
// the painting when it brings the painting closer to the photo. Returns whether it was kept.
bool StrokePainter::stroke(int x, int y) {
    const int bw = brush_.width(), bh = brush_.height();
    const int ox = x - hw_, oy = y - hh_; // image position of brush pixel (0, 0)
    // Brush columns and rows whose image point lies strictly inside the picture.
    const int iLo = std::max(0, 1 - ox), iHi = std::min(bw - 1, w_ - 2 - ox);
    const int jLo = std::max(0, 1 - oy), jHi = std::min(bh - 1, h_ - 2 - oy);

    std::int64_t sr = 0, sg = 0, sb = 0, n = 0;
    for (int j = jLo; j <= jHi; ++j) {
        const std::uint8_t* s = src_.row(oy + j);
        auto [b, e] = stamp_.row(j, iLo, iHi);
        n += e - b;
        for (; b < e; ++b) {
            const std::uint8_t* p = s + (ox + b->i) * 3;
            sb += p[0];
            sg += p[1];
            sr += p[2];
        }
    }
    const int mr = n > 0 ? int(sr / n) : 0, mg = n > 0 ? int(sg / n) : 0, mb = n > 0 ? int(sb / n) : 0;

    const int pw = patch_.width(), ph = patch_.height();
    patch_.copyRect({0, 0, pw, ph}, dst_, {x - hw_, y - hh_, x + hw_, y + hh_});

    const int tiHi = std::min(pw, bw) - 2, tjHi = std::min(ph, bh) - 2;
    for (int j = 1; j <= tjHi; ++j) {
        std::uint8_t* q = patch_.row(j);
        auto [b, e] = stamp_.row(j, 1, tiHi);
        for (; b < e; ++b) {
            std::uint8_t* p = q + b->i * 3;
            const int a = b->a;
            p[2] = std::uint8_t((p[2] * a + (255 - a) * mr) >> 8);
            p[1] = std::uint8_t((p[1] * a + (255 - a) * mg) >> 8);
            p[0] = std::uint8_t((p[0] * a + (255 - a) * mb) >> 8);
        }
    }

    // Errors before and after over the same strictly inside paint pixels (the patch has the
    // brush's size); the error before leaves out the last column and row of an odd stamp.
    std::int64_t before = firstPhase_ ? 300000 : -std::int64_t(255 - st_.slot(4)) * hw_;
    std::int64_t after = 0;
    const int oldI = 2 * hw_ - 1, oldJ = 2 * hh_ - 1;
    for (int j = jLo; j <= jHi; ++j) {
        const std::uint8_t* s = src_.row(oy + j);
        const std::uint8_t* d = dst_.row(oy + j);
        const std::uint8_t* q = patch_.row(j);
        auto [b, e] = stamp_.row(j, iLo, iHi);
        const bool oldRow = j <= oldJ;
        for (; b < e; ++b) {
            const int o = (ox + b->i) * 3, t = b->i * 3;
            after += std::abs(s[o] - q[t]) + std::abs(s[o + 1] - q[t + 1]) + std::abs(s[o + 2] - q[t + 2]);
            if (oldRow && b->i <= oldI)
                before += std::abs(s[o] - d[o]) + std::abs(s[o + 1] - d[o + 1]) + std::abs(s[o + 2] - d[o + 2]);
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
    stamp_.build(brush_);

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
            stamp_.build(brush_);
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

void RandomStrokesPaint(Bitmap& src, Bitmap& dst, RenderContext& ctx) { StrokePainter(src, dst, ctx).run(); }

} // namespace limner
