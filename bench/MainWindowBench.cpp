// The main window's work that does not need a window: history snapshots, undo, opening a
// picture (decode, both history steps, the means) and the pane background with its shadow.
#include "BenchPictures.h"

#include "imaging/Codecs.h"
#include "resources/BuiltinPictures.h"
#include "session/History.h"
#include "session/MainState.h"
#include "session/PanePainting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace limner;

namespace {

// The 12 MP photo as a camera would have written it, in a file.
const std::string& PhotoFile() {
    static const std::string path = [] {
        std::string p = "/tmp/limner_bench_photo_" + std::to_string(getpid()) + ".jpg";
        std::vector<std::uint8_t> bytes = EncodeJpeg(BenchPhoto12MP(), 90);
        PatchJpegDpi(bytes, 300);
        WriteFileAtomic(p, bytes);
        std::atexit([] { std::remove(PhotoFile().c_str()); });
        return p;
    }();
    return path;
}

void BM_HistorySnapshot12MP(benchmark::State& state) {
    const Bitmap& photo = BenchPhoto12MP();
    for (auto _ : state) {
        History h;
        h.record(kSourceStep, photo, "photo.jpg");
        benchmark::DoNotOptimize(h.memoryUsed());
    }
}
BENCHMARK(BM_HistorySnapshot12MP)->Unit(benchmark::kMillisecond);

void BM_Undo12MP(benchmark::State& state) {
    MainState s;
    s.source = BenchPhoto12MP();
    s.drawing = Bitmap(8, 8);
    SaveToHistory(s, kDrawingStep);
    SaveToHistory(s, kSourceStep);
    SaveToHistory(s, kSourceStep);
    for (auto _ : state) {
        Undo(s); // the source snapshot decoded, the means recomputed
        state.PauseTiming();
        Redo(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Undo12MP)->Unit(benchmark::kMillisecond);

// Open without the window: decode the file, read its dpi, copy it into the drawing and record
// both history steps (the source step also computes the means).
void BM_Open12MPJpegWithTwoSnapshots(benchmark::State& state) {
    const std::string& file = PhotoFile();
    for (auto _ : state) {
        MainState s;
        s.source = ReadPictureFile(file);
        s.pictureDpi = ReadJpegDpi(file);
        s.drawing = s.source;
        SaveToHistory(s, kSourceStep);
        SaveToHistory(s, kDrawingStep);
        benchmark::DoNotOptimize(s.history.position());
    }
}
BENCHMARK(BM_Open12MPJpegWithTwoSnapshots)->Unit(benchmark::kMillisecond);

// The background of a 477 x 548 pane with a picture's shadow, as every pane paint does.
void BM_PaneBackgroundWithShadow(benchmark::State& state) {
    const Bitmap& bg = BuiltinPictures::instance().paneBackgroundCharcoal();
    Bitmap pane(477, 548);
    for (auto _ : state) {
        PaintPaneBackground(pane, bg, {20, 40, 400, 300, true}, true);
        benchmark::DoNotOptimize(pane.data());
    }
}
BENCHMARK(BM_PaneBackgroundWithShadow)->Unit(benchmark::kMillisecond);

} // namespace
