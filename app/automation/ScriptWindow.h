#pragma once

#include <QWidget>

namespace limner::app {

// The script window; created once at start-up and hidden until a command shows it.
class ScriptWindow : public QWidget {
    Q_OBJECT
public:
    explicit ScriptWindow(QWidget* parent = nullptr);
};

} // namespace limner::app
