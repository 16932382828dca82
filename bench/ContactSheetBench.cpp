// The style overview: the 27 tiles of 200 x 200 pixels from the 12 MP photo on one and on two
// threads (the target is two seconds on a two-core machine), and the sheet's composition.
#include "BenchPictures.h"

#include "parameters/StyleCatalogue.h"
#include "render/ContactSheet.h"

#include <benchmark/benchmark.h>

using namespace limner;

namespace {

void ContactTiles(benchmark::State& state) {
    const ContactSheetInput in = MakeContactSheetInput(BenchPhoto12MP(), nullptr, kContactTileSize, 7);
    const std::atomic<bool> never{false};
    for (auto _ : state) {
        int count = 0;
        RenderContactTiles(in, int(state.range(0)), never, [&count](int, Bitmap&&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(ContactTiles)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void ComposeSheet(benchmark::State& state) {
    const std::vector<Bitmap> tiles(static_cast<std::size_t>(kStyleCount), Bitmap(kContactTileSize, kContactTileSize));
    const std::vector<std::string> names = EnglishStyleNames();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeContactSheet(tiles, names, kContactTileSize).data());
}
BENCHMARK(ComposeSheet)->Unit(benchmark::kMillisecond);

} // namespace
