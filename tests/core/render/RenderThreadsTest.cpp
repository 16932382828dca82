#include "render/RenderDriver.h"

#include "imaging/Bitmap.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace limner;

namespace {

// Small, but tall enough that the row passes split into two bands: gradients, a dark bar, a
// bright disc and grain.
Bitmap Photo() {
    const int w = 72, h = 200;
    Bitmap b(w, h);
    Rng rng(99);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - 40, dy = y - 120;
            int r = 40 + x * 2, g = 30 + y, bl = 120;
            if (dx * dx + dy * dy < 400)
                r = g = bl = 230;
            if (y > 60 && y < 70)
                r = g = bl = 20;
            auto grain = [&](int v) { return std::clamp(v + rng.Random(21) - 10, 0, 255); };
            b.setPixel(x, y, MakeColour(grain(r), grain(g), grain(bl)));
        }
    return b;
}

Bitmap Render(const Bitmap& source, int style, int threads) {
    StyleSettings settings = DefaultStyleSettings(style);
    Rng rng(4242);
    RenderState state;
    RenderContext ctx(settings, rng, state);
    ctx.threads = threads;
    Bitmap drawing = source;
    RenderFullSize(source, drawing, ctx);
    return drawing;
}

bool SameBytes(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), a.stride() * std::size_t(a.height())) == 0;
}

} // namespace

TEST(RenderThreads, EveryStyleGivesTheSameBytesOnOneAndTwoThreads) {
    const Bitmap source = Photo();
    for (int style = 0; style < kStyleCount; ++style)
        EXPECT_TRUE(SameBytes(Render(source, style, 1), Render(source, style, 2))) << "style " << style;
}

// Renders side by side on their own threads, each with two threads of its own, as a batch of
// styles would run: every result matches the one made alone.
TEST(RenderThreads, RendersSideBySideDoNotDisturbEachOther) {
    const Bitmap source = Photo();
    const std::vector<int> styles{5, 7, 17};
    std::vector<Bitmap> alone, together(styles.size());
    for (int style : styles)
        alone.push_back(Render(source, style, 1));
    std::vector<std::thread> workers;
    for (std::size_t k = 0; k < styles.size(); ++k)
        workers.emplace_back([&, k] { together[k] = Render(source, styles[k], 2); });
    for (auto& t : workers)
        t.join();
    for (std::size_t k = 0; k < styles.size(); ++k)
        EXPECT_TRUE(SameBytes(alone[k], together[k])) << "style " << styles[k];
}

TEST(ParallelBands, CoverTheRangeOnceAndPassOnErrors) {
    const ParallelScope scope(3);
    std::vector<int> hits(1000, 0);
    ParallelBands(1000, 10, [&](int first, int last) {
        EXPECT_EQ(ParallelThreads(), 1); // a band runs its own passes on one thread
        for (int i = first; i < last; ++i)
            ++hits[std::size_t(i)];
    });
    EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](int n) { return n == 1; }));
    EXPECT_EQ(ParallelThreads(), 3);
    EXPECT_THROW(ParallelBands(100, 1, [](int first, int) {
                     if (first > 0)
                         throw std::runtime_error("band failed");
                 }),
                 std::runtime_error);
}
