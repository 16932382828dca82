#pragma once

// The stroke styles look for their next spot by drawing random pixels until the painting's red
// there differs enough from the photo's, then work on the window around it. On a large picture
// every such look is a cache miss. The draws to come are known, though: the generator is
// followed some draws ahead, and the pixels it will look at (and the windows of those likely to
// pass) are fetched into the cache meanwhile. Nothing here changes what the styles compute.

#include "imaging/Bitmap.h"
#include "imaging/Rng.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace limner {

class ProbeLookahead {
public:
    // Spots are drawn as (Random(w), Random(h)) and pass when the red of `src` and `painting`
    // differ by at least `minimum`.
    ProbeLookahead(const Bitmap& src, const Bitmap& painting, int minimum)
        : src_(src), painting_(painting), minimum_(minimum) {}

    // The window worked on around a spot (x, y): columns x + dx .. x + dx + width - 1, rows
    // y + dy .. y + dy + height - 1.
    // Large windows take long enough to work on that fetching them ahead gains nothing.
    void setWindow(int dx, int dy, int width, int height) {
        dx_ = dx;
        dy_ = dy;
        width_ = width;
        height_ = width * height <= kMaxPixels ? height : 0;
    }

    // Before each draw of a spot, with the generator as it stands.
    void beforeDraw(const Rng& rng) {
        if (count_ == 0 || rng.seed() != ahead_[head_].seed)
            refill(rng.seed());
        head_ = (head_ + 1) % kDepth;
        --count_;
        push();
        // A spot some draws ahead has arrived by now: if it passes, its window follows.
        const Spot& s = ahead_[(head_ + kWindowAt) % kDepth];
        if (passes(s.x, s.y))
            fetchWindow(s.x, s.y);
    }

private:
    static constexpr int kDepth = 24, kWindowAt = 8, kMaxPixels = 1024;

    struct Spot {
        std::uint32_t seed; // the generator before the spot's draws
        int x, y;
    };

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < src_.width() && y < src_.height(); }
    bool passes(int x, int y) const {
        if (!inside(x, y))
            return false;
        const std::size_t o = 3 * std::size_t(x) + 2;
        return std::abs(src_.row(y)[o] - painting_.row(y)[o]) >= minimum_;
    }

    void refill(std::uint32_t seed) {
        generator_.setSeed(seed);
        head_ = 0;
        count_ = 0;
        while (count_ < kDepth)
            push();
    }

    [[gnu::always_inline]] void push() {
        Spot& s = ahead_[(head_ + count_) % kDepth];
        s.seed = generator_.seed();
        s.x = generator_.Random(src_.width());
        s.y = generator_.Random(src_.height());
        ++count_;
        if (inside(s.x, s.y)) {
            __builtin_prefetch(src_.row(s.y) + 3 * std::size_t(s.x));
            __builtin_prefetch(painting_.row(s.y) + 3 * std::size_t(s.x));
        }
    }

    // Inlined, or the compiler, seeing no effect but prefetches, drops the call.
    [[gnu::always_inline]] void fetchWindow(int x, int y) const {
        const int x0 = std::clamp(x + dx_, 0, src_.width() - 1), x1 = std::clamp(x + dx_ + width_ - 1, 0, src_.width() - 1);
        const int y0 = std::max(y + dy_, 0), y1 = std::min(y + dy_ + height_ - 1, src_.height() - 1);
        for (int row = y0; row <= y1; ++row) {
            FetchRow(src_.row(row), x0, x1);
            FetchRow(painting_.row(row), x0, x1);
        }
    }

    [[gnu::always_inline]] static void FetchRow(const std::uint8_t* p, int x0, int x1) {
        for (std::size_t i = 3 * std::size_t(x0); i <= 3 * std::size_t(x1) + 2; i += 64)
            __builtin_prefetch(p + i);
        __builtin_prefetch(p + 3 * std::size_t(x1) + 2);
    }

    const Bitmap& src_;
    const Bitmap& painting_;
    const int minimum_;
    int dx_ = 0, dy_ = 0, width_ = 0, height_ = 0;
    Rng generator_;
    Spot ahead_[kDepth]{};
    int head_ = 0, count_ = 0;
};

} // namespace limner
