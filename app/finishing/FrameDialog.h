#pragma once

#include <QDialog>

namespace limner::app {

// The frame dialog; created once at start-up and hidden until a command shows it.
class FrameDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrameDialog(QWidget* parent = nullptr);
};

} // namespace limner::app
