#pragma once

#include "imaging/ChannelMeans.h"

#include <chrono>
#include <functional>

namespace limner {

class Bitmap;
class Rng;
struct StyleSettings;
class BuiltinPictures;

// The flags that say what is running, shared by everything that renders. The window's idle
// handler clears cancelRequested, busy and busyStyle once the work has unwound.
struct RenderState {
    bool cancelRequested = false; // CancelRequested: stop at the next check point
    bool busy = false;            // Busy: a full-size render (or another long command) runs
    int busyStyle = 0;            // BusyStyle: the index of a long style renderer at work
    bool dialogVisible = false;   // the drawing-parameters dialog is on screen (a preview render)
};

// Where progress goes: the status bar in the window, nothing on the command line.
struct ProgressHooks {
    std::function<void()> started;
    std::function<void(int percent)> changed;
    std::function<void()> ended;
};

// What a renderer needs from its caller. Renderers read parameters from `settings`, draw random
// numbers from `rng`, and follow the check-point rule through checkpoint().
struct RenderContext {
    RenderContext(const StyleSettings& s, Rng& r, RenderState& st) : settings(s), rng(r), state(st) {}

    const StyleSettings& settings;
    Rng& rng;
    RenderState& state;
    const BuiltinPictures* pictures = nullptr;
    ChannelMeans sourceMeans;                            // SourceChannelMeans of the session
    // DrawingWidth/DrawingHeight: the unzoomed size of the drawing pane's picture, read by the dab
    // size of the bilateral painting. The full-size and preview chains take it from the drawing they
    // are given; whoever runs a manual-brush region sets it.
    int drawingWidth = 0, drawingHeight = 0;

    // Threads the data-parallel passes of RenderFullSize may use (the bytes do not depend on it).
    int threads = 1;
    // Set by RenderFullSize: how long the style itself took, without the frame and text.
    std::chrono::steady_clock::duration styleTime{};

    ProgressHooks progress;
    std::function<void()> yield;                         // process pending user-interface events
    // Yield() calls the hook only when this much time has passed since the last call; zero calls
    // it at every check point. Processing events costs far more than a check point, so a window
    // asks for about a frame: it still repaints and sees Esc within a frame.
    std::chrono::steady_clock::duration yieldInterval{};
    std::function<void(const Bitmap&)> showPartial;      // repaint the drawing pane with this picture
    // Preview-only progress marks (where a style draws them): the whole 200 x 200 preview picture
    // to show in the dialog while the style works. See PreviewLineDue().
    std::function<void(const Bitmap&)> showPreviewLine;
    std::function<void()> showDialog;                    // bring the drawing-parameters dialog back

    bool preview() const { return state.dialogVisible; }
    bool CancelRequested() const { return state.cancelRequested; }

    // Progress in the status bar; does nothing unless a render is Busy and passes is not 0.
    //   start:  row = 0 and pass = 1
    //   update: row < rows or pass < passes -> ((row * 101) div rows + (pass - 1) * 100) div passes
    //   end:    otherwise
    // With rows <= 0 the row share counts as 0.
    void ReportProgress(int row, int rows, int pass, int passes);

    // Percentage shown by the last update, 0 before any.
    int lastPercent() const { return lastPercent_; }

    void Yield() {
        if (!yield)
            return;
        if (yieldInterval > std::chrono::steady_clock::duration::zero()) {
            const auto now = std::chrono::steady_clock::now();
            if (yielded_ && now - lastYield_ < yieldInterval)
                return;
            yielded_ = true;
            lastYield_ = now;
        }
        yield();
    }
    void ShowPartial(const Bitmap& b) { if (showPartial) showPartial(b); }
    // Whether a preview progress picture is wanted now: there is a hook and, as for Yield(), the
    // yield interval has passed since the last one (repainting each would cost more than the
    // preview itself). A style builds the picture only when it is.
    bool PreviewLineDue() {
        if (!showPreviewLine)
            return false;
        if (yieldInterval > std::chrono::steady_clock::duration::zero()) {
            const auto now = std::chrono::steady_clock::now();
            if (lineShown_ && now - lastLine_ < yieldInterval)
                return false;
            lineShown_ = true;
            lastLine_ = now;
        }
        return true;
    }
    void ShowPreviewLine(const Bitmap& b) { if (showPreviewLine) showPreviewLine(b); }
    void ShowDialog() { if (showDialog) showDialog(); }

    // The usual check point: in a full-size render (dialog hidden) report progress and process
    // events (see yieldInterval); then tell whether the renderer must stop. The cancel flag is
    // read at every check point, whether or not events were processed.
    bool Checkpoint(int row, int rows, int pass, int passes) {
        if (!preview()) {
            ReportProgress(row, rows, pass, passes);
            Yield();
        }
        return CancelRequested();
    }

    // A check point between the steps of a render that report no progress of their own (soften,
    // texture, frame, text, the passes of a chain): in a full-size render events are processed,
    // so Esc is seen there too; then tell whether the render must stop.
    bool Poll() {
        if (!preview())
            Yield();
        return CancelRequested();
    }

private:
    int lastPercent_ = 0;
    bool yielded_ = false, lineShown_ = false;
    std::chrono::steady_clock::time_point lastYield_{}, lastLine_{};
};

// Percentage of the progress formula (exposed for tests and the window).
int ProgressPercent(int row, int rows, int pass, int passes);

// The yield interval of a render in a window: a frame at about 60 per second.
inline constexpr std::chrono::milliseconds kFrameYieldInterval{15};

} // namespace limner
