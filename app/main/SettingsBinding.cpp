/*
 * Carries settings between a file and the windows that hold them. current() lays the live values
 * over the last set read, read() lets the file change that set and hands it to the windows, and
 * write() saves a newly gathered one. Install ties both to hooks of the main window.
 */
#include "main/SettingsBinding.h"

#include "startup/AppWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

namespace limner::app {

SettingsBinding::SettingsBinding(AppWindows& windows, const QString& path)
    : windows_(windows), path_(path.toStdString()) {}

QString SettingsBinding::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Limnerhaven/Limnerhaven.ini");
}

void SettingsBinding::Install(AppWindows& windows, const QString& path) {
    if (!windows.main)
        return;
    // Both lambdas share ownership, so the binding lives as long as either hook. It holds the
    // windows by reference, so they have to outlive the hooks.
    auto binding = std::make_shared<SettingsBinding>(windows, path);
    windows.main->hooks().readSettings = [binding] { binding->read(); };
    windows.main->hooks().writeSettings = [binding] { binding->write(); };
}

Settings SettingsBinding::current() {
    Settings s = kept_;
    MainWindow& main = *windows_.main;
    const MainState& state = main.state();
    s.skinNumber = main.action(QStringLiteral("Carbon1"))->isChecked() ? 1 : 2;
    // The client area's place: unlike the frame's, it does not depend on when the window manager
    // reports its decorations, so the window comes back exactly where it was.
    const QRect place = main.isMaximized() ? main.normalGeometry() : main.geometry();
    s.window = {place.x(), place.y(), place.width(), place.height(), main.isMaximized()};
    s.languageName = state.languageName;
    s.openFolder = state.openFolder;
    s.brushFolder = state.brushFolder;
    s.frame = state.frame;
    s.text = state.text;
    // Without the dialog, its texture and frame values stay as they were last read, so writing
    // does not lose them.
    if (const auto& dialog = windows_.drawingParameters) {
        s.addFrame = dialog->settings().addFrame;
        s.textureIndex = dialog->textureIndex();
        s.textureStrength = dialog->textureStrength();
    }
    return s;
}

void SettingsBinding::read() {
    MainWindow& main = *windows_.main;
    MainState& state = main.state();
    Settings s = current();
    s.frame.style = state.frameStyleIndex;
    // Taken before the file is read, so the window is moved or maximised only where the file asks
    // for something different.
    const WindowPlacement before = s.window;

    DesktopArea desktop;
    if (const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        desktop = {area.x(), area.y(), area.width(), area.height()};
    }
    ReadSettingsFile(path_, s, desktop);

    state.skinNumber = s.skinNumber; // the window style follows at the first idle moment
    if (s.window != before)
        main.setGeometry(s.window.left, s.window.top, s.window.width, s.window.height);
    // Follows setGeometry, so the window has its normal place to return to when it is no longer
    // maximised. The bitwise or keeps its other state flags.
    if (s.window.maximized && !before.maximized)
        main.setWindowState(main.windowState() | Qt::WindowMaximized);
    state.languageName = s.languageName;
    state.openFolder = s.openFolder;
    state.brushFolder = s.brushFolder;
    state.frame = s.frame;
    state.frameStyleIndex = s.frame.style;
    state.text = s.text;
    if (windows_.drawingParameters)
        windows_.drawingParameters->setSavedTexture(s.textureIndex, s.textureStrength);
    // The next current() starts from this set, which brings values without a window through to
    // write().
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
