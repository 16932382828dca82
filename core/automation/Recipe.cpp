/*
 * Turns a drawing's settings into a line-based text, places that text inside an encoded PNG or
 * JPEG, and finds and parses it again. One table of fields pairs a writer with a reader for each
 * key, so formatting and parsing share their keys and their order. On saving, the caller formats
 * the recipe first and then embeds it in the finished picture bytes. On loading, a file is opened,
 * its format is sniffed from the first bytes, the text is pulled out through a read callback, and
 * the strict parser fills a Recipe. Failures travel as Error, gaining the line, the key or the
 * file path on the way up.
 */
#include "automation/Recipe.h"

#include "automation/UserFiles.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/Textures.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef LIMNER_VERSION
// Used when the build does not define a version, so the program line of a recipe still has a
// value.
#define LIMNER_VERSION "unknown"
#endif

namespace limner {

namespace {

// Ends in a space so that the version number follows directly. The same string opens a written
// recipe, is checked by the parser and marks the right comment in a JPEG.
const std::string kFirstLine = std::string(kRecipeKeyword) + " ";
// The two text limits count bytes after the escapes are decoded, not the longer escaped form in
// the file.
constexpr std::size_t kMaxNameBytes = 200;
constexpr std::size_t kMaxTextBytes = 8192;

// ---- values --------------------------------------------------------------------------------

std::string YesNo(bool on) { return on ? "yes" : "no"; }

std::string Hex(Colour c) {
    // Six digits and the terminating zero fit; two digits per channel keep the length fixed, which
    // ParseHex relies on.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return buf;
}

// Escapes line breaks so that a text stays on its single line; Unquote reverses each escape
// written here. For example, a tab becomes \t and the byte 27 becomes \x1B.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        // Plain char may be signed, and then UTF-8 bytes from 0x80 up would compare as less than
        // 0x20 and be escaped. As unsigned values they pass through unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                // Room for the backslash, the x, two digits and the terminating zero.
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02X", u);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string Numbers(std::span<const int> values) {
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// Accepts a plain decimal number that fills the whole of the view, with both bounds included.
// Leading blanks and a plus sign are refused, because from_chars takes neither.
long long Integer(std::string_view v, long long low, long long high) {
    long long n = 0;
    const char* first = v.data();
    const char* last = v.data() + v.size();
    const auto [ptr, ec] = std::from_chars(first, last, n);
    // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
    // checked too: "12x" parses as 12 but leaves ptr at the x.
    if (v.empty() || ec != std::errc() || ptr != last)
        throw Error("'" + std::string(v) + "' is not a whole number");
    if (n < low || n > high)
        throw Error(std::to_string(n) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    return n;
}

// The cast loses nothing, since the range check has already held the value between two int bounds.
int Int(std::string_view v, int low, int high) { return int(Integer(v, low, high)); }

template <std::size_t N>
std::array<int, N> IntList(std::string_view v, int low, int high) {
    std::array<int, N> out{};
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t comma = v.find(',');
        // A comma must follow each number except the last, and none may follow that one. With N =
        // 3, "1,2" fails at k = 1 for lack of a comma, and "1,2,3,4" fails at k = 2 because one is
        // still there.
        if ((k + 1 < N) == (comma == std::string_view::npos))
            throw Error("needs " + std::to_string(N) + " whole numbers separated by commas");
        out[k] = Int(v.substr(0, comma), low, high);
        v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
    }
    return out;
}

bool Bool(std::string_view v) {
    if (v == "yes")
        return true;
    if (v == "no")
        return false;
    throw Error("'" + std::string(v) + "' is neither yes nor no");
}

Colour ParseHex(std::string_view v) {
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    // Demanding six characters and a full parse refuses short forms and prefixes: "0x12AB" has the
    // right length, but parsing stops at the x. Lower-case digits are accepted.
    if (v.size() != 6 || ec != std::errc() || ptr != v.data() + v.size())
        throw Error("'" + std::string(v) + "' is not a colour RRGGBB");
    // Six hexadecimal digits cannot exceed 0xFFFFFF, so the shift leaves only red: 1A2B3C gives
    // 0x1A, 0x2B and 0x3C.
    return MakeColour(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Unquote(std::string_view v, std::size_t maxBytes) {
    // The length test comes first because a single quote character would otherwise count as both
    // the opening and the closing one.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"')
        throw Error("a text must stand in double quotes");
    v = v.substr(1, v.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '"')
            throw Error("a double quote inside a text must be written \\\"");
        if (c != '\\') {
            out += c;
            continue;
        }
        // Moves on to the character after the backslash. In "abc\" the final quote was taken as
        // the closing one, so the backslash has nothing left to escape and the text is refused.
        if (++i == v.size())
            throw Error("the text ends in a lone backslash");
        switch (v[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Here i stands on the x, so both digits must lie at i + 1 and i + 2. A bad first
            // digit leaves lo at -1 as well, so one test covers a missing digit and either wrong
            // one.
            const int hi = i + 2 < v.size() ? HexDigit(v[i + 1]) : -1;
            const int lo = hi >= 0 ? HexDigit(v[i + 2]) : -1;
            if (lo < 0)
                throw Error("\\x needs two hexadecimal digits");
            out += char(hi * 16 + lo);
            // Skips the two digits; the loop's own increment then steps past the last of them.
            i += 2;
            break;
        }
        default: throw Error(std::string("unknown escape \\") + v[i]);
        }
    }
    if (out.size() > maxBytes)
        throw Error("the text is longer than " + std::to_string(maxBytes) + " bytes");
    return out;
}

// ---- the keys of version 1, in the order they are written ---------------------------------

struct Field {
    // The key as it stands left of the equals sign; ParseRecipe matches it exactly, including
    // case.
    const char* key;
    std::function<std::string(const Recipe&)> format;
    // Stores the value in the Recipe or throws an Error that need not say where, since ParseRecipe
    // adds the line and the key.
    std::function<void(std::string_view, Recipe&)> parse;
};

// Built once, on the first call, and shared by FormatRecipe and ParseRecipe. A key added here is
// both written and required at once, so recipes lacking it would no longer parse under the same
// version number. Style, texture number and strength are held from 0 but written from 1, hence the
// + 1 and - 1 pairs: style 0 is written as 1 and read back as 0.
const std::vector<Field>& Fields() {
    using R = Recipe;
    using V = std::string_view;
    static const std::vector<Field> fields = {
        {"program", [](const R& r) { return Quoted(r.program); },
         [](V v, R& r) { r.program = Unquote(v, kMaxNameBytes); }},
        {"style", [](const R& r) { return std::to_string(r.settings.style + 1); },
         [](V v, R& r) { r.settings.style = Int(v, 1, kStyleCount) - 1; }},
        {"style-name", [](const R& r) { return Quoted(r.styleName); },
         [](V v, R& r) { r.styleName = Unquote(v, kMaxNameBytes); }},
        {"sliders", [](const R& r) { return Numbers(r.settings.slots); },
         [](V v, R& r) { r.settings.slots = IntList<kSlotCount>(v, -65535, 65535); }},
        {"seed", [](const R& r) { return r.seed ? std::to_string(*r.seed) : std::string("unused"); },
         [](V v, R& r) {
             // The word stands for an empty optional, which keeps it apart from a real seed of 0.
             // Numbers go through Integer, because the upper bound 4294967295 does not fit an int.
             if (v == "unused")
                 r.seed.reset();
             else
                 r.seed = std::uint32_t(Integer(v, 0, std::numeric_limits<std::uint32_t>::max()));
         }},
        {"soften", [](const R& r) { return YesNo(r.settings.soften); },
         [](V v, R& r) { r.settings.soften = Bool(v); }},
        {"texture", [](const R& r) { return YesNo(r.settings.texture); },
         [](V v, R& r) { r.settings.texture = Bool(v); }},
        {"texture-number", [](const R& r) { return std::to_string(r.settings.textureIndex + 1); },
         [](V v, R& r) { r.settings.textureIndex = Int(v, 1, kPaperTextureCount) - 1; }},
        {"texture-strength", [](const R& r) { return std::to_string(r.settings.textureStrength + 1); },
         [](V v, R& r) { r.settings.textureStrength = Int(v, 1, 3) - 1; }},
        {"custom-brush", [](const R& r) { return YesNo(r.settings.customBrush); },
         [](V v, R& r) { r.settings.customBrush = Bool(v); }},
        {"strokes-max", [](const R& r) { return YesNo(r.settings.strokesMax); },
         [](V v, R& r) { r.settings.strokesMax = Bool(v); }},
        {"iterations-max", [](const R& r) { return YesNo(r.settings.iterationsMax); },
         [](V v, R& r) { r.settings.iterationsMax = Bool(v); }},
        {"frame", [](const R& r) { return YesNo(r.settings.addFrame); },
         [](V v, R& r) { r.settings.addFrame = Bool(v); }},
        {"frame-style", [](const R& r) { return std::to_string(r.settings.frame.style); },
         [](V v, R& r) { r.settings.frame.style = Int(v, 0, 4); }},
        {"frame-margin", [](const R& r) { return std::to_string(r.settings.frame.margin); },
         [](V v, R& r) { r.settings.frame.margin = Int(v, 0, 1000); }},
        {"frame-realistic-picture", [](const R& r) { return std::to_string(r.settings.frame.realisticPicture); },
         [](V v, R& r) { r.settings.frame.realisticPicture = Int(v, 1, 12); }},
        {"frame-coloured-picture", [](const R& r) { return std::to_string(r.settings.frame.colouredPicture); },
         [](V v, R& r) { r.settings.frame.colouredPicture = Int(v, 1, 5); }},
        {"frame-offsets",
         [](const R& r) {
             const FrameSettings& f = r.settings.frame;
             // Red, green, blue is the order the reader below assigns them in.
             return Numbers(std::array<int, 3>{f.redOffset, f.greenOffset, f.blueOffset});
         },
         [](V v, R& r) {
             // The whole list is parsed before any offset is assigned, so a bad third number
             // leaves all three fields untouched.
             const auto o = IntList<3>(v, -255, 255);
             r.settings.frame.redOffset = o[0];
             r.settings.frame.greenOffset = o[1];
             r.settings.frame.blueOffset = o[2];
         }},
        {"frame-spacing", [](const R& r) { return std::to_string(r.settings.frame.panelSpacing); },
         [](V v, R& r) { r.settings.frame.panelSpacing = Int(v, 0, 500); }},
        {"frame-fill", [](const R& r) { return Hex(r.settings.frame.fillColour); },
         [](V v, R& r) { r.settings.frame.fillColour = ParseHex(v); }},
        {"frame-line", [](const R& r) { return Hex(r.settings.frame.lineColour); },
         [](V v, R& r) { r.settings.frame.lineColour = ParseHex(v); }},
        {"text", [](const R& r) { return YesNo(r.settings.addText); },
         [](V v, R& r) { r.settings.addText = Bool(v); }},
        {"text-content", [](const R& r) { return Quoted(r.settings.text.text); },
         [](V v, R& r) { r.settings.text.text = Unquote(v, kMaxTextBytes); }},
        {"text-font", [](const R& r) { return Quoted(r.settings.text.fontFamily); },
         [](V v, R& r) { r.settings.text.fontFamily = Unquote(v, kMaxNameBytes); }},
        {"text-size", [](const R& r) { return std::to_string(r.settings.text.pointSize); },
         [](V v, R& r) { r.settings.text.pointSize = Int(v, -1, 10000); }},
        {"text-bold", [](const R& r) { return YesNo(r.settings.text.bold); },
         [](V v, R& r) { r.settings.text.bold = Bool(v); }},
        {"text-italic", [](const R& r) { return YesNo(r.settings.text.italic); },
         [](V v, R& r) { r.settings.text.italic = Bool(v); }},
        {"text-underline", [](const R& r) { return YesNo(r.settings.text.underline); },
         [](V v, R& r) { r.settings.text.underline = Bool(v); }},
        {"text-strikeout", [](const R& r) { return YesNo(r.settings.text.strikeout); },
         [](V v, R& r) { r.settings.text.strikeout = Bool(v); }},
        {"text-colour",
         [](const R& r) {
             const Colour c = r.settings.text.colour;
             // A value above 0xFFFFFF is no RRGGBB colour and is written as "none", which the
             // reader turns into kColourNotStored.
             return c > 0xFFFFFF ? std::string("none") : Hex(c);
         },
         [](V v, R& r) { r.settings.text.colour = v == "none" ? TextSettings::kColourNotStored : ParseHex(v); }},
        {"text-shadow", [](const R& r) { return YesNo(r.settings.text.shadow); },
         [](V v, R& r) { r.settings.text.shadow = Bool(v); }},
        {"text-position", [](const R& r) { return std::to_string(r.settings.text.position); },
         [](V v, R& r) { r.settings.text.position = Int(v, -1, 9); }},
        {"text-at",
         [](const R& r) { return Numbers(std::array<int, 2>{r.settings.text.userX, r.settings.text.userY}); },
         [](V v, R& r) {
             // Any int is allowed for the position, negative ones included; only values that do
             // not fit an int are refused.
             const auto p = IntList<2>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
             r.settings.text.userX = p[0];
             r.settings.text.userY = p[1];
         }},
    };
    return fields;
}

// Strips blanks and tabs only, and returns a view into the caller's text, which must outlive the
// result.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string EnglishStyleName(int style) {
    const std::vector<std::string> rows = EnglishListRowTexts();
    // The rows are in list order, not style order, so the style is mapped to its row first. A row
    // outside the list makes at() throw std::out_of_range, which is not raised as an Error here.
    return rows.at(std::size_t(RowOfStyle(style)));
}

// The whole file must be a regular file; reads go through the open descriptor.
class RecipeFile {
public:
    explicit RecipeFile(const std::string& path) : path_(path) {
        RequireRegularFile(path, kMaxFileBytes);
        // O_NONBLOCK keeps the open from waiting should the path name a pipe by now. The fstat
        // that follows checks the very file that was opened, whatever the path meant a moment
        // earlier.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            // Saved before close, which may overwrite errno.
            const int err = errno;
            // The destructor does not run when a constructor throws, so the descriptor must be
            // closed here.
            if (fd_ >= 0)
                ::close(fd_);
            throw Error("cannot read '" + path + "': " + (fd_ >= 0 ? std::string("not a regular file") : SystemText(err)));
        }
    }
    // Runs only for a fully constructed object, so fd_ is a valid descriptor.
    ~RecipeFile() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    RecipeFile(const RecipeFile&) = delete;
    RecipeFile& operator=(const RecipeFile&) = delete;

    // The callback holds a pointer to this object and must not outlive it. It returns fewer bytes
    // than asked for only at the end of the file; a failed read throws instead.
    ReadAt reader() const {
        return [this](std::uint64_t offset, std::uint8_t* dst, std::size_t size) -> std::size_t {
            std::size_t got = 0;
            while (got < size) {
                // pread takes its own offset and leaves the file position alone, so calls may come
                // in any order. A short read is continued: if 5 of 8 bytes arrive, the next round
                // asks for 3 more at offset + 5.
                const ssize_t n = ::pread(fd_, dst + got, size - got, off_t(offset + got));
                // A signal interrupted the call before any data arrived, so the same range is
                // asked for again.
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    throw Error("cannot read '" + path_ + "': " + SystemText(errno));
                if (n == 0)
                    break;
                got += std::size_t(n);
            }
            return got;
        };
    }

private:
    static std::string SystemText(int err) {
        std::string text = std::generic_category().message(err);
        // Lowers the first letter because the text follows a colon in mid-sentence. The cast is
        // needed as tolower is undefined for negative char values.
        if (!text.empty())
            text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    }

    std::string path_;
    int fd_ = -1;
};

} // namespace

std::string RecipeProgram() { return std::string("Limnerhaven ") + LIMNER_VERSION; }

// Fills a temporary Recipe and lets each field write its own line in table order. The size is not
// limited here; EmbedRecipe drops a text that is too large.
std::string FormatRecipe(const StyleSettings& settings, std::optional<std::uint32_t> seed) {
    Recipe r;
    r.settings = settings;
    r.seed = seed;
    r.program = RecipeProgram();
    r.styleName = EnglishStyleName(settings.style);
    std::string text = kFirstLine + std::to_string(kRecipeVersion) + "\n";
    for (const Field& f : Fields())
        text += std::string(f.key) + " = " + f.format(r) + "\n";
    return text;
}

// Takes the text apart line by line, ticking off each key, and hands back the Recipe only after
// the final check for missing keys. Keys may come in any order, and blank lines after the first
// line are skipped.
Recipe ParseRecipe(std::string_view text) {
    if (text.size() > kMaxRecipeBytes)
        throw Error("the recipe is too large (" + std::to_string(text.size()) + " bytes; at most " +
                    std::to_string(kMaxRecipeBytes) + ")");
    const std::vector<Field>& fields = Fields();
    // Runs parallel to fields: entry k tells whether the key of fields[k] has been met.
    std::vector<bool> seen(fields.size(), false);
    Recipe r;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline the last line takes all that is left, and the empty view ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Accepts files with CR LF line ends; only one carriage return is removed.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Counted before blank lines are skipped, so the numbers in messages match those of a text
        // editor.
        ++lineNumber;
        if (lineNumber == 1) {
            if (!line.starts_with(kFirstLine))
                throw Error("this is not a Limnerhaven recipe");
            const std::string_view version = line.substr(kFirstLine.size());
            // The rest of the line is compared as text, so "10", "01" or a trailing blank is
            // refused as another version. The message quotes at most 20 bytes of it.
            if (version != std::to_string(kRecipeVersion))
                throw Error("the recipe is of version '" + std::string(version.substr(0, 20)) +
                            "', and this program reads version " + std::to_string(kRecipeVersion) +
                            " (a newer Limnerhaven may read it)");
            continue;
        }
        if (Trim(line).empty())
            continue;
        const std::string where = "damaged recipe, line " + std::to_string(lineNumber) + ": ";
        // Splits at the first equals sign, so a value may contain more of them: text-content =
        // "a=b" keeps a=b.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            throw Error(where + "no '=' between key and value");
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        std::size_t k = 0;
        while (k < fields.size() && key != fields[k].key)
            ++k;
        if (k == fields.size())
            throw Error(where + "unknown key '" + std::string(key.substr(0, 40)) + "'");
        if (seen[k])
            throw Error(where + "'" + std::string(key) + "' appears twice");
        seen[k] = true;
        try {
            fields[k].parse(value, r);
        } catch (const Error& e) {
            // Puts the line number and the key in front of the field's own message.
            throw Error(where + std::string(key) + ": " + e.what());
        }
    }
    // Empty input never enters the loop and would otherwise be reported as a missing key.
    if (lineNumber == 0)
        throw Error("the recipe is empty");
    // Reports the first missing key in table order.
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (!seen[k])
            throw Error("damaged recipe: it has no '" + std::string(fields[k].key) + "' line");
    return r;
}

void EmbedRecipe(std::vector<std::uint8_t>& encoded, std::string_view recipe) {
    if (recipe.empty() || recipe.size() > kMaxRecipeBytes)
        return;
    // The format is judged from the bytes themselves, so the caller needs to pass no file type.
    switch (SniffPictureFormat(encoded.data(), encoded.size())) {
    case PictureFormat::Png: AddPngText(encoded, kRecipeKeyword, recipe); break;
    case PictureFormat::Jpeg: AddJpegComment(encoded, recipe); break;
    default: break;
    }
}

std::optional<std::string> FindRecipeText(const ReadAt& read) {
    std::uint8_t head[8] = {};
    // A very short file yields fewer than 8 bytes; passing on the real count keeps the zero
    // padding from being taken for file content.
    const std::size_t got = read(0, head, sizeof head);
    switch (SniffPictureFormat(head, got)) {
    case PictureFormat::Png: return FindPngText(read, kRecipeKeyword, kMaxRecipeBytes);
    // A JPEG comment has no keyword, so it is known by how it starts. The prefix leaves out the
    // version, so a recipe of another version is still found and ParseRecipe can name that
    // version.
    case PictureFormat::Jpeg: return FindJpegComment(read, kFirstLine, kMaxRecipeBytes);
    default: return std::nullopt;
    }
}

std::optional<std::string> FindRecipeText(std::span<const std::uint8_t> bytes) {
    return FindRecipeText(ReadFromMemory(bytes));
}

Recipe ReadRecipeFile(const std::string& path) {
    // Opened outside the try block, so its errors, which already name the path, go out unchanged.
    // It also stays alive as long as the reader that points to it.
    const RecipeFile file(path);
    std::optional<std::string> text;
    try {
        text = FindRecipeText(file.reader());
        if (text)
            return ParseRecipe(*text);
    } catch (const Error& e) {
        const std::string message = e.what();
        // A failed read from RecipeFile already names the path and is passed on as it is. Other
        // messages, such as one about a damaged line, get the path put in front.
        if (message.starts_with("cannot read '"))
            throw;
        throw Error("cannot read the recipe in '" + path + "': " + message);
    }
    // Reached only when the search ended without an error and found no recipe text.
    throw Error("'" + path +
                "' holds no Limnerhaven recipe: only drawings Limnerhaven saved as PNG or JPEG carry one");
}

} // namespace limner
