// The bilateral and median paintings, vivify and the two cartoons (styles 5, 6, 12, 17, 18) at
// their default settings, one thread: full-size chains on 1 and 12 megapixels, preview chains on
// a 200 x 200 crop.

#include "BenchPictures.h"

#include "imaging/ChannelMeans.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "styles/Chains.h"

#include <benchmark/benchmark.h>

using namespace limner;

namespace {

// As in the window: Busy, the dialog hidden, a message loop with nothing to do.
void FullSize(benchmark::State& state, const Bitmap& photo) {
    const int style = int(state.range(0));
    const StyleSettings settings = DefaultStyleSettings(style);
    const FullSizeMethod method = ChainOf(style).fullSize;
    // The fixed seed starts every call of this function from the same random state; the generator
    // is not reseeded between iterations.
    Rng rng(12345);
    // The photo does not change, so its means are computed once, outside the timed loop.
    const ChannelMeans means = ComputeChannelMeans(photo);
    Bitmap drawing;
    for (auto _ : state) {
        state.PauseTiming();
        // The chain draws into this bitmap, so each iteration needs the photo's pixels back; the
        // copy is not timed.
        drawing = photo;
        RenderState renderState;
        renderState.busy = true;
        RenderContext ctx(settings, rng, renderState);
        ctx.sourceMeans = means;
        ctx.yield = [] {};
        state.ResumeTiming();
        method(photo, drawing, ctx);
        benchmark::DoNotOptimize(drawing.data());
    }
}

void BM_PaintingB_FullSize1MP(benchmark::State& state) { FullSize(state, BenchPhoto1MP()); }
void BM_PaintingB_FullSize12MP(benchmark::State& state) { FullSize(state, BenchPhoto12MP()); }

void BM_PaintingB_Preview(benchmark::State& state) {
    const int style = int(state.range(0));
    const StyleSettings settings = DefaultStyleSettings(style);
    const PreviewMethod method = ChainOf(style).preview;
    const Bitmap& photo = BenchPhoto1MP();
    Bitmap crop(200, 200);
    // A 200 x 200 square around the photo's centre: a width of 1200 would give columns 500 to 700.
    // The photo must measure at least 200 pixels each way for the square to lie inside it.
    crop.copyRect({0, 0, 200, 200}, photo, {photo.width() / 2 - 100, photo.height() / 2 - 100,
                                            photo.width() / 2 + 100, photo.height() / 2 + 100});
    // Taken from the whole photo and not from the crop, as in the full-size benchmark.
    const ChannelMeans means = ComputeChannelMeans(photo);
    Rng rng(12345);
    Bitmap result(200, 200);
    for (auto _ : state) {
        // The timer is not paused in this loop, so the crop's copy and the context's set-up count
        // in the result.
        Bitmap s = crop;
        RenderState renderState;
        renderState.dialogVisible = true;
        RenderContext ctx(settings, rng, renderState);
        ctx.sourceMeans = means;
        PreviewFrame frame{s, result, photo, photo};
        method(frame, ctx);
        benchmark::DoNotOptimize(result.data());
    }
}

} // namespace

// The arguments are style numbers, read back through state.range(0); ArgName makes them show as
// style:5 in the benchmark's name.
BENCHMARK(BM_PaintingB_Preview)->ArgName("style")->Arg(5)->Arg(6)->Arg(12)->Arg(17)->Arg(18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintingB_FullSize1MP)->ArgName("style")->Arg(5)->Arg(6)->Arg(12)->Arg(17)->Arg(18)->Unit(benchmark::kMillisecond);
// One iteration per style keeps the run short, so each time is a single sample and not an average.
BENCHMARK(BM_PaintingB_FullSize12MP)->ArgName("style")->Arg(5)->Arg(6)->Arg(12)->Arg(17)->Arg(18)->Unit(benchmark::kMillisecond)->Iterations(1);
