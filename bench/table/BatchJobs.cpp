// limner_batch_jobs [FILES [MEGAPIXELS [STYLE [ROUNDS]]]]: the command-line batch as a user runs
// it, one whole `limnerhaven --render STYLE --out-dir` process over FILES JPEGs (default 40 of
// 1 MP, style 4), with --jobs 1 and with --jobs equal to the cores. Prints the best wall time of
// each over ROUNDS rounds (default 3), the speed-up, and checks both wrote the same bytes.

#include "TablePictures.h"

#include "imaging/Codecs.h"
#include "imaging/Parallel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs args as a child process and returns its wall time in seconds, from just before the fork
// until waitpid has collected it, so program start-up counts as well. args[0] is the path to
// execute. A run that fails ends the whole benchmark, as its time would mean nothing.
double RunBatch(const std::vector<std::string>& args) {
    // The pointers lead into the strings of args, which outlive the execv; the null added at the
    // end is how execv finds the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0)
            ::dup2(quiet, 2); // the batch's summary
        ::execv(argv[0], argv.data());
        // Reached only when execv failed. _Exit skips the stdio flush, so text the parent had
        // buffered before the fork is not printed a second time.
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child killed by a signal has no exit status, so WIFEXITED is asked first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the batch failed\n");
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 40;
    const double megapixels = argc > 2 ? std::atof(argv[2]) : 1.0;
    const std::string style = argc > 3 ? argv[3] : "4";
    // At least one round, so that out1 exists for the comparison and both best times are real.
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    const int cores = limner::HardwareThreads();

    const fs::path dir = fs::temp_directory_path() / ("limner-batch-jobs-" + std::to_string(::getpid()));
    fs::create_directories(dir / "in");
    int w = 0, h = 0;
    TablePictureSize(megapixels, w, h);
    // One encoded picture serves for every input, so the files cost the same work and only their
    // names differ.
    const std::vector<std::uint8_t> jpeg = limner::EncodeJpeg(TablePicture(TableContent::Detailed, w, h), 90);
    std::vector<std::string> inputs;
    for (int i = 0; i < files; ++i) {
        inputs.push_back((dir / "in" / ("photo" + std::to_string(i) + ".jpg")).string());
        limner::WriteFileAtomic(inputs.back(), jpeg);
    }
    std::printf("%d JPEGs of %dx%d, style %s, %d cores, best of %d rounds\n", files, w, h, style.c_str(), cores,
                rounds);

    double best[2] = {1e30, 1e30};
    const int jobs[2] = {1, cores};
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const fs::path out = dir / ("out" + std::to_string(jobs[k]));
            // Each run starts without old outputs, and the clearing falls outside the timed part.
            fs::remove_all(out);
            std::vector<std::string> args = {LIMNER_PROGRAM, "--render", style, "--out-dir", out.string(),
                                             "--jobs", std::to_string(jobs[k])};
            args.insert(args.end(), inputs.begin(), inputs.end());
            const double s = RunBatch(args);
            best[k] = std::min(best[k], s);
            std::printf("  round %d, --jobs %d: %.2f s\n", r + 1, jobs[k], s);
            std::fflush(stdout);
        }
    bool same = true;
    // The folders hold the files of the last round. The && stops further reading at the first
    // difference.
    for (const auto& e : fs::directory_iterator(dir / "out1"))
        same = same && limner::ReadFileBytes(e.path().string()) ==
                           limner::ReadFileBytes((dir / ("out" + std::to_string(cores)) / e.path().filename()).string());
    std::printf("--jobs 1: %.2f s (%.2f files/s)\n--jobs %d: %.2f s (%.2f files/s)\nspeed-up %.2fx; outputs %s\n",
                best[0], files / best[0], cores, best[1], files / best[1], best[0] / best[1],
                same ? "identical" : "DIFFER");
    fs::remove_all(dir);
    return same ? 0 : 1;
}
