/*
 * Checks the text form of a recipe and its way through picture files. Settings are formatted,
 * parsed and compared field by field, then damaged in one place at a time to see that the parser
 * names the reason. The same text is embedded in encoded pictures and read back from disk, with
 * files that have no usable recipe among the cases. The last test renders every style to check
 * that a seed reported as unused has no effect.
 */
#include "automation/Recipe.h"

#include "automation/CommandBatch.h"

#include "core/imaging/CodecTestSupport.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "parameters/StyleCatalogue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace limner;
using namespace limner::test;

namespace {

// Every setting away from its default, texts that need escapes.
StyleSettings Unusual() {
    StyleSettings s = DefaultStyleSettings(15);
    // The slot values differ from one another, as do the first eight frame numbers, so two fields
    // swapped on the way out or in would show.
    s.slots = {0, 255, 7, 99, 1};
    s.soften = s.texture = s.strokesMax = s.iterationsMax = s.addFrame = s.addText = true;
    s.textureIndex = 9;
    s.textureStrength = 2;
    s.frame = {3, 1000, 12, 5, -255, 0, 255, 500, MakeColour(1, 2, 3), MakeColour(250, 128, 0)};
    // Holds quotes, a line end, a tab, a backslash, a control byte and a two-byte UTF-8 letter.
    // The space after \x01 is needed: c, a and f are hex digits and would be read as part of the
    // escape.
    s.text.text = "Line \"one\"\n\ttwo \\ \x01 caf\xC3\xA9";
    s.text.fontFamily = "DejaVu Serif";
    s.text.pointSize = 1000;
    s.text.bold = s.text.underline = true;
    s.text.shadow = false;
    s.text.colour = MakeColour(255, 0, 16);
    s.text.position = 0;
    s.text.userX = -40;
    s.text.userY = 2000000;
    return s;
}

// Compares one field at a time so that a failure names the field. A new member of StyleSettings
// needs a line here, or its loss goes unnoticed by this check.
void ExpectSameSettings(const StyleSettings& a, const StyleSettings& b) {
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.slots, b.slots);
    EXPECT_EQ(a.soften, b.soften);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.textureIndex, b.textureIndex);
    EXPECT_EQ(a.textureStrength, b.textureStrength);
    EXPECT_EQ(a.customBrush, b.customBrush);
    EXPECT_EQ(a.strokesMax, b.strokesMax);
    EXPECT_EQ(a.iterationsMax, b.iterationsMax);
    EXPECT_EQ(a.addFrame, b.addFrame);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.addText, b.addText);
    EXPECT_EQ(a.text, b.text);
}

// Changes the first match only. When the text is not found it records a failure, because the case
// would otherwise run on an undamaged recipe.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

TEST(Recipe, TheTextReadsBackToTheSameSettings) {
    // 4294967295 is the largest 32-bit seed; the second pair has no seed at all.
    for (const auto& [settings, seed] : {std::pair{Unusual(), std::optional<std::uint32_t>(4294967295u)},
                                         std::pair{DefaultStyleSettings(0), std::optional<std::uint32_t>()}}) {
        const std::string text = FormatRecipe(settings, seed);
        const Recipe r = ParseRecipe(text);
        ExpectSameSettings(r.settings, settings);
        EXPECT_EQ(r.seed, seed);
        EXPECT_EQ(r.program, RecipeProgram());
        // Formatting the parsed recipe again must give the same text, which also catches a written
        // value that the field comparison does not cover.
        EXPECT_EQ(FormatRecipe(r.settings, r.seed), text);
    }
    // "Not stored" text choices survive as they are.
    StyleSettings s = DefaultStyleSettings(3);
    // These markers must come back as markers, not be turned into a real colour, size or position.
    s.text.colour = TextSettings::kColourNotStored;
    s.text.pointSize = s.text.position = TextSettings::kNotStored;
    ExpectSameSettings(ParseRecipe(FormatRecipe(s, 1)).settings, s);
}

// The documented layout: a versioned first line, then one "key = value" per line in this order.
TEST(Recipe, TheLayoutIsTheDocumentedOne) {
    const std::string text = FormatRecipe(DefaultStyleSettings(3), 12345);
    // Style index 3 is written as 4, since the file counts styles from 1.
    EXPECT_TRUE(text.starts_with("Limnerhaven recipe 1\nprogram = \"Limnerhaven 2.50\"\nstyle = 4\n"
                                 "style-name = \"Pen & Ink sketch 1\"\nsliders = 50,50,90,110,0\nseed = 12345\n"
                                 "soften = no\ntexture = no\ntexture-number = 1\ntexture-strength = 1\n"))
        << text;
    EXPECT_NE(text.find("\nframe-fill = 000000\nframe-line = FFFFFF\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("text-position = 9\ntext-at = 0,0\n"));
    EXPECT_NE(FormatRecipe(DefaultStyleSettings(3), std::nullopt).find("\nseed = unused\n"), std::string::npos);
}

TEST(Recipe, AnythingAmissIsRefusedWithTheReason) {
    const std::string good = FormatRecipe(DefaultStyleSettings(3), 7);
    struct Case {
        std::string text, message;
    };
    // Each damaged case differs from a good recipe in one respect, so the reason is unambiguous.
    // Limits are hit just outside: style 28 of 27, four and six sliders where five are needed,
    // 8193 characters where 8192 are allowed. The last case adds only blanks, so its size alone is
    // at fault.
    const std::vector<Case> cases = {
        {"", "empty"},
        {"Hello\n", "not a Limnerhaven recipe"},
        {Replace(good, "recipe 1", "recipe 2"), "version '2'"},
        {Replace(good, "style = 4", "style = 28"), "line 3: style: 28 is outside 1..27"},
        {Replace(good, "sliders = 50,50,90,110,0", "sliders = 50,50,90,110"), "sliders: needs 5"},
        {Replace(good, "sliders = 50,50,90,110,0", "sliders = 50,50,90,110,0,1"), "sliders: needs 5"},
        {Replace(good, "seed = 7", "seed = -1"), "seed: -1 is outside"},
        {Replace(good, "soften = no", "soften = maybe"), "neither yes nor no"},
        {Replace(good, "frame-fill = 000000", "frame-fill = 00000G"), "not a colour"},
        {Replace(good, "text-content = \"Limnerhaven\"", "text-content = \"Limner"), "double quotes"},
        {Replace(good, "text-content = \"Limnerhaven\"", "text-content = \"a\\qb\""), "unknown escape"},
        {Replace(good, "text-content = \"Limnerhaven\"", "text-content = \"a\"b\""), "double quote inside"},
        {Replace(good, "text-content = \"Limnerhaven\"", "text-content = \"" + std::string(8193, 'a') + "\""),
         "longer than 8192"},
        {Replace(good, "soften = no\n", ""), "no 'soften' line"},
        {good + "soften = no\n", "'soften' appears twice"},
        {good + "sparkle = yes\n", "unknown key 'sparkle'"},
        {good + "just words\n", "no '='"},
        {good + std::string(kMaxRecipeBytes, ' '), "too large"},
    };
    for (const Case& c : cases) {
        try {
            (void)ParseRecipe(c.text);
            // Reached only when the parser did not throw. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Blank lines and CR LF line ends are no damage.
    EXPECT_NO_THROW(ParseRecipe(Replace(good, "\nsoften", "\n\r\n  \nsoften")));
}

TEST(Recipe, PngAndJpegCarryItBmpDoesNot) {
    TempDir dir;
    const Bitmap picture = Pattern(20, 12);
    const std::string recipe = FormatRecipe(Unusual(), 99);
    for (const auto& [name, bytes] : {std::pair{"a.png", EncodePng(picture, PngAlpha::BlackTransparent)},
                                      std::pair{"a.jpg", EncodeJpeg(picture, 92)}, std::pair{"a.bmp", EncodeBmp(picture)}}) {
        // EmbedRecipe changes the vector in place; the untouched bytes remain for the comparisons
        // below.
        std::vector<std::uint8_t> file = bytes;
        EmbedRecipe(file, recipe);
        Spit(dir.file(name), file);
        // The embedded text must not alter the picture: the file with it decodes to the same
        // pixels as the encoding without it.
        EXPECT_EQ(ReadPictureFile(dir.file(name)), DecodePicture(bytes, name));
        if (std::string(name) == "a.bmp") {
            // For BMP the call leaves the bytes as they were, and reading a recipe from such a
            // file throws.
            EXPECT_EQ(file, bytes);
            EXPECT_THROW(ReadRecipeFile(dir.file(name)), Error);
        } else {
            const Recipe r = ReadRecipeFile(dir.file(name));
            ExpectSameSettings(r.settings, Unusual());
            EXPECT_EQ(r.seed, 99u);
        }
    }
    // Too large to be read back: not written at all.
    std::vector<std::uint8_t> png = EncodePng(picture, PngAlpha::None);
    const std::vector<std::uint8_t> plain = png;
    EmbedRecipe(png, std::string(kMaxRecipeBytes + 1, 'x'));
    EXPECT_EQ(png, plain);
}

TEST(Recipe, FilesWithoutAReadableRecipeSaySoByName) {
    TempDir dir;
    const Bitmap picture = Pattern(9, 9);
    Spit(dir.file("plain.png"), EncodePng(picture, PngAlpha::None));
    std::vector<std::uint8_t> newer = EncodeJpeg(picture, 90);
    // EmbedRecipe does not parse the text, so a version the reader refuses can be planted here.
    EmbedRecipe(newer, Replace(FormatRecipe(DefaultStyleSettings(0), 1), "recipe 1", "recipe 9"));
    Spit(dir.file("newer.jpg"), newer);
    std::vector<std::uint8_t> big = EncodePng(picture, PngAlpha::None);
    // Added directly as a PNG text, because EmbedRecipe writes nothing at this size.
    AddPngText(big, kRecipeKeyword, std::string(kMaxRecipeBytes + 1, 'x'));
    Spit(dir.file("big.png"), big);
    // A pipe without a writer blocks a plain open for reading, so a reader that opened it that way
    // would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain.png", "holds no Limnerhaven recipe"},
        {"newer.jpg", "cannot read the recipe in '" + dir.file("newer.jpg") + "': the recipe is of version '9'"},
        {"big.png", "too large"},
        {"pipe.png", "not a regular file"}, // refused without blocking
        {"missing.png", "missing.png"},
    };
    for (const auto& [name, message] : cases) {
        try {
            (void)ReadRecipeFile(dir.file(name));
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// A recipe says "seed = unused" only when the seed really does not change the drawing.
TEST(Recipe, AnUnusedSeedDoesNotChangeTheDrawing) {
    // Kept small because every style is rendered, some of them twice.
    const Bitmap photo = Pattern(48, 40);
    int unused = 0;
    for (int style = 0; style < kStyleCount; ++style) {
        const HeadlessRender a = RenderHeadless(photo, DefaultStyleSettings(style), 1, 1);
        const Recipe r = ParseRecipe(a.recipe);
        // A recorded seed must be the 1 passed in, and such a style needs no second render.
        if (r.seed) {
            EXPECT_EQ(r.seed, 1u);
            continue;
        }
        ++unused;
        // No seed was recorded, so a very different one has to give the same pixels.
        EXPECT_EQ(RenderHeadless(photo, DefaultStyleSettings(style), 123456789, 1).drawing, a.drawing) << style;
    }
    // Without this the test would pass even if every recipe recorded a seed and no two drawings
    // were ever compared.
    EXPECT_GT(unused, 0);
}
