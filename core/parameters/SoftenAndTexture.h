#pragma once

namespace limner {

class Bitmap;
struct RenderContext;
struct StyleSettings;

// Strength of the texture choice 0, 1, 2: 64, 128, 256.
int TextureStrengthValue(int strengthIndex);

// Lays the paper texture over rows and columns 1.. of the picture: c' = c + s - (t * g) div 10
// with g = (s * 10) div 128, t the texture channel at (x mod (TW - 1), y mod (TH - 1)).
// A texture value of 128 leaves the pixel unchanged.
void ApplyPaperTexture(Bitmap& picture, const Bitmap& texture, int strength);

// The finishing step of most styles: destination := source, then "Soften edges" (SoftBlur) and
// "Texture" as the settings say. Source and destination may be the same picture.
void SoftenAndTexture(const Bitmap& source, Bitmap& destination, const StyleSettings& settings);

// The same in a full-size render: a check point (RenderContext::Poll) after the copy and after
// each step; a stop asked for there leaves the destination as far as it got. A render that had
// stopped before the call gets every step, as above.
void SoftenAndTexture(const Bitmap& source, Bitmap& destination, RenderContext& ctx);

} // namespace limner
