/*
 * Keeps the linked values of a resize dialog consistent: two pixel boxes, two percent boxes and
 * two scroll bars. A box edit or bar movement rewrites all values of its own side, then calls
 * Synchronize, which derives the other side while the ratio is kept. The final size is read from
 * the pixel texts, not from the bars, and is checked only in target.
 */
#include "finishing/ResizeArithmetic.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <algorithm>

namespace limner {

namespace {

// Above every limit the boxes use, so a capped value is still cut to that limit, and small enough
// that v * 10 + 9 fits in a long long for a text of any length.
constexpr long long kValueCap = 1'000'000'000'000LL;

// The value of a text of digits; the empty text is 0, a long string stops growing at the cap.
long long ValueOf(const std::string& text) {
    long long v = 0;
    for (char c : text)
        v = std::min(kValueCap, v * 10 + (c - '0'));
    return v;
}

std::string Text(long long value) { return std::to_string(value); }

} // namespace

bool IsNumeric(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Both sides are raised to at least 1 because they serve as divisors later.
ResizeForm::ResizeForm(int sourceWidth, int sourceHeight)
    : sourceWidth_(std::max(sourceWidth, 1)), sourceHeight_(std::max(sourceHeight, 1)) {
    texts_ = {Text(sourceWidth_), Text(sourceHeight_), "100", "100"};
    bars_ = {sourceWidth_, sourceHeight_};
    Synchronize(2); // "Keep image ratio" checked; changes nothing at 100 %
}

// The range starts at 1, so a box showing 0 has its bar at 1.
int ResizeForm::clampBar(int side, long long position) const {
    return int(std::clamp<long long>(position, 1, 3LL * source(side)));
}

bool ResizeForm::edited(Box box, const std::string& text) {
    if (!IsNumeric(text))
        return false;
    if (box == Width || box == Height)
        pixelBoxEdited(box == Width ? 0 : 1, text);
    else
        percentBoxEdited(box == WidthPercent ? 0 : 1, text);
    return true;
}

// For a 640 x 480 source, typing 5000 as the width gives 1920, 300 % and, through Synchronize, a
// height of 1440.
void ResizeForm::pixelBoxEdited(int side, const std::string& text) {
    std::string& pixels = texts_[std::size_t(side)];
    pixels = text.empty() ? "0" : text;
    const long long limit = 3LL * source(side);
    if (ValueOf(pixels) > limit)
        pixels = Text(limit);
    const long long value = ValueOf(pixels);
    bars_[std::size_t(side)] = clampBar(side, value);
    texts_[std::size_t(side + 2)] = Text(value * 100 / source(side));
    Synchronize(side == 0 ? 2 : 1);
    desktopSize_ = false;
}

void ResizeForm::percentBoxEdited(int side, const std::string& text) {
    std::string& percent = texts_[std::size_t(side + 2)];
    percent = text.empty() ? "0" : text;
    if (ValueOf(percent) > 300)
        percent = "300";
    bars_[std::size_t(side)] = clampBar(side, ValueOf(percent) * source(side) / 100);
    // The pixel text is taken from the clamped bar, so 0 % yields 1 pixel, not 0; 33 % of 640
    // yields 211.
    texts_[std::size_t(side)] = Text(bars_[std::size_t(side)]);
    Synchronize(side == 0 ? 2 : 1);
    desktopSize_ = false;
}

void ResizeForm::widthBarMoved(int position) {
    bars_[0] = clampBar(0, position);
    texts_[Width] = Text(bars_[0]);
    texts_[WidthPercent] = Text(bars_[0] * 100LL / sourceWidth_);
    Synchronize(2);
    desktopSize_ = false;
}

void ResizeForm::heightBarMoved(int position) {
    bars_[1] = clampBar(1, position);
    texts_[Height] = Text(bars_[1]);
    texts_[HeightPercent] = Text(bars_[1] * 100LL / sourceHeight_);
    Synchronize(1);
    desktopSize_ = false;
}

void ResizeForm::setKeepRatio(bool checked) {
    const bool changed = checked != keepRatio_;
    keepRatio_ = checked;
    if (checked && changed) {
        Synchronize(2);
        desktopSize_ = false;
    }
}

void ResizeForm::setDesktopSize(bool checked, int desktopWidth, int desktopHeight) {
    const bool changed = checked != desktopSize_;
    desktopSize_ = checked;
    if (!checked || !changed)
        return;
    // The desktop's proportions need not match the source's, and with the ratio kept a later
    // Synchronize would replace one side.
    keepRatio_ = false;
    const long long w = std::max(desktopWidth, 0), h = std::max(desktopHeight, 0);
    texts_[Width] = Text(w);
    texts_[Height] = Text(h);
    // The boxes may exceed three times the source here; only the bars are clamped.
    bars_ = {clampBar(0, w), clampBar(1, h)};
    texts_[WidthPercent] = Text(w * 100 / sourceWidth_);
    texts_[HeightPercent] = Text(h * 100 / sourceHeight_);
}

void ResizeForm::Synchronize(int kind) {
    if (!keepRatio_)
        return;
    if (kind == 1) {
        texts_[Width] = Text(ValueOf(texts_[Height]) * 1000 / sourceHeight_ * sourceWidth_ / 1000);
        texts_[WidthPercent] = texts_[HeightPercent];
    } else {
        // The ratio is truncated to thousandths before it is multiplied, so results can fall
        // short: for a 640 x 480 source, width 100 gives 156 * 480 / 1000 = 74, not 75.
        texts_[Height] = Text(ValueOf(texts_[Width]) * 1000 / sourceWidth_ * sourceHeight_ / 1000);
        texts_[HeightPercent] = texts_[WidthPercent];
    }
    bars_ = {clampBar(0, ValueOf(texts_[Width])), clampBar(1, ValueOf(texts_[Height]))};
}

ResizeTarget ResizeForm::target() const {
    const long long w = ValueOf(texts_[Width]), h = ValueOf(texts_[Height]);
    const std::string asked = Text(w) + " x " + Text(h);
    if (w < 2 || h < 2)
        throw Error("The new size " + asked + " is too small: width and height must be at least 2 pixels.");
    // The side tests come first, so the product is formed only from sides within kMaxDecodeSide,
    // and the casts to int below lose nothing.
    if (w > kMaxDecodeSide || h > kMaxDecodeSide || w * h > kMaxDecodePixels)
        throw Error("The new size " + asked + " is too large: at most " + Text(kMaxDecodeSide) +
                    " pixels a side and " + Text(kMaxDecodePixels / 1'000'000) + " megapixels.");
    return {int(w), int(h)};
}

} // namespace limner
