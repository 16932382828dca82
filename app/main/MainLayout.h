#pragma once

#include "widgets/Theme.h"

#include <QRect>

namespace limner::app {

// Where the main window's controls go for a client area of cw x ch.
struct MainLayout {
    int splitterOffset = 0; // clamped
    QRect panel1, resizeImage, scrollBox1, scrollBox2, panel2;
};

MainLayout ComputeMainLayout(int cw, int ch, int splitterOffset, Skin skin);

} // namespace limner::app
