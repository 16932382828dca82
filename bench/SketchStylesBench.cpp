// The sketch styles through their chains, one thread: full size at the style's defaults on the
// 1 and 12 megapixel photos, and the preview on a 200 x 200 crop. The message loop is a no-op.

#include "BenchPictures.h"

#include "imaging/Bitmap.h"
#include "imaging/ChannelMeans.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "styles/Chains.h"

#include <benchmark/benchmark.h>

using namespace limner;

namespace {

// Runs the sketch styles' chains at full size and as previews, with the style number taken from
// the benchmark argument. Every iteration gets a fresh picture, flags, context and a generator
// seeded with 1, so iterations repeat the same work. That set-up happens with the timer paused,
// which leaves the chain itself in the measured time. The three registrations at the end share one
// list of styles.
void FullSize(benchmark::State& state, const Bitmap& photo) {
    const int style = int(state.range(0));
    const StyleSettings settings = DefaultStyleSettings(style);
    // Computed once, since the photo stays the same, and handed to each new context below.
    const ChannelMeans means = ComputeChannelMeans(photo);
    Bitmap drawing;
    for (auto _ : state) {
        state.PauseTiming();
        drawing = photo;
        Rng rng(1);
        RenderState renderState;
        renderState.busy = true;
        RenderContext ctx(settings, rng, renderState);
        ctx.sourceMeans = means;
        ctx.yield = [] {};
        state.ResumeTiming();
        ChainOf(style).fullSize(photo, drawing, ctx);
        benchmark::DoNotOptimize(drawing.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(photo.width()) * photo.height());
}

void BM_SketchFullSize1MP(benchmark::State& state) { FullSize(state, BenchPhoto1MP()); }
void BM_SketchFullSize12MP(benchmark::State& state) { FullSize(state, BenchPhoto12MP()); }

void BM_SketchPreview(benchmark::State& state) {
    const int style = int(state.range(0));
    const StyleSettings settings = DefaultStyleSettings(style);
    const Bitmap& photo = BenchPhoto1MP();
    Bitmap crop(200, 200);
    // Cuts 100 pixels to each side of the centre, which gives the crop's 200 x 200 size without
    // scaling. The photo must be at least that large.
    crop.copyRect({0, 0, 200, 200}, photo, {photo.width() / 2 - 100, photo.height() / 2 - 100,
                                            photo.width() / 2 + 100, photo.height() / 2 + 100});
    // R is allocated once and keeps the last result when the next iteration begins; S is refilled
    // from the crop each time.
    Bitmap S, R(200, 200);
    for (auto _ : state) {
        state.PauseTiming();
        S = crop;
        Rng rng(1);
        RenderState renderState;
        renderState.dialogVisible = true;
        RenderContext ctx(settings, rng, renderState);
        PreviewFrame frame{S, R, photo, photo, 0, 0};
        state.ResumeTiming();
        ChainOf(style).preview(frame, ctx);
        benchmark::DoNotOptimize(R.data());
    }
}

// Apply calls this with the benchmark being registered, and each Arg adds one run. A style added
// here is measured in the preview and at both full sizes.
void SketchStyles(benchmark::internal::Benchmark* b) {
    for (int style : {1, 2, 3, 16, 21, 23, 24, 26})
        b->Arg(style);
}

} // namespace

BENCHMARK(BM_SketchPreview)->Apply(SketchStyles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SketchFullSize1MP)->Apply(SketchStyles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SketchFullSize12MP)->Apply(SketchStyles)->Unit(benchmark::kMillisecond)->Iterations(1);
