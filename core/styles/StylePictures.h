#pragma once

#include "imaging/RenderContext.h"
#include "resources/BuiltinPictures.h"

namespace limner {

// The built-in pictures a renderer reads: the context's, or the program's own.
inline const BuiltinPictures& PicturesOf(const RenderContext& ctx) {
    return ctx.pictures ? *ctx.pictures : BuiltinPictures::instance();
}

} // namespace limner
