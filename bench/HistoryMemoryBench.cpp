// Memory over a long session: the undo history filled with snapshots of a 12 megapixel photo
// (every fourth step, as opening and retouching record it) and of a 12 megapixel drawing (the
// other steps, as renders record them). Reported after 50, 200 and 510 steps: the growth of the
// process's resident memory, and the bytes the history keeps in memory and in its spill file.

#include "BenchPictures.h"

#include "imaging/Bitmap.h"
#include "imaging/ChannelMeans.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "session/History.h"
#include "styles/Chains.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include <unistd.h>

using namespace limner;

namespace {

std::int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Pencil sketch of the photo at full size: a drawing as a render leaves it.
const Bitmap& Drawing12MP() {
    static const Bitmap drawing = [] {
        const Bitmap& photo = BenchPhoto12MP();
        const StyleSettings settings = DefaultStyleSettings(0);
        Bitmap d = photo;
        Rng rng(1);
        RenderState renderState;
        RenderContext ctx(settings, rng, renderState);
        ctx.sourceMeans = ComputeChannelMeans(photo);
        ctx.yield = [] {};
        ChainOf(0).fullSize(photo, d, ctx);
        return d;
    }();
    return drawing;
}

void BM_HistoryMemory12MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    const Bitmap& drawing = Drawing12MP();
    for (auto _ : state) {
        History history;
        const std::int64_t before = ResidentBytes();
        for (int step = 1; step <= History::kCapacity; ++step) {
            if (step % 4 == 1)
                history.record(kSourceStep, photo, "photo.jpg");
            else
                history.record(kDrawingStep, drawing, "Pencil sketch 1");
            if (step == 50 || step == 200 || step == History::kCapacity) {
                const std::string at = std::to_string(step);
                state.counters["rss_MB_" + at] = double(ResidentBytes() - before) / (1 << 20);
                state.counters["held_MB_" + at] = double(history.memoryUsed()) / (1 << 20);
                state.counters["spilled_MB_" + at] = double(history.spilledBytes()) / (1 << 20);
            }
        }
        // Undo all the way back reads every snapshot again, the oldest from the spill file.
        Bitmap source = photo, current = drawing;
        while (history.undoAvailable())
            history.undo(source, current);
        benchmark::DoNotOptimize(source.data());
    }
}

} // namespace

BENCHMARK(BM_HistoryMemory12MP)->Iterations(1)->Unit(benchmark::kSecond);
