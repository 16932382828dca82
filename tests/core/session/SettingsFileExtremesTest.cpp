// Settings files holding numbers at the ends of the integer range (found by fuzzing): the window
// is kept on the desktop without any arithmetic overflowing.

#include "session/SettingsFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace limner;

TEST(SettingsFileExtremes, WindowNumbersAtTheEndsOfTheRangeKeepTheWindowOnTheDesktop) {
    const DesktopArea desktop{0, 0, 1600, 1000};
    const std::string max = std::to_string(INT_MAX), min = std::to_string(INT_MIN);
    const struct {
        std::string left, top, width, height;
        WindowPlacement expected;
    } cases[] = {
        {max, min, max, "5", {0, 0, 1600, 5}},
        {max, max, "800", "600", {0, 0, 1600, 1000}},
        {min, min, "800", "600", {0, 0, 800, 600}},
        {"100", "50", max, max, {0, 0, 1600, 1000}},
        // Far above the desktop with its bottom edge on it: moved to the top, no taller than it.
        {"10", "-2140000000", "800", "2140159088", {10, 0, 800, 1000}},
        {"-500", "-300", "1200", "900", {0, 0, 1200, 900}},
    };
    for (const auto& c : cases) {
        const std::string text = "[Skin number]\r\n1\r\n[Main window size and position]\r\n" + c.left + "\r\n" + c.top +
                                 "\r\n" + c.width + "\r\n" + c.height + "\r\n";
        Settings s;
        SetUnsavedDefaults(s);
        ReadSettings(text, s, desktop);
        EXPECT_EQ(s.window, c.expected) << c.left << " " << c.top << " " << c.width << " " << c.height;
    }
}
