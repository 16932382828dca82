/*
 * Draws through a Canvas over one Bitmap made before the timed loop, so creating the picture is
 * not counted. The two shape benchmarks seed their Rng anew each round, which repeats the same
 * work but puts the random-number calls inside the measured time. Item counts turn the times into
 * pixels or shapes per second.
 */
#include "imaging/Bitmap.h"
#include "imaging/Canvas.h"
#include "imaging/Rng.h"

#include <benchmark/benchmark.h>

using namespace limner;

// One flood fill over a whole 12 MP picture; the colours swap every round.
static void BM_CanvasFloodFill12MP(benchmark::State& state) {
    Bitmap b(4000, 3000, kWhite);
    Canvas c(b);
    Colour from = kWhite, to = MakeColour(255, 127, 0);
    for (auto _ : state) {
        c.setBrush(to);
        c.FloodFill(1234, 2345, from);
        // After round one the picture is orange, so the next fill must look for orange and paint
        // white; without the swap it would find no white left to replace.
        std::swap(from, to);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * 12'000'000);
}
BENCHMARK(BM_CanvasFloodFill12MP)->Unit(benchmark::kMillisecond);

// 10000 outlined, filled circles of radius 2..50 at random places, as the coloured dots draw them.
static void BM_CanvasEllipses10000(benchmark::State& state) {
    Bitmap b(2000, 1500, kWhite);
    Canvas c(b);
    for (auto _ : state) {
        Rng rng(1969);
        for (int i = 0; i < 10000; ++i) {
            const int x = rng.Random(2000), y = rng.Random(1500), s = 2 + rng.Random(49);
            const Colour col = MakeColour(rng.Random(256), rng.Random(256), rng.Random(256));
            c.setBrush(col);
            // Flipping two bits in each channel keeps the outline different from the fill: 0
            // becomes 10, 255 becomes 245.
            c.setPenColour(col ^ 0x0A0A0A);
            c.Ellipse(x - s, y - s, x + s, y + s);
        }
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CanvasEllipses10000)->Unit(benchmark::kMillisecond);

// 10000 four-cornered polygons up to 100 pixels across, filled and outlined in one colour.
static void BM_CanvasPolygons10000(benchmark::State& state) {
    Bitmap b(2000, 1500, kBlack);
    Canvas c(b);
    for (auto _ : state) {
        Rng rng(1969);
        for (int i = 0; i < 10000; ++i) {
            const int x = rng.Random(2000), y = rng.Random(1500);
            // The other corners lie -50 to 49 from this one, so they may fall outside the bitmap.
            Point pts[4] = {{x, y}};
            for (int k = 1; k < 4; ++k)
                pts[k] = {x + rng.Random(100) - 50, y + rng.Random(100) - 50};
            const Colour col = MakeColour(rng.Random(256), rng.Random(256), rng.Random(256));
            c.setBrush(col);
            c.setPenColour(col);
            c.Polygon(pts);
        }
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CanvasPolygons10000)->Unit(benchmark::kMillisecond);
