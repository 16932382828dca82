// The pixel primitives on a 12-megapixel picture, one thread. In-place operations work on a
// fresh copy each iteration; the copy is not timed.

#include "BenchPictures.h"

#include "imaging/AutoContrast.h"
#include "imaging/Geometry.h"
#include "imaging/MedianFilter.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/PixelAdjust.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <benchmark/benchmark.h>

#include <span>

using namespace limner;

namespace {

// Times single pixel operations on whole pictures. Operations that change their bitmap go through
// InPlace, which restores the 12 megapixel photo with the timer paused and then times one call of
// the lambda it is given. Operations that write to a separate bitmap have loops of their own and
// read the shared photo directly, with no copy to restore. Parameters are fixed in the code,
// except the median size and the rotation angle, which come from the registrations at the end.
template <class F>
void InPlace(benchmark::State& state, F operation) {
    const Bitmap& photo = BenchPhoto12MP();
    Bitmap work;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the adjustments would pile up, and later iterations would measure a picture
        // already changed many times.
        work = photo;
        state.ResumeTiming();
        operation(work);
        benchmark::DoNotOptimize(work.data());
        // Together with DoNotOptimize on the data pointer, this makes the compiler treat the
        // pixels as read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(photo.width()) * photo.height());
}

void BM_AdjustBrightness(benchmark::State& s) { InPlace(s, [](Bitmap& b) { AdjustBrightness(b, 40); }); }
void BM_AdjustContrast(benchmark::State& s) { InPlace(s, [](Bitmap& b) { AdjustContrast(b, 127, 40); }); }
void BM_AdjustSaturation(benchmark::State& s) { InPlace(s, [](Bitmap& b) { AdjustSaturation(b, 30, nullptr); }); }
// A full-size render: messages are processed after every row, so the rows go through a scratch copy.
void BM_AdjustSaturationFullSize(benchmark::State& s) {
    StyleSettings settings;
    Rng rng;
    RenderState renderState;
    renderState.busy = true;
    RenderContext ctx(settings, rng, renderState);
    ctx.yield = [] {};
    // The lambda holds ctx by reference, which is sound because InPlace returns before ctx goes
    // out of scope. One context serves all iterations.
    InPlace(s, [&](Bitmap& b) { AdjustSaturation(b, 30, &ctx); });
}
void BM_TileContrast(benchmark::State& s) { InPlace(s, [](Bitmap& b) { TileContrast(b, 50, nullptr); }); }
void BM_LocalSharpen(benchmark::State& s) {
    // The means are a default-constructed value, not computed from the photo.
    InPlace(s, [](Bitmap& b) { LocalSharpen(b, 25, ChannelMeans{}, nullptr); });
}
void BM_SelectiveContrast(benchmark::State& s) {
    InPlace(s, [](Bitmap& b) { SelectiveContrast(b, 30, ChannelMeans{}); });
}
void BM_Sharpen3x3(benchmark::State& s) { InPlace(s, [](Bitmap& b) { Sharpen3x3(b); }); }
void BM_SoftBlur(benchmark::State& s) { InPlace(s, [](Bitmap& b) { SoftBlur(b); }); }
void BM_BoxBlur3x3(benchmark::State& s) { InPlace(s, [](Bitmap& b) { BoxBlur3x3(b); }); }
void BM_EqualizeHistogram(benchmark::State& s) { InPlace(s, [](Bitmap& b) { EqualizeHistogram(b, 0.23f); }); }
// The same bitmap is passed for both picture arguments, so the filter runs in place.
void BM_AdaptiveSharpen(benchmark::State& s) { InPlace(s, [](Bitmap& b) { AdaptiveSharpen(b, b, 25); }); }
// A quarter turn swaps width and height, 4000 x 3000 to 3000 x 4000; the copy in InPlace also
// brings back the original shape.
void BM_Rotate90(benchmark::State& s) { InPlace(s, [](Bitmap& b) { Rotate90(b, 90); }); }
void BM_SortBytes(benchmark::State& s) {
    // Sorts the whole pixel buffer as one run of bytes, stride times height, including any padding
    // at the row ends. The count is passed as an int and must fit one: even at 4 bytes per pixel,
    // 4000 x 3000 is 48,000,000.
    InPlace(s, [](Bitmap& b) { SortBytes(std::span(b.data(), b.stride() * std::size_t(b.height())), int(b.stride() * std::size_t(b.height())), true); });
}

void BM_MedianFilter(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    const int size = int(state.range(0));
    for (auto _ : state) {
        // The filter returns a new bitmap, so creating and freeing it are part of the measured
        // time.
        Bitmap m = MedianFilter(photo, size);
        benchmark::DoNotOptimize(m.data());
    }
}

void BM_ResampleBilinear12To3MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    // The size of the destination sets the scale: half of 4000 x 3000 in each direction, so a
    // quarter of the pixels. It is allocated once and overwritten in every iteration.
    Bitmap dst(2000, 1500);
    for (auto _ : state) {
        ResampleBilinear(photo, dst);
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_ResampleBilinear1To12MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto1MP();
    Bitmap dst(4000, 3000);
    for (auto _ : state) {
        ResampleBilinear(photo, dst);
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_RotateByAngle(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    // Starts empty and is kept between iterations, so only the first call receives a bitmap
    // without a size.
    Bitmap dst;
    for (auto _ : state) {
        RotateByAngle(photo, dst, double(state.range(0)), nullptr);
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_ChannelHistograms(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    ChannelHistogram r, g, b;
    for (auto _ : state) {
        ChannelHistograms(photo, r, g, b);
        benchmark::DoNotOptimize(r.data());
    }
}

void BM_CopyImageTile(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    Bitmap dst(2000, 1500);
    for (auto _ : state) {
        CopyImageTile(photo, dst, 2000, 1500, 1, 1);
        benchmark::DoNotOptimize(dst.data());
    }
}

} // namespace

BENCHMARK(BM_AdjustBrightness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustSaturation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustSaturationFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalSharpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectiveContrast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sharpen3x3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftBlur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxBlur3x3)->Unit(benchmark::kMillisecond);
// One run per filter size, all of them odd, so that a window has a centre pixel.
BENCHMARK(BM_MedianFilter)->Arg(3)->Arg(5)->Arg(7)->Arg(9)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyImageTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleBilinear12To3MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleBilinear1To12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);
// The argument is the angle handed to RotateByAngle, converted from integer to double.
BENCHMARK(BM_RotateByAngle)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChannelHistograms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualizeHistogram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdaptiveSharpen)->Unit(benchmark::kMillisecond);
