#pragma once

#include "automation/BatchWindow.h"
#include "automation/ScriptWindow.h"
#include "brush/ManualBrushWindow.h"
#include "finishing/FrameDialog.h"
#include "finishing/ResizeDialog.h"
#include "finishing/RetouchDialog.h"
#include "finishing/TextDialog.h"
#include "info/AboutBox.h"
#include "info/CreditsWindow.h"
#include "info/DonationWindow.h"
#include "main/FullScreenWindow.h"
#include "main/MainWindow.h"
#include "overview/StyleOverviewWindow.h"
#include "parameters/DrawingParametersDialog.h"
#include "parameters/PaletteWindow.h"
#include "printing/PrintPreviewWindow.h"

#include <memory>

namespace limner::app {

// The one instance of every window, alive until the application ends. Members are in creation
// order, so they are destroyed in reverse: the main window last. A window whose creation failed
// stays empty.
struct AppWindows {
    std::unique_ptr<MainWindow> main;                           // Form1
    std::unique_ptr<CreditsWindow> credits;                     // Form12
    std::unique_ptr<ManualBrushWindow> manualBrush;             // Form13
    std::unique_ptr<ResizeDialog> resize;                       // Form10
    std::unique_ptr<RetouchDialog> retouch;                     // Form11
    std::unique_ptr<TextDialog> text;                           // Form9
    std::unique_ptr<DonationWindow> donation;                   // Form8
    std::unique_ptr<BatchWindow> batch;                         // Form2
    std::unique_ptr<AboutBox> about;                            // Form3
    std::unique_ptr<DrawingParametersDialog> drawingParameters; // Form4
    std::unique_ptr<FrameDialog> frame;                         // Form5
    std::unique_ptr<PrintPreviewWindow> printPreview;           // Form6
    std::unique_ptr<FullScreenWindow> fullScreen;               // Form7
    std::unique_ptr<ScriptWindow> script;                       // Form14
    std::unique_ptr<PaletteWindow> palette;                     // Palette
    std::unique_ptr<StyleOverviewWindow> styleOverview;
};

} // namespace limner::app
