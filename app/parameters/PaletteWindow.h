#pragma once

#include <QDialog>

namespace limner::app {

// The colour palette picker; created once at start-up and hidden until a command shows it.
class PaletteWindow : public QDialog {
    Q_OBJECT
public:
    explicit PaletteWindow(QWidget* parent = nullptr);
};

} // namespace limner::app
