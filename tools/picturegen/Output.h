#pragma once

// Reading and writing the generator's files.

#include "imaging/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace picturegen {

void SavePng(const limner::Bitmap& b, const std::string& path);
// Straight (not premultiplied) red, green, blue, alpha bytes, for the application's icons.
void SavePngRgba(int w, int h, const std::vector<std::uint8_t>& rgba, const std::string& path);
void SaveJpeg(const limner::Bitmap& b, const std::string& path, int quality);
limner::Bitmap LoadPicture(const std::string& path);
// Straight RGBA bytes of a PNG file (for looking at the icons over a background).
std::vector<std::uint8_t> LoadPngRgba(const std::string& path, int& w, int& h);

} // namespace picturegen
