#pragma once

#include "session/SpillFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace limner {

class Bitmap;
struct MainState;

// Kinds of history step: which of the two pictures was recorded.
constexpr int kSourceStep = 1;
constexpr int kDrawingStep = 2;

// What undo or redo restored: the kind (0 when nothing), the name and the recipe stored with
// the snapshot.
struct HistoryStep {
    int kind = 0;
    std::string name;
    std::string recipe;
};

// Undo and redo over the source and the drawing. Every recorded state is a JPEG snapshot of one
// picture with a short name; one list of steps remembers the order of the two kinds, so undo
// restores whichever picture changed last.
//
// Positions follow the program's numbering: step 1 is the first snapshot, position 0 means none.
// At most kCapacity steps are kept; the oldest is discarded first.
//
// A snapshot recorded after some undos drops the steps that could have been redone and makes
// Redo unavailable: redo never walks into a state that is no longer a successor of the present.
//
// Memory: 510 snapshots of 12 megapixel pictures take about 3 GB. Beyond the memory budget the
// oldest snapshots move to a private temporary file (SpillFile), so that the newest stay at hand;
// undo reads the older ones back from it. Where no such file can be written they stay in memory.
class History {
public:
    static constexpr int kCapacity = 510;
    static constexpr int kSlots = 512;
    static constexpr int kSnapshotQuality = 92;
    static constexpr std::size_t kDefaultMemoryBudget = std::size_t(1) << 30;

    History() { kinds_.fill(0); }
    History(History&&) = default;
    History& operator=(History&&) = default;

    // Bytes of snapshots kept in memory before older ones move to the spill file, and the folder
    // of that file (empty: the usual temporary folders); for tests and measurements.
    void setMemoryBudget(std::size_t bytes, std::string spillFolder = {});

    // SaveToHistory: records `picture` as a step of `kind` (kSourceStep or kDrawingStep), with
    // the drawing's recipe (empty for none). The picture is encoded before anything changes, so a
    // failed encoding leaves the history as it was.
    void record(int kind, const Bitmap& picture, const std::string& name, const std::string& recipe = {});

    // Steps back: the snapshot before the current step of the current kind is decoded into the
    // source or the drawing. When that kind has only its first snapshot left, the position stays
    // and that snapshot is decoded again.
    HistoryStep undo(Bitmap& source, Bitmap& drawing);
    // Steps forward again; nothing when there is no step after the current one.
    HistoryStep redo(Bitmap& source, Bitmap& drawing);

    // CleanHistory: discards the oldest snapshot.
    void clean();

    // Back to nothing recorded (all kinds 0, both indexes -1, position 0).
    void clear();

    // Availability of the two commands, as the steps set it; commands such as opening a picture
    // may also enable Undo.
    bool undoAvailable() const { return undoAvailable_; }
    bool redoAvailable() const { return redoAvailable_; }
    void setUndoAvailable(bool on) { undoAvailable_ = on; }
    void setRedoAvailable(bool on) { redoAvailable_ = on; }

    int position() const { return position_; }
    int kindAt(int position) const { return position >= 0 && position < kSlots ? kinds_[std::size_t(position)] : 0; }
    int sourceIndex() const { return sourceIndex_; }
    int drawingIndex() const { return drawingIndex_; }
    // Number of steps held (positions 1 .. stepCount() hold a kind).
    int stepCount() const;
    std::size_t snapshotCount(int kind) const { return list(kind).size(); }
    const std::string& snapshotName(int kind, int index) const;
    // Bytes of the snapshots held in memory, and of those moved to the spill file.
    std::size_t memoryUsed() const;
    std::size_t spilledBytes() const { return spill_ ? spill_->bytes() : 0; }

private:
    struct Snapshot {
        std::vector<std::uint8_t> jpeg; // empty while it lies in the spill file
        std::string name;
        std::string recipe;
        std::uint64_t order = 0;        // when it was recorded
        std::int64_t spillOffset = -1;  // where it lies in the spill file
        std::size_t spillSize = 0;
    };
    std::vector<Snapshot>& list(int kind) { return kind == kSourceStep ? source_ : drawing_; }
    const std::vector<Snapshot>& list(int kind) const { return kind == kSourceStep ? source_ : drawing_; }
    int& index(int kind) { return kind == kSourceStep ? sourceIndex_ : drawingIndex_; }
    void decodeInto(int kind, Bitmap& source, Bitmap& drawing, HistoryStep& step);
    // Drops the entries of a snapshot list from `size` on, and the oldest one.
    void truncate(std::vector<Snapshot>& l, std::size_t size);
    void eraseFirst(std::vector<Snapshot>& l);
    // Moves the oldest snapshots held in memory to the spill file until the rest fit the budget.
    void spillOverBudget();

    std::array<int, kSlots> kinds_;
    int position_ = 0;
    std::vector<Snapshot> source_, drawing_;
    int sourceIndex_ = -1;
    int drawingIndex_ = -1;
    bool undoAvailable_ = false;
    bool redoAvailable_ = false;
    std::uint64_t recorded_ = 0;
    std::size_t memoryBudget_ = kDefaultMemoryBudget;
    std::string spillFolder_;
    std::unique_ptr<SpillFile> spill_;
};

// UpdateSourceChannelMeans: the session's mean red, green and blue, from the source.
void UpdateSourceChannelMeans(MainState& state);

// The session's side of the history: SaveToHistory(kind) records the source with the picture's
// name or the drawing with its style name and recipe (both empty while the drawing is a plain
// copy of the source) and keeps the source's means current.
void SaveToHistory(MainState& state, int kind);
// undo and redo: restore the picture, its name (PictureName or DrawingStyleName) and the
// drawing's recipe, the means and the size fields.
HistoryStep Undo(MainState& state);
HistoryStep Redo(MainState& state);

} // namespace limner
