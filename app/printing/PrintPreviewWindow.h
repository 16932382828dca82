#pragma once

#include <QDialog>

namespace limner::app {

struct AppWindows;

// The print preview; created once at start-up and hidden until a command shows it.
class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);

private:
    AppWindows* windows_ = nullptr;
};

} // namespace limner::app
