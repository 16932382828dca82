#pragma once

#include <functional>

namespace limner {

// Data-parallel passes of a render. A pass splits its rows into contiguous bands, one per
// thread, each band computed exactly as the single-threaded loop would: the bytes never depend
// on the number of threads. The threads come from the OpenMP runtime, which keeps them between
// passes; renders running side by side on different threads each get their own team.

// The number of threads the calling thread's passes may use: 1 unless a ParallelScope on this
// thread says otherwise. Inside a band it is 1 again, so nested passes run in their band.
int ParallelThreads();

// Lets the passes run on the calling thread use `threads` threads until the scope ends.
class ParallelScope {
public:
    explicit ParallelScope(int threads);
    ~ParallelScope();
    ParallelScope(const ParallelScope&) = delete;
    ParallelScope& operator=(const ParallelScope&) = delete;

private:
    int saved_;
};

// The number of processor cores this process may run on, at least 1.
int HardwareThreads();

// band(first, last) for contiguous bands covering [0, count), on up to ParallelThreads()
// threads (at most one band per `minimum` items). An exception thrown by a band is rethrown
// here once every band has finished.
void ParallelBands(int count, int minimum, const std::function<void(int first, int last)>& band);

// A pass over independent rows [0, count) with a check point after every row: rows(first, last)
// does rows; checkPoint(row), on the calling thread, returns true to stop. On one thread it is
// the plain loop (row, its check point, the next row); on more, a few rows per thread are done
// at once and their check points follow one by one. False when a check point stopped the pass,
// later rows then not begun.
bool RowsWithCheckPoints(int count, const std::function<void(int first, int last)>& rows,
                         const std::function<bool(int row)>& checkPoint);

} // namespace limner
