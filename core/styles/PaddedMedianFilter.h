#pragma once

namespace limner {

class Bitmap;
struct RenderContext;

// The order statistic (close to the median) of a k x k window, per channel: the smallest value v
// that at least (k * k - 1) div 2 window values do not exceed. k is held within 2..11. Output
// pixel (x, y) reads source columns x - k div 2 .. x - k div 2 + k - 1 and the same rows; outside
// the picture the window sees the picture's first k rows and columns again above and to the left,
// and white below and to the right. Check point per window row (progress with pass and passes);
// a cancelled filter leaves dst untouched. src and dst may be the same picture.
void PaddedMedianFilter(const Bitmap& src, Bitmap& dst, int k, int pass, int passes, RenderContext& ctx);

} // namespace limner
