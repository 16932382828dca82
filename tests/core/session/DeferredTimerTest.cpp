#include "session/DeferredTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace limner;

namespace {

// Runs a timer over virtual milliseconds: `actions` happen at their times, the handler stops
// the timer when it fires (as the preview does). Returns the firing times.
std::vector<std::int64_t> Firings(const std::multimap<std::int64_t, std::function<void(DeferredTimer&, std::int64_t)>>& actions,
                              std::int64_t until = 5000) {
    DeferredTimer t;
    std::vector<std::int64_t> fired;
    for (std::int64_t now = 0; now <= until; ++now) {
        auto [first, last] = actions.equal_range(now);
        for (auto it = first; it != last; ++it)
            it->second(t, now);
        if (t.due(now)) {
            fired.push_back(now);
            t.stop(now);
        }
    }
    return fired;
}

auto Set(int ms) {
    return [ms](DeferredTimer& t, std::int64_t now) { t.setInterval(ms, now); };
}
auto Increase(int cap) {
    return [cap](DeferredTimer& t, std::int64_t now) { t.increase(100, cap, now); };
}

} // namespace

TEST(DeferredTimer, RepeatingTheSameIntervalKeepsTheFirstDeadline) {
    // Five slider clicks within half a second: one render, 500 ms after the first.
    EXPECT_EQ(Firings({{0, Set(500)}, {90, Set(500)}, {180, Set(500)}, {270, Set(500)}, {360, Set(500)}}),
              (std::vector<std::int64_t>{500}));
    // A different value restarts the countdown: a style chosen after a slider change.
    EXPECT_EQ(Firings({{0, Set(500)}, {300, Set(100)}}), (std::vector<std::int64_t>{400}));
    // Setting 0 stops it.
    EXPECT_EQ(Firings({{0, Set(500)}, {300, Set(0)}}), std::vector<std::int64_t>{});
    // After firing (stopped) the same value starts it again.
    EXPECT_EQ(Firings({{0, Set(500)}, {700, Set(500)}}), (std::vector<std::int64_t>{500, 1200}));
}

TEST(DeferredTimer, IncreasesPushTheRenderBackUpToTheCap) {
    // Five check-box clicks in quick succession: 100, 200, ..., 500; one render 500 ms after the last.
    EXPECT_EQ(Firings({{0, Increase(500)}, {50, Increase(500)}, {100, Increase(500)}, {150, Increase(500)},
                   {200, Increase(500)}}),
              (std::vector<std::int64_t>{700}));
    // Further clicks at the cap still restart it.
    EXPECT_EQ(Firings({{0, Set(500)}, {300, Increase(500)}, {600, Increase(500)}}), (std::vector<std::int64_t>{1100}));
    // One click on a stopped timer: 100 ms.
    EXPECT_EQ(Firings({{0, Increase(500)}}), (std::vector<std::int64_t>{100}));
    // The texture choice allows 700.
    DeferredTimer t;
    for (int i = 0; i < 9; ++i)
        t.increase(100, 700, i);
    EXPECT_EQ(t.interval(), 700);
    EXPECT_EQ(t.deadline(), 8 + 700);
}

TEST(DeferredTimer, LimitAndRepeatedFiring) {
    DeferredTimer t;
    EXPECT_TRUE(t.setInterval(900, 0));
    EXPECT_FALSE(t.setInterval(900, 10));
    t.limit(700, 20);
    EXPECT_EQ(t.interval(), 700);
    EXPECT_EQ(t.deadline(), 720);
    t.limit(800, 30); // below the cap: untouched
    EXPECT_EQ(t.deadline(), 720);
    // A handler that leaves the timer running is called again one interval later.
    EXPECT_FALSE(t.due(719));
    EXPECT_TRUE(t.due(720));
    t.fired(720);
    EXPECT_EQ(t.deadline(), 1420);
    EXPECT_TRUE(t.setInterval(-5, 800)); // a negative interval stops it
    EXPECT_FALSE(t.running());
}
