// The merge, vintage and emergence styles, the picture frames and the text overlay, one thread.
// Full-size chains run as the render driver runs them (Busy set); previews on a 200 x 200 crop
// with the dialog on screen.

#include "BenchPictures.h"

#include "finishing/Frames.h"
#include "finishing/TextOverlay.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "styles/Chains.h"

#include <benchmark/benchmark.h>

using namespace limner;

namespace {

// Times the full-size and preview chains of styles 13, 19, 22 and 25, two frame operations and the
// text overlay. The chain benchmarks share two helpers, which get the chain from ChainOf and run
// it on a picture put back to the same pixels before each iteration. One context and one random
// generator, seeded with 1, serve all iterations of a helper call, so the generator is not
// reseeded between them. Picture copies are made with the timer paused or before the loop, so they
// stay out of the results.
void FullSize(benchmark::State& state, int style, const Bitmap& photo) {
    const StyleSettings settings = DefaultStyleSettings(style);
    Rng rng(1);
    RenderState renderState;
    RenderContext ctx(settings, rng, renderState);
    ctx.yield = [] {};
    const FullSizeMethod method = ChainOf(style).fullSize;
    Bitmap drawing;
    for (auto _ : state) {
        state.PauseTiming();
        drawing = photo;
        // Back to the defaults before busy is set, so that a flag changed during the last
        // iteration does not stay on.
        renderState = {};
        renderState.busy = true;
        state.ResumeTiming();
        method(photo, drawing, ctx);
        benchmark::DoNotOptimize(drawing.data());
    }
    // Counts pixels as items: a 4000 x 3000 photo gives 12,000,000 per iteration. The reported
    // rate is then pixels per second, comparable between the 1 and 12 megapixel runs.
    state.SetItemsProcessed(state.iterations() * std::int64_t(photo.width()) * photo.height());
}

void Preview(benchmark::State& state, int style) {
    const StyleSettings settings = DefaultStyleSettings(style);
    Rng rng(1);
    RenderState renderState;
    RenderContext ctx(settings, rng, renderState);
    const Bitmap& photo = BenchPhoto1MP();
    Bitmap crop(200, 200);
    // Both rectangles are 200 x 200 (600 - 400 and 500 - 300), so the pixels are copied one to
    // one.
    crop.copyRect({0, 0, 200, 200}, photo, {400, 300, 600, 500});
    Bitmap s, r(200, 200);
    for (auto _ : state) {
        state.PauseTiming();
        s = crop;
        renderState = {};
        renderState.dialogVisible = true;
        state.ResumeTiming();
        // 400 and 300 repeat the left and top of the crop rectangle above; change them together.
        PreviewFrame frame{s, r, photo, photo, 400, 300};
        ChainOf(style).preview(frame, ctx);
        benchmark::DoNotOptimize(r.data());
    }
}

// BENCHMARK registers a function that takes only the state, so each wrapper fixes a style number
// and, for full size, the photo.
void BM_Merge12MP(benchmark::State& s) { FullSize(s, 13, BenchPhoto12MP()); }
void BM_Vintage12MP(benchmark::State& s) { FullSize(s, 19, BenchPhoto12MP()); }
void BM_Emergence1MP(benchmark::State& s) { FullSize(s, 22, BenchPhoto1MP()); }
void BM_Emergence12MP(benchmark::State& s) { FullSize(s, 22, BenchPhoto12MP()); }
void BM_Emergence2_1MP(benchmark::State& s) { FullSize(s, 25, BenchPhoto1MP()); }
void BM_Emergence2_12MP(benchmark::State& s) { FullSize(s, 25, BenchPhoto12MP()); }
void BM_MergePreview(benchmark::State& s) { Preview(s, 13); }
void BM_VintagePreview(benchmark::State& s) { Preview(s, 19); }
void BM_EmergencePreview(benchmark::State& s) { Preview(s, 22); }
void BM_Emergence2Preview(benchmark::State& s) { Preview(s, 25); }

// A realistic frame around a 12-megapixel drawing that already carries the 150-pixel margin.
void BM_RealisticFrame12MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    FrameSettings frame;
    frame.style = 2;
    // 150 more in each direction, with the photo drawn at 75, 75, leaves 75 black pixels on every
    // side: 4000 x 3000 becomes 4150 x 3150.
    Bitmap drawing(photo.width() + 150, photo.height() + 150, kBlack);
    drawing.draw(photo, 75, 75);
    Bitmap work;
    for (auto _ : state) {
        state.PauseTiming();
        work = drawing;
        state.ResumeTiming();
        AddFrame(work, 2, frame);
        benchmark::DoNotOptimize(work.data());
    }
}

void BM_Triptych12MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    FrameSettings frame;
    Bitmap work;
    for (auto _ : state) {
        state.PauseTiming();
        // Without a fresh copy the second iteration would start from the triptych made by the
        // first.
        work = photo;
        state.ResumeTiming();
        MakeTriptych(work, 150, frame);
        benchmark::DoNotOptimize(work.data());
    }
}

// The text after a render: 24-point text with its shadow at the bottom right of a 12 MP drawing.
void BM_TextOverlay(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    StyleSettings settings;
    settings.addText = true;
    settings.text.text = "Limnerhaven - a drawing";
    settings.text.pointSize = 24;
    // Copied once, before the loop, so the time covers StampText alone. From the second iteration
    // on, the drawing passed in has been stamped before.
    Bitmap work = photo;
    for (auto _ : state)
        StampText(work, photo, settings);
}

} // namespace

// Fixed iteration counts bound the running time of the slow benchmarks; where none is given, the
// library picks the count itself.
BENCHMARK(BM_Merge12MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Vintage12MP)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Emergence1MP)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Emergence12MP)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Emergence2_1MP)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Emergence2_12MP)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VintagePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmergencePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Emergence2Preview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealisticFrame12MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Triptych12MP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextOverlay)->Unit(benchmark::kMillisecond);
