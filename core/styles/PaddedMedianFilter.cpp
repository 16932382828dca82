#include "styles/PaddedMedianFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace limner {

namespace {

// The source with k pixels of padding on every side: the picture at (k, k), its first rows and
// columns repeated in the top and left margins, white to the right and below.
Bitmap Padded(const Bitmap& src, int k) {
    Bitmap a(src.width() + 2 * k, src.height() + 2 * k);
    a.draw(src, 0, 0);
    a.draw(src, 0, k);
    a.draw(src, k, 0);
    a.draw(src, k, k);
    return a;
}

// A running histogram of one channel's window values and the order statistic it tracks:
// `m` is the answer and `below` the number of window values under m.
struct Rank {
    std::array<std::uint16_t, 256> count{};
    int m = 0, below = 0;

    void add(int v) {
        ++count[std::size_t(v)];
        below += v < m;
    }
    void remove(int v) {
        --count[std::size_t(v)];
        below -= v < m;
    }
    // The smallest m with at least q values <= m.
    void settle(int q) {
        while (below >= q) {
            --m;
            below -= count[std::size_t(m)];
        }
        while (below + count[std::size_t(m)] < q) {
            below += count[std::size_t(m)];
            ++m;
        }
    }
};

// One output row: windows of padded rows top .. top + k - 1, padded columns lead + x ...
void FilterRow(const Bitmap& a, int top, int lead, int k, int q, std::uint8_t* out, int width) {
    std::array<const std::uint8_t*, 11> rows{};
    for (int i = 0; i < k; ++i)
        rows[std::size_t(i)] = a.row(top + i);
    Rank rank[3];
    for (int c = lead; c < lead + k; ++c)
        for (int i = 0; i < k; ++i)
            for (int ch = 0; ch < 3; ++ch)
                rank[ch].add(rows[std::size_t(i)][3 * c + ch]);
    for (int x = 0;; ++x) {
        for (int ch = 0; ch < 3; ++ch) {
            rank[ch].settle(q);
            out[3 * x + ch] = std::uint8_t(rank[ch].m);
        }
        if (x + 1 == width)
            break;
        const int gone = 3 * (lead + x), come = 3 * (lead + x + k);
        for (int i = 0; i < k; ++i) {
            const std::uint8_t* r = rows[std::size_t(i)];
            for (int ch = 0; ch < 3; ++ch) {
                rank[ch].remove(r[gone + ch]);
                rank[ch].add(r[come + ch]);
            }
        }
    }
}

} // namespace

void PaddedMedianFilter(const Bitmap& src, Bitmap& dst, int k, int pass, int passes, RenderContext& ctx) {
    k = std::min(std::max(k, 2), 11);
    const int w = src.width(), h = src.height();
    const int q = (k * k - 1) / 2;
    // Window row r and window column c centre on padded (c + k div 2, r + k div 2), which is
    // picture (c - lead, r - lead).
    const int lead = k - k / 2;
    const Bitmap a = Padded(src, k);
    Bitmap out(w, h);
    const bool finished = RowsWithCheckPoints(
        h + k,
        [&](int first, int last) {
            for (int r = first; r < last; ++r) {
                const int y = r - lead;
                if (y >= 0 && y < h && w > 0)
                    FilterRow(a, r, lead, k, q, out.row(y), w);
            }
        },
        [&](int r) {
            ctx.ReportProgress(r, h - k - 1, pass, passes);
            if (!ctx.preview())
                ctx.Yield();
            return ctx.CancelRequested();
        });
    if (!finished)
        return;
    if (dst.width() == w && dst.height() == h) {
        const Colour brush = dst.brush();
        dst = std::move(out);
        dst.setBrush(brush);
    } else {
        dst.draw(out, 0, 0);
    }
}

} // namespace limner
