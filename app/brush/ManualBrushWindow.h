#pragma once

#include <QWidget>

namespace limner::app {

// The manual brush tool window; created once at start-up and hidden until a command shows it.
class ManualBrushWindow : public QWidget {
    Q_OBJECT
public:
    explicit ManualBrushWindow(QWidget* parent = nullptr);
};

} // namespace limner::app
