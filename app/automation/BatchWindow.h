#pragma once

#include <QWidget>

namespace limner::app {

// The batch conversion window; created once at start-up and hidden until a command shows it.
class BatchWindow : public QWidget {
    Q_OBJECT
public:
    explicit BatchWindow(QWidget* parent = nullptr);
};

} // namespace limner::app
