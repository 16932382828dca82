/*
 * Tracks a countdown from times the caller passes in; interval changes all go through setInterval.
 */
#include "session/DeferredTimer.h"

#include <algorithm>

namespace limner {

bool DeferredTimer::setInterval(int ms, std::int64_t now) {
    ms = std::max(ms, 0);
    if (ms == interval_)
        return false;
    interval_ = ms;
    deadline_ = now + ms;
    return true;
}

void DeferredTimer::increase(int step, int cap, std::int64_t now) {
    // At 500 with step 200 and cap 500, passing through 700 makes the second call see a change.
    setInterval(interval_ + step, now);
    if (interval_ > cap)
        setInterval(cap, now);
}

void DeferredTimer::limit(int cap, std::int64_t now) {
    if (interval_ > cap)
        setInterval(cap, now);
}

void DeferredTimer::fired(std::int64_t now) {
    if (running())
        deadline_ = now + interval_;
}

} // namespace limner
