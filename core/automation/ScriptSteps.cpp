/*
 * Turns rows of a script table into steps and replays them on the session's source and drawing
 * pictures. ReadScriptStep checks one row and yields a ScriptStep; runStep then changes the
 * pictures itself (resize, store, retrieve, restore) or hands the work to the ScriptHost. The
 * runner keeps the stored picture and the run's starting picture between steps. The calls go
 * begin, runRows, finish.
 */
#include "automation/ScriptSteps.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "imaging/Geometry.h"
#include "session/History.h"
#include "session/MainState.h"

#include <charconv>
#include <climits>

namespace limner {

// Codes outside 101..111 count as styles, even 50 or -3; StepListRow then sends those outside the
// style range to the finishing row.
StepKind StepKindOf(int code) {
    switch (code) {
    case kResizeSourceCode: return StepKind::ResizeSource;
    case kAutomaticContrastCode: return StepKind::AutomaticContrast;
    case kRotateLeftCode: return StepKind::RotateLeft;
    case kRotateRightCode: return StepKind::RotateRight;
    case kStoreSourceCode: return StepKind::StoreSource;
    case kStoreDrawingCode: return StepKind::StoreDrawing;
    case kRetrieveToSourceCode: return StepKind::RetrieveToSource;
    case kRetrieveToDrawingCode: return StepKind::RetrieveToDrawing;
    case kResizeDrawingCode: return StepKind::ResizeDrawing;
    case kSwapCode: return StepKind::Swap;
    case kRestoreSourceCode: return StepKind::RestoreSource;
    default: return StepKind::Style;
    }
}

int StepListRow(int code) { return code >= 0 && code < kStyleCount ? RowOfStyle(code) : kFinishingOnlyRow; }

// std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over by
// hand. " +12" gives 12, while "12 " fails because parsing must end exactly at the end of the
// text.
std::optional<int> ParseWholeNumber(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    // Wider than the result, so 3000000000 is read whole and then refused by the range test; a
    // number too long even for this sets ec.
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc() || ptr != last || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

namespace {

[[noreturn]] void FailCell(int row, int column, const std::string& text, const char* what) {
    throw Error("Script row " + std::to_string(row) + ", column " + std::to_string(column) + ": '" + text +
                "' is not a whole number (" + what + ")");
}

int RequiredValue(const ScriptTable& table, int row, int column, const char* what) {
    const std::string& text = table.cell(column, row);
    const std::optional<int> v = ParseWholeNumber(text);
    if (!v)
        FailCell(row, column, text, what);
    return *v;
}

// The picture resampled to width x height when both are at least 2; false otherwise.
bool ResizePicture(Bitmap& picture, int width, int height, int row) {
    // A size below 2 leaves the picture as it is, and the false result keeps the caller from
    // recording a history step.
    if (width < 2 || height < 2)
        return false;
    // Tested before the new bitmap is allocated. The product is taken in 64 bits because 50000 x
    // 50000 does not fit in 32.
    if (width > kMaxDecodeSide || height > kMaxDecodeSide || std::int64_t(width) * height > kMaxDecodePixels)
        throw Error("Script row " + std::to_string(row) + ": " + std::to_string(width) + "x" +
                    std::to_string(height) + " is too large for a picture");
    // A separate bitmap, since resampling still reads the old pixels while it writes the new ones.
    Bitmap resized(width, height);
    ResampleBilinear(picture, resized);
    picture = std::move(resized);
    return true;
}

} // namespace

std::optional<ScriptStep> ReadScriptStep(const ScriptTable& table, int row) {
    const std::string& codeText = table.cell(kScriptCodeColumn, row);
    if (codeText.empty())
        return std::nullopt;
    ScriptStep step;
    step.row = row;
    const std::optional<int> code = ParseWholeNumber(codeText);
    if (!code)
        FailCell(row, kScriptCodeColumn, codeText, "action code");
    step.code = *code;
    switch (StepKindOf(step.code)) {
    case StepKind::Style:
        // Slot k comes from column k + 1. An empty cell leaves its slot without a value, which
        // tells the host to leave that slider alone.
        for (int k = 0; k < kSlotCount; ++k)
            if (!table.cell(k + 1, row).empty())
                step.values[std::size_t(k)] = RequiredValue(table, row, k + 1, "slider value");
        break;
    case StepKind::ResizeSource:
    case StepKind::ResizeDrawing:
        // Both cells are required here, which is why runStep may dereference these two values
        // without testing them.
        step.values[0] = RequiredValue(table, row, 1, "width");
        step.values[1] = RequiredValue(table, row, 2, "height");
        break;
    // The other operations take no values, so whatever their cells hold is not even parsed.
    default:
        break;
    }
    return step;
}

// Must come before the rows run: code 111 and finish both put this copy back as the source.
void ScriptRunner::begin(const MainState& state) { runStart_ = state.source; }

ScriptRunner::Outcome ScriptRunner::runRows(const ScriptTable& table, MainState& state, ScriptHost& host) {
    for (int row = 0; row < table.rows(); ++row) {
        // Rows without a code are passed over before the host hears of them, so they neither
        // become the current row nor ask about stopping.
        if (table.cell(kScriptCodeColumn, row).empty())
            continue;
        if (host.stopRequested())
            return Outcome::Stopped;
        host.showRow(row);
        // A row is parsed only when its turn comes, so a bad cell in row 5 raises its Error after
        // the earlier rows have done their work.
        const std::optional<ScriptStep> step = ReadScriptStep(table, row);
        if (step && runStep(*step, state, host) == Outcome::Stopped)
            return Outcome::Stopped;
    }
    return Outcome::Finished;
}

ScriptRunner::Outcome ScriptRunner::runStep(const ScriptStep& step, MainState& state, ScriptHost& host) {
    // The callers put the new picture into state first, so the history and then the host see the
    // changed picture.
    auto replaced = [&](int kind, bool resized) {
        SaveToHistory(state, kind);
        host.pictureChanged(kind, resized, false);
    };
    switch (StepKindOf(step.code)) {
    case StepKind::Style:
        return host.renderStyle(StepListRow(step.code), step.values) ? Outcome::Finished : Outcome::Stopped;
    case StepKind::ResizeSource:
        if (ResizePicture(state.source, *step.values[0], *step.values[1], step.row))
            replaced(kSourceStep, true);
        break;
    case StepKind::ResizeDrawing:
        if (ResizePicture(state.drawing, *step.values[0], *step.values[1], step.row))
            replaced(kDrawingStep, true);
        break;
    case StepKind::AutomaticContrast: host.automaticContrast(); break;
    case StepKind::RotateLeft: host.rotate(-90); break;
    case StepKind::RotateRight: host.rotate(90); break;
    case StepKind::StoreSource: stored_ = state.source; break;
    case StepKind::StoreDrawing: stored_ = state.drawing; break;
    case StepKind::RetrieveToSource:
        // With nothing stored yet the step does nothing and records no history. The stored picture
        // is copied out, not moved, so later rows can retrieve it again.
        if (stored_) {
            state.source = *stored_;
            replaced(kSourceStep, false);
        }
        break;
    case StepKind::RetrieveToDrawing:
        if (stored_) {
            state.drawing = *stored_;
            replaced(kDrawingStep, false);
        }
        break;
    case StepKind::Swap: host.swapPictures(); break;
    case StepKind::RestoreSource: restoreSource(state, host); break;
    }
    return Outcome::Finished;
}

void ScriptRunner::restoreSource(MainState& state, ScriptHost& host) {
    // A copy, because a script may restore more than once and finish needs the starting picture
    // after that.
    state.source = runStart_;
    SaveToHistory(state, kSourceStep);
    host.pictureChanged(kSourceStep, false, true);
}

ScriptRunner::Outcome ScriptRunner::finish(MainState& state, ScriptHost& host, bool finishingPass) {
    if (finishingPass) {
        // The swap makes the finished drawing the source, so the finishing pass works on the
        // result. The empty values leave the sliders as they are.
        host.swapPictures();
        if (!host.renderStyle(kFinishingOnlyRow, {}))
            return Outcome::Stopped;
    }
    restoreSource(state, host);
    // Frees the starting picture once it has been restored, so another run has to call begin
    // first. A stopped finishing pass returns earlier and keeps it.
    runStart_ = Bitmap();
    return Outcome::Finished;
}

} // namespace limner
