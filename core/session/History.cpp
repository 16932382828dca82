/*
 * Keeps undo and redo as two lists of JPEG snapshots, one for the source and one for the drawing,
 * plus a table of step kinds that holds the order they were taken in. position_ points into that
 * table and each list has its own index; a step moves position_ and the index of its own kind
 * together, while the other index stays. Recording cuts off what lay ahead, then moves old
 * snapshots to disk if the budget is passed. The free functions at the end tie this to MainState
 * and refresh names, means and sizes after a restore.
 */
#include "session/History.h"

#include "imaging/Bitmap.h"
#include "imaging/ChannelMeans.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "session/MainState.h"

#include <algorithm>
#include <utility>

namespace limner {

void History::record(int kind, const Bitmap& picture, const std::string& name, const std::string& recipe) {
    // list() and index() take anything but kSourceStep for the drawing, so an unknown kind has to
    // be stopped here.
    if (kind != kSourceStep && kind != kDrawingStep)
        throw Error("history: unknown kind of step " + std::to_string(kind));
    Snapshot snap{EncodeJpeg(picture, kSnapshotQuality), name, recipe, ++recorded_};

    if (position_ >= kCapacity)
        clean();
    ++position_;
    ++index(kind);
    kinds_[std::size_t(position_)] = kind;

    // Steps beyond the new one could only be redone from the old branch: drop them.
    std::fill(kinds_.begin() + position_ + 1, kinds_.end(), 0);
    // The index of the recorded kind already points at the new entry, so its list is cut to that
    // length; the other list keeps its current entry, hence the 1. When sourceIndex_ goes from 1
    // to 2, two source snapshots stay and the new one becomes entry 2.
    truncate(source_, std::size_t(sourceIndex_ + (kind == kSourceStep ? 0 : 1)));
    truncate(drawing_, std::size_t(drawingIndex_ + (kind == kDrawingStep ? 0 : 1)));
    list(kind).push_back(std::move(snap));
    spillOverBudget();

    redoAvailable_ = false;
    if (position_ > 2)
        undoAvailable_ = true;
}

void History::decodeInto(int kind, Bitmap& source, Bitmap& drawing, HistoryStep& step) {
    const std::vector<Snapshot>& l = list(kind);
    const int i = index(kind);
    if (i < 0 || std::size_t(i) >= l.size())
        throw Error("history: no snapshot to restore");
    const Snapshot& snap = l[std::size_t(i)];
    // An offset of 0 or more is set only after a write through spill_, so the file exists whenever
    // this branch is taken.
    if (snap.spillOffset >= 0)
        (kind == kSourceStep ? source : drawing) =
            DecodeJpeg(spill_->read(snap.spillOffset, snap.spillSize), "history snapshot");
    else
        (kind == kSourceStep ? source : drawing) = DecodeJpeg(snap.jpeg, "history snapshot");
    step.kind = kind;
    step.name = l[std::size_t(i)].name;
    step.recipe = l[std::size_t(i)].recipe;
}

HistoryStep History::undo(Bitmap& source, Bitmap& drawing) {
    HistoryStep step;
    if (position_ < 0)
        return step;
    const int k = kinds_[std::size_t(position_)];
    if (k == kSourceStep || k == kDrawingStep) {
        // The picture to show is the previous one of the same kind. After source, drawing,
        // drawing, source (position 4), undo goes to position 3 and decodes the first source; the
        // next undo goes to 2 and decodes the first drawing.
        int& i = index(k);
        if (i > 0) {
            --position_;
            --i;
        }
        decodeInto(k, source, drawing, step);
    }
    if (position_ <= 2)
        undoAvailable_ = false;
    if (kinds_[std::size_t(position_)] != 0)
        redoAvailable_ = true;
    return step;
}

HistoryStep History::redo(Bitmap& source, Bitmap& drawing) {
    HistoryStep step;
    const int next = position_ + 1;
    const int k = next < kSlots ? kinds_[std::size_t(next)] : 0;
    if (k == 0) {
        redoAvailable_ = false;
        return step;
    }
    position_ = next;
    ++index(k);
    decodeInto(k, source, drawing, step);
    if (position_ > 1)
        undoAvailable_ = true;
    if (position_ + 1 >= kSlots || kinds_[std::size_t(position_ + 1)] == 0)
        redoAvailable_ = false;
    return step;
}

void History::clean() {
    const int k = kinds_[1];
    if (k != kSourceStep && k != kDrawingStep)
        return;
    // The front of a list belongs to the earliest step of its kind, so the kind in slot 1 tells
    // which list loses its front. That list's index and the position then drop by one to stay on
    // the same snapshot.
    eraseFirst(list(k));
    for (int i = 1; i < position_; ++i)
        kinds_[std::size_t(i)] = kinds_[std::size_t(i + 1)];
    kinds_[std::size_t(position_)] = 0;
    --index(k);
    --position_;
}

void History::clear() {
    kinds_.fill(0);
    position_ = 0;
    truncate(source_, 0);
    truncate(drawing_, 0);
    sourceIndex_ = drawingIndex_ = -1;
    undoAvailable_ = redoAvailable_ = false;
}

int History::stepCount() const {
    int n = 0;
    for (int i = 1; i < kSlots && kinds_[std::size_t(i)] != 0; ++i)
        ++n;
    return n;
}

const std::string& History::snapshotName(int kind, int i) const {
    const std::vector<Snapshot>& l = list(kind);
    if (i < 0 || std::size_t(i) >= l.size())
        throw Error("history: no snapshot " + std::to_string(i));
    return l[std::size_t(i)].name;
}

std::size_t History::memoryUsed() const {
    std::size_t n = 0;
    for (const auto* l : {&source_, &drawing_})
        for (const Snapshot& s : *l)
            n += s.jpeg.size();
    return n;
}

void History::setMemoryBudget(std::size_t bytes, std::string spillFolder) {
    memoryBudget_ = bytes;
    if (spillFolder != spillFolder_ && !spill_) // a file in use stays where it is
        spillFolder_ = std::move(spillFolder);
    spillOverBudget();
}

void History::truncate(std::vector<Snapshot>& l, std::size_t size) {
    // Space in the spill file is given back before the entries that know the offsets are gone.
    for (std::size_t i = size; i < l.size(); ++i)
        if (l[i].spillOffset >= 0)
            spill_->release(l[i].spillOffset, l[i].spillSize);
    if (size < l.size())
        l.resize(size);
}

void History::eraseFirst(std::vector<Snapshot>& l) {
    if (l.empty())
        return;
    if (l.front().spillOffset >= 0)
        spill_->release(l.front().spillOffset, l.front().spillSize);
    l.erase(l.begin());
}

void History::spillOverBudget() {
    std::size_t used = memoryUsed();
    // With a budget of 10 MB and three snapshots of 4 MB, 12 exceeds 10, so the oldest goes out
    // and 8 remain. The order number runs across both lists, so age is compared between the two
    // kinds.
    while (used > memoryBudget_) {
        Snapshot* oldest = nullptr;
        for (auto* l : {&source_, &drawing_})
            for (Snapshot& s : *l)
                if (!s.jpeg.empty() && (!oldest || s.order < oldest->order))
                    oldest = &s;
        if (!oldest)
            return;
        if (!spill_)
            spill_ = std::make_unique<SpillFile>(spillFolder_);
        const std::int64_t offset = spill_->write(oldest->jpeg);
        if (offset < 0)
            return; // no room on disk either: memory it is
        oldest->spillOffset = offset;
        oldest->spillSize = oldest->jpeg.size();
        used -= oldest->jpeg.size();
        // Swapping with an empty vector frees the buffer, which clear() need not do; the empty
        // jpeg also makes the search above pass over this snapshot.
        std::vector<std::uint8_t>().swap(oldest->jpeg);
    }
}

void UpdateSourceChannelMeans(MainState& state) {
    const ChannelMeans m = ComputeChannelMeans(state.source);
    state.sourceChannelMeans = {m.red, m.green, m.blue};
}

void SaveToHistory(MainState& state, int kind) {
    if (kind == kSourceStep) {
        state.history.record(kind, state.source, state.pictureName);
        UpdateSourceChannelMeans(state);
    } else {
        const bool copy = state.drawingIsSource;
        state.history.record(kind, state.drawing, copy ? std::string() : state.drawingStyleName,
                             copy ? std::string() : state.drawingRecipe);
    }
}

namespace {

void AfterRestore(MainState& state, const HistoryStep& step) {
    if (step.kind == kSourceStep) {
        state.pictureName = step.name;
        UpdateSourceChannelMeans(state);
    } else if (step.kind == kDrawingStep) {
        state.drawingStyleName = step.name;
        state.drawingRecipe = step.recipe;
    }
    // The sizes are copied even for a step of kind 0, which changes no name.
    state.sourceWidth = state.source.width();
    state.sourceHeight = state.source.height();
    state.drawingWidth = state.drawing.width();
    state.drawingHeight = state.drawing.height();
}

} // namespace

HistoryStep Undo(MainState& state) {
    HistoryStep step = state.history.undo(state.source, state.drawing);
    AfterRestore(state, step);
    return step;
}

HistoryStep Redo(MainState& state) {
    HistoryStep step = state.history.redo(state.source, state.drawing);
    AfterRestore(state, step);
    return step;
}

} // namespace limner
