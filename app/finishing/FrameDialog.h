#pragma once

#include "imaging/Bitmap.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace limner {
struct FrameSettings;
struct LanguageList;
} // namespace limner

namespace limner::app {

struct AppWindows;
class ColourSwatch;
class IntervalTimer;
class MainWindow;
class SchematicView;
class SwapArrow;
class UpDownArrows;

// Form5, "Frame parameters": the frame style and its settings, with a 200 x 200 schematic of
// the frame's top-left corner around the drawing-parameters dialog's preview. The choices live
// in the main state (`MainState::frame`), where every full-size render with "Add a frame" reads
// them; the schematic is redrawn from a one-shot timer, so a burst of changes draws it once.
class FrameDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrameDialog(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    // The activation: the controls take the saved choices and the style change runs.
    void activationHandler();

    // Timer1: the schematic; how many times it has been drawn.
    IntervalTimer& previewTimer() { return *timer1_; }
    int previewCount() const { return previewCount_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    // Places the controls around their texts (a translation may need more room than English).
    void placeControls();
    MainWindow* main() const;
    FrameSettings& frame() const;

    // ComboBox1Change: which controls the style shows.
    void styleChanged(int index);
    void showStyleControls(int style);
    void chooseColour(bool fill);
    void swapColours();
    void showColours();
    void pictureReleased(int item);
    void offsetChanged(int channel, int value);
    void boxTyped(QLineEdit* box, UpDownArrows* arrows);
    void boxFinished(QLineEdit* box, UpDownArrows* arrows);
    void valueStepped(UpDownArrows* arrows, int value);
    void renderPreview();

    AppWindows* windows_ = nullptr;
    bool quiet_ = false;
    bool placedOnce_ = false;
    int previewCount_ = 0;
    QStringList styleTexts_; // the five style names of the language, without picture numbers

    QLabel* label1_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    ColourSwatch* shape1_ = nullptr;
    ColourSwatch* shape2_ = nullptr;
    SwapArrow* image2_ = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    UpDownArrows* upDown1_ = nullptr;
    UpDownArrows* upDown2_ = nullptr;
    UpDownArrows* upDown3_ = nullptr;
    QLabel* label5_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    UpDownArrows* upDown5_ = nullptr;
    std::array<QSlider*, 3> trackBars_{};
    std::array<ColourSwatch*, 3> markers_{};
    SchematicView* image1_ = nullptr;
    QPushButton* button1_ = nullptr;
    IntervalTimer* timer1_ = nullptr;
};

} // namespace limner::app
