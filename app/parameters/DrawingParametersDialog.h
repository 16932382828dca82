#pragma once

#include "imaging/Bitmap.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "render/PreviewRender.h"
#include "render/RenderEstimate.h"
#include "session/Languages.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSlider;

namespace limner {
struct Recipe;
}

namespace limner::app {

struct AppWindows;
struct PreviewRequest;
class ClickLabel;
class IntervalTimer;
class MainWindow;
class PictureButton;
class PreviewImage;
class StyleListBox;
class TextureArrows;

// Form4, "Drawing parameters": the style list, the five sliders with their captions and values,
// the finishing options, the live 200 x 200 preview and "Draw!". The dialog owns the parameter
// model and builds the settings the renderers read; the pictures belong to the main window.
//
// The preview is rendered from a one-shot timer (Timer1) on the user-interface thread: every
// change sets CancelRequested (a preview in flight stops) and re-arms the timer, so a burst of
// changes renders once.
//
// The class is written in four files: DrawingParametersDialog.cpp (behaviour: the list, the
// sliders, the finishing options, "Draw!", showing and closing), DrawingParametersControls.cpp
// (controls, layout and look), DrawingParametersPreview.cpp (the live preview) and
// DrawingParametersFiles.cpp (parameter files and the custom brush).
class DrawingParametersDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 502;
    static constexpr int kClientHeight = 492;

    explicit DrawingParametersDialog(QWidget* parent = nullptr);
    ~DrawingParametersDialog() override;

    // Plugs the dialog into the main window (its hooks) and the other windows. Start-up does it
    // once every window exists.
    void attach(AppWindows& windows);

    // The dialog's texts in a language: its caption, every style's slider captions, the style
    // list and box, the finishing options, the menu, the parameter files' filter and the buttons.
    void applyLanguage(const LanguageList& texts);

    ParameterModel& model() { return model_; }
    const ParameterModel& model() const { return model_; }
    int currentStyle() const { return model_.currentStyle(); }
    // The style name the text box shows (Edit1), recorded with the drawing.
    QString styleName() const;
    // What the renderers read: the current style, the slider positions and the finishing
    // controls.
    StyleSettings settings() const;

    // The list: a click on the text box or its arrow, a click on a row, applying the chosen row
    // (Edit1Change).
    void toggleList();
    void clickRow(int row);
    void applyRow();
    StyleListBox* styleList() const { return listBox1_; }

    // "Reset parameters", "Load parameters", "Save parameters"; a parameter file named on the
    // command line.
    void resetParameters();
    void loadParameters();
    void saveParameters();
    void loadParameterFile(const QString& path);
    // "Load parameters from picture", or a picture dropped on the dialog: the style, sliders,
    // finishing choices and seed of the recipe inside a drawing Limnerhaven saved. A picture
    // without a readable recipe changes nothing and says why; false then.
    void loadParametersFromPicture();
    bool loadRecipeFrom(const QString& path);

    // "Draw!": the main window's render timer is armed and the dialog hides.
    void draw();

    // "Add a frame", "Add text" and "Texture", which a script puts aside while it runs.
    struct FinishingChoice {
        bool frame = false, text = false, texture = false;
    };
    FinishingChoice finishingChoice() const;
    void setFinishingChoice(const FinishingChoice& choice);
    // Hidden only while the frame or text dialog is shown modally over a batch run ("..."): the
    // style is still to be chosen once it comes back.
    bool steppedAside() const { return steppedAside_; }

    // FormActivate; its first run also makes the first preview picture.
    void activationHandler();

    // What the main window asks after the source changed.
    void previewRequest(const PreviewRequest& request);
    IntervalTimer& previewTimer() { return *timer1_; }
    PreviewOrigin previewOrigin() const { return origin_; }
    // Image2's picture: the crop, then the preview.
    const Bitmap& previewPicture() const { return image_; }
    // The settings of the last preview render and how many have run.
    const StyleSettings& lastPreviewSettings() const { return lastPreview_; }
    int previewCount() const { return previewCount_; }
    bool previewRunning() const { return previewDepth_ > 0; }
    // How long the last finished preview computed (events processed meanwhile left out), the
    // machine's speed the previews show, and the label beside "Draw!" that turns it into the
    // full-size render's time.
    double lastPreviewSeconds() const { return lastPreviewSeconds_; }
    const PreviewSpeed& previewSpeed() const { return previewSpeed_; }
    QLabel* estimateLabel() const { return estimate_; }

    // The texture choice and strength kept by the settings file (-1: none saved).
    int textureIndex() const { return textureIndex_; }
    int textureStrength() const { return textureStrength_; }
    void setSavedTexture(int index, int strength);

    QSlider* slider(int slot) const { return sliders_[std::size_t(slot)]; }
    QLabel* captionLabel(int slot) const;
    QLabel* valueLabel(int slot) const;

Q_SIGNALS:
    void drawPressed(); // "Draw!", before it acts
    void previewStarted();
    void previewFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void applySkin();
    void buildMenu();
    void placeSliderRow(int slot, int top);
    void moveSliderRow(int slot, int top);
    // The "..." buttons beside "Add a frame" and "Add text", usable once their windows are built.
    void enableFinishingButtons();
    // Where it first comes up: beside the main window, so that the drawing stays in sight.
    void placeBesideMainWindow();
    MainWindow* main() const;
    bool sizesDiffer() const;
    bool batchVisible() const;

    // Timer1Timer and Timer2Timer.
    void renderPreview();
    void showEstimate(int style, double previewSeconds);
    void showEstimateText(); // the estimate in the interface language
    void closeOrDraw();
    void showStyleControls(int style);
    void fitBrushButtons();
    void setClientWidth(int width);

    // A slider moved by the user, by a click on its track or by the wheel.
    void sliderChanged(int slot, int value);
    void sliderReleased();
    void setSliderQuietly(int slot, int value);
    void showValue(int slot);
    void placeMaxImage();
    void maxClicked(int slot);
    void captionDoubleClicked(int slot);

    void finishingChanged();
    void textureToggled(bool checked);
    void textureChosen(int index);
    void strengthChosen(int index);
    void showTextureCaption();
    void openFrameDialog();
    void openTextDialog();
    void openFinishingDialog(QWidget* dialog);
    void loadCustomBrush();
    void resetBrush();
    void applyRecipe(const Recipe& recipe);
    void insertKey();

    void previewPressed(QPoint at);
    void previewMoved(QPoint at);
    void previewReleased();
    void copyCrop();

    AppWindows* windows_ = nullptr;
    ParameterModel model_;
    QStringList rowTexts_;
    SliderCaptionTable captionTexts_;
    QString textureCaption_;  // "Texture", followed by the texture's number
    QString parameterFilter_; // the file dialogs' filter for .lhp files
    std::string estimateSeconds_ = "about %1 s", estimateMinutes_ = "about %1 min";
    double estimatedSeconds_ = -1; // the estimate shown, -1 before the first preview

    QWidget* client_ = nullptr;
    QMenuBar* menu_ = nullptr;
    QLabel* label10_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    PictureButton* image5_ = nullptr;
    PictureButton* image3_ = nullptr;
    StyleListBox* listBox1_ = nullptr;
    QPushButton* speedButton1_ = nullptr;
    QLabel* estimate_ = nullptr;      // "about N s" under "Draw!"
    std::array<QSlider*, kSlotCount> sliders_{};
    std::array<ClickLabel*, kSlotCount> captions_{};
    std::array<ClickLabel*, kSlotCount> values_{};
    std::array<bool, kSlotCount> showsMax_{};
    PictureButton* image4_ = nullptr;
    int maxSlot_ = -1;
    PreviewImage* image2_ = nullptr;

    QCheckBox* checkBox2_ = nullptr; // "Soften edges"
    QCheckBox* checkBox3_ = nullptr; // "Texture"
    QCheckBox* checkBox1_ = nullptr; // "Add a frame"
    QCheckBox* checkBox4_ = nullptr; // "Add text"
    QCheckBox* checkBox5_ = nullptr; // a custom brush is in use (never shown)
    ClickLabel* label11_ = nullptr;
    ClickLabel* label12_ = nullptr;
    ClickLabel* label13_ = nullptr;
    ClickLabel* label14_ = nullptr;
    TextureArrows* upDown1_ = nullptr;
    QComboBox* comboBox2_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPushButton* button4_ = nullptr;
    QPushButton* spSkinButton1_ = nullptr;
    QPushButton* spSkinButton2_ = nullptr;

    IntervalTimer* timer1_ = nullptr; // the preview
    IntervalTimer* timer2_ = nullptr; // the deferred close
    bool closeRequested_ = false;
    bool applying_ = false;           // slider changes made by applying a style are not recorded
    bool leftHeld_ = false;           // the left button is down on a slider
    bool activatedOnce_ = false;
    bool steppedAside_ = false;
    bool placed_ = false; // placed beside the main window at its first showing

    Bitmap image_{200, 200};          // Image2's picture
    Bitmap previewResult_{200, 200};  // PreviewResult
    Bitmap progressPicture_;          // what a working style shows meanwhile
    PreviewOrigin origin_;
    bool dragging_ = false;
    QPoint lastMouse_;
    int previewDepth_ = 0;
    int previewCount_ = 0;
    StyleSettings lastPreview_;
    double lastPreviewSeconds_ = 0;
    PreviewSpeed previewSpeed_;       // this machine against the reference one, from the previews

    int textureIndex_ = -1, textureStrength_ = -1;
    Bitmap texturePicture_;           // the main window's texture picture (Image4 of Form1)
    Bitmap customBrush_;
};

} // namespace limner::app
