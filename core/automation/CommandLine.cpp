/*
 * Turns the command-line arguments into a windowless run and its exit status. RunCommandLine looks
 * at the first argument, hands over to the silent, render or contact-sheet mode, and turns a
 * standard exception from them into one line on the error stream and status 1, so the parsers
 * simply throw. The render mode works in two passes: options are first gathered, mostly as edits,
 * and then applied to starting settings from a style or a recipe. One picture is rendered and
 * written here; a batch goes to RunCommandBatch.
 */
#include "automation/CommandLine.h"

#include "automation/CommandBatch.h"
#include "automation/Recipe.h"
#include "imaging/Bitmap.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "imaging/Parallel.h"
#include "imaging/Rng.h"
#include "parameters/ParameterFile.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "render/ContactSheet.h"

#include <array>
#include <charconv>
#include <functional>
#include <iostream>
#include <optional>

#include <unistd.h>

namespace limner {

namespace {

// Reads the whole text as a decimal int or throws an Error that names `what`. Empty text, spaces,
// trailing characters as in "12x" and values beyond int all fail. The leading plus is stepped over
// by hand because from_chars does not accept one.
int ParseInteger(const std::string& text, const char* what) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last)
        throw Error(std::string(what) + " '" + text + "' is not a whole number");
    return value;
}

// Users count styles from 1, the code from 0: "4" gives 3.
int ParseStyleNumber(const std::string& text) {
    const int n = ParseInteger(text, "style number");
    if (n < 1 || n > kStyleCount)
        throw Error("unknown style number " + text + " (styles are 1.." + std::to_string(kStyleCount) + ")");
    return n - 1;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Returns the extension with its dot, or "" when there is none. A dot before the last slash
// belongs to a folder: "a.b/photo" has no extension, "a.b/photo.PNG" gives ".png".
std::string LowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot);
    // tolower needs a value in the range of unsigned char; a negative char, as in a UTF-8 name,
    // would be undefined behaviour.
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Called before the picture is read, so a name that cannot be written fails at once rather than
// after a long render.
void CheckOutputFormat(const std::string& out) {
    const std::string ext = LowerExtension(out);
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".bmp")
        throw Error("cannot tell the format of '" + out + "': use .png, .jpg, .jpeg or .bmp");
}

// PNG, BMP or JPEG (quality 92, with `dpi` when it is not 0) by the file name's extension.
std::vector<std::uint8_t> EncodeByExtension(const Bitmap& picture, const std::string& out, int dpi) {
    // Whatever is neither .png nor .bmp becomes JPEG, so callers run CheckOutputFormat first.
    const std::string ext = LowerExtension(out);
    if (ext == ".png")
        return EncodePng(picture, PngAlpha::None, 6);
    if (ext == ".bmp")
        return EncodeBmp(picture);
    std::vector<std::uint8_t> encoded = EncodeJpeg(picture, 92);
    if (dpi > 0)
        PatchJpegDpi(encoded, dpi);
    return encoded;
}

// -silent SOURCE OUTPUT STYLE S1 S2 S3 S4 S5 SOFTEN FRAME TEXTURE TEXTURE-NUMBER
int RunSilent(const std::vector<std::string>& args, std::ostream& err) {
    // Index 0 is "-silent" itself, so the numbers match the positions in the list above. A missing
    // argument reads as an empty one, which lets the caller leave off the tail.
    auto arg = [&](std::size_t i) -> std::string { return i < args.size() ? args[i] : std::string(); };
    if (arg(1).empty())
        throw Error("no source picture given");
    if (arg(2).empty())
        throw Error("no output file given");
    const Bitmap source = ReadPictureFile(arg(1));

    const int style = arg(3).empty() ? 0 : ParseStyleNumber(arg(3));
    StyleSettings settings = DefaultStyleSettings(style);
    // The sliders are arguments 4 to 8; an empty one keeps the style's default, the others pass
    // through ClampToSlot.
    for (int k = 0; k < kSlotCount; ++k) {
        const std::string v = arg(4 + std::size_t(k));
        if (!v.empty())
            settings.slots[std::size_t(k)] = ClampToSlot(style, k, ParseInteger(v, "slider value"));
    }
    // Only a lower-case "y" checks a box.
    settings.soften = arg(9) == "y";
    settings.addFrame = arg(10) == "y";
    settings.texture = arg(11) == "y";
    // A number outside the range is clamped, not refused: "99" selects the last texture, "0" the
    // first. The text must still be a whole number.
    if (!arg(12).empty())
        settings.textureIndex = std::clamp(ParseInteger(arg(12), "texture number") - 1, 0, kPaperTextureCount - 1);

    // The seed comes from the clock since this form has no argument for one, so a style that uses
    // the generator can differ from run to run.
    const HeadlessRender r = RenderHeadless(source, settings, ClockSeed(), HardwareThreads());
    // The test is case-sensitive: "photo.png" is written as "photo.png.jpg" and "photo.JPG" as
    // "photo.JPG.jpg".
    std::string output = arg(2);
    if (!EndsWith(output, ".jpg"))
        output += ".jpg";
    std::vector<std::uint8_t> bytes = EncodeJpeg(r.drawing, 90);
    EmbedRecipe(bytes, r.recipe);
    WriteFileAtomic(output, bytes);
    (void)err;
    return 0;
}

// N whole numbers separated by commas.
template <std::size_t N>
std::array<int, N> ParseNumbers(const std::string& text, const char* what) {
    std::array<int, N> v{};
    std::size_t start = 0;
    for (std::size_t k = 0; k < N; ++k) {
        // The last number takes the rest of the text, so a surplus one is refused by ParseInteger:
        // with N = 3, "1,2,3,4" leaves "3,4" for the last. "1,2" fails here, as the second number
        // finds no comma.
        const std::size_t comma = k + 1 < N ? text.find(',', start) : text.size();
        if (comma == std::string::npos)
            throw Error(std::string(what) + " '" + text + "' needs " + std::to_string(N) +
                        " numbers separated by commas");
        v[k] = ParseInteger(text.substr(start, comma - start), what);
        start = comma + 1;
    }
    return v;
}

// RRGGBB in hexadecimal.
Colour ParseColour(const std::string& text) {
    // from_chars stops at the first character that is not a hexadecimal digit, hence the test of
    // ptr. Exactly six digits keep the value within FFFFFF, so value >> 16 is at most 255:
    // "FF8000" gives 255, 128, 0.
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 6 || ec != std::errc() || ptr != text.data() + text.size())
        throw Error("colour '" + text + "' is not six hexadecimal digits RRGGBB");
    return MakeColour(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// Returns the value unchanged so that the check can wrap a parse; both ends are allowed.
int InRange(int value, int low, int high, const char* what) {
    if (value < low || value > high)
        throw Error(std::string(what) + " must be " + std::to_string(low) + ".." + std::to_string(high));
    return value;
}

// What --render was asked. The settings options are kept as edits, applied once the starting
// settings are known: a style's defaults (with --params, its values from the file) or a recipe.
struct RenderCommand {
    // In the order given: STYLE first unless a recipe is used, which BuildSettings removes, then
    // the pictures.
    std::vector<std::string> positional;
    std::vector<std::function<void(StyleSettings&)>> edits;
    // Kept out of the edits because its range depends on the frame style, which a later option may
    // still change.
    std::optional<int> framePicture;
    int texture = 0, strength = 0; // --texture N (0: none), --strength K (0: normal)
    // Empty means not given, which lets the recipe's seed, the batch seed or the clock step in.
    std::optional<std::uint32_t> seed;
    std::optional<int> threads, jobs;
    std::optional<std::string> outDir, paramsFile, recipeFile;
    bool skipExisting = false;
};

// Gathers the options without touching any settings, since the style or recipe they apply to is
// not loaded yet. Index 0 is "--render" itself. The edits hold copies of their values because they
// run after this function has returned.
RenderCommand ParseRenderCommand(const std::vector<std::string>& args) {
    RenderCommand c;
    auto edit = [&c](std::function<void(StyleSettings&)> f) { c.edits.push_back(std::move(f)); };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i past it, so the loop does not see it
        // again. Whatever follows is taken, even text that starts with "--".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw Error("option " + a + " needs a value");
            return args[++i];
        };
        if (a == "--slots") {
            const std::string slots = value();
            // Parsed only when applied, since ClampToSlot needs the style. An empty entry keeps
            // its slot: "10,,30" sets slot 0 to 10 and slot 2 to 30. After the last entry start is
            // one past the size, which ends the loop.
            edit([slots](StyleSettings& s) {
                std::size_t start = 0;
                for (int k = 0; k < kSlotCount && start <= slots.size(); ++k) {
                    const std::size_t comma = std::min(slots.find(',', start), slots.size());
                    const std::string v = slots.substr(start, comma - start);
                    if (!v.empty())
                        s.slots[std::size_t(k)] = ClampToSlot(s.style, k, ParseInteger(v, "slider value"));
                    start = comma + 1;
                }
            });
        } else if (a == "--soften") {
            edit([](StyleSettings& s) { s.soften = true; });
        } else if (a == "--frame") {
            edit([](StyleSettings& s) { s.addFrame = true; });
        } else if (a == "--texture") {
            c.texture = ParseInteger(value(), "texture number");
        } else if (a == "--strength") {
            c.strength = ParseInteger(value(), "texture strength");
        } else if (a == "--seed") {
            c.seed = std::uint32_t(ParseInteger(value(), "seed"));
        } else if (a == "--threads") {
            c.threads = InRange(ParseInteger(value(), "thread count"), 1, 256, "thread count");
        } else if (a == "--jobs") {
            c.jobs = InRange(ParseInteger(value(), "job count"), 1, 256, "job count");
        } else if (a == "--out-dir") {
            c.outDir = value();
        } else if (a == "--skip-existing") {
            c.skipExisting = true;
        } else if (a == "--params") {
            c.paramsFile = value();
        } else if (a == "--recipe-from") {
            c.recipeFile = value();
        } else if (a == "--frame-style") {
            const int style = InRange(ParseInteger(value(), "frame style"), 0, 4, "frame style");
            // Choosing a frame style also switches the frame on, unlike the margin, spacing and
            // colours, which only change its settings.
            edit([style](StyleSettings& s) {
                s.frame.style = style;
                s.addFrame = true;
            });
        } else if (a == "--frame-picture") {
            c.framePicture = ParseInteger(value(), "frame picture");
        } else if (a == "--margin") {
            const int margin = InRange(ParseInteger(value(), "margin"), 0, 1000, "margin");
            edit([margin](StyleSettings& s) { s.frame.margin = margin; });
        } else if (a == "--spacing") {
            const int spacing = InRange(ParseInteger(value(), "panel spacing"), 0, 500, "panel spacing");
            edit([spacing](StyleSettings& s) { s.frame.panelSpacing = spacing; });
        } else if (a == "--frame-offsets") {
            const auto o = ParseNumbers<3>(value(), "frame colour offsets");
            for (int v : o)
                InRange(v, -255, 255, "a frame colour offset");
            edit([o](StyleSettings& s) {
                s.frame.redOffset = o[0];
                s.frame.greenOffset = o[1];
                s.frame.blueOffset = o[2];
            });
        } else if (a == "--fill") {
            const Colour colour = ParseColour(value());
            edit([colour](StyleSettings& s) { s.frame.fillColour = colour; });
        } else if (a == "--line") {
            const Colour colour = ParseColour(value());
            edit([colour](StyleSettings& s) { s.frame.lineColour = colour; });
        } else if (a == "--text") {
            edit([text = value()](StyleSettings& s) {
                s.text.text = text;
                s.addText = true;
            });
        } else if (a == "--font") {
            edit([font = value()](StyleSettings& s) { s.text.fontFamily = font; });
        } else if (a == "--font-size") {
            const int size = InRange(ParseInteger(value(), "font size"), 1, 1000, "font size");
            edit([size](StyleSettings& s) { s.text.pointSize = size; });
        } else if (a == "--bold") {
            edit([](StyleSettings& s) { s.text.bold = true; });
        } else if (a == "--italic") {
            edit([](StyleSettings& s) { s.text.italic = true; });
        } else if (a == "--underline") {
            edit([](StyleSettings& s) { s.text.underline = true; });
        } else if (a == "--strikeout") {
            edit([](StyleSettings& s) { s.text.strikeout = true; });
        } else if (a == "--no-shadow") {
            edit([](StyleSettings& s) { s.text.shadow = false; });
        } else if (a == "--text-colour") {
            const Colour colour = ParseColour(value());
            edit([colour](StyleSettings& s) { s.text.colour = colour; });
        } else if (a == "--text-position") {
            const int p = InRange(ParseInteger(value(), "text position"), 0, 9, "text position");
            edit([p](StyleSettings& s) { s.text.position = p; });
        } else if (a == "--text-at") {
            const auto p = ParseNumbers<2>(value(), "text position x,y");
            // Position 0 goes with the user's own x and y; since the edits run in order, a later
            // --text-position replaces it.
            edit([p](StyleSettings& s) {
                s.text.position = 0;
                s.text.userX = p[0];
                s.text.userY = p[1];
            });
        } else if (a.starts_with("--")) {
            throw Error("unknown option " + a);
        } else {
            c.positional.push_back(a);
        }
    }
    // Both supply the starting slider values, so only one can hold.
    if (c.paramsFile && c.recipeFile)
        throw Error("--params and --recipe-from cannot be used together");
    // Without --out-dir a single picture is rendered, where neither option would have a meaning.
    // When both are given the message names --jobs.
    if (!c.outDir && (c.jobs || c.skipExisting))
        throw Error(std::string(c.jobs ? "--jobs" : "--skip-existing") + " needs --out-dir");
    return c;
}

// The starting settings, then the options in the order given.
StyleSettings BuildSettings(RenderCommand& c, std::optional<std::uint32_t>& seed) {
    StyleSettings settings;
    if (c.recipeFile) {
        const Recipe recipe = ReadRecipeFile(*c.recipeFile);
        settings = recipe.settings;
        if (!seed)
            seed = recipe.seed;
    } else {
        if (c.positional.empty())
            throw Error(c.outDir ? "--render needs STYLE and the pictures to render" : "--render needs STYLE IN OUT");
        const int style = ParseStyleNumber(c.positional.front());
        // With STYLE gone, what remains in positional is the pictures, the same as with a recipe;
        // a caller must therefore look at positional only after this call.
        c.positional.erase(c.positional.begin());
        settings = DefaultStyleSettings(style);
        if (c.paramsFile) {
            ParameterModel model;
            LoadParameterFile(*c.paramsFile, model);
            // The file supplies only the sliders, taken from its values for this style; everything
            // else stays at the defaults.
            settings.slots = model.values(style);
        }
    }
    // They run after the file or recipe has been read, so an option overrides both; of two options
    // for one setting the later wins.
    for (const auto& edit : c.edits)
        edit(settings);
    // 0 stands for no --texture and leaves the starting texture as it is, so a recipe's survives.
    if (c.texture != 0) {
        if (c.texture < 1 || c.texture > kPaperTextureCount)
            throw Error("texture number must be 1..10");
        if (c.strength < 0 || c.strength > 3)
            throw Error("texture strength must be 1 (light), 2 (normal) or 3 (strong)");
        settings.texture = true;
        settings.textureIndex = c.texture - 1;
        // Users count the strength from 1, the settings from 0: 1, 2, 3 become 0, 1, 2, and 0,
        // meaning not given, becomes the normal 1.
        settings.textureStrength = c.strength == 0 ? 1 : c.strength - 1;
    }
    if (c.framePicture) {
        // The frame style is final here, so the range can be chosen: 7 is accepted for a realistic
        // frame but refused for the coloured one, style 3.
        const bool coloured = settings.frame.style == 3;
        InRange(*c.framePicture, 1, coloured ? 5 : 12, coloured ? "coloured frame picture" : "frame picture");
        settings.frame.realisticPicture = settings.frame.colouredPicture = *c.framePicture;
    }
    return settings;
}

// --render STYLE IN OUT [options], --render --recipe-from FILE IN OUT [options], and the batch
// forms with --out-dir DIR and any number of pictures.
int RunRender(const std::vector<std::string>& args, std::ostream& err, bool terminal) {
    RenderCommand c = ParseRenderCommand(args);
    std::optional<std::uint32_t> seed = c.seed;
    const StyleSettings settings = BuildSettings(c, seed);

    if (c.outDir) {
        if (c.positional.empty())
            throw Error("--render --out-dir needs the pictures to render");
        CommandBatch batch;
        batch.settings = settings;
        // A batch falls back to the fixed seed, so it can be repeated or resumed; the single
        // render below falls back to the clock.
        batch.seed = seed ? *seed : kBatchSeed;
        batch.inputs = c.positional;
        batch.outputFolder = *c.outDir;
        batch.jobs = c.jobs ? *c.jobs : HardwareThreads();
        batch.threadsPerRender = c.threads ? *c.threads : 0;
        batch.skipExisting = c.skipExisting;
        // Progress goes out only on a terminal, since its line is redrawn with control codes that
        // would litter a log file.
        return ReportBatch(RunCommandBatch(batch, terminal ? &err : nullptr), err);
    }

    if (c.positional.size() != 2)
        throw Error(c.recipeFile ? "--render --recipe-from FILE needs IN OUT" : "--render needs STYLE IN OUT");
    const std::string& in = c.positional[0];
    const std::string& out = c.positional[1];
    CheckOutputFormat(out);
    // The bytes are kept after decoding because the JPEG resolution is read from them too; the
    // whole input is in memory before anything is written.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(in);
    const Bitmap source = DecodePicture(bytes, in);
    const HeadlessRender r =
        RenderHeadless(source, settings, seed ? *seed : ClockSeed(), c.threads ? *c.threads : HardwareThreads());
    std::vector<std::uint8_t> encoded =
        EncodeByExtension(r.drawing, out, ReadJpegDpi(std::span<const std::uint8_t>(bytes)));
    EmbedRecipe(encoded, r.recipe);
    WriteFileAtomic(out, encoded);
    return 0;
}

} // namespace

// --contact-sheet IN OUT [--size N] [--jobs N] [--seed S]
int RunContactSheet(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    int size = kContactTileSize, jobs = HardwareThreads();
    std::optional<std::uint32_t> seed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw Error("option " + a + " needs a value");
            return args[++i];
        };
        if (a == "--size")
            size = InRange(ParseInteger(value(), "tile size"), kContactTileMinimum, kContactTileMaximum, "tile size");
        else if (a == "--jobs")
            jobs = InRange(ParseInteger(value(), "job count"), 1, 256, "job count");
        else if (a == "--seed")
            seed = std::uint32_t(ParseInteger(value(), "seed"));
        else if (a.starts_with("--"))
            throw Error("unknown option " + a);
        else
            positional.push_back(a);
    }
    if (positional.size() != 2)
        throw Error("--contact-sheet needs IN OUT");
    const std::string& out = positional[1];
    CheckOutputFormat(out);
    const Bitmap picture = ReadPictureFile(positional[0]);
    const Bitmap sheet = RenderContactSheet(picture, size, jobs, seed ? *seed : ClockSeed());
    // The 0 leaves the JPEG's dpi unpatched; the input's resolution does not apply to a sheet of
    // tiles.
    WriteFileAtomic(out, EncodeByExtension(sheet, out, 0));
    return 0;
}

// The ranges and defaults in this text are typed by hand, so a change to a limit in the parsers or
// to a default has to be repeated here.
std::string CommandLineUsage() {
    return "Usage:\n"
           "  limnerhaven [PICTURE | http://ADDRESS | FILE.lhp | FILE.lhc]\n"
           "      Start the application, opening a picture, a parameter file or a script.\n"
           "  limnerhaven -silent SOURCE OUTPUT STYLE S1 S2 S3 S4 S5 SOFTEN FRAME TEXTURE TEXTURE-NUMBER\n"
           "      Convert one picture without any window and write OUTPUT as JPEG (quality 90;\n"
           "      \".jpg\" is appended unless OUTPUT ends in \".jpg\"). STYLE is 1..27, S1..S5 the five\n"
           "      sliders (empty = the style's value), SOFTEN/FRAME/TEXTURE are \"y\" to switch on,\n"
           "      TEXTURE-NUMBER picks the paper texture 1..10.\n"
           "  limnerhaven --render STYLE IN OUT [--slots s1,s2,s3,s4,s5] [--soften]\n"
           "                       [--texture N [--strength K]] [--frame] [--seed S] [--threads N]\n"
           "      Render IN in style STYLE (1..27) and write OUT as PNG, JPEG (quality 92) or BMP by\n"
           "      its extension. Missing slots take the style's defaults; K is 1 light, 2 normal,\n"
           "      3 strong; --seed makes every style repeat exactly; --threads N (1..256) sets how\n"
           "      many threads the filters use (default: the processor's cores; same output).\n"
           "      Frame: --frame-style F (0 simple, 1 lined, 2 realistic, 3 coloured, 4 horizontal\n"
           "      triptych; implies --frame) --frame-picture K (realistic 1..12, coloured 1..5)\n"
           "      --margin M (0..1000, 150) --spacing S (triptych, 0..500, 75) --fill RRGGBB (000000)\n"
           "      --line RRGGBB (FFFFFF) --frame-offsets R,G,B (coloured frame, -255..255 each).\n"
           "      Text: --text TEXT (adds it) --font FAMILY (DejaVu Sans) --font-size POINTS (12)\n"
           "      --bold --italic --underline --strikeout --no-shadow --text-colour RRGGBB (FFFFFF)\n"
           "      --text-position P (1 top left .. 9 bottom right, 9) or --text-at X,Y.\n"
           "      --params FILE.lhp takes the style's sliders from a parameter file;\n"
           "      --recipe-from PICTURE (in place of STYLE) takes the style, settings and seed from\n"
           "      the recipe inside a drawing Limnerhaven saved; options given as well override it.\n"
           "  limnerhaven --render STYLE --out-dir DIR [--jobs N] [--skip-existing] [options] IN...\n"
           "  limnerhaven --render --recipe-from PICTURE --out-dir DIR [...] IN...\n"
           "      Render every IN into DIR as \"Limnerhaven - NAME\" (JPEG, PNG or BMP by the name),\n"
           "      N files at a time, one core each (default: the processor's cores). --skip-existing\n"
           "      keeps outputs that are already there (to resume). Without --seed every file gets\n"
           "      seed 1, so the files are the same whatever N. Exit status 0 when every file\n"
           "      succeeded, else 1 with the failed files listed.\n"
           "  limnerhaven --contact-sheet IN OUT [--size N] [--jobs N] [--seed S]\n"
           "      Render IN in all 27 styles at their defaults, each on the N x N pixels at the\n"
           "      centre of IN (N 32..1000, default 200), and write the labelled sheet as OUT (PNG,\n"
           "      JPEG or BMP by its extension). --jobs N (1..256) renders N tiles at a time\n"
           "      (default: the processor's cores); --seed makes the sheet repeat exactly, whatever N.\n"
           "  limnerhaven --help\n";
}

// Only the argument right after the program name counts, so the mode has to come first;
// "limnerhaven photo.jpg --help" is not windowless.
bool IsWindowlessMode(const std::vector<std::string>& args) {
    return args.size() > 1 && (args[1] == "-silent" || args[1] == "--render" || args[1] == "--contact-sheet" ||
                             args[1] == "--help" || args[1] == "-h");
}

// Returns -1 when the arguments name no windowless mode and nothing was done, otherwise the exit
// status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!IsWindowlessMode(args))
        return -1;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (rest[0] == "--help" || rest[0] == "-h") {
            out << CommandLineUsage();
            return 0;
        }
        if (rest[0] == "-silent")
            return RunSilent(rest, err);
        if (rest[0] == "--contact-sheet")
            return RunContactSheet(rest);
        // isatty asks about the process's own stderr, so the answer only applies when err is that
        // stream; a caller passing another stream gets no progress line.
        return RunRender(rest, err, &err == &std::cerr && ::isatty(STDERR_FILENO));
    } catch (const std::exception& e) {
        err << "limnerhaven: " << e.what() << "\n";
        return 1;
    }
}

} // namespace limner
