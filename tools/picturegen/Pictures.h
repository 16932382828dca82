#pragma once

#include "imaging/Bitmap.h"

#include <string>

namespace picturegen {

using limner::Bitmap;

// Graphite and ink pictures used by the sketch styles.
Bitmap MakePencilTexture();    // 512 x 166, column tone ramp
Bitmap MakeShadingTiles();     // 1280 x 410, ten 256 x 205 tiles, dark to light
Bitmap MakeHatchingPicture();  // 300 x 600, nine 100 x 200 ink tiles, dark to light
Bitmap MakePencilStamp();      // 500 x 500 scribble patch

// Papers and paint grounds.
Bitmap MakePaperTextures();    // 1280 x 512, ten 256 x 256 tiles
Bitmap MakeWatercolourTexture();  // 1024 x 768
Bitmap MakeImpastoTexture();      // 1024 x 768
Bitmap MakeOldPaper();            // 1452 x 1032

// Brushes.
Bitmap MakeBrushStrip();       // 1250 x 2000, 38 brushes in 250 x 250 tiles
Bitmap MakeManualBrush();      // 200 x 200 radial brush

// Frames: number as in the frame picture's name (1..8, 10..14).
Bitmap MakeFrame(int number);

// Window dressing.
Bitmap MakePaneBackground(int width, int height, bool light);
Bitmap MakeSplashBanner(const std::string& fontPath);

// Application icons and cursor, written as RGBA PNG files into dir.
void MakeIcons(const std::string& dir);
// The window styles' decorations over the tool bar (reflection1/2 dark, reflection3/4 light),
// RGBA PNG files into dir.
void MakeReflections(const std::string& dir);
// The desktop's application icon: limnerhaven.svg and limnerhaven-N.png for N = 16 .. 512.
void MakeAppIcon(const std::string& dir);

// The sample photo from a source photograph (scaled), and the drawing made from it.
Bitmap MakeSamplePhoto(const Bitmap& source);
Bitmap MakeSampleDrawing(const Bitmap& photo);

} // namespace picturegen
