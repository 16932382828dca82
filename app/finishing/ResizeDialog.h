#pragma once

#include <QDialog>

namespace limner::app {

// The resize-source dialog; created once at start-up and hidden until a command shows it.
class ResizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResizeDialog(QWidget* parent = nullptr);
};

} // namespace limner::app
