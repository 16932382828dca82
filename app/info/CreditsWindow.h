#pragma once

#include <QDialog>

namespace limner::app {

// The credits window; created once at start-up and hidden until a command shows it.
class CreditsWindow : public QDialog {
    Q_OBJECT
public:
    explicit CreditsWindow(QWidget* parent = nullptr);
};

} // namespace limner::app
