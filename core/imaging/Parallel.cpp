#include "imaging/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(_OPENMP)
#include <omp.h>
#endif

#if defined(__linux__)
#include <sched.h>
#endif

namespace limner {

namespace {

// Per thread, so that independent renders on different threads never share it.
thread_local int tThreads = 1;

} // namespace

int ParallelThreads() { return tThreads; }

ParallelScope::ParallelScope(int threads) : saved_(tThreads) { tThreads = std::max(1, threads); }

ParallelScope::~ParallelScope() { tThreads = saved_; }

int HardwareThreads() {
#if defined(__linux__)
    // The cores this process may run on (a container, taskset or a job scheduler may allow fewer
    // than the machine has).
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void ParallelBands(int count, int minimum, const std::function<void(int, int)>& band) {
    if (count <= 0)
        return;
    const int bands = std::clamp(count / std::max(minimum, 1), 1, tThreads);
    if (bands == 1) {
        band(0, count);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&](int k) {
        const ParallelScope inner(1);
        try {
            band(int(std::int64_t(count) * k / bands), int(std::int64_t(count) * (k + 1) / bands));
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
#if defined(_OPENMP)
#pragma omp parallel for num_threads(bands) schedule(static, 1)
    for (int k = 0; k < bands; ++k)
        run(k);
#else
    // Without OpenMP (the ThreadSanitizer build, which cannot see inside its runtime) each band
    // gets a thread of its own: slower to start, the same bands and bytes.
    std::vector<std::thread> helpers;
    helpers.reserve(std::size_t(bands - 1));
    for (int k = 1; k < bands; ++k)
        helpers.emplace_back(run, k);
    run(0);
    for (std::thread& t : helpers)
        t.join();
#endif
    if (failure)
        std::rethrow_exception(failure);
}

bool RowsWithCheckPoints(int count, const std::function<void(int, int)>& rows,
                         const std::function<bool(int)>& checkPoint) {
    const int chunk = tThreads > 1 ? 16 * tThreads : 1;
    for (int first = 0; first < count; first += chunk) {
        const int last = std::min(first + chunk, count);
        ParallelBands(last - first, 4, [&](int a, int b) { rows(first + a, first + b); });
        for (int row = first; row < last; ++row)
            if (checkPoint(row))
                return false;
    }
    return true;
}

} // namespace limner
