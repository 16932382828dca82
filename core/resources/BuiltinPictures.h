#pragma once

// The pictures built into the program: textures, brushes, frames, backgrounds and the sample.
// They are embedded in the library, decoded on first use (once, thread-safe) and shared
// read-only for the life of the program.

#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace limner {

class BuiltinPictures {
public:
    static const BuiltinPictures& instance();

    // Sample shown in both panes at start-up.
    const Bitmap& samplePhoto() const;       // about 800 pixels wide
    const Bitmap& sampleDrawing() const;     // the sample photo as a drawing, same size

    // Window dressing.
    const Bitmap& paneBackgroundCharcoal() const;   // 1920 x 1080, the dark window style
    const Bitmap& paneBackgroundSlate() const;      // 1920 x 1200, the light window style
    const Bitmap& splashBanner() const;

    // Grey level 0 (centre) .. 255 (rim and corners) of the 200 x 200 manual-brush picture.
    const Bitmap& manualBrush() const;
    // Ten 256 x 256 paper textures, five per row: texture p is tile (p mod 5, p div 5). 1280 x 512.
    const Bitmap& paperTextureStrip() const;
    // 1024 x 768 grounds whose red channel modulates the watercolour and oil styles.
    const Bitmap& watercolourTexture() const;
    const Bitmap& impastoTexture() const;
    // 512 x 166 pencil strokes; the mean grey of column 2L is a tone near L (38 at the left,
    // 251 from column 450).
    const Bitmap& pencilTexture() const;
    // 300 x 600: nine 100 x 200 ink hatching tiles, tile k at (k mod 3, k div 3), dark to light.
    const Bitmap& hatchingPicture() const;
    // 500 x 500 scribble patch, dark grey on white; about 16 % of its pixels are below 250.
    const Bitmap& pencilStamp() const;
    // 1280 x 410: ten 256 x 205 pencil-shading tiles, tile k at (k mod 5, k div 5), dark to light.
    const Bitmap& shadingTiles() const;
    // 1250 x 2000: 250 x 250 brush tiles, 5 across and 8 down; tiles 0..37 hold brushes (dark =
    // paint) on white, tiles 38 and 39 are white.
    const Bitmap& brushStrip() const;
    // 1452 x 1032 grey stained old paper.
    const Bitmap& oldPaper() const;

    // Frame pictures by the number in their name: Frame1 .. Frame8, Frame10 .. Frame14. Each has
    // a light opening (packed value above 0xD2EFFF) inside a darker moulding. Error for others.
    const Bitmap& framePicture(int n) const;
    // The frame dialog's numbering: realistic frame 1..12 and coloured frame 1..5; any other
    // number gives Frame1.
    const Bitmap& realisticFramePicture(int number) const;
    const Bitmap& colouredFramePicture(int number) const;
    static int realisticFrameName(int number);
    static int colouredFrameName(int number);
    static const std::vector<int>& frameNames();   // 1..8, 10..14

    // The stored file of a picture, by file name ("sample_photo.jpg"). Error when unknown.
    std::span<const std::uint8_t> rawBytes(const std::string& fileName) const;

    // The exact profile of the manual-brush picture: with d the distance of the pixel (x, y) from
    // (99.5, 99.5), 0 for d <= 37, 255 for d >= 99, else Round((d - 37) * 255 / 62).
    static int manualBrushLevel(int x, int y);

private:
    BuiltinPictures() = default;
    const Bitmap& load(int slot, const char* stem) const;
};

} // namespace limner
