#pragma once

// What the rows of a script do, and the runner that replays them on the session's pictures.
//
// Action codes (column 6): 0..26 render that drawing style; 101..111 are picture operations
// (below); any other number renders style 14, "Frame, texture and text only".

#include "automation/ScriptTable.h"
#include "imaging/Bitmap.h"
#include "parameters/StyleCatalogue.h"

#include <array>
#include <optional>
#include <string>

namespace limner {

struct MainState;

constexpr int kResizeSourceCode = 101;
constexpr int kAutomaticContrastCode = 102;
constexpr int kRotateLeftCode = 103;
constexpr int kRotateRightCode = 104;
constexpr int kStoreSourceCode = 105;
constexpr int kStoreDrawingCode = 106;
constexpr int kRetrieveToSourceCode = 107;
constexpr int kRetrieveToDrawingCode = 108;
constexpr int kResizeDrawingCode = 109;
constexpr int kSwapCode = 110;
constexpr int kRestoreSourceCode = 111;
// The list row of "Frame, texture and text only", used by codes that name no operation.
constexpr int kFinishingOnlyRow = 32;

enum class StepKind {
    Style,
    ResizeSource,
    AutomaticContrast,
    RotateLeft,
    RotateRight,
    StoreSource,
    StoreDrawing,
    RetrieveToSource,
    RetrieveToDrawing,
    ResizeDrawing,
    Swap,
    RestoreSource,
};

StepKind StepKindOf(int code);
// The style list row a style step chooses: the style's own row for 0..26, else row 32.
int StepListRow(int code);

// A decimal integer with optional leading blanks and sign; nothing for anything else (empty
// text, trailing characters, values outside 32 bits).
std::optional<int> ParseWholeNumber(const std::string& text);

using StepValues = std::array<std::optional<int>, kSlotCount>;

struct ScriptStep {
    int row = 0;
    int code = 0;
    StepValues values; // columns 1..5; read for style and resize steps only
};

// The step of a row; nothing when its code cell is empty. A code, or a value a style or resize
// step needs, that is not a whole number raises an Error naming the row and the column.
std::optional<ScriptStep> ReadScriptStep(const ScriptTable& table, int row);

// What the steps ask of the window that runs them.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The row about to run becomes the table's current row.
    virtual void showRow(int /*row*/) {}
    // The user asked to stop while a step that is not a render was at work: the run ends
    // before the next row.
    virtual bool stopRequested() { return false; }
    // A style step: the list row is chosen and applied in the parameters dialog, the given slot
    // values set its sliders (empty ones leave them), and the drawing is rendered full size as
    // "Draw!" does. False when the render was stopped: the run ends at once.
    virtual bool renderStyle(int listRow, const StepValues& values) = 0;
    // The window's own commands.
    virtual void automaticContrast() = 0;
    virtual void rotate(int angle) = 0; // 90 right, -90 left
    virtual void swapPictures() = 0;
    // A picture the runner replaced or resized (kSourceStep or kDrawingStep); its history step
    // is already recorded. `restored`: the source is the run's starting picture again.
    virtual void pictureChanged(int kind, bool resized, bool restored) = 0;
};

// Replays a script's rows. The stored picture outlives a run, as the window that owns the
// runner does.
class ScriptRunner {
public:
    enum class Outcome { Finished, Stopped };

    // RunStartPicture := a copy of the source.
    void begin(const MainState& state);
    // Every row from 0 to the last, in order; Stopped when a style step was stopped or the host
    // asks to stop between rows. Errors of
    // ReadScriptStep end the run (the pictures stay as the steps left them).
    Outcome runRows(const ScriptTable& table, MainState& state, ScriptHost& host);
    Outcome runStep(const ScriptStep& step, MainState& state, ScriptHost& host);
    // After the rows: when the finishing options were on, the pictures are swapped and
    // "Frame, texture and text only" renders the result once more; then the source becomes the
    // starting picture again. Stopped when that last render was stopped (the source then stays).
    Outcome finish(MainState& state, ScriptHost& host, bool finishingPass);

    const std::optional<Bitmap>& storedPicture() const { return stored_; }
    const Bitmap& runStartPicture() const { return runStart_; }

private:
    void restoreSource(MainState& state, ScriptHost& host);

    std::optional<Bitmap> stored_;
    Bitmap runStart_;
};

} // namespace limner
