#pragma once

namespace limner {

class Bitmap;
struct StyleSettings;

// Writes the text overlay of the settings onto a finished drawing (position relative to the
// frame around the source's area).
void StampText(Bitmap& drawing, const Bitmap& source, const StyleSettings& settings);

} // namespace limner
