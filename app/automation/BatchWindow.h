#pragma once

#include <QWidget>

namespace limner::app {

struct AppWindows;

// The batch conversion window; created once at start-up and hidden until a command shows it.
class BatchWindow : public QWidget {
    Q_OBJECT
public:
    explicit BatchWindow(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);

private:
    AppWindows* windows_ = nullptr;
};

} // namespace limner::app
