#pragma once

namespace limner {

// 511 x 511 angles indexed by gradient components gx (row) and gy (column), each -255..255:
// arctan(gy / gx) + 1.5707 for gx != 0, and 3.14159 for gx = 0. Built once, read-only.
class StrokeAngleTable {
public:
    static const StrokeAngleTable& instance();
    double at(int gx, int gy) const { return angles_[(gx + 255) * 511 + (gy + 255)]; }

private:
    StrokeAngleTable();
    double angles_[511 * 511];
};

} // namespace limner
