#pragma once

#include <QDialog>

namespace limner::app {

// The print preview; created once at start-up and hidden until a command shows it.
class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(QWidget* parent = nullptr);
};

} // namespace limner::app
