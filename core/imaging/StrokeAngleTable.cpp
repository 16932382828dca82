#include "imaging/StrokeAngleTable.h"

#include <cmath>

namespace limner {

StrokeAngleTable::StrokeAngleTable() {
    for (int i = -255; i <= 255; ++i)
        for (int j = -255; j <= 255; ++j)
            // 1.5707 is the table's own constant, deliberately not pi / 2.
            angles_[(i + 255) * 511 + (j + 255)] = i != 0 ? std::atan(double(j) / double(i)) + 1.5707 : 3.14159;
}

const StrokeAngleTable& StrokeAngleTable::instance() {
    static const StrokeAngleTable table;
    return table;
}

} // namespace limner
