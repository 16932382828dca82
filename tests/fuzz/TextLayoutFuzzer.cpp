// The text overlay with any UTF-8 text (valid or not), font, size, style, position and drawing
// size: measuring, the position rule, writing the text live, moving it and cancelling. Cancel
// must give back the drawing exactly as it was.

#include "FuzzSupport.h"

#include "finishing/FontRenderer.h"
#include "finishing/TextOverlay.h"
#include "parameters/StyleSettings.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>

using namespace limner;

namespace {

// A fixed set of families: fontconfig keeps every family it is asked for, so free text here
// would only measure that cache.
const std::array<const char*, 7> kFamilies = {"DejaVu Sans", "dejavu serif", "DejaVu Sans Mono", "serif",
                                              "monospace", "", "No Such Font Family"};

Bitmap Patterned(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int i = 0; i < width * 3; ++i)
            p[i] = std::uint8_t(i * 7 + y * 13);
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TextSettings text;
    text.fontFamily = kFamilies[in.ConsumeIntegralInRange<std::size_t>(0, kFamilies.size() - 1)];
    text.pointSize = in.ConsumeIntegralInRange<int>(-2, 400);
    text.bold = in.ConsumeBool();
    text.italic = in.ConsumeBool();
    text.underline = in.ConsumeBool();
    text.strikeout = in.ConsumeBool();
    text.shadow = in.ConsumeBool();
    text.colour = in.ConsumeIntegral<std::uint32_t>();
    text.position = in.ConsumeIntegralInRange<int>(-1, 10);
    text.userX = in.ConsumeIntegralInRange<int>(-5000, 5000);
    text.userY = in.ConsumeIntegralInRange<int>(-5000, 5000);
    const int width = in.ConsumeIntegralInRange<int>(1, 300);
    const int height = in.ConsumeIntegralInRange<int>(1, 200);
    const bool frame = in.ConsumeBool();
    const TextScroll moved{in.ConsumeIntegralInRange<int>(-100000, 100000),
                           in.ConsumeIntegralInRange<int>(-100000, 100000)};
    const int secondPosition = in.ConsumeIntegralInRange<int>(0, 9);
    text.text = in.ConsumeRemainingBytesAsString();

    const Bitmap original = Patterned(width, height);
    Bitmap drawing = original;
    TextOverlay overlay;
    const TextOverlay::Placement placement{width * 2 / 3, height * 2 / 3, frame};
    try {
        (void)MeasureText(text.text, FontOf(text));
        overlay.Activate(drawing, placement, text);
        overlay.SetScroll(moved);
        overlay.Redraw(drawing, placement, text);
        TextSettings other = text;
        other.position = secondPosition;
        overlay.Redraw(drawing, placement, other);
        overlay.Cancel(drawing);
        fuzz::Check(drawing == original, "cancel gives back the drawing as it was");

        StyleSettings settings;
        settings.addFrame = frame;
        settings.text = text;
        StampText(drawing, Patterned(placement.sourceWidth, placement.sourceHeight), settings);
        fuzz::Check(drawing.width() == width && drawing.height() == height, "text never resizes the drawing");
    } catch (const Error&) {
        // A size the font cannot be drawn at.
        fuzz::Check(text.pointSize < 1, "only an impossible font size is refused");
    }
    return 0;
}
