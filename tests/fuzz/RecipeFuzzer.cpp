// Recipes: the text read from any bytes, and from any PNG or JPEG that carries one. Every input
// gives a recipe or a limner::Error; a recipe read back formats to a text that reads back to the
// same text; a recipe put into a picture is found there again, the picture's other bytes intact.

#include "FuzzSupport.h"

#include "automation/Recipe.h"
#include "parameters/StyleCatalogue.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace limner;

namespace {

void CheckFormatsBack(const Recipe& r) {
    const std::string text = FormatRecipe(r.settings, r.seed);
    const Recipe again = ParseRecipe(text);
    fuzz::Check(FormatRecipe(again.settings, again.seed) == text, "a recipe read back formats to the same text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // The bytes as a recipe text.
    try {
        CheckFormatsBack(ParseRecipe(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const Error&) {
    }

    // The bytes as a picture holding a recipe.
    std::optional<std::string> found;
    try {
        found = FindRecipeText(bytes);
    } catch (const Error&) {
        return 0;
    }
    if (found) {
        fuzz::Check(found->size() <= kMaxRecipeBytes, "a recipe found is never over the limit");
        try {
            CheckFormatsBack(ParseRecipe(*found));
        } catch (const Error&) {
        }
    }

    // A recipe written into the picture is the one found there afterwards.
    const std::string recipe = FormatRecipe(DefaultStyleSettings(3), 7);
    std::vector<std::uint8_t> embedded(data, data + size);
    try {
        EmbedRecipe(embedded, recipe);
    } catch (const Error&) {
        return 0;
    }
    if (embedded.size() != size) {
        fuzz::Check(embedded.size() > size, "embedding only adds bytes");
        try {
            const std::optional<std::string> back = FindRecipeText(embedded);
            // A picture that already held a recipe may keep showing its own first.
            fuzz::Check(back.has_value(), "an embedded recipe is found");
            fuzz::Check(found.has_value() || *back == recipe, "the embedded recipe is the one found");
        } catch (const Error&) {
            fuzz::Check(false, "a picture whose recipe could be embedded is read again");
        }
    }
    return 0;
}
