#pragma once

#include "finishing/ResizeArithmetic.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace limner {
struct LanguageList;
}

namespace limner::app {

struct AppWindows;
class MainWindow;

// Form10, "Resize source image": the new size in pixels or in percent of the source, with the
// ratio kept or the desktop's size, then source and drawing resampled to it (undoable). Modal;
// Enter is OK anywhere in it, Esc is Cancel. The arithmetic lives in ResizeForm.
class ResizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResizeDialog(QWidget* parent = nullptr);

    // Plugs the window into the others (the main window's commands and hooks); start-up calls it
    // once every window exists.
    void attach(AppWindows& windows);
    void applyLanguage(const LanguageList& texts);

    // Redimensionnerlimagesource1Click: shown modally, unless a render is running.
    void showCommand();

    // Button1Click, OK: a refused size shows why and changes nothing.
    void accept() override;

    const ResizeForm& form() const { return *form_; }
    // The desktop size "Desktop size" takes; tests set their own.
    void setDesktopSize(QSize size) { desktop_ = size; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MainWindow* main() const;
    void buildControls();
    // Places the controls around their texts (a translation may need more room than English).
    void placeControls();
    void boxEdited(ResizeForm::Box box);
    void showForm();
    QSize desktopSize() const;

    AppWindows* windows_ = nullptr;
    std::optional<ResizeForm> form_;
    std::optional<QSize> desktop_;
    std::array<QLineEdit*, 4> edits_{}; // Edit1 .. Edit4
    QScrollBar* scrollBar1_ = nullptr;
    QScrollBar* scrollBar2_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QCheckBox* checkBox1_ = nullptr; // "Keep image ratio"
    QCheckBox* checkBox2_ = nullptr; // "Desktop size"
    QPushButton* button1_ = nullptr; // OK
    QPushButton* button2_ = nullptr; // Cancel
};

} // namespace limner::app
