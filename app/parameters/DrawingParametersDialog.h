#pragma once

#include <QWidget>

namespace limner::app {

// The drawing-parameters dialog; created once at start-up and hidden until a command shows it.
class DrawingParametersDialog : public QWidget {
    Q_OBJECT
public:
    explicit DrawingParametersDialog(QWidget* parent = nullptr);
};

} // namespace limner::app
