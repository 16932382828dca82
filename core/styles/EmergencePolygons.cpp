#include "styles/EmergencePolygons.h"

#include "styles/EmergenceLoop.h"

#include <array>
#include <vector>

namespace limner {

namespace {

// One polygon: the average colour of its four corners in the photo, filled and outlined. Small
// polygons are drawn into an S x S patch copied from the canvas and kept only when the pixels of
// the patch's window that end up in the polygon's colour move closer to the photo.
//
// The patch is not built as a picture: every corner lies inside the patch, so the patch is the
// canvas with the polygon drawn on it. Pixels of the window the polygon leaves alone but that
// already hold its colour add the same amount to both error sums, so only the polygon's bounding
// box needs to be measured; the canvas there is saved first and put back on rejection.
class PolygonPlacer {
public:
    explicit PolygonPlacer(Bitmap& dst) : canvas_(dst) {}

    void operator()(const emergence::Spot& spot, emergence::Run& run) {
        Bitmap& src = run.src;
        Bitmap& dst = run.dst;
        Rng& rng = run.ctx.rng;
        const int w = src.width(), h = src.height();
        const int s = spot.size, half = spot.half;

        const int x1 = std::clamp(spot.x + rng.Random(s) - half, 0, w - 1);
        const int x2 = std::clamp(spot.x + rng.Random(s) - half, 0, w - 1);
        const int x3 = std::clamp(spot.x + rng.Random(s) - half, 0, w - 1);
        const int y1 = std::clamp(spot.y + rng.Random(s - 7) - half, 0, h - 1);
        const int y2 = std::clamp(spot.y + rng.Random(s) - half, 0, h - 1);
        const int y3 = std::clamp(spot.y + rng.Random(s) - half, 0, h - 1);
        const std::array<Point, 4> points{{{spot.x, spot.y}, {x1, y1}, {x2, y2}, {x3, y3}}};

        std::uint8_t q[3];
        for (int k = 0; k < 3; ++k) {
            int sum = 0;
            for (const Point& p : points)
                sum += src.row(p.y)[p.x * 3 + k];
            q[k] = std::uint8_t(sum >> 2);
        }
        const Colour colour = MakeColour(q[2], q[1], q[0]);
        canvas_.setPen(colour, 1);
        canvas_.setBrush(colour);

        if (s > 500) {
            canvas_.Polygon(points);
            return;
        }

        Rect box{w, h, 0, 0};
        for (const Point& p : points) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x + 1);
            box.bottom = std::max(box.bottom, p.y + 1);
        }
        Save(dst, box);
        canvas_.Polygon(points);

        const emergence::Window win = emergence::WindowOf(spot, w, h);
        const int ax = std::max(win.x0, box.left), bx = std::min(win.xe, box.right);
        const int ay = std::max(win.y0, box.top), by = std::min(win.ye, box.bottom);
        std::int64_t eOld = 0, eNew = 0;
        for (int y = ay; y < by; ++y) {
            const std::uint8_t* sr = src.row(y);
            const std::uint8_t* dr = dst.row(y);
            const std::uint8_t* old = saved_.data() + std::size_t(y - box.top) * savedStride_;
            for (int x = ax; x < bx; ++x) {
                const std::uint8_t* d = dr + x * 3;
                if (d[0] != q[0] || d[1] != q[1] || d[2] != q[2])
                    continue;
                const std::uint8_t* sp = sr + x * 3;
                const std::uint8_t* o = old + std::size_t(x - box.left) * 3;
                eOld += std::abs(sp[0] - o[0]) + std::abs(sp[1] - o[1]) + std::abs(sp[2] - o[2]);
                eNew += std::abs(sp[0] - q[0]) + std::abs(sp[1] - q[1]) + std::abs(sp[2] - q[2]);
            }
        }
        if (eNew < eOld) {
            run.Accepted();
        } else {
            Restore(dst, box);
            run.Rejected();
        }
    }

    void finish(Colour brush) { canvas_.bitmap().setBrush(brush); }

private:
    void Save(const Bitmap& dst, const Rect& box) {
        savedStride_ = std::size_t(box.width()) * 3;
        saved_.resize(savedStride_ * std::size_t(box.height()));
        for (int y = box.top; y < box.bottom; ++y)
            std::copy_n(dst.row(y) + box.left * 3, savedStride_, saved_.data() + std::size_t(y - box.top) * savedStride_);
    }
    void Restore(Bitmap& dst, const Rect& box) const {
        for (int y = box.top; y < box.bottom; ++y)
            std::copy_n(saved_.data() + std::size_t(y - box.top) * savedStride_, savedStride_, dst.row(y) + box.left * 3);
    }

    Canvas canvas_;
    std::vector<std::uint8_t> saved_;
    std::size_t savedStride_ = 0;
};

} // namespace

void EmergencePolygons(Bitmap& src, Bitmap& dst, RenderContext& ctx) {
    const Colour brush = dst.brush();
    PolygonPlacer placer(dst);
    emergence::RunLevels(src, dst, ctx, 4000, placer);
    placer.finish(brush);
}

} // namespace limner
