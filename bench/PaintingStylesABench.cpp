// Watercolour, oil, pixelation, coloured dots, brushstrokes and expressive brushstrokes (styles 8,
// 9, 10, 11, 15, 20) beyond their defaults, which ChainsBench covers (FullSize/N/1MP,
// FullSize/N/12MP, Preview/N): the brushstroke styles at MAX and with a custom brush, and the
// manual-brush region of every style on a 400 x 300 region. Filter with
// --benchmark_filter=PaintingA.
#include "BenchPictures.h"

#include "imaging/Canvas.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "styles/Chains.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace limner;

namespace {

// A round dab with a softer rim, as a user might load.
Bitmap DabBrush() {
    Bitmap image(120, 90, kWhite);
    Canvas c(image);
    c.setPen(MakeColour(110, 110, 110), 6);
    c.setBrush(MakeColour(35, 35, 35));
    c.Ellipse(4, 4, 116, 86);
    return CustomBrushSquare(image);
}

void FullSize(benchmark::State& state, StyleSettings settings, const Bitmap& (*photo)()) {
    const Bitmap& source = photo();
    for (auto _ : state) {
        Rng rng(1);
        RenderState flags;
        flags.busy = true;
        RenderContext ctx(settings, rng, flags);
        Bitmap drawing = source;
        ChainOf(settings.style).fullSize(source, drawing, ctx);
        benchmark::DoNotOptimize(drawing.data());
    }
}

void Region(benchmark::State& state, int style) {
    const Bitmap& photo = BenchPhoto1MP();
    const StyleSettings settings = DefaultStyleSettings(style);
    Bitmap region(400, 300);
    region.copyRect({0, 0, 400, 300}, photo, {300, 200, 700, 500});
    for (auto _ : state) {
        Rng rng(1);
        RenderState flags;
        flags.busy = true;
        RenderContext ctx(settings, rng, flags);
        Bitmap r = region, p = region;
        ChainOf(style).region(r, p, ctx);
        benchmark::DoNotOptimize(p.data());
    }
}

const bool registered = [] {
    StyleSettings max = DefaultStyleSettings(15);
    max.strokesMax = true;
    benchmark::RegisterBenchmark("PaintingA/Brushstrokes/MAX/1MP", FullSize, max, &BenchPhoto1MP)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (int style : {15, 20}) {
        StyleSettings custom = DefaultStyleSettings(style);
        custom.customBrush = true;
        custom.customBrushPicture = DabBrush();
        benchmark::RegisterBenchmark(("PaintingA/CustomBrush/" + std::to_string(style) + "/1MP").c_str(), FullSize,
                                     custom, &BenchPhoto1MP)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    for (int style : {8, 9, 10, 11, 15, 20})
        benchmark::RegisterBenchmark(("PaintingA/Region/" + std::to_string(style)).c_str(), Region, style)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
