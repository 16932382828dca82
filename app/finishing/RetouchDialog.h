#pragma once

#include <QDialog>

namespace limner::app {

struct AppWindows;

// The source retouch dialog; created once at start-up and hidden until a command shows it.
class RetouchDialog : public QDialog {
    Q_OBJECT
public:
    explicit RetouchDialog(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);

private:
    AppWindows* windows_ = nullptr;
};

} // namespace limner::app
