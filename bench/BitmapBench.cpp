/*
 * Times copy-constructing a 4000 x 3000 bitmap and destroying the copy, once per round.
 */
#include "imaging/Bitmap.h"

#include <benchmark/benchmark.h>

using namespace limner;

static void BM_BitmapCopy12MP(benchmark::State& state) {
    Bitmap b(4000, 3000);
    for (auto _ : state) {
        Bitmap c = b;
        benchmark::DoNotOptimize(c.data());
    }
}
BENCHMARK(BM_BitmapCopy12MP)->Unit(benchmark::kMillisecond);
