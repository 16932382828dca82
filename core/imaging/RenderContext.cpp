/*
 * Turns a row and pass position into a percentage and passes it to whichever progress hooks are
 * set.
 */
#include "imaging/RenderContext.h"

namespace limner {

// Needs passes other than 0. Row 50 of 100 in pass 2 of 2: (50 + 100) / 2 = 75.
int ProgressPercent(int row, int rows, int pass, int passes) {
    const long long rowShare = rows > 0 ? (static_cast<long long>(row) * 101) / rows : 0;
    return static_cast<int>((rowShare + static_cast<long long>(pass - 1) * 100) / passes);
}

void RenderContext::ReportProgress(int row, int rows, int pass, int passes) {
    if (!state.busy || passes == 0)
        return;
    if (row == 0 && pass == 1 && progress.started)
        progress.started();
    if (row < rows || pass < passes) {
        lastPercent_ = ProgressPercent(row, rows, pass, passes);
        if (progress.changed)
            progress.changed(lastPercent_);
    } else if (progress.ended) {
        progress.ended();
    }
}

} // namespace limner
