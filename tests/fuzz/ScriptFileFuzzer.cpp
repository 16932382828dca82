// .lhc script files: any text either loads or raises a limner::Error naming the file; a loaded
// table writes and reads back to itself; every row gives a step or an Error naming the row; and
// the steps run on small pictures (a window stand-in that draws nothing) end in a limner::Error
// at worst.

#include "FuzzSupport.h"

#include "automation/ScriptSteps.h"
#include "automation/ScriptTable.h"
#include "session/MainState.h"

#include <string>
#include <utility>

using namespace limner;

namespace {

class Host : public ScriptHost {
public:
    explicit Host(MainState& state) : state_(state) {}
    bool renderStyle(int listRow, const StepValues&) override {
        fuzz::Check(listRow >= 0 && listRow < kListRowCount, "a style step chooses a list row");
        return true;
    }
    void automaticContrast() override {}
    void rotate(int angle) override { fuzz::Check(angle == 90 || angle == -90, "quarter turns only"); }
    void swapPictures() override { std::swap(state_.source, state_.drawing); }
    void pictureChanged(int kind, bool, bool) override {
        fuzz::Check(kind == kSourceStep || kind == kDrawingStep, "a known kind of picture changed");
    }

private:
    MainState& state_;
};

// Resizes beyond a megapixel are legitimate but slow here (each records a history step).
bool WorthRunning(const ScriptStep& step) {
    const StepKind kind = StepKindOf(step.code);
    if (kind != StepKind::ResizeSource && kind != StepKind::ResizeDrawing)
        return true;
    return std::int64_t(*step.values[0]) * *step.values[1] <= (1 << 20);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptTable table;
    try {
        table = ParseScriptFile(text, "fuzz.lhc");
    } catch (const Error& e) {
        fuzz::Check(std::string(e.what()).rfind("cannot read script 'fuzz.lhc', line ", 0) == 0,
                    "a script error names the file and the line");
        return 0;
    }
    const std::string written = FormatScriptFile(table);
    try {
        fuzz::Check(ParseScriptFile(written, "written.lhc") == table, "a written script reads back to itself");
    } catch (const Error&) {
        fuzz::Fail("a written script loads");
    }

    MainState state;
    state.source = Bitmap(6, 4, MakeColour(10, 20, 30));
    state.drawing = Bitmap(5, 7, MakeColour(200, 100, 50));
    Host host(state);
    ScriptRunner runner;
    runner.begin(state);
    int steps = 0;
    for (int row = 0; row < table.rows() && steps < 200; ++row) {
        try {
            const std::optional<ScriptStep> step = ReadScriptStep(table, row);
            if (!step || !WorthRunning(*step))
                continue;
            ++steps;
            runner.runStep(*step, state, host);
        } catch (const Error& e) {
            fuzz::Check(std::string(e.what()).rfind("Script row " + std::to_string(row), 0) == 0,
                        "a step error names its row");
        }
        fuzz::Check(!state.source.empty() && !state.drawing.empty(), "the pictures are never lost");
    }
    runner.finish(state, host, steps % 2 == 1);
    return 0;
}
