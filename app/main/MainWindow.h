#pragma once

#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"
#include "platform/IdleWatcher.h"
#include "platform/TaskbarProgress.h"
#include "session/LanguageList.h"
#include "session/MainState.h"
#include "widgets/Theme.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QStackedLayout;
class QTimer;

namespace limner::app {

struct AppWindows;
class CropController;
class IntervalTimer;
class PictureExporter;
class PictureLoader;
class PicturePane;
class UserDialogs;
class ViewController;
class WebLinks;
class SplitterBar;
class StatusPanel;
class ToolPanel;

// Form1: the two panes, the tool bar, the status bar and the menus, the state every command
// shares, and the wiring between them. Commands live in their own controllers.
// What the drawing-parameters dialog is asked to do with its preview when the source changed.
struct PreviewRequest {
    bool centre = false;      // preview origin centred on the source, drag offset cleared
    bool copyCorner = false;  // the source's top-left 200 x 200 shown as the preview at once
    int timerMs = 0;          // the preview timer started with this interval (0: not started)
    bool originYZero = false; // with centre: the origin's y is 0 instead (after a resize)
};

// What the render timer draws: the settings and the style name the parameters dialog shows.
struct DrawingRequest {
    StyleSettings settings;
    std::string styleName;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 968;
    static constexpr int kClientHeight = 639;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The other windows, as far as they exist (start-up fills them in after this one).
    void setWindows(const AppWindows* windows) { windows_ = windows; }
    const AppWindows* windows() const { return windows_; }

    // The modal dialogs the commands use; tests put in their own.
    UserDialogs& dialogs() { return *dialogs_; }
    void setDialogs(std::unique_ptr<UserDialogs> dialogs);

    ViewController& view() { return *view_; }
    PictureLoader& loader() { return *loader_; }
    PictureExporter& exporter() { return *exporter_; }
    CropController& crop() { return *crop_; }
    // The version check, the online help and the other web pages.
    WebLinks& web() { return *web_; }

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
    // Enables the named command and runs `command` when it is triggered; an error it raises is
    // shown in a message box and leaves the rest alone. Other windows plug their commands in
    // with it from their attach().
    void wireCommand(const char* name, std::function<void()> command);

    // A context for a render on the session's pictures: progress in the status bar and the
    // render menu, events processed at check points, partial results shown in the drawing pane.
    RenderContext makeRenderContext(const StyleSettings& settings);
    // What the drawing pane shows: while a render paints its partial result there, that result;
    // otherwise the drawing.
    const Bitmap& shownDrawing() const;

    // After the source or the drawing changed size: record the sizes, apply the zoom, centre.
    void picturesChanged();
    // SourceWidth/SourceHeight and DrawingWidth/DrawingHeight from the pictures.
    void recordSizes();
    void CenterImages();
    // Label1: the picture information line with PictureName, or any text.
    void showPictureInfo();
    void showInfoLine(const QString& text);
    void setUndoAvailable(bool available);
    void setRedoAvailable(bool available);
    // The window style (Carbon1 / Slate1): the application's look, the tool bar's decorations, and
    // the tool windows kept on top.
    void setSkin(Skin skin);
    void keepToolWindowsOnTop();

    // SaveToHistory(kind), with the Undo and Redo controls following the history.
    void saveToHistory(int kind);
    // Annuler1Click and Rtablir1Click.
    void undo();
    void redo();
    void syncHistoryControls();

    // The render that "Draw!" starts: the drawing rendered at 100 % from the source with these
    // settings, the zoom put back afterwards, the result recorded in the history under the
    // style's name and shown in the status bar. A cancelled render is recorded as far as it
    // got. Returns false when it was cancelled or failed.
    bool renderFullSize(const StyleSettings& settings, const std::string& styleName);
    // The generator's state for the next full-size render only (a recipe's seed); nothing: the
    // generator goes on as it is.
    void setNextRenderSeed(std::optional<std::uint32_t> seed) { nextRenderSeed_ = seed; }

    // Timer1: the render start. Armed by "Draw!" (400 ms), the batch run and scripts; when it
    // fires it waits, tick after tick, until a cancelled render or preview has unwound and no
    // long style is at work, then draws what the parameters dialog says.
    void startRenderTimer(int ms);
    // What Timer1 does once it may start: the render the parameters dialog asks for, at once.
    // The batch and script runs call it when nothing else is on the stack. False when the
    // render was stopped or failed (the failure already shown).
    bool drawNow();
    IntervalTimer& renderTimer() { return *timer1_; }
    // Time spent in the styles of all full-size renders so far (frame and text left out), for
    // measuring what a batch costs beyond its renders.
    std::chrono::steady_clock::duration styleTime() const { return styleTime_; }

    // Neither a render on the stack nor a crop selection being dragged: the pictures may be
    // replaced in place.
    bool picturesStill() const;

    // The other windows as the commands need them; each does nothing when the window is absent.
    void closeManualBrush();
    bool textDialogShown() const;
    void closeTextDialog();
    bool parametersShown() const;
    void closeParameters();
    void showParameters();
    bool batchVisible() const;
    void requestPreview(const PreviewRequest& request);
    // Sketchit1Click: the drawing-parameters dialog, unless a render or the batch window is on.
    void drawingParametersCommand();

    // The drawing pane's hint goes after the first press or double click on it.
    void disableDrawingHint();

    // The window's texts in a language: menus, tool-bar hints, pop-up menus, the drawing's hint,
    // the web texts and the stored questions. The reading direction follows LanguageName.
    void applyLanguage(const LanguageList& texts);
    // The texts in use; the stored questions are taken from them when they are asked.
    const LanguageList& texts() const { return texts_; }

    // Esc or "Interrupt process (ESC)": asks whether to stop and sets CancelRequested on OK.
    void askToStop(bool fromMenu = false);

    // The idle handler; IdleWatcher calls it whenever the event loop is about to wait.
    void onIdle();

    // Work that belongs to other parts of the program, plugged in where they exist.
    struct Hooks {
        std::function<void()> firstShow;      // the command line
        // The saved place, put just before the window first appears.
        std::function<void()> placeWindow;
        std::function<void()> readSettings;   // at first activation
        std::function<void()> writeSettings;  // on close
        std::function<void()> applyLanguage;  // at the first idle moment
        // Question with OK and Cancel; true for OK.
        std::function<bool(const QString& caption, const QString& text)> confirm;
        // The drawing-parameters dialog's preview after the source changed.
        std::function<void(const PreviewRequest&)> preview;
        // A parameter file or a script named on the command line.
        std::function<void(const QString& path)> loadParameterFile;
        std::function<void(const QString& path)> loadScriptFile;
        // The style and settings of the parameters dialog, when the render timer fires.
        std::function<DrawingRequest()> drawingRequest;
        // The text dialog: its "placed by the user" flag cleared by a new picture; shown again
        // after a resize closed it.
        std::function<void()> textPlacementReset;
        std::function<void()> reopenTextDialog;
        // A full-size render has just produced the drawing (false: stopped or failed), before
        // the panes and the history take it: the batch starts saving it meanwhile.
        std::function<void(bool finished)> renderDone;
        // The batch window's stop-after-this-file flag, set by "Interrupt process (ESC)".
        std::function<void()> stopBatchAfterFile;
        // The drawing picture's mouse events, offered to the manual brush first; true when taken.
        std::function<bool(QEvent*)> manualBrushMouse;
    };
    Hooks& hooks() { return hooks_; }

    // The design size, centred, then the saved place (placeWindow). Called before the first
    // show(), when a move places the frame; a move once the native window exists places the
    // client area and may race the window manager's mapping. The first show does it otherwise.
    void placeForFirstShow();
    // Once the window manager has mapped the window, shrinks it so that its frame, not only its
    // client area, fits on the desktop (a saved place corrected to the desktop's size).
    void fitFrameWhenMapped() { fitFrameWhenMapped_ = true; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pictures, names, zoom and controls after an undo or redo.
    void showHistoryStep(const HistoryStep& step);
    void buildMenus();
    void buildPopupMenus();
    void wireCommands();
    bool pictureEvent(PicturePane* pane, QEvent* event);
    bool keyRelease(QKeyEvent* key);
    bool isMenuShortcut(const QKeyEvent* key) const;
    void buildToolBar();
    void layoutClient();
    void commandLine();
    void firstActivation();
    void firstIdleWork();
    void startFadeIn();
    void relayout();
    void fitFrameOnScreen();
    bool keyPreview(QKeyEvent* key);
    void progressStarted();
    void progressChanged(int percent);
    void progressEnded();
    void showMenu(QMenuBar* menu);
    // A render's partial result shown in the drawing pane (a copy, refreshed a few times a second);
    // endPartial gives the pane back to the drawing.
    void showPartial(const Bitmap& picture);
    void endPartial();
    void Timer1Timer();

    MainState state_;
    RenderState renderState_;
    Rng rng_;
    std::optional<std::uint32_t> nextRenderSeed_;
    std::chrono::steady_clock::duration styleTime_{};
    Hooks hooks_;
    LanguageList texts_;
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
    std::unique_ptr<UserDialogs> dialogs_;
    ViewController* view_ = nullptr;
    PictureLoader* loader_ = nullptr;
    PictureExporter* exporter_ = nullptr;
    CropController* crop_ = nullptr;
    WebLinks* web_ = nullptr;
    QMenu* popupMenu1_ = nullptr;
    QMenu* popupMenu2_ = nullptr;
    bool popupsEnabled_ = true;
    IntervalTimer* timer1_ = nullptr;
    QTimer* fadeTimer_ = nullptr;
    int fadeStep_ = 0;
    bool shownOnce_ = false;
    bool placed_ = false;
    bool fitFrameWhenMapped_ = false;
    bool commandLineDone_ = false;
    bool activatedOnce_ = false;
    Bitmap partial_;
    bool partialShown_ = false;
    const Bitmap* partialSource_ = nullptr; // the render's picture last copied (compared, never read)
    QElapsedTimer partialClock_;
};

} // namespace limner::app
