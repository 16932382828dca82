#pragma once

#include <QDialog>

namespace limner::app {

// The about box; created once at start-up and hidden until a command shows it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

} // namespace limner::app
