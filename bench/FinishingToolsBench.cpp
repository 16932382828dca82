// The source retouch and the resize: the retouch dialog's preview (150 x 150), "Apply changes" on a
// 12-megapixel source and resampling a 12-megapixel picture to 24 megapixels, on one thread and on
// the four the window would use on a four-core machine.

#include "BenchPictures.h"

#include "finishing/SourceRetouch.h"
#include "imaging/Geometry.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <benchmark/benchmark.h>

using namespace limner;

namespace {

// Median 11, brightness, local sharpening, saturation and five sharpening passes.
const RetouchSettings kFullChain{30, 25, 20, 5, 9};
const ChannelMeans kMeans{116, 149, 69};

void BM_RetouchPreview(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    Bitmap preview;
    for (auto _ : state) {
        CopyRetouchCrop(photo, {1800, 1400}, preview);
        DrawRetouchFrame(preview);
        RetouchPicture(preview, kFullChain, kMeans);
        DrawRetouchFrame(preview);
        benchmark::DoNotOptimize(preview.data());
    }
}

// As the window runs it: Busy, progress reported and events processed at every check point.
// Argument: threads.
void BM_RetouchApply12MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    const ParallelScope threads(int(state.range(0)));
    StyleSettings settings;
    Rng rng;
    RenderState renderState;
    renderState.busy = true;
    RenderContext ctx(settings, rng, renderState);
    ctx.sourceMeans = kMeans;
    int checkPoints = 0;
    ctx.yield = [&] { ++checkPoints; };
    Bitmap result;
    for (auto _ : state) {
        RetouchSource(photo, result, kFullChain, ctx);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["check_points"] = double(checkPoints) / double(state.iterations());
}

// resizesource from 4000 x 3000 to 5657 x 4243: one picture, then the source and the drawing.
// Arguments: pictures, threads.
void BM_Resize12To24MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    const int pictures = int(state.range(0));
    const ParallelScope threads(int(state.range(1)));
    for (auto _ : state) {
        for (int i = 0; i < pictures; ++i) {
            Bitmap resized(5657, 4243);
            ResampleBilinear(photo, resized);
            benchmark::DoNotOptimize(resized.data());
        }
    }
}

} // namespace

BENCHMARK(BM_RetouchPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetouchApply12MP)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resize12To24MP)->Args({1, 1})->Args({2, 1})->Args({2, 4})->Unit(benchmark::kMillisecond);
