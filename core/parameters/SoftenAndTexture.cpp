/*
 * Finishes a rendered picture in place: an optional blur, then an optional paper grain added
 * channel by channel. Both overloads copy the source first and blur before texturing, so the grain
 * itself stays sharp. The overload taking a RenderContext adds check points between the steps and
 * hands over to the plain one when the render was already cancelled.
 */
#include "parameters/SoftenAndTexture.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "parameters/StyleSettings.h"

#include <algorithm>

namespace limner {

int TextureStrengthValue(int strengthIndex) {
    switch (strengthIndex) {
    case 0: return 64;
    case 2: return 256;
    // Any index other than 0 or 2, out-of-range ones included, gets the middle strength.
    default: return 128;
    }
}

void ApplyPaperTexture(Bitmap& picture, const Bitmap& texture, int strength) {
    const int tw = texture.width() - 1, th = texture.height() - 1;
    // A texture one pixel wide or high would make the modulo below divide by zero.
    if (tw <= 0 || th <= 0)
        return;
    const int g = (strength * 10) / 128;
    // c + s - (t * g) div 10 for every texture value t, once.
    int shift[256];
    // At strength 128, g is 10, so t = 0 adds 128 and t = 255 adds 128 - 255 = -127: bright grain
    // darkens.
    for (int t = 0; t < 256; ++t)
        shift[t] = strength - (t * g) / 10;
    for (int y = 1; y < picture.height(); ++y) {
        std::uint8_t* p = picture.row(y);
        const std::uint8_t* t = texture.row(y % th);
        // tx follows x mod tw without a division per pixel; starting at 1 % tw keeps it at 0 when
        // tw is 1.
        for (int x = 1, tx = 1 % tw; x < picture.width(); ++x) {
            const std::uint8_t* tp = t + tx * 3;
            std::uint8_t* c = p + x * 3;
            for (int k = 0; k < 3; ++k)
                c[k] = std::uint8_t(std::clamp(c[k] + shift[tp[k]], 0, 255));
            if (++tx == tw)
                tx = 0;
        }
    }
}

void SoftenAndTexture(const Bitmap& source, Bitmap& destination, const StyleSettings& settings) {
    if (&source != &destination)
        destination = source;
    if (settings.soften)
        SoftBlur(destination);
    if (settings.texture && !settings.texturePicture.empty())
        ApplyPaperTexture(destination, settings.texturePicture, TextureStrengthValue(settings.textureStrength));
}

} // namespace limner

namespace limner {

void SoftenAndTexture(const Bitmap& source, Bitmap& destination, RenderContext& ctx) {
    const StyleSettings& settings = ctx.settings;
    // A render that has already stopped (the Emergence styles end themselves that way) still
    // gets its finish; only a stop asked for during these steps cuts them short.
    if (ctx.CancelRequested()) {
        // The cancel flag is still set, so the first Poll below would return before any step; this
        // overload never polls.
        SoftenAndTexture(source, destination, settings);
        return;
    }
    if (&source != &destination)
        destination = source;
    if (!settings.soften && !(settings.texture && !settings.texturePicture.empty()))
        return;
    if (ctx.Poll())
        return;
    if (settings.soften) {
        SoftBlur(destination);
        if (ctx.Poll())
            return;
    }
    if (settings.texture && !settings.texturePicture.empty()) {
        ApplyPaperTexture(destination, settings.texturePicture, TextureStrengthValue(settings.textureStrength));
        // No step follows, so the result is not needed; the call still lets events through.
        ctx.Poll();
    }
}

} // namespace limner
