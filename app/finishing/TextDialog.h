#pragma once

#include "finishing/TextOverlay.h"

#include <QDialog>
#include <QKeySequence>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace limner {
struct LanguageList;
struct TextSettings;
} // namespace limner

namespace limner::app {

struct AppWindows;
class MainWindow;

// Form9, "Add text": one line of text written onto the drawing with a chosen font, colour,
// shadow and position. While the dialog is shown the text sits live on the drawing (the pixels
// under it kept by the core's TextOverlay) and follows every change; "OK" makes it permanent as
// one history step, "Cancel" or closing puts the drawing back as it was. The choices live in
// the main state (`MainState::text`), where every full-size render with "Add text" reads them.
class TextDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextDialog(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    // "Add text" (Ctrl+T, the tool-bar icon): shown and brought to the front, unless a render
    // is running.
    void showCommand();

    // The activation: the controls take the saved choices and the text is drawn (again).
    void activationHandler();
    // "OK": the text written for good, one drawing history step, the dialog closed.
    void accept() override;

    // The live text under a point of the drawing (picture coordinates), and moving it so that
    // it is centred on such a point: dragging it on the drawing pane.
    bool textAt(QPoint picturePoint) const;
    void takeText();
    void dragTextTo(QPoint picturePoint);

    const TextOverlay& overlay() const { return overlay_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    MainWindow* main() const;
    TextSettings& text() const;
    TextOverlay::Placement placement() const;
    // The drawing may be touched: a main window, no render running, no crop being chosen.
    bool drawingFree() const;
    // The kept pixels are forgotten when the drawing no longer carries the live text.
    void forgetIfReplaced();

    // Edit1Change: the position rule, erase, write; only once live.
    void redraw();
    void showScrollPositions();
    void positionChosen(int index);
    // A position set by the user (scroll bars, typed x/y, dragging) is "User defined position";
    // merely visiting those controls changes no saved choice.
    void userPosition();
    void scrollChanged();
    void boxTyped(QLineEdit* box, QScrollBar* bar);
    void boxFinished(QLineEdit* box, QScrollBar* bar);
    void chooseFont();
    void chooseColour();
    void repaintDrawing();
    void removeShortcuts();
    void restoreShortcuts();

    AppWindows* windows_ = nullptr;
    TextOverlay overlay_;
    bool placedOnce_ = false;
    bool quiet_ = false; // controls being set by the dialog itself

    QLabel* label1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QPushButton* bitBtn1_ = nullptr;
    QPushButton* bitBtn2_ = nullptr;
    QComboBox* comboBox1_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QScrollBar* scrollBar1_ = nullptr;
    QScrollBar* scrollBar2_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;

    // The main window's shortcuts taken away while the dialog is shown, with their keys.
    std::array<QKeySequence, 4> removedKeys_;
    bool shortcutsRemoved_ = false;
};

} // namespace limner::app
