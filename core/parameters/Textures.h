#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <vector>

namespace limner {

class BuiltinPictures;

constexpr int kPaperTextureCount = 10;
constexpr int kPaperTextureSize = 256;

// Paper texture p (0..9): the 256 x 256 tile at row p div 5, column p mod 5 of the strip.
Bitmap PaperTextureTile(const Bitmap& strip, int index);
Bitmap PaperTextureTile(int index);

// A watercolour or impasto ground as a byte table indexed [x][y], x 0..1024, y 0..768 (the last
// column and row of the table lie outside the 1024 x 768 picture and stay 0), and its mean red.
class TextureMap {
public:
    static constexpr int kColumns = 1025, kRows = 769;
    explicit TextureMap(const Bitmap& ground);
    std::uint8_t at(int x, int y) const { return values_[std::size_t(x) * kRows + std::size_t(y)]; }
    int mean() const { return mean_; }

private:
    std::vector<std::uint8_t> values_;
    int mean_ = 0;
};

// The two maps built once from the built-in grounds (watercolour first, then impasto).
const TextureMap& WatercolourTextureMap();
const TextureMap& ImpastoTextureMap();

// A loaded custom brush image centred on a white square of side max(w, h) * 142 div 100.
Bitmap CustomBrushSquare(const Bitmap& image);

} // namespace limner
