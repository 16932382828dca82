#pragma once

#include <QWidget>

class QLabel;

namespace limner::app {

// The start-up window: 404 x 123, white with a thin dark frame, the banner, the version label
// (hidden until the main window exists) and the progress text.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    QLabel* versionLabel() const { return versionLabel_; }
    QLabel* progressLabel() const { return progressLabel_; }

    // Shows the text and repaints at once (the event loop does not run during start-up).
    void setProgress(const QString& text);

    // The version label fades from dark grey to red while the main window settles.
    void animateVersion();

    // Fades the window out, processing events between the steps, then hides it.
    void fadeOut();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* versionLabel_;
    QLabel* progressLabel_;
};

} // namespace limner::app
