// The manual brush on the 12 MP photo: one dab (the mouse must never lag), the stroke start
// (mask and canvas) and a stroke's end, release to blended result, for a 1000 x 300 region.
#include "BenchPictures.h"

#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "render/ManualBrush.h"

#include <benchmark/benchmark.h>

using namespace limner;

namespace {

void BM_BrushDab199_12MP(benchmark::State& state) {
    const Bitmap& drawing = BenchPhoto12MP();
    ManualBrushStroke stroke;
    stroke.begin(drawing);
    int x = 200;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stroke.dab(x, 1500, 199, 100));
        x = x >= 3800 ? 200 : x + 7;
    }
    // One byte per pixel, kept from dab to dab.
    state.counters["mask_bytes"] = double(stroke.mask().bytes());
}
BENCHMARK(BM_BrushDab199_12MP)->Unit(benchmark::kMicrosecond);

void BM_BrushStrokeStart12MP(benchmark::State& state) {
    const Bitmap& drawing = BenchPhoto12MP();
    ManualBrushStroke stroke;
    stroke.begin(drawing);
    for (auto _ : state) {
        stroke.dab(2000, 1500, 199, 100);
        stroke.begin(drawing);
    }
}
BENCHMARK(BM_BrushStrokeStart12MP)->Unit(benchmark::kMillisecond);

// Two rows of dabs give a box of about 1000 x 300 pixels.
void BrushRegion(ManualBrushStroke& stroke, const Bitmap& drawing) {
    stroke.begin(drawing);
    for (int y : {1100, 1180})
        for (int x = 1100; x <= 1900; x += 10)
            stroke.dab(x, y, 199, 100);
}

void BM_BrushStrokeEnd1000x300(benchmark::State& state, int style) {
    const Bitmap& source = BenchPhoto12MP();
    const StyleSettings settings = DefaultStyleSettings(style);
    Bitmap drawing = source;
    ManualBrushStroke stroke;
    for (auto _ : state) {
        state.PauseTiming();
        BrushRegion(stroke, drawing);
        Rng rng(1);
        RenderState flags;
        flags.busy = true;
        RenderContext ctx(settings, rng, flags);
        state.ResumeTiming();
        const Rect box = stroke.finish(source, drawing, {}, ctx);
        state.counters["box_w"] = box.width();
        state.counters["box_h"] = box.height();
    }
}
BENCHMARK_CAPTURE(BM_BrushStrokeEnd1000x300, style0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BrushStrokeEnd1000x300, style17, 17)->Unit(benchmark::kMillisecond);

} // namespace
