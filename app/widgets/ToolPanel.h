#pragma once

#include "widgets/Theme.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QSlider;

namespace limner::app {

// One 32 x 32 tool-bar picture (icon1 ... icon17, icon5off, icon6off).
class ToolIcon : public QWidget {
    Q_OBJECT
public:
    ToolIcon(int number, bool off, QWidget* parent);
    int number() const { return number_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int number_;
    QPixmap picture_;
    QPixmap greyed_; // shown while the icon's command is disabled
};

// Panel1: the tool bar. Seventeen icons, the 48 x 48 highlight that follows the mouse and takes
// the clicks, and the zoom label Label2 with its entry box SkinEdit1 and track bar TrackBar3.
class ToolPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr int kIconCount = 17;

    explicit ToolPanel(QWidget* parent = nullptr);

    ToolIcon* icon(int number) const { return icons_[std::size_t(number - 1)]; }
    QWidget* highlight() const { return highlight_; }
    QLabel* zoomLabel() const { return label2_; }
    QLineEdit* zoomEdit() const { return skinEdit1_; }
    QSlider* zoomTrackBar() const { return trackBar3_; }

    // The icon runs the action; it is shown dimmed while the action is disabled.
    void setIconAction(int number, QAction* action);
    void setIconHint(int number, const QString& hint);
    // The hint shown over an icon: its own, else its action's caption.
    QString iconHint(int number) const;
    // While this says yes for an icon, clicks on it do nothing.
    void setBusyTest(std::function<bool(int icon)> busy) { busy_ = std::move(busy); }

    // The zoom icons 15, 16 and 17 report presses and releases of either button; the others
    // run their actions on a left press.
    std::function<void(int icon, Qt::MouseButton button)> zoomIconPressed;
    std::function<void(int icon, Qt::MouseButton button)> zoomIconReleased;
    // Enter in SkinEdit1, with its text.
    std::function<void(const QString& text)> zoomTyped;

    // SkinEdit1 over Label2, showing the zoom, focused.
    void showZoomEdit(int zoom);

    // Undo and redo show a grey twin while unavailable.
    void setUndoAvailable(bool available);
    void setRedoAvailable(bool available);

    void hideHighlight();

    // The decorations of a window style (Reflection1 and reflection2 for Charcoal, Reflection3
    // and Reflection4 for Slate).
    void showDecorations(Skin skin);
    QWidget* decoration(int number) const { return decorations_[std::size_t(number - 1)]; }

    // Icon under a click at x in the main window's client coordinates.
    static int IconAt(int clientX, int icon15Left);

    // Runs the command of the icon under a click at that client x.
    void clickAt(int clientX);

protected:
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControls();
    void hoverAt(QPoint panelPos);
    bool iconUsable(int number) const;
    // A press on the icon under this point of the panel, and the release that ends a zoom icon's repeat.
    void pressAt(QPoint panelPos, Qt::MouseButton button);
    void released(Qt::MouseButton button);

    std::array<ToolIcon*, kIconCount> icons_{};
    std::array<QWidget*, 4> decorations_{};
    std::array<QAction*, kIconCount> actions_{};
    std::array<QString, kIconCount> hints_{};
    ToolIcon* icon5off_;
    ToolIcon* icon6off_;
    QWidget* highlight_;
    QLabel* label2_;
    QLineEdit* skinEdit1_;
    QSlider* trackBar3_;
    std::function<bool(int icon)> busy_;
    int pressedIcon_ = 0;
};

} // namespace limner::app
