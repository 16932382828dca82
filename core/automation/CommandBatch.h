#pragma once

// Renders without a window: one picture, or many files side by side on worker threads, each
// written as the batch window names and writes its results.

#include "imaging/Bitmap.h"
#include "parameters/StyleSettings.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace limner {

// The seed of a command-line batch when none is given: fixed, so a batch gives the same files
// however it is split over processes, threads or machines.
constexpr std::uint32_t kBatchSeed = 1;

struct HeadlessRender {
    Bitmap drawing;
    std::string recipe; // FormatRecipe of the settings and seed used
};

// The full-size render with frame and text, the generator seeded with `seed`, the data-parallel
// passes on `threads` threads (the bytes do not depend on it). The paper texture is loaded when
// the settings ask for one and hold none.
HeadlessRender RenderHeadless(const Bitmap& source, const StyleSettings& settings, std::uint32_t seed, int threads);

struct CommandBatch {
    StyleSettings settings;
    std::uint32_t seed = kBatchSeed;
    std::vector<std::string> inputs;
    std::string outputFolder;  // created when missing
    int jobs = 1;              // files rendered at once (at most one per file)
    int threadsPerRender = 0;  // 0: one, or jobs / pictures when there are fewer pictures
    bool skipExisting = false; // an existing output is kept and its source not rendered
};

struct BatchReport {
    int total = 0, written = 0, skipped = 0;
    std::vector<std::pair<std::string, std::string>> failures; // input, reason (in input order)
    double seconds = 0;
};

// Renders every input into BatchOutputPath(outputFolder + "/", input) by WriteBatchPicture, the
// recipe in each PNG and JPEG. A failing file (unreadable, not a picture, unwritable output, two
// inputs of one name) is reported and the others go on. With `progress`, a line on it is
// rewritten as files finish and every second: files done of all, time elapsed, time left.
BatchReport RunCommandBatch(const CommandBatch& batch, std::ostream* progress);

// The summary (and the failures, one per line) on `err`; the exit status: 0 when no file
// failed, else 1.
int ReportBatch(const BatchReport& report, std::ostream& err);

} // namespace limner
