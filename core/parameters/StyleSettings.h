#pragma once

#include "imaging/Bitmap.h"

#include <array>
#include <string>

namespace limner {

// Frame choices read by the finishing step. Colours are 0xBBGGRR.
struct FrameSettings {
    int style = 0;            // 0 simple, 1 lined, 2 realistic, 3 coloured, 4 horizontal triptych
    int margin = 150;         // 0..1000
    int realisticPicture = 1; // 1..12
    int colouredPicture = 1;  // 1..5
    int redOffset = 0, greenOffset = 0, blueOffset = 0; // -255..255
    int panelSpacing = 75;    // 0..500
    Colour fillColour = kBlack;
    Colour lineColour = kWhite;

    friend bool operator==(const FrameSettings&, const FrameSettings&) = default;
};

// Text overlay choices read by the finishing step. The colour, position, size and user position
// may be "nothing stored" (the settings file's defaults before a first save): a negative number,
// or a colour above 0xFFFFFF, which the text is drawn as white, bottom right, at 12 points, with
// the user position left where it is.
struct TextSettings {
    static constexpr int kNotStored = -1;
    static constexpr Colour kColourNotStored = 0xFFFFFFFF;

    std::string text = "Limnerhaven";
    std::string fontFamily = "DejaVu Sans";
    int pointSize = 12;
    bool bold = false, italic = false, underline = false, strikeout = false;
    Colour colour = kWhite;
    bool shadow = true;
    int position = 9;       // 0 user defined, 1..9 top-left .. bottom-right
    int userX = 0, userY = 0;

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// Everything a renderer may read: the five slider slots of the current style and the finishing
// options. Renderers read parameters only from here.
struct StyleSettings {
    int style = 0;                    // 0..26
    std::array<int, 5> slots{};       // TrackBar1, TrackBar2, TrackBar5, TrackBar3, TrackBar4

    bool soften = false;              // "Soften edges"
    bool texture = false;             // "Texture"
    int textureIndex = 0;             // 0..9, the tile of the paper-texture strip
    int textureStrength = 0;          // 0 light (64), 1 normal (128), 2 strong (256)
    Bitmap texturePicture;            // the chosen 256 x 256 tile; empty = not loaded yet

    bool customBrush = false;         // a custom brush is in use
    Bitmap customBrushPicture;        // white square holding the loaded brush

    bool strokesMax = false;          // style 15: "Number of brushstrokes" at MAX
    bool iterationsMax = false;       // styles 22 and 25: "Number of iterations" at MAX

    bool addFrame = false;            // "Add a frame"
    FrameSettings frame;
    bool addText = false;             // "Add text"
    TextSettings text;

    int slot(int i) const { return slots[std::size_t(i)]; }
};

} // namespace limner
