/*
 * Runs the program's windowless modes: it turns an argument list into a finished picture file and
 * an exit code. RunCommandLine picks the mode by its first word and hands the arguments, without
 * the program name, to RunSilent, RunRender or RunContactSheet. The two single-picture modes fill
 * a StyleSettings from the style's defaults and the arguments, then meet in RenderPicture, which
 * drives RenderFullSize; the contact sheet goes to RenderContactSheet instead. The parsing helpers
 * report bad input by throwing Error, so a mode stops before it writes its output, and
 * RunCommandLine turns the exception into a message and exit code 1.
 */
#include "session/CommandLine.h"

#include "imaging/Bitmap.h"
#include "imaging/ChannelMeans.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "parameters/Textures.h"
#include "render/ContactSheet.h"
#include "render/RenderDriver.h"

#include <array>
#include <charconv>
#include <optional>

namespace limner {

namespace {

// The whole text must be one decimal int: trailing characters, an empty text and a number too
// large for int all end in the same error. `what` names the value in that message.
int ParseInteger(const std::string& text, const char* what) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is skipped by hand.
    // A lone "+" then leaves nothing to parse and is refused.
    if (first != last && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last)
        throw Error(std::string(what) + " '" + text + "' is not a whole number");
    return value;
}

// Users count styles from 1, the rest of the code from 0: "1" gives 0, and the highest number
// accepted is kStyleCount itself.
int ParseStyleNumber(const std::string& text) {
    const int n = ParseInteger(text, "style number");
    if (n < 1 || n > kStyleCount)
        throw Error("unknown style number " + text + " (styles are 1.." + std::to_string(kStyleCount) + ")");
    return n - 1;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The extension comes back with its dot, in lower case, or empty when there is none. "out/A.PNG"
// gives ".png".
std::string LowerExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory name: "v1.2/picture" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Settings are taken by non-const reference because the texture picture may be filled in, and the
// caller sees that change. The result can be larger than the source, since Finalize adds the frame
// margin for frame styles other than 4.
Bitmap RenderPicture(const Bitmap& source, StyleSettings& settings, Rng& rng, int threads = HardwareThreads()) {
    // Settings made from arguments carry only a texture number, so the tile is fetched here,
    // before the context is built. A picture that is already set is kept.
    if (settings.texture && settings.texturePicture.empty())
        settings.texturePicture = PaperTextureTile(settings.textureIndex);
    RenderState state;
    RenderContext ctx(settings, rng, state);
    ctx.threads = threads;
    // RenderFullSize does not compute the channel means itself, so they have to be in the context
    // before it is called.
    ctx.sourceMeans = ComputeChannelMeans(source);
    Bitmap drawing = source;
    RenderFullSize(source, drawing, ctx);
    return drawing;
}

// Both modes that use this call it before reading the input, so an unusable output name fails
// before time is spent on rendering.
void CheckOutputFormat(const std::string& out) {
    const std::string ext = LowerExtension(out);
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".bmp")
        throw Error("cannot tell the format of '" + out + "': use .png, .jpg, .jpeg or .bmp");
}

// PNG, BMP or JPEG (quality 92, with `dpi` when it is not 0) by the file name's extension.
std::vector<std::uint8_t> EncodeByExtension(const Bitmap& picture, const std::string& out, int dpi) {
    const std::string ext = LowerExtension(out);
    if (ext == ".png")
        return EncodePng(picture, PngAlpha::None, 6);
    if (ext == ".bmp")
        return EncodeBmp(picture);
    // Whatever is neither .png nor .bmp ends up as JPEG, so callers run CheckOutputFormat on the
    // name first.
    std::vector<std::uint8_t> encoded = EncodeJpeg(picture, 92);
    if (dpi > 0)
        PatchJpegDpi(encoded, dpi);
    return encoded;
}

// -silent SOURCE OUTPUT STYLE S1 S2 S3 S4 S5 SOFTEN FRAME TEXTURE TEXTURE-NUMBER
int RunSilent(const std::vector<std::string>& args, std::ostream& err) {
    // Missing trailing arguments read as empty, so a short command line behaves like one with ""
    // in those places. Index 0 is "-silent" itself, which puts the source at 1 and the output at
    // 2.
    auto arg = [&](std::size_t i) -> std::string { return i < args.size() ? args[i] : std::string(); };
    if (arg(1).empty())
        throw Error("no source picture given");
    if (arg(2).empty())
        throw Error("no output file given");
    const Bitmap source = ReadPictureFile(arg(1));

    const int style = arg(3).empty() ? 0 : ParseStyleNumber(arg(3));
    StyleSettings settings = DefaultStyleSettings(style);
    // The sliders start at position 4 and the boxes are read from fixed positions starting at 9,
    // so a change to kSlotCount would have to move those too. An empty value keeps the style's
    // default.
    for (int k = 0; k < kSlotCount; ++k) {
        const std::string v = arg(4 + std::size_t(k));
        if (!v.empty())
            settings.slots[std::size_t(k)] = ClampToSlot(style, k, ParseInteger(v, "slider value"));
    }
    // Only a lower-case "y" checks a box.
    settings.soften = arg(9) == "y";
    settings.addFrame = arg(10) == "y";
    settings.texture = arg(11) == "y";
    // Counted from 1 by the user and from 0 in the settings. A number outside the range is pulled
    // to the nearest texture rather than refused as --texture does: 0 gives index 0.
    if (!arg(12).empty())
        settings.textureIndex = std::clamp(ParseInteger(arg(12), "texture number") - 1, 0, kPaperTextureCount - 1);

    // This mode has no seed argument, so the random sequence starts from the clock.
    Rng rng(ClockSeed());
    const Bitmap drawing = RenderPicture(source, settings, rng);
    std::string output = arg(2);
    // The comparison is case-sensitive and looks at ".jpg" only: "a.png" is written as "a.png.jpg"
    // and "a.JPG" as "a.JPG.jpg".
    if (!EndsWith(output, ".jpg"))
        output += ".jpg";
    WriteFileAtomic(output, EncodeJpeg(drawing, 90));
    (void)err;
    return 0;
}

// N whole numbers separated by commas.
template <std::size_t N>
std::array<int, N> ParseNumbers(const std::string& text, const char* what) {
    std::array<int, N> v{};
    std::size_t start = 0;
    for (std::size_t k = 0; k < N; ++k) {
        // The last number takes all the remaining text, so a surplus one is refused by
        // ParseInteger. With N = 3, "10,-5,0" is cut at 2 and 5, while "1,2,3,4" fails on "3,4".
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
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length test refuses short forms such as "FFF" and also keeps the value within 24 bits,
    // so the red part below cannot exceed 255. "FF8000" becomes 255, 128, 0.
    if (text.size() != 6 || ec != std::errc() || ptr != text.data() + text.size())
        throw Error("colour '" + text + "' is not six hexadecimal digits RRGGBB");
    return MakeColour(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// Refuses instead of clamping, and returns the value so that it can wrap a parse inside an
// assignment.
int InRange(int value, int low, int high, const char* what) {
    if (value < low || value > high)
        throw Error(std::string(what) + " must be " + std::to_string(low) + ".." + std::to_string(high));
    return value;
}

// --render STYLE IN OUT [--slots a,b,c,d,e] [--soften] [--texture N] [--strength K] [--frame] [--seed S]
//                       [frame and text options, see the usage]
int RunRender(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    // Optional rather than a reserved number, so that 0 remains a usable seed.
    std::optional<std::uint32_t> seed;
    int threads = HardwareThreads();
    std::string slots;
    bool soften = false, frame = false;
    // Zero stands for "not given" in both. They are checked together after the loop, and the
    // strength only when a texture was chosen.
    int texture = 0, strength = 0;
    FrameSettings frameSettings;
    bool text = false;
    TextSettings textSettings;
    std::optional<int> framePicture;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Hands out the next argument and moves the loop past it, so it must be called once per
        // value. The next argument is taken even if it starts with "--". `a` still refers to the
        // option's own name after the step.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw Error("option " + a + " needs a value");
            return args[++i];
        };
        if (a == "--slots")
            slots = value();
        else if (a == "--soften")
            soften = true;
        else if (a == "--frame")
            frame = true;
        else if (a == "--texture")
            texture = ParseInteger(value(), "texture number");
        else if (a == "--strength")
            strength = ParseInteger(value(), "texture strength");
        else if (a == "--seed")
            seed = std::uint32_t(ParseInteger(value(), "seed"));
        else if (a == "--threads")
            threads = InRange(ParseInteger(value(), "thread count"), 1, 256, "thread count");
        else if (a == "--frame-style") {
            frameSettings.style = InRange(ParseInteger(value(), "frame style"), 0, 4, "frame style");
            frame = true;
        } else if (a == "--frame-picture")
            framePicture = ParseInteger(value(), "frame picture");
        else if (a == "--margin")
            frameSettings.margin = InRange(ParseInteger(value(), "margin"), 0, 1000, "margin");
        else if (a == "--spacing")
            frameSettings.panelSpacing = InRange(ParseInteger(value(), "panel spacing"), 0, 500, "panel spacing");
        else if (a == "--frame-offsets") {
            const auto o = ParseNumbers<3>(value(), "frame colour offsets");
            frameSettings.redOffset = InRange(o[0], -255, 255, "a frame colour offset");
            frameSettings.greenOffset = InRange(o[1], -255, 255, "a frame colour offset");
            frameSettings.blueOffset = InRange(o[2], -255, 255, "a frame colour offset");
        } else if (a == "--fill")
            frameSettings.fillColour = ParseColour(value());
        else if (a == "--line")
            frameSettings.lineColour = ParseColour(value());
        else if (a == "--text") {
            // Only --text switches the overlay on; the font, colour and position options merely
            // change how it would look.
            textSettings.text = value();
            text = true;
        } else if (a == "--font")
            textSettings.fontFamily = value();
        else if (a == "--font-size")
            textSettings.pointSize = InRange(ParseInteger(value(), "font size"), 1, 1000, "font size");
        else if (a == "--bold")
            textSettings.bold = true;
        else if (a == "--italic")
            textSettings.italic = true;
        else if (a == "--underline")
            textSettings.underline = true;
        else if (a == "--strikeout")
            textSettings.strikeout = true;
        else if (a == "--no-shadow")
            textSettings.shadow = false;
        else if (a == "--text-colour")
            textSettings.colour = ParseColour(value());
        else if (a == "--text-position")
            textSettings.position = InRange(ParseInteger(value(), "text position"), 0, 9, "text position");
        else if (a == "--text-at") {
            const auto p = ParseNumbers<2>(value(), "text position x,y");
            // --text-at and --text-position both write the position, so the later one on the
            // command line decides.
            textSettings.position = 0;
            textSettings.userX = p[0];
            textSettings.userY = p[1];
        } else if (a.starts_with("--"))
            throw Error("unknown option " + a);
        else
            positional.push_back(a);
    }
    // The upper limit depends on the frame style, which may come after --frame-picture, so the
    // check waits until all options are read. Both picture fields get the number; Finalize uses
    // the one that fits the style.
    if (framePicture) {
        const bool coloured = frameSettings.style == 3;
        InRange(*framePicture, 1, coloured ? 5 : 12, coloured ? "coloured frame picture" : "frame picture");
        frameSettings.realisticPicture = frameSettings.colouredPicture = *framePicture;
    }
    if (positional.size() != 3)
        throw Error("--render needs STYLE IN OUT");
    const int style = ParseStyleNumber(positional[0]);
    const std::string& in = positional[1];
    const std::string& out = positional[2];
    CheckOutputFormat(out);

    StyleSettings settings = DefaultStyleSettings(style);
    if (!slots.empty()) {
        std::size_t start = 0;
        // Unlike ParseNumbers this accepts gaps and short lists: "5,,7" sets the first and third
        // sliders and leaves the others at their defaults. Entries beyond kSlotCount are not
        // looked at.
        for (int k = 0; k < kSlotCount && start <= slots.size(); ++k) {
            const std::size_t comma = std::min(slots.find(',', start), slots.size());
            const std::string v = slots.substr(start, comma - start);
            if (!v.empty())
                settings.slots[std::size_t(k)] = ClampToSlot(style, k, ParseInteger(v, "slider value"));
            // After the last entry the comma position equals the text's length, so this step goes
            // one past it and ends the loop.
            start = comma + 1;
        }
    }
    settings.soften = soften;
    settings.addFrame = frame;
    settings.frame = frameSettings;
    settings.addText = text;
    settings.text = textSettings;
    if (texture != 0) {
        if (texture < 1 || texture > kPaperTextureCount)
            throw Error("texture number must be 1..10");
        if (strength < 0 || strength > 3)
            throw Error("texture strength must be 1 (light), 2 (normal) or 3 (strong)");
        settings.texture = true;
        settings.textureIndex = texture - 1;
        // Stored from 0, so 1..3 becomes 0..2. Without --strength the value is 1, the same as
        // asking for 2 (normal).
        settings.textureStrength = strength == 0 ? 1 : strength - 1;
    }

    // The raw bytes are kept beside the decoded picture because the resolution is read from them
    // again when the output is encoded.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(in);
    const Bitmap source = DecodePicture(bytes, in);
    Rng rng(seed ? *seed : ClockSeed());
    const Bitmap drawing = RenderPicture(source, settings, rng, threads);

    WriteFileAtomic(out, EncodeByExtension(drawing, out, ReadJpegDpi(std::span<const std::uint8_t>(bytes))));
    return 0;
}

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
    // The seed itself is passed on, not a generator as in RunRender.
    const Bitmap sheet = RenderContactSheet(picture, size, jobs, seed ? *seed : ClockSeed());
    // A resolution of 0 leaves the encoded JPEG as it is; the input's own value is not carried
    // over to the sheet.
    WriteFileAtomic(out, EncodeByExtension(sheet, out, 0));
    return 0;
}

} // namespace

// The ranges and defaults are written out as text, so a change to a limit in the parsers above has
// to be repeated here.
std::string CommandLineUsage() {
    return "Usage:\n"
           "  limnerhaven [PICTURE | http://ADDRESS | FILE.lhp]\n"
           "      Start the application, opening a picture or a parameter file.\n"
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
           "  limnerhaven --contact-sheet IN OUT [--size N] [--jobs N] [--seed S]\n"
           "      Render IN in all 27 styles at their defaults, each on the N x N pixels at the\n"
           "      centre of IN (N 32..1000, default 200), and write the labelled sheet as OUT (PNG,\n"
           "      JPEG or BMP by its extension). --jobs N (1..256) renders N tiles at a time\n"
           "      (default: the processor's cores); --seed makes the sheet repeat exactly, whatever N.\n"
           "  limnerhaven --help\n";
}

// Here args[0] is the program name, and only the word right after it selects a mode.
bool IsWindowlessMode(const std::vector<std::string>& args) {
    return args.size() > 1 && (args[1] == "-silent" || args[1] == "--render" || args[1] == "--contact-sheet" ||
                               args[1] == "--help" || args[1] == "-h");
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Returns -1 when no windowless mode was asked for, which the caller can tell from 0 for
    // success and 1 for failure. Passing this test also guarantees that `rest` has at least one
    // element.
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
        // Only --render is left of the words IsWindowlessMode accepts. A new mode needs its own
        // branch above as well as its word there, or it would be parsed as --render.
        return RunRender(rest);
    } catch (const std::exception& e) {
        err << "limnerhaven: " << e.what() << "\n";
        return 1;
    }
}

} // namespace limner
