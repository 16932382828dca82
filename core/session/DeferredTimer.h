#pragma once

#include <cstdint>

namespace limner {

// The one-shot timers the windows use for deferred work: interval 0 means stopped, a handler
// usually stops its own timer first, and a timer left running fires again after its interval.
//
// Setting an interval restarts the countdown only when the value differs from the current one,
// so repeating a setting while it is pending leaves the countdown running: a burst of changes
// that all ask for 500 ms is served once, 500 ms after the first. An increase is two settings
// (current + step, then the cap when that is exceeded), so it always restarts the countdown and
// pushes the deadline back to at most the cap after the last change.
//
// Times are milliseconds on any monotonic clock; the window's timer does the actual waiting.
class DeferredTimer {
public:
    int interval() const { return interval_; }
    bool running() const { return interval_ > 0; }
    // When the timer fires next (meaningful only while running).
    std::int64_t deadline() const { return deadline_; }

    // Returns true when the countdown was restarted or stopped, false when nothing changed.
    bool setInterval(int ms, std::int64_t now);
    // Current + step, then the cap if that exceeds it.
    void increase(int step, int cap, std::int64_t now);
    // Lowers a pending interval to the cap (a setting like any other).
    void limit(int cap, std::int64_t now);
    void stop(std::int64_t now) { setInterval(0, now); }

    // Whether the timer fires at `now`; a firing that the handler does not stop counts the next
    // interval from here.
    bool due(std::int64_t now) const { return running() && now >= deadline_; }
    void fired(std::int64_t now);

private:
    int interval_ = 0;
    std::int64_t deadline_ = 0;
};

} // namespace limner
