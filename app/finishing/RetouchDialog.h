#pragma once

#include "finishing/SourceRetouch.h"
#include "imaging/Bitmap.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QSlider;

namespace limner {
struct LanguageList;
}

namespace limner::app {

struct AppWindows;
class IntervalTimer;
class MainWindow;
class RetouchPreview;

// Form11, "Source image modifications": five sliders (luminosity, contrast, saturation, blur or
// sharpening, median simplification) whose effect shows on a 150 x 150 window of the source that
// the user drags around. Nothing touches the source until "Apply changes" runs the settings chain
// over the whole source, with progress in the status bar and Esc to stop (the window steps aside
// meanwhile and comes back with its settings after a stop), and records it in the history.
// Modeless, on top of the main window.
class RetouchDialog : public QDialog {
    Q_OBJECT
public:
    explicit RetouchDialog(QWidget* parent = nullptr);
    ~RetouchDialog() override;

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    // ModifySourceImage1Click: shown and brought to the front, unless a render is running.
    void showCommand();

    // Button2Click, "Apply changes": the settings on the whole source, a source history step (also
    // when no slider moved), then the window closes. A stopped or failed apply leaves the source
    // as it was, records nothing and shows the window again as it was.
    void applyChanges();
    // Button3Click, "Reset values".
    void resetValues();

    RetouchSettings settings() const;
    RetouchOrigin cropOrigin() const { return origin_; }
    // PendingSlider: -1 until a slider changes, then the number (1 .. 5) of the last one changed.
    int pendingSlider() const { return pendingSlider_; }
    const Bitmap& previewPicture() const { return preview_; }
    IntervalTimer& previewTimer() { return *timer1_; }
    bool applying() const { return applying_; }
    QSlider* slider(int number) const { return sliders_[std::size_t(number - 1)]; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow* main() const;
    void buildControls();
    void applySkin();
    // Places the controls around their texts (a translation may need more room than English).
    void placeControls();
    void sliderChanged(int number);
    void sliderReleased(int number);
    // Proceed: the settings on the preview, or on the source when toSource. False when the
    // source was not changed (stopped or failed).
    bool Proceed(bool toSource);
    void Timer1Timer();
    void showCrop();
    void previewPressed(QPoint at);
    void previewMoved(QPoint at);
    void previewReleased();

    AppWindows* windows_ = nullptr;
    QWidget* client_ = nullptr;
    std::array<QSlider*, 5> sliders_{};     // TrackBar1 .. TrackBar5
    std::array<QLabel*, 5> values_{};       // Label1 .. Label5
    std::array<QLabel*, 5> captions_{};     // Label7 .. Label11
    RetouchPreview* image1_ = nullptr;
    QPushButton* button1_ = nullptr;        // Cancel
    QPushButton* button2_ = nullptr;        // Apply changes
    QPushButton* button3_ = nullptr;        // Reset values
    IntervalTimer* timer1_ = nullptr;       // the deferred preview

    Bitmap preview_{kRetouchPreviewSize, kRetouchPreviewSize};
    RetouchOrigin origin_;
    int pendingSlider_ = -1;
    bool leftHeld_ = false;
    int pressedValue_ = 0;
    bool dragging_ = false;
    QPoint lastMouse_;
    bool applying_ = false;
    bool keepSettingsOnShow_ = false;
};

} // namespace limner::app
