#pragma once

#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "main/IdleWatcher.h"
#include "main/TaskbarProgress.h"
#include "main/Theme.h"
#include "session/MainState.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QMenuBar;
class QStackedLayout;
class QTimer;

namespace limner::app {

struct AppWindows;
class PicturePane;
class SplitterBar;
class StatusPanel;
class ToolPanel;

// Form1: the two panes, the tool bar, the status bar and the menus, the state every command
// shares, and the wiring between them. Commands live in their own controllers.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 968;
    static constexpr int kClientHeight = 639;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The other windows, as far as they exist (start-up fills them in after this one).
    void setWindows(const AppWindows* windows) { windows_ = windows; }

    MainState& state() { return state_; }
    RenderState& renderState() { return renderState_; }
    Rng& rng() { return rng_; }
    IdleWatcher& idleWatcher() { return *idle_; }

    PicturePane* sourcePane() const { return scrollBox1_; }
    PicturePane* drawingPane() const { return scrollBox2_; }
    ToolPanel* toolPanel() const { return panel1_; }
    StatusPanel* statusPanel() const { return panel2_; }
    QMenuBar* mainMenu1() const { return mainMenu1_; }
    QMenuBar* mainMenu2() const { return mainMenu2_; }
    QMenuBar* currentMenu() const;
    // A menu command by its name ("Quit1", "Annuler1", ...).
    QAction* action(const QString& name) const;

    // A context for a render on the session's pictures: progress in the status bar and the
    // render menu, events processed at check points, partial results shown in the drawing pane.
    RenderContext makeRenderContext(const StyleSettings& settings);

    // After the source or the drawing changed size: record the sizes, centre, repaint.
    void picturesChanged();
    void CenterImages();
    void showPictureInfo();
    void setUndoAvailable(bool available);
    void setRedoAvailable(bool available);
    void setSkin(Skin skin);

    // Esc or "Interrupt process (ESC)": asks whether to stop and sets CancelRequested on OK.
    void askToStop();

    // The idle handler; IdleWatcher calls it whenever the event loop is about to wait.
    void onIdle();

    // Work that belongs to other parts of the program, plugged in where they exist.
    struct Hooks {
        std::function<void()> firstShow;      // the command line
        std::function<void()> readSettings;   // at first activation
        std::function<void()> writeSettings;  // on close
        std::function<void()> applyLanguage;  // at the first idle moment
        // Question with OK and Cancel; true for OK.
        std::function<bool(const QString& caption, const QString& text)> confirm;
    };
    Hooks& hooks() { return hooks_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void layoutClient();
    void commandLine();
    void firstActivation();
    void firstIdleWork();
    void startFadeIn();
    void relayoutByOnePixel();
    bool keyPreview(QKeyEvent* key);
    bool batchVisible() const;
    void progressStarted();
    void progressChanged(int percent);
    void progressEnded();
    void showMenu(QMenuBar* menu);

    MainState state_;
    RenderState renderState_;
    Rng rng_;
    Hooks hooks_;
    const AppWindows* windows_ = nullptr;
    TaskbarProgress taskbar_;

    QWidget* client_ = nullptr;
    QStackedLayout* menus_ = nullptr;
    QMenuBar* mainMenu1_ = nullptr;
    QMenuBar* mainMenu2_ = nullptr;
    ToolPanel* panel1_ = nullptr;
    StatusPanel* panel2_ = nullptr;
    PicturePane* scrollBox1_ = nullptr;
    PicturePane* scrollBox2_ = nullptr;
    SplitterBar* resizeImage_ = nullptr;
    IdleWatcher* idle_ = nullptr;
    QTimer* fadeTimer_ = nullptr;
    int fadeStep_ = 0;
    bool shownOnce_ = false;
    bool commandLineDone_ = false;
    bool activatedOnce_ = false;
};

} // namespace limner::app
