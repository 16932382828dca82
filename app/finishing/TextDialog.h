#pragma once

#include <QDialog>

namespace limner::app {

// The text overlay dialog; created once at start-up and hidden until a command shows it.
class TextDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextDialog(QWidget* parent = nullptr);
};

} // namespace limner::app
