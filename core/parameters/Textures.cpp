/*
 * Cuts single tiles out of the paper strip, turns the red channel of a ground picture into a byte
 * table with its mean, and pads a custom brush to a white square. The two shared maps are built on
 * first use and then kept until the program ends.
 */
#include "parameters/Textures.h"

#include "imaging/Geometry.h"
#include "resources/BuiltinPictures.h"

#include <algorithm>

namespace limner {

Bitmap PaperTextureTile(const Bitmap& strip, int index) {
    const int p = std::clamp(index, 0, kPaperTextureCount - 1);
    Bitmap tile(kPaperTextureSize, kPaperTextureSize);
    CopyImageTile(strip, tile, kPaperTextureSize, kPaperTextureSize, p % 5, p / 5);
    return tile;
}

Bitmap PaperTextureTile(int index) { return PaperTextureTile(BuiltinPictures::instance().paperTextureStrip(), index); }

TextureMap::TextureMap(const Bitmap& ground) : values_(std::size_t(kColumns) * kRows, 0) {
    std::int64_t sum = 0;
    const int w = std::min(ground.width(), kColumns), h = std::min(ground.height(), kRows);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* r = ground.row(y);
        for (int x = 0; x < w; ++x) {
            // Stored column after column, so this index must match the one in at(). Byte 2 of a
            // pixel is red.
            values_[std::size_t(x) * kRows + std::size_t(y)] = r[x * 3 + 2];
            sum += r[x * 3 + 2];
        }
    }
    // The mean is taken over the 1024 x 768 pixels of a ground, whatever its size.
    mean_ = int(sum / 786432);
}

const TextureMap& WatercolourTextureMap() {
    static const TextureMap map(BuiltinPictures::instance().watercolourTexture());
    return map;
}

const TextureMap& ImpastoTextureMap() {
    static const TextureMap map(BuiltinPictures::instance().impastoTexture());
    return map;
}

Bitmap CustomBrushSquare(const Bitmap& image) {
    const int w = image.width(), h = image.height();
    // The factor is just over the square root of 2, so the side is about the diagonal of a square
    // brush. A 200 x 100 image gives 284, with its corner at 42, 92.
    const int s = int(std::int64_t(std::max(w, h)) * 142 / 100);
    Bitmap square(s, s, kWhite);
    square.draw(image, (s - w) / 2, (s - h) / 2);
    return square;
}

} // namespace limner
