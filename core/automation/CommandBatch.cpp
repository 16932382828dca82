/*
 * Renders pictures without a window, singly or as a batch, and reports how the batch went. The
 * batch settles output names and name clashes first, then starts workers that draw file indices
 * from one atomic counter; each reads, renders and writes its file and keeps an exception as that
 * file's reason. Result slots belong to the worker that took the index, while the progress counts
 * are shared under a mutex with the calling thread, which waits until the last worker has left.
 * Totals are gathered after the join, in input order.
 */
#include "automation/CommandBatch.h"

#include "automation/BatchOutput.h"
#include "automation/Recipe.h"
#include "automation/UserFiles.h"
#include "imaging/ChannelMeans.h"
#include "imaging/Error.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/Textures.h"
#include "render/RenderDriver.h"
#include "session/PictureNames.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include <sys/stat.h>

namespace limner {

namespace {

using Clock = std::chrono::steady_clock;

// "0:07", "12:34", "1:02:03".
std::string Duration(double seconds) {
    // Rounds to the nearest second and keeps negatives at 0: 59.6 becomes 60 and prints as "1:00",
    // 3723 prints as "1:02:03".
    const long s = std::max(0L, long(seconds + 0.5));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

// lstat does not follow a symbolic link, so a link whose target is gone counts as existing too.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

HeadlessRender RenderHeadless(const Bitmap& source, const StyleSettings& settings, std::uint32_t seed, int threads) {
    StyleSettings textured;
    // The settings are copied only when a texture has to be filled in; otherwise `used` refers to
    // the caller's own.
    const bool needsTexture = settings.texture && settings.texturePicture.empty();
    if (needsTexture) {
        textured = settings;
        textured.texturePicture = PaperTextureTile(settings.textureIndex);
    }
    const StyleSettings& used = needsTexture ? textured : settings;
    Rng rng(seed);
    RenderState state;
    RenderContext ctx(used, rng, state);
    ctx.threads = threads;
    ctx.sourceMeans = ComputeChannelMeans(source);
    HeadlessRender result{source, {}};
    RenderFullSize(source, result.drawing, ctx);
    // A render that did not depend on the seed is the same whatever the seed.
    result.recipe = FormatRecipe(used, rng.usedStart() ? std::optional<std::uint32_t>(seed) : std::nullopt);
    return result;
}

BatchReport RunCommandBatch(const CommandBatch& batch, std::ostream* progress) {
    const auto start = Clock::now();
    const int total = int(batch.inputs.size());
    BatchReport report;
    report.total = total;
    if (total == 0)
        return report;

    // An empty folder means the current one, which also keeps folder.back() below valid.
    std::string folder = batch.outputFolder.empty() ? std::string(".") : batch.outputFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw Error("cannot use '" + folder + "' as the output folder: " +
                    (ec ? ec.message() : std::string("it is not a folder")));
    if (folder.back() != '/')
        folder += '/';

    // Two inputs of one file name would write one output: the later ones fail.
    const auto count = static_cast<std::size_t>(total);
    std::vector<std::string> outputs(count), failures(count);
    std::map<std::string, std::size_t> firstOf;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        outputs[i] = BatchOutputPath(folder, batch.inputs[i]);
        // emplace leaves an existing entry alone, so the map keeps the first input of each name:
        // for a/x.jpg and b/x.jpg the second gets the failure, set before the workers start, and
        // is never rendered.
        const auto [it, fresh] = firstOf.emplace(outputs[i], i);
        if (!fresh)
            failures[i] = "its output '" + outputs[i] + "' is also the output of '" + batch.inputs[it->second] + "'";
    }

    // The texture is loaded once here; RenderHeadless then finds it filled in and neither loads it
    // nor copies the settings again for each file.
    StyleSettings settings = batch.settings;
    if (settings.texture && settings.texturePicture.empty())
        settings.texturePicture = PaperTextureTile(settings.textureIndex);
    // N jobs keep N cores busy: one each, or the cores of the jobs there are no pictures for.
    const int jobs = std::clamp(batch.jobs, 1, total);
    // With 8 jobs asked for and 3 pictures, 3 workers run with 8 / 3 = 2 threads each; with 20
    // pictures, 8 workers run with 1 each.
    const int threads = batch.threadsPerRender > 0 ? batch.threadsPerRender : std::max(1, batch.jobs / jobs);

    std::atomic<int> next{0};
    std::mutex lock;
    std::condition_variable finished;
    int done = 0, rendered = 0, workersLeft = jobs;
    // One element per file, written by the one worker that takes the file.
    std::vector<char> skipped(count, 0), written(count, 0);

    auto work = [&] {
        for (int i = next++; i < total; i = next++) {
            const std::size_t k = std::size_t(i);
            bool renderedOne = false;
            if (failures[k].empty()) {
                try {
                    if (batch.skipExisting && Exists(outputs[k])) {
                        // The flags are char because vector<bool> packs its elements into shared
                        // words, which workers on neighbouring files could not write at once
                        // without a lock.
                        skipped[k] = 1;
                    } else {
                        const Bitmap source = ReadUserPicture(batch.inputs[k]);
                        const HeadlessRender r = RenderHeadless(source, settings, batch.seed, threads);
                        renderedOne = true;
                        const BatchWrite w =
                            WriteBatchPicture(r.drawing, outputs[k], batch.inputs[k], !batch.skipExisting, r.recipe);
                        (w == BatchWrite::Written ? written : skipped)[k] = 1;
                    }
                } catch (const std::bad_alloc&) {
                    failures[k] = "out of memory";
                } catch (const std::exception& e) {
                    failures[k] = e.what();
                }
            }
            // Failed and skipped files count as done too; only finished renders feed the time
            // estimate.
            const std::lock_guard<std::mutex> guard(lock);
            ++done;
            rendered += renderedOne;
            finished.notify_one();
        }
        const std::lock_guard<std::mutex> guard(lock);
        --workersLeft;
        finished.notify_one();
    };

    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back(work);

    {
        std::unique_lock<std::mutex> guard(lock);
        while (workersLeft > 0) {
            if (progress) {
                const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
                std::string line = "\r" + std::to_string(done) + "/" + std::to_string(total) + " files, " +
                                   Duration(elapsed) + " elapsed";
                // The average is taken over renders, as skipped files take next to no time: 10 s,
                // 2 rendered and 4 of 10 done gives 5 s times 6, "about 0:30 left".
                if (rendered > 0 && done < total)
                    line += ", about " + Duration(elapsed / rendered * (total - done)) + " left";
                *progress << line << "\033[K" << std::flush;
            }
            // The wait gives up the lock so that workers can report. The one-second limit keeps
            // the elapsed time moving during a long render, and a spurious wake only redraws the
            // line.
            finished.wait_for(guard, std::chrono::seconds(1));
        }
    }
    for (std::thread& t : workers)
        t.join();
    if (progress)
        *progress << "\r\033[K" << std::flush;

    for (std::size_t k = 0; k < std::size_t(total); ++k) {
        if (!failures[k].empty())
            report.failures.emplace_back(batch.inputs[k], failures[k]);
        report.written += written[k];
        report.skipped += skipped[k];
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return report;
}

int ReportBatch(const BatchReport& report, std::ostream& err) {
    err << report.written << " of " << report.total << (report.total == 1 ? " file" : " files") << " rendered";
    if (report.skipped > 0)
        err << ", " << report.skipped << " skipped (already there)";
    if (!report.failures.empty())
        err << ", " << report.failures.size() << " failed";
    err << " (" << Duration(report.seconds) << ")\n";
    // Skipped files do not count against the exit status.
    if (report.failures.empty())
        return 0;
    err << "limnerhaven: these files failed:\n";
    for (const auto& [input, reason] : report.failures)
        err << "  " << input << ": " << reason << "\n";
    return 1;
}

} // namespace limner
