#pragma once

#include "session/SettingsFile.h"

#include <QString>

#include <string>

namespace limner::app {

struct AppWindows;

// The settings file and the windows that keep its values: the main window (style, place, language,
// folders, frame and text choices) and the drawing-parameters dialog (texture). It is read at the
// main window's first activation and written when the main window closes.
class SettingsBinding {
public:
    SettingsBinding(AppWindows& windows, const QString& path);

    // $XDG_CONFIG_HOME/Limnerhaven/Limnerhaven.ini (~/.config/... without the variable).
    static QString DefaultPath();
    // A binding to that file as the main window's readSettings and writeSettings hooks.
    static void Install(AppWindows& windows, const QString& path = DefaultPath());

    // Puts the main window where the file says, just before it first appears: its frame's
    // top-left corner at lines 4 and 5, its size (menu, tool bar and panes) lines 6 and 7.
    void place();
    // Applies the file (or the defaults when there is none) to the windows; the window's place
    // too when place() has not run.
    void read();
    // Stops a render in flight and writes what the windows hold. Errors are ignored: a settings
    // folder without write access must not keep the program from closing.
    void write();

private:
    Settings current();
    DesktopArea desktop() const;

    AppWindows& windows_;
    std::string path_;
    Settings kept_; // values no window holds survive a run
    bool placed_ = false;
};

} // namespace limner::app
