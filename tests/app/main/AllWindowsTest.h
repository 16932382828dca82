#pragma once

// A fixture with every window as start-up makes them: the main window shown, its dialogs
// answered from a script.

#include "app/main/WindowTestSupport.h"
#include "startup/AppWindows.h"
#include "startup/StartUp.h"

#include <gtest/gtest.h>

namespace limner::app::testing {

class AllWindowsTest : public ::testing::Test {
protected:
    AppWindows windows;
    MainWindow* main = nullptr;
    ScriptedDialogs* dialogs = nullptr;

    void SetUp() override {
        CreateWindows(windows, {});
        main = windows.main.get();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        main->setDialogs(std::move(d));
        main->hooks().firstShow = [] {};
        main->show();
        Spin();
    }

    MainState& state() { return main->state(); }

    // A source and a drawing as opening a picture leaves them: one history step each.
    void usePictures(const Bitmap& source, const Bitmap& drawing) {
        state().source = source;
        state().drawing = drawing;
        main->picturesChanged();
        main->saveToHistory(kSourceStep);
        main->saveToHistory(kDrawingStep);
    }
};

} // namespace limner::app::testing
