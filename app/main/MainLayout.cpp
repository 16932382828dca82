/*
 * Turns client size and splitter offset into rectangles: a panel at top and bottom, two panes
 * between them and the splitter strip.
 */
#include "main/MainLayout.h"

#include "widgets/StatusPanel.h"
#include "widgets/ToolPanel.h"

#include <algorithm>

namespace limner::app {

MainLayout ComputeMainLayout(int cw, int ch, int splitterOffset, Skin skin) {
    constexpr int p1 = ToolPanel::kHeight, p2 = StatusPanel::kHeight;
    MainLayout l;
    const int half = cw / 2;
    // std::clamp needs lo <= hi, which a window narrower than 20 pixels would break.
    l.splitterOffset = std::max(10 - half, std::min(splitterOffset, half - 10));
    const int off = l.splitterOffset;

    l.resizeImage = QRect(half - off - 4, p1, 8, ch - p1 - 10 - p2);
    l.panel1 = QRect(4, 3, cw - 8, p1);
    const int paneTop = p1 + 8, paneHeight = ch - p1 - 21 - p2;
    // cw % 2 returns the pixel that cw / 2 drops: cw = 1001 with offset 0 outside Slate gives 500
    // - 7 + 1 = 494, from 503 to 997, 4 short of the edge.
    const int drawingWidth = half + off - (skin == Skin::Slate ? 9 : 7) + cw % 2;
    l.scrollBox2 = QRect(half - off + 3, paneTop, drawingWidth, paneHeight);
    l.scrollBox1 = QRect(4, paneTop, half - off - 7, paneHeight);
    l.panel2 = QRect(4, paneTop + paneHeight + 5, cw - 8, p2);
    return l;
}

} // namespace limner::app
