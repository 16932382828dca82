#include "styles/EmergenceTriangles.h"

#include "styles/EmergenceLoop.h"
#include "styles/ShadedTriangle.h"

#include <vector>

namespace limner {

namespace {

TriangleVertex CornerOf(const Bitmap& src, int x, int y) {
    const std::uint8_t* p = src.row(y) + x * 3;
    return {x, y, float(p[2]), float(p[1]), float(p[0])};
}

// One triangle. Small ones are shaded into an S x S patch copied from the canvas at (x0, y0)
// and tested over the patch's window. The patch is not built as a picture: the triangle is
// shaded straight onto the canvas with the patch's coordinates and clipping, the written
// rectangle having been saved first. Pixels the triangle leaves alone add the same amount to
// both error sums, so only the written rectangle is measured; a rejection puts it back.
class TrianglePlacer {
public:
    void operator()(const emergence::Spot& spot, emergence::Run& run) {
        Bitmap& src = run.src;
        Bitmap& dst = run.dst;
        Rng& rng = run.ctx.rng;
        const int w = src.width(), h = src.height();
        const int s = spot.size, half = spot.half, k = s / 16;

        int x1 = spot.x + rng.Random(s - k) + k - half;
        int x2 = spot.x + rng.Random(s - k) + k - half;
        int y1 = spot.y + rng.Random(s - k) + k - half;
        int y2 = spot.y + rng.Random(s - k) + k - half;
        x1 = std::min(std::max(x1, 0), w - 1);
        x2 = std::min(std::max(x2, 0), w - 1);
        y1 = std::min(std::max(y1, 0), h - 1);
        y2 = std::min(std::max(y2, 0), h - 1);
        TriangleVertex a = CornerOf(src, spot.x, spot.y), b = CornerOf(src, x1, y1), c = CornerOf(src, x2, y2);

        if (s > 500) {
            ShadedTriangle(dst, a, b, c);
            return;
        }

        const emergence::Window win = emergence::WindowOf(spot, w, h);
        for (TriangleVertex* v : {&a, &b, &c}) {
            v->x -= win.x0;
            v->y -= win.y0;
        }
        // Everything the triangle can write lies inside the bounding box of its corners (one
        // pixel more on each side covers any rounding of the float edges).
        Rect box{w, h, 0, 0};
        for (const TriangleVertex* v : {&a, &b, &c}) {
            box.left = std::min(box.left, win.x0 + v->x);
            box.top = std::min(box.top, win.y0 + v->y);
            box.right = std::max(box.right, win.x0 + v->x + 1);
            box.bottom = std::max(box.bottom, win.y0 + v->y + 1);
        }
        box.left = std::max(box.left - 1, 0);
        box.top = std::max(box.top - 1, 0);
        box.right = std::min(box.right + 1, w);
        box.bottom = std::min(box.bottom + 1, h);
        Save(dst, box);
        const Rect written = ShadedTriangleAt(dst, win.x0, win.y0, s, s, a, b, c);

        std::int64_t eOld = -std::int64_t(run.abstraction / 8) * s, eNew = 0;
        const int ax = std::max(win.x0, written.left), bx = std::min(win.xe, written.right);
        const int ay = std::max(win.y0, written.top), by = std::min(win.ye, written.bottom);
        for (int y = ay; y < by; ++y) {
            const std::uint8_t* sr = src.row(y);
            const std::uint8_t* dr = dst.row(y);
            const std::uint8_t* old = saved_.data() + std::size_t(y - box.top) * savedStride_;
            for (int x = ax; x < bx; ++x) {
                const std::uint8_t* sp = sr + x * 3;
                const std::uint8_t* d = dr + x * 3;
                const std::uint8_t* o = old + std::size_t(x - box.left) * 3;
                eOld += std::abs(sp[0] - o[0]) + std::abs(sp[1] - o[1]) + std::abs(sp[2] - o[2]);
                eNew += std::abs(sp[0] - d[0]) + std::abs(sp[1] - d[1]) + std::abs(sp[2] - d[2]);
            }
        }
        if (eNew < eOld) {
            run.Accepted();
        } else {
            Restore(dst, box);
            run.Rejected();
        }
    }

private:
    void Save(const Bitmap& dst, const Rect& box) {
        savedStride_ = std::size_t(std::max(box.width(), 0)) * 3;
        saved_.resize(savedStride_ * std::size_t(std::max(box.height(), 0)));
        for (int y = box.top; y < box.bottom; ++y)
            std::copy_n(dst.row(y) + box.left * 3, savedStride_, saved_.data() + std::size_t(y - box.top) * savedStride_);
    }
    void Restore(Bitmap& dst, const Rect& box) const {
        for (int y = box.top; y < box.bottom; ++y)
            std::copy_n(saved_.data() + std::size_t(y - box.top) * savedStride_, savedStride_, dst.row(y) + box.left * 3);
    }

    std::vector<std::uint8_t> saved_;
    std::size_t savedStride_ = 0;
};

} // namespace

void EmergenceTriangles(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    TrianglePlacer placer;
    emergence::RunLevels(src, dst, ctx, 5000, placer);
}

} // namespace limner
