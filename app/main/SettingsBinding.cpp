/*
 * Carries values between the settings file and the live windows. Install() ties one shared binding
 * to three hooks of the main window: place() sets the geometry, read() applies the other values
 * and remembers the result, and write() lays the windows' present values over that memory and
 * saves it. If read() comes first, it calls place() itself.
 */
#include "main/SettingsBinding.h"

#include "startup/AppWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

namespace limner::app {

// Only a reference to the windows is kept, so they must outlive the binding.
SettingsBinding::SettingsBinding(AppWindows& windows, const QString& path)
    : windows_(windows), path_(path.toStdString()) {}

QString SettingsBinding::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Limnerhaven/Limnerhaven.ini");
}

void SettingsBinding::Install(AppWindows& windows, const QString& path) {
    if (!windows.main)
        return;
    // The three hooks share ownership, so the binding lives as long as one of them does, and all
    // see the same placed_ and kept_.
    auto binding = std::make_shared<SettingsBinding>(windows, path);
    windows.main->hooks().placeWindow = [binding] { binding->place(); };
    windows.main->hooks().readSettings = [binding] { binding->read(); };
    windows.main->hooks().writeSettings = [binding] { binding->write(); };
}

// Starts from the values last read, so whatever no window supplies is passed through; without a
// parameters dialog that includes the texture and the frame switch. The main window must exist.
Settings SettingsBinding::current() {
    Settings s = kept_;
    MainWindow& main = *windows_.main;
    const MainState& state = main.state();
    s.skinNumber = main.action(QStringLiteral("Carbon1"))->isChecked() ? 1 : 2;
    // The frame's corner, as move() takes it: a window put at the desktop's top-left corner keeps
    // its title bar on the screen.
    s.window = {main.x(), main.y(), main.width(), main.height(), main.isMaximized()};
    s.languageName = state.languageName;
    s.openFolder = state.openFolder;
    s.brushFolder = state.brushFolder;
    s.frame = state.frame;
    s.text = state.text;
    if (const auto& dialog = windows_.drawingParameters) {
        s.addFrame = dialog->settings().addFrame;
        s.textureIndex = dialog->textureIndex();
        s.textureStrength = dialog->textureStrength();
    }
    return s;
}

DesktopArea SettingsBinding::desktop() const {
    const MainWindow& main = *windows_.main;
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The whole desktop, as the file's place is checked against it: a window on a second screen
    // stays there.
    const QRect area = screen->availableVirtualGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

void SettingsBinding::place() {
    placed_ = true;
    MainWindow& main = *windows_.main;
    Settings s;
    s.window = {main.x(), main.y(), main.width(), main.height(), false};
    // Kept for comparison: when the file changes none of the four numbers, the window is neither
    // resized nor moved.
    const WindowPlacement before = s.window;
    ReadSettingsFile(path_, s, desktop());
    if (s.window.left != before.left || s.window.top != before.top || s.window.width != before.width ||
        s.window.height != before.height) {
        main.resize(s.window.width, s.window.height);
        main.move(s.window.left, s.window.top);
        main.fitFrameWhenMapped();
    }
    // Added to the present state flags, so the others stay set.
    if (s.window.maximized)
        main.setWindowState(main.windowState() | Qt::WindowMaximized);
}

void SettingsBinding::read() {
    if (!placed_)
        place();
    MainWindow& main = *windows_.main;
    MainState& state = main.state();
    Settings s = current();
    // The style index has its own field in the state; it is put into the frame before reading and
    // copied back out afterwards.
    s.frame.style = state.frameStyleIndex;
    ReadSettingsFile(path_, s, desktop());

    state.skinNumber = s.skinNumber; // the window style follows at the first idle moment
    state.languageName = s.languageName;
    state.openFolder = s.openFolder;
    state.brushFolder = s.brushFolder;
    state.frame = s.frame;
    state.frameStyleIndex = s.frame.style;
    state.text = s.text;
    if (windows_.drawingParameters)
        windows_.drawingParameters->setSavedTexture(s.textureIndex, s.textureStrength);
    kept_ = s;
}

void SettingsBinding::write() {
    windows_.main->renderState().cancelRequested = true;
    try {
        WriteSettingsFile(path_, current());
    } catch (const std::exception&) {
        // Nothing to report: the program closes either way and the old file stays whole.
    }
}

} // namespace limner::app
