#pragma once

// A drawing's recipe: the style and settings a render used and the generator's state when it
// began, kept inside the PNG or JPEG file the drawing is saved as, so the settings can be loaded
// back and the drawing made again from the same source.
//
// The text (version 1) is UTF-8, one `key = value` line each after the first line
// "Limnerhaven recipe 1"; README.md lists the keys. Numbers follow the command line: style
// 1..27, texture number 1..10, strength 1 light .. 3 strong. Texts are in double quotes with
// \\, \", \n, \r, \t and \xHH escapes; switches are "yes" or "no"; colours RRGGBB.

#include "imaging/PictureText.h"
#include "parameters/StyleSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace limner {

constexpr int kRecipeVersion = 1;
// Largest recipe written or read. A recipe that would be larger (a very long text overlay) is
// not written at all.
constexpr std::size_t kMaxRecipeBytes = 16384;
// The PNG iTXt keyword; the JPEG comment starts with the first line.
inline constexpr std::string_view kRecipeKeyword = "Limnerhaven recipe";

struct Recipe {
    // Everything but the pictures (texture tile, custom brush), which are not kept.
    StyleSettings settings;
    // The generator's state when the render began; nothing when the render did not depend on
    // it (it drew no random numbers, or set a seed of its own first): any seed then gives the
    // same drawing.
    std::optional<std::uint32_t> seed;
    std::string program;   // the program that wrote it ("Limnerhaven 2.50")
    std::string styleName; // the style's English list name, for people reading the recipe
};

// "Limnerhaven 2.50".
std::string RecipeProgram();

std::string FormatRecipe(const StyleSettings& settings, std::optional<std::uint32_t> seed);

// Strict: the first line must name version 1, every key of version 1 must appear exactly once,
// no other key may appear and every value must be in range. Error saying what is wrong (and on
// which line) otherwise; nothing is half-read.
Recipe ParseRecipe(std::string_view text);

// Adds the recipe to an encoded picture: an iTXt chunk in a PNG, a comment in a JPEG; BMP and
// other data are left as they are, as they are when the recipe is empty or over kMaxRecipeBytes.
void EmbedRecipe(std::vector<std::uint8_t>& encoded, std::string_view recipe);

// The recipe text of a PNG or JPEG, nothing when it holds none. Error when the recipe found is
// damaged at the container level or larger than kMaxRecipeBytes.
std::optional<std::string> FindRecipeText(const ReadAt& read);
std::optional<std::string> FindRecipeText(std::span<const std::uint8_t> bytes);

// The recipe of a picture file, reading only the file's headers and the recipe (the file must
// be a regular file). Error naming the file when it cannot be read, holds no recipe, or its
// recipe cannot be read.
Recipe ReadRecipeFile(const std::string& path);

} // namespace limner
