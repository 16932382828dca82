#pragma once

#include "imaging/Bitmap.h"
#include "parameters/StyleSettings.h"
#include "session/History.h"

#include <array>
#include <cstdint>
#include <string>

namespace limner {

// What the main window knows besides its controls. Every command reads and writes these fields;
// the flags that say what is running (Busy, CancelRequested, BusyStyle) live in RenderState.
struct MainState {
    Bitmap source;   // Image1, the left pane
    Bitmap drawing;  // Image2, the right pane

    int sourceWidth = 0, sourceHeight = 0;    // unzoomed size of the source
    int drawingWidth = 0, drawingHeight = 0;  // unzoomed size of the drawing
    int pictureDpi = 72;
    std::string pictureName = "Limnerhaven image";
    std::string drawingStyleName;             // empty while the drawing is a plain copy of the source
    // The recipe (see automation/Recipe.h) of the render that made the drawing, or of the render
    // running now; saved with the drawing unless it is a plain copy of the source.
    std::string drawingRecipe;
    std::string languageName = "void";        // "void": none chosen yet
    int skinNumber = 1;                       // 1 "Charcoal", 2 "Slate"
    std::string openFolder, brushFolder, saveFolder;
    int frameStyleIndex = 1;
    // The finishing choices: edited by the frame and text dialogs, kept by the settings file and
    // read by every full-size render that adds a frame or text.
    FrameSettings frame;
    TextSettings text;
    int savedZoom = 100;                      // zoom put aside while a render runs at 100 %
    int splitterOffset = 0;                   // splitter position relative to the window centre

    bool drawingIsSource = true;
    bool showDialogOnIdle = false;
    bool drawingHintEnabled = true;
    bool manualBrushMode = false;
    bool cropMode = false, cropDragging = false;
    bool panDragging = false, textDragging = false, fullScreenJustClosed = false;

    int zoomRepeatDirection = -1;             // 1 out, 3 in, -1 none
    int zoomRepeatCount = 1;
    bool zoomKeyHeld = false;
    int panVelocityX = 0, panVelocityY = 0;
    int lastMouseX = 0, lastMouseY = 0;
    int cropStartX = 0, cropStartY = 0;

    // Mean red, green and blue of the source; kept up to date by the history.
    std::array<std::int64_t, 3> sourceChannelMeans{116, 149, 69};
    History history;

    bool taskbarProgressAvailable = false;
    bool firstIdlePending = true;             // settings, language and fade-in still to come

    // "Limnerhaven image - 640x480 - 72 dpi", the status-bar picture information.
    std::string pictureInfo() const {
        return pictureName + " - " + std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight) +
               " - " + std::to_string(pictureDpi) + " dpi";
    }
};

} // namespace limner
