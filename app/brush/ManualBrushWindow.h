#pragma once

#include "imaging/Bitmap.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace limner {
struct LanguageList;
}

namespace limner::app {

struct AppWindows;
class ManualBrushController;

// Form13, "Retouch brush": the manual brush's size and strength with a preview of the brush.
// "Manual brush" in the drawing-parameters dialog switches the mode on (this window shows) and
// off (it closes); closing it by its close box ends the mode too. The strokes on the drawing
// pane belong to its controller.
class ManualBrushWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 224;
    static constexpr int kClientHeight = 288;

    explicit ManualBrushWindow(QWidget* parent = nullptr);
    ~ManualBrushWindow() override;

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);
    // The caption and the window's few texts are the same in every interface language.
    void applyLanguage(const LanguageList& texts);

    // Button4 of the drawing-parameters dialog: the mode on (window shown, brush cursor, a drawing
    // step recorded) or off (window closed).
    void toggleMode();

    // TrackBar1 (5 .. 199 picture pixels) and TrackBar2 (5 .. 100 percent).
    int brushSize() const;
    int brushStrength() const;
    QSlider* sizeSlider() const { return trackBar1_; }
    QSlider* strengthSlider() const { return trackBar2_; }
    // Image1's picture: the brush at its size and strength on white.
    const Bitmap& previewPicture() const { return preview_; }
    ManualBrushController* controller() const { return controller_; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // TrackBar1Change, the change handler of both sliders.
    void trackBarChange();
    // FormMouseWheel: away from the user shrinks the brush by 5, toward the user grows it.
    void wheel(int delta);
    void endMode();

    AppWindows* windows_ = nullptr;
    ManualBrushController* controller_ = nullptr;
    QLabel* image1_ = nullptr;
    QSlider* trackBar1_ = nullptr;
    QSlider* trackBar2_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    Bitmap preview_;
    bool firstRun_ = false; // placed and initialised at its first showing
};

} // namespace limner::app
