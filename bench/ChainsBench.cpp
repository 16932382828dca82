// Every built style's chains: full size on the 1 MP and 12 MP photos, preview on a 200 x 200 crop.
// Styles whose rows are still empty are skipped. Filter with e.g. --benchmark_filter='FullSize/0/'.
#include "BenchPictures.h"

#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "render/PreviewRender.h"
#include "styles/Chains.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace limner;

namespace {

// The photo comes as a function, so the picture is built when a benchmark first runs, not when it
// is registered.
void FullSize(benchmark::State& state, int style, const Bitmap& (*photo)()) {
    const Bitmap& source = photo();
    const StyleSettings settings = DefaultStyleSettings(style);
    for (auto _ : state) {
        // The same seed every round gives the chain the same random numbers, so rounds stay
        // comparable.
        Rng rng(1);
        RenderState flags;
        flags.busy = true;
        RenderContext ctx(settings, rng, flags);
        // The chain works on a new copy each time, so no round starts from the last one's result;
        // the copying is part of the measured time.
        Bitmap drawing = source;
        ChainOf(style).fullSize(source, drawing, ctx);
        benchmark::DoNotOptimize(drawing.data());
    }
}

// The same render with its data-parallel passes on `threads` threads; wall time, as the user
// waits it (run under `taskset -c 0,1` to see a two-core machine).
void FullSizeThreads(benchmark::State& state, int style, int threads) {
    const ParallelScope scope(threads);
    FullSize(state, style, &BenchPhoto12MP);
}

void Preview(benchmark::State& state, int style) {
    const Bitmap& source = BenchPhoto1MP();
    const StyleSettings settings = DefaultStyleSettings(style);
    Bitmap result(kPreviewSize, kPreviewSize);
    for (auto _ : state) {
        Rng rng(1);
        RenderState flags;
        flags.dialogVisible = true;
        RenderContext ctx(settings, rng, flags);
        Bitmap image;
        RenderPreview(source, source, CentredPreviewOrigin(source.width(), source.height()), image, result, ctx);
        benchmark::DoNotOptimize(image.data());
    }
}

const bool registered = [] {
    for (int style = 0; style < kStyleCount; ++style) {
        const StyleChain& chain = ChainOf(style);
        const std::string id = std::to_string(style);
        if (chain.preview)
            benchmark::RegisterBenchmark(("Preview/" + id).c_str(), Preview, style)->Unit(benchmark::kMillisecond);
        if (chain.fullSize) {
            benchmark::RegisterBenchmark(("FullSize/" + id + "/1MP").c_str(), FullSize, style, &BenchPhoto1MP)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("FullSize/" + id + "/12MP").c_str(), FullSize, style, &BenchPhoto12MP)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            for (int threads : {1, 2})
                benchmark::RegisterBenchmark(("FullSizeThreads/" + id + "/12MP/" + std::to_string(threads)).c_str(),
                                             FullSizeThreads, style, threads)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(2);
        }
    }
    return true;
}();

} // namespace
