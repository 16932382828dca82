#pragma once

#include <QDialog>

namespace limner::app {

// The source retouch dialog; created once at start-up and hidden until a command shows it.
class RetouchDialog : public QDialog {
    Q_OBJECT
public:
    explicit RetouchDialog(QWidget* parent = nullptr);
};

} // namespace limner::app
