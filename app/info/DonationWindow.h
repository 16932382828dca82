#pragma once

#include <QDialog>

namespace limner::app {

// The donation window; created once at start-up and hidden until a command shows it.
class DonationWindow : public QDialog {
    Q_OBJECT
public:
    explicit DonationWindow(QWidget* parent = nullptr);
};

} // namespace limner::app
