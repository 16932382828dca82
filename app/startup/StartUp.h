#pragma once

#include <QString>

#include <functional>

namespace limner::app {

struct AppWindows;

// What start-up reports while it creates the windows.
struct StartUpReport {
    std::function<void(const QString& text)> progress;  // "10 %" ... "100 %"
    std::function<void()> repaint;                       // once more after the full-screen window
    std::function<void()> mainWindowCreated;             // the splash animation runs here
    std::function<void(const QString& message)> error;   // one message box per line
};

// Runs create(); if it throws, reports "Error creating <name>", the exception's class name and
// its message, and returns false.
bool CreateGuarded(const QString& name, const std::function<void()>& create,
                   const std::function<void(const QString&)>& error);

// Creates every window once, in start-up order, each guarded on its own.
void CreateWindows(AppWindows& windows, const StartUpReport& report);

} // namespace limner::app
