// Settings files holding numbers at the ends of the integer range (found by fuzzing), and a
// settings file written onto a full disk.

#include "session/SettingsFile.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

using namespace limner;
using namespace limner::test;

TEST(SettingsFileFaults, WindowNumbersAtTheEndsOfTheRangeKeepTheWindowOnTheDesktop) {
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

TEST(SettingsFileFaults, AFullDiskReportsTheFileAndKeepsTheOldOne) {
    TempDir dir;
    const std::string path = dir.file("Limnerhaven.ini");
    Settings saved;
    SetUnsavedDefaults(saved);
    saved.languageName = "Deutsch";
    WriteSettingsFile(path, saved);
    const std::vector<std::uint8_t> before = Slurp(path);

    Settings changed = saved;
    changed.languageName = "Français";
    for (const auto& [error, reason] : {std::pair{ENOSPC, "no space left on device"}, {EROFS, "read-only file system"}}) {
        SimulateWriteFailure(error, 100);
        try {
            WriteSettingsFile(path, changed);
            ADD_FAILURE() << "written despite " << reason;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot write '" + path + "': " + reason);
        }
        SimulateWriteFailure(0);
        EXPECT_EQ(Slurp(path), before);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"Limnerhaven.ini"});
    }
}
