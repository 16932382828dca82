/*
 * Turns a font choice and a UTF-8 text into pixels, with fontconfig finding the face and FreeType
 * rendering it. A choice is resolved to a font file, the file is opened once and set to a pixel
 * size, and its metrics and glyph coverage are cached in one library object for the whole process.
 * The functions that use that object directly take its mutex first, since faces and caches are
 * shared. Measuring and drawing walk the same cached advances, so a measured width equals the
 * distance the pen travels. The supersampled writer is built on those two and takes no lock
 * itself.
 */
#include "finishing/FontRenderer.h"

#include "imaging/Error.h"
#include "imaging/Geometry.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace limner {

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
// Font lists spell them in capitals too ("Serif", "Sans Serif", "Monospace").
constexpr std::array<std::string_view, 9> kGenericFamilies{"sans-serif", "sans serif", "sans",   "serif",
                                                           "monospace",  "mono",       "cursive", "fantasy",
                                                           "system-ui"};

// Compares byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative char values, which the bytes of a UTF-8 name can be.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Invalid bytes become U+FFFD, one per byte.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        // The lead byte gives the number of continuation bytes and the top bits; each continuation
        // byte adds six bits. E2 82 AC starts with cp 0x02 and extra 2, becomes 0x82, then 0x20AC.
        const unsigned char c = s[i];
        std::size_t extra = 0;
        char32_t cp = c;
        bool ok = true;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0)
                extra = 1, cp = c & 0x1F;
            else if ((c & 0xF0) == 0xE0)
                extra = 2, cp = c & 0x0F;
            else if ((c & 0xF8) == 0xF0)
                extra = 3, cp = c & 0x07;
            else
                ok = false;
            // Checked before the continuation bytes are read, so a sequence cut off by the end of
            // the text is not read past it: a final E2 82 gives two U+FFFD.
            if (i + extra >= n)
                ok = false;
            for (std::size_t k = 1; ok && k <= extra; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is tried again as
            // a start: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0; // bitmap placement relative to the pen and baseline
    int advance = 0;                            // whole pixels
    std::vector<std::uint8_t> coverage;         // width x rows
};

struct FaceMetrics {
    int ascent = 0, descent = 0;
    int underlinePosition = 0, underlineThickness = 1; // rows below the baseline, thickness
    int strikeoutPosition = 0, strikeoutThickness = 1; // rows above the baseline
};

// What a font choice leads to, apart from its size. The last two flags are filled in by resolve,
// not by match, because they depend on the style asked for as well as on the face.
struct ResolvedFont {
    std::string file;
    int index = 0;
    std::string family;                        // the name it was found by (a generic: the face's first)
    std::vector<std::string> families, styles; // every name of the face
    int weight = -1, slant = -1, width = -1;   // fontconfig's values, -1 when the face gives none
    bool emboldened = false, slanted = false;
};

bool IsGeneric(std::string_view family) {
    return std::any_of(kGenericFamilies.begin(), kGenericFamilies.end(),
                       [&](std::string_view g) { return EqualIgnoringCase(g, family); });
}

bool SameFace(const ResolvedFont& a, const ResolvedFont& b) {
    // The same face may be installed twice (PostScript and OpenType files of one design).
    return (a.file == b.file && a.index == b.index) ||
           (a.weight == b.weight && a.slant == b.slant && a.width == b.width && a.styles == b.styles);
}

// Every string of a pattern's property.
std::vector<std::string> Strings(FcPattern* p, const char* property) {
    std::vector<std::string> out;
    FcChar8* v = nullptr;
    for (int i = 0; FcPatternGetString(p, property, i, &v) == FcResultMatch; ++i)
        out.emplace_back(reinterpret_cast<const char*>(v));
    return out;
}

int Number(FcPattern* p, const char* property) {
    int i = 0;
    double d = 0;
    // The value is tried as an integer first and then as a double, whose fraction is dropped. A
    // property with neither gives -1, which resolve takes as unknown.
    if (FcPatternGetInteger(p, property, 0, &i) == FcResultMatch)
        return i;
    if (FcPatternGetDouble(p, property, 0, &d) == FcResultMatch)
        return int(d);
    return -1;
}

// Fonts, faces and rendered glyphs, kept for the life of the program (text is drawn again with
// every render and every move of the text dialog).
class FontLibrary {
public:
    // Built on the first call. When the constructor throws, the static stays unbuilt and the next
    // call tries again.
    static FontLibrary& instance() {
        static FontLibrary library;
        return library;
    }

    // Held by callers for as long as they use a reference from this class. It guards the caches
    // and also the FreeType faces, whose current size and glyph slot change with each glyph
    // loaded. It is not recursive.
    std::mutex mutex;

    // The lower-cased family and the two style flags form the key: "Serif" in bold is "serif|b-".
    // Size, underline and strikeout do not take part, so all sizes share one entry. Entries are
    // never erased, so the returned reference stays valid while others are added.
    const ResolvedFont& resolve(const FontChoice& font) {
        const std::string family = font.family.empty() ? std::string(kDefaultFamily) : font.family;
        std::string key;
        for (char c : family)
            key += char(std::tolower(static_cast<unsigned char>(c)));
        key += font.bold ? "|b" : "|-";
        key += font.italic ? "i" : "-";
        auto it = resolved_.find(key);
        if (it != resolved_.end())
            return it->second;
        ResolvedFont r;
        // The first try insists on the family name; the second asks for the default family and
        // takes whatever is offered. The Error is therefore reached only when fontconfig yields no
        // usable font at all.
        if (!match(family, {}, font.bold, font.italic, false, r) &&
            !match(kDefaultFamily, {}, font.bold, font.italic, true, r))
            throw Error("no font to draw text with: install the fonts-dejavu-core package");
        // The style the face itself lacks is made from its outlines; a demibold face is bold
        // enough, as the font lists show it.
        const FT_Face f = slotOf(r).face;
        // Fontconfig's weight and slant decide when known, the face's own flags otherwise. Any
        // slant other than roman counts as italic, so an oblique face is not slanted a second
        // time.
        const bool boldFace = r.weight >= 0 ? r.weight >= FC_WEIGHT_DEMIBOLD : (f->style_flags & FT_STYLE_FLAG_BOLD);
        const bool italicFace = r.slant >= 0 ? r.slant != FC_SLANT_ROMAN : (f->style_flags & FT_STYLE_FLAG_ITALIC);
        r.emboldened = font.bold && !boldFace;
        r.slanted = font.italic && !italicFace;
        return resolved_.emplace(key, std::move(r)).first->second;
    }

    FaceChoice choiceOf(const std::string& family, const std::string& style, bool bold, bool italic) {
        ResolvedFont face;
        bool styled = false;
        // Fontconfig returns its nearest face even when the style does not exist, so the style
        // name has to be looked for among the names of the face found.
        if (!style.empty() && match(family, style, bold, italic, false, face))
            styled = std::any_of(face.styles.begin(), face.styles.end(),
                                 [&](const std::string& s) { return EqualIgnoringCase(s, style); });
        if (styled) {
            bold = face.weight >= FC_WEIGHT_DEMIBOLD;
            italic = face.slant >= 0 && face.slant != FC_SLANT_ROMAN;
        } else if (!match(family, {}, bold, italic, false, face)) {
            // resolve ignores the point size, so the 12 is only there to fill the field.
            return {resolve({kDefaultFamily, 12, bold, italic}).family, bold, italic, false};
        }
        // The name it was found by first, then the face's other names ("DejaVu Sans Condensed").
        std::vector<std::string> names{face.family};
        for (const std::string& n : face.families)
            if (!EqualIgnoringCase(n, face.family))
                names.push_back(n);
        // Each name goes through resolve, just as a later FontChoice would, and the first that
        // leads to the same face wins. When none does, the name the face was found by is returned,
        // and drawing with it may pick another face of the family.
        for (const std::string& n : names)
            if (SameFace(resolve({n, 12, bold, italic}), face))
                return {n, bold, italic, true};
        return {face.family, bold, italic, true};
    }

    // A FreeType face has one current size, so it is set again whenever the request differs from
    // the size remembered in the slot. Anything that depends on the size must be read after this
    // call and before the next one for the same face.
    FT_Face face(const ResolvedFont& font, int pixelSize) {
        FaceSlot& slot = slotOf(font);
        if (slot.pixelSize != pixelSize) {
            if (FT_Set_Pixel_Sizes(slot.face, 0, FT_UInt(pixelSize)) != 0)
                throw Error("the font '" + font.family + "' cannot be drawn at " + std::to_string(pixelSize) +
                            " pixels");
            slot.pixelSize = pixelSize;
        }
        return slot.face;
    }

    FaceMetrics metrics(const ResolvedFont& font, int pixelSize) {
        const auto key = std::make_tuple(font.file, font.index, pixelSize);
        auto it = metrics_.find(key);
        if (it != metrics_.end())
            return it->second;
        FT_Face f = face(font, pixelSize);
        FaceMetrics m;
        // The scale belongs to the face's current size, so it is valid only after face() above.
        // Multiplying font units by it gives 1/64 pixels, and adding 32 before the shift rounds:
        // 950 gives 982 >> 6 = 15.
        const FT_Fixed scale = f->size->metrics.y_scale;
        auto pixels = [&](long units) { return int((FT_MulFix(units, scale) + 32) >> 6); };
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        // FreeType marks a missing OS/2 table with version 0xFFFF. Without usable Windows metrics
        // the size's own ascender and descender serve; the descender is negative below the
        // baseline, hence the minus sign.
        if (os2 && os2->version != 0xFFFF && (os2->usWinAscent + os2->usWinDescent) > 0) {
            m.ascent = pixels(os2->usWinAscent);
            m.descent = pixels(os2->usWinDescent);
        } else {
            m.ascent = int((f->size->metrics.ascender + 32) >> 6);
            m.descent = int((-f->size->metrics.descender + 32) >> 6);
        }
        m.underlineThickness = std::max(1, pixels(f->underline_thickness));
        // FreeType gives the centre of the underline, so half the thickness is taken off to get
        // its top row: centre 3 and thickness 2 give row 2. The minimum of 1 keeps the line below
        // the baseline.
        m.underlinePosition = std::max(1, pixels(-f->underline_position) - m.underlineThickness / 2);
        if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            m.strikeoutThickness = std::max(1, pixels(os2->yStrikeoutSize));
            m.strikeoutPosition = pixels(os2->yStrikeoutPosition);
        } else {
            m.strikeoutThickness = m.underlineThickness;
            // Without a strikeout in the font the line sits at three tenths of the ascent: an
            // ascent of 15 puts it 4 rows above the baseline.
            m.strikeoutPosition = m.ascent * 3 / 10;
        }
        metrics_.emplace(key, m);
        return m;
    }

    // The returned reference lasts only until the next call, which may empty the cache, so use
    // each glyph before asking for another. A code point the face lacks has index 0 and shares the
    // face's missing-glyph entry.
    const Glyph& glyph(const ResolvedFont& font, int pixelSize, char32_t codePoint) {
        FT_Face f = face(font, pixelSize);
        const FT_UInt index = FT_Get_Char_Index(f, FT_ULong(codePoint));
        const GlyphKey key{f, pixelSize, index, font.emboldened, font.slanted};
        auto it = glyphs_.find(key);
        if (it != glyphs_.end())
            return it->second;
        // Large sizes make large glyphs: the cache is bounded by bytes as well as by count.
        if (glyphs_.size() > 20000 || glyphBytes_ > kGlyphCacheBytes) {
            // The whole cache goes at once, before the new glyph is made, so the one returned
            // below survives. The total can pass the limit by the last glyph added.
            glyphs_.clear();
            glyphBytes_ = 0;
        }
        Glyph g;
        // Embedded bitmaps are refused because slanting and emboldening here work on outlines. A
        // glyph that fails to load is still cached, with no advance and no coverage, so the text
        // goes on without it.
        if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
            FT_GlyphSlot slot = f->glyph;
            if (font.slanted)
                FT_GlyphSlot_Oblique(slot);
            if (font.emboldened)
                FT_GlyphSlot_Embolden(slot);
            // Read after emboldening, which can widen the advance. It is in 1/64 pixels and is
            // rounded: 600 gives 632 >> 6 = 9. It is kept even when rendering fails below.
            g.advance = int((slot->advance.x + 32) >> 6);
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& b = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = int(b.width);
                g.rows = int(b.rows);
                g.coverage.resize(std::size_t(g.width) * std::size_t(g.rows));
                for (int y = 0; y < g.rows; ++y) {
                    // The pitch is the distance between rows and need not equal the width, so rows
                    // are copied one at a time into a packed array that DrawText indexes by width.
                    const unsigned char* src = b.buffer + std::ptrdiff_t(y) * b.pitch;
                    std::copy_n(src, g.width, g.coverage.data() + std::size_t(y) * std::size_t(g.width));
                }
            }
        }
        glyphBytes_ += g.coverage.size() + sizeof(Glyph);
        return glyphs_.emplace(key, std::move(g)).first->second;
    }

private:
    // An open face and the size it is set to; 0 means none yet, which no request equals because
    // CheckedPixelSize gives at least 1.
    struct FaceSlot {
        FT_Face face;
        int pixelSize;
    };

    // Opens each file and index pair once and keeps it open until the library is destroyed.
    // References into the map stay valid as further faces are added.
    FaceSlot& slotOf(const ResolvedFont& font) {
        const auto key = std::make_pair(font.file, font.index);
        auto it = faces_.find(key);
        if (it == faces_.end()) {
            FT_Face f = nullptr;
            if (FT_New_Face(library_, font.file.c_str(), font.index, &f) != 0)
                throw Error("cannot read the font file '" + font.file + "'");
            it = faces_.emplace(key, FaceSlot{f, 0}).first;
        }
        return it->second;
    }

    // The face pointer can identify the font because faces stay open as long as the cache lives.
    // The style flags are needed because one face can serve both plain and emboldened or slanted
    // text.
    struct GlyphKey {
        FT_Face face;
        int pixelSize;
        FT_UInt index;
        bool bold, italic;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& k) const {
            std::size_t h = std::hash<const void*>()(k.face);
            h = h * 1000003u ^ std::size_t(k.pixelSize);
            h = h * 1000003u ^ std::size_t(k.index);
            // Multiplying by 4 leaves the two lowest bits free for the flags, so the four styles
            // of one glyph hash differently.
            return h * 4 + (k.bold ? 2 : 0) + (k.italic ? 1 : 0);
        }
    };

    FontLibrary() {
        if (FT_Init_FreeType(&library_) != 0)
            throw Error("the font engine cannot start");
        // This may yield null; match then finds nothing and resolve ends in its Error.
        config_ = FcInitLoadConfigAndFonts();
    }
    ~FontLibrary() {
        glyphs_.clear();
        // Faces must be closed before FT_Done_FreeType, which destroys those still open and would
        // leave these pointers dangling.
        for (auto& [key, slot] : faces_)
            FT_Done_Face(slot.face);
        FT_Done_FreeType(library_);
        if (config_)
            FcConfigDestroy(config_);
    }
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds the family with fontconfig (and the style name, when one is given); with
    // `acceptAny`, whatever font fontconfig offers.
    bool match(const std::string& family, const std::string& style, bool bold, bool italic, bool acceptAny,
               ResolvedFont& out) const {
        if (!config_)
            return false;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (!style.empty())
            FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Both substitutions are required before FcFontMatch: the first applies the
        // configuration's rules, the second fills in the properties left unset.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
        if (!found)
            return false;

        // FcFontMatch offers a substitute for a family that is not installed, so the result counts
        // only if one of its names is the one asked for, unless the family is generic or any font
        // will do.
        bool familyMatches = acceptAny || IsGeneric(family);
        const std::vector<std::string> families = Strings(found, FC_FAMILY);
        std::string foundFamily = families.empty() ? std::string() : families.front();
        for (const std::string& n : families)
            if (EqualIgnoringCase(n, family)) {
                familyMatches = true;
                // Keeps the font's own spelling: a request for "dejavu sans" reports "DejaVu
                // Sans".
                foundFamily = n;
                break;
            }
        FcChar8* file = nullptr;
        int index = 0;
        const bool haveFile = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // `out` is written only on success, so a failed try leaves it as it was.
        if (haveFile && familyMatches) {
            out.file = reinterpret_cast<const char*>(file);
            out.index = index;
            out.family = foundFamily;
            out.families = families;
            out.styles = Strings(found, FC_STYLE);
            out.weight = Number(found, FC_WEIGHT);
            out.slant = Number(found, FC_SLANT);
            out.width = Number(found, FC_WIDTH);
        }
        // The file string belongs to this pattern, so it had to be copied into `out` before this
        // point.
        FcPatternDestroy(found);
        return haveFile && familyMatches;
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    std::unordered_map<std::string, ResolvedFont> resolved_;
    std::map<std::pair<std::string, int>, FaceSlot> faces_;
    std::map<std::tuple<std::string, int, int>, FaceMetrics> metrics_;
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs_;
    static constexpr std::size_t kGlyphCacheBytes = std::size_t(64) << 20;
    // The sum of coverage bytes plus sizeof(Glyph) over the entries of glyphs_; it must be reset
    // whenever that map is cleared.
    std::size_t glyphBytes_ = 0;
};

// Sizes under 1 point are refused here, before any lock or font lookup. One point gives 1 pixel,
// so FreeType is never asked for size 0.
int CheckedPixelSize(const FontChoice& font) {
    if (font.pointSize < 1)
        throw Error("the font size must be at least 1 point (it is " + std::to_string(font.pointSize) + ")");
    return FontPixelSize(font.pointSize);
}

// Source-over of one colour with 8-bit coverage.
inline std::uint8_t Blend(std::uint8_t under, int over, int coverage) {
    // Adding 127 rounds to the nearest value: 200 under 0 at coverage 128 gives 25527 / 255 = 100.
    // Coverage 0 returns `under` and 255 returns `over`.
    return std::uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
}

// Writes the colour opaquely, without blending. x1 and y0 + rows are exclusive, and the area is
// clipped to the picture, so a line partly or wholly outside it is allowed.
void FillRows(Bitmap& picture, int x0, int x1, int y0, int rows, Colour colour) {
    const int xa = std::max(x0, 0), xb = std::min(x1, picture.width());
    for (int y = std::max(y0, 0); y < std::min(y0 + rows, picture.height()); ++y) {
        std::uint8_t* p = picture.row(y) + std::size_t(xa) * 3;
        for (int x = xa; x < xb; ++x, p += 3) {
            p[0] = std::uint8_t(BlueOf(colour));
            p[1] = std::uint8_t(GreenOf(colour));
            p[2] = std::uint8_t(RedOf(colour));
        }
    }
}

} // namespace

// For example, 10 points are 13.33 and give 13 pixels.
int FontPixelSize(int pointSize) { return MulDiv(pointSize, 96, 72); }

std::string ResolvedFontFamily(const FontChoice& font) {
    FontLibrary& lib = FontLibrary::instance();
    std::lock_guard lock(lib.mutex);
    // The name is copied into the return value before the lock is released.
    return lib.resolve(font).family;
}

FontFace ResolvedFontFace(const FontChoice& font) {
    FontLibrary& lib = FontLibrary::instance();
    std::lock_guard lock(lib.mutex);
    const ResolvedFont& r = lib.resolve(font);
    FontFace face;
    face.families.push_back(r.family);
    // The name the face was found by is already first in the list, so it is left out here whatever
    // its case.
    for (const std::string& n : r.families)
        if (!EqualIgnoringCase(n, r.family))
            face.families.push_back(n);
    face.styles = r.styles;
    face.emboldened = r.emboldened;
    face.slanted = r.slanted;
    return face;
}

FaceChoice ChoiceOfFace(const std::string& family, const std::string& style, bool bold, bool italic) {
    FontLibrary& lib = FontLibrary::instance();
    std::lock_guard lock(lib.mutex);
    return lib.choiceOf(family, style, bold, italic);
}

TextExtent MeasureText(const std::string& text, const FontChoice& font) {
    const int size = CheckedPixelSize(font);
    FontLibrary& lib = FontLibrary::instance();
    std::lock_guard lock(lib.mutex);
    const ResolvedFont& resolved = lib.resolve(font);
    const FaceMetrics m = lib.metrics(resolved, size);
    TextExtent e;
    // The height comes from the font alone, so an empty text has width 0 but full height.
    e.height = m.ascent + m.descent;
    for (char32_t c : DecodeUtf8(text))
        e.width += lib.glyph(resolved, size, c).advance;
    return e;
}

void DrawText(Bitmap& picture, int x, int y, const std::string& text, const FontChoice& font, Colour colour) {
    const int size = CheckedPixelSize(font);
    FontLibrary& lib = FontLibrary::instance();
    std::lock_guard lock(lib.mutex);
    const ResolvedFont& resolved = lib.resolve(font);
    const FaceMetrics m = lib.metrics(resolved, size);
    // y is the top of the cell, while glyphs are placed from the baseline: y 10 and ascent 15 put
    // it at 25, and a glyph whose top is 12 starts at row 13.
    const int baseline = y + m.ascent;
    const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    int pen = x;
    for (char32_t c : DecodeUtf8(text)) {
        const Glyph& glyph = lib.glyph(resolved, size, c);
        const int gx = pen + glyph.left, gy = baseline - glyph.top;
        const int x0 = std::max(gx, 0), x1 = std::min(gx + glyph.width, picture.width());
        for (int row = std::max(gy, 0); row < std::min(gy + glyph.rows, picture.height()); ++row) {
            // Coverage is indexed from the glyph's unclipped corner, so a glyph cut by the left or
            // top edge shows its remaining part and not its first columns or rows.
            const std::uint8_t* cov = glyph.coverage.data() + std::size_t(row - gy) * std::size_t(glyph.width);
            std::uint8_t* p = picture.row(row) + std::size_t(x0) * 3;
            for (int col = x0; col < x1; ++col, p += 3) {
                const int a = cov[col - gx];
                if (a == 0)
                    continue;
                p[0] = Blend(p[0], b, a);
                p[1] = Blend(p[1], g, a);
                p[2] = Blend(p[2], r, a);
            }
        }
        pen += glyph.advance;
    }
    // The pen now stands at the end of the text, which gives both lines their right end. The
    // underline is counted down from the baseline and the strikeout up from it.
    if (font.underline)
        FillRows(picture, x, pen, baseline + m.underlinePosition, m.underlineThickness, colour);
    if (font.strikeout)
        FillRows(picture, x, pen, baseline - m.strikeoutPosition, m.strikeoutThickness, colour);
}

void WriteAntiAlias(Bitmap& canvas, int x, int y, const std::string& text, const FontChoice& font, Colour colour) {
    // MeasureText and DrawText each take the library's mutex, so this function must not be called
    // with it held.
    const TextExtent e = MeasureText(text, font);
    // Each pixel depends on its own 2 x 2 block only, so the work is confined to the part of
    // the area on the canvas: a text far wider than the picture costs no more than the picture.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sums are made in 64 bits so that a large offset plus a long text cannot overflow before
    // being clipped to the canvas.
    const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + e.width + 10, canvas.width()));
    const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + e.height, canvas.height()));
    if (x0 >= x1 || y0 >= y1)
        return;
    const int w = x1 - x0, h = y1 - y0;
    Bitmap s(w, h);
    s.copyRect({0, 0, w, h}, canvas, {x0, y0, x1, y1});
    Bitmap big(2 * w, 2 * h);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* in = s.row(row);
        std::uint8_t* a = big.row(2 * row);
        for (int col = 0; col < w; ++col)
            for (int k = 0; k < 3; ++k)
                a[col * 6 + k] = a[col * 6 + 3 + k] = in[col * 3 + k];
        std::copy_n(a, big.stride(), big.row(2 * row + 1));
    }
    FontChoice doubled = font;
    // Pixel sizes are rounded separately, so the doubled text need not be exactly twice as wide as
    // measured: 10 points are 13 pixels, 20 points are 27. The 10 extra columns give it some room.
    doubled.pointSize = font.pointSize * 2;
    // The part clipped off at the left or top is taken off twice, once per enlarged pixel: x = -5
    // gives x0 = 0 and an origin of -2 - 10 = -12.
    DrawText(big, -2 - 2 * (x0 - x), -2 * (y0 - y), text, doubled, colour);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* a = big.row(2 * row);
        const std::uint8_t* b = big.row(2 * row + 1);
        std::uint8_t* out = s.row(row);
        for (int i = 0; i < w * 3; ++i) {
            const int col = i / 3, k = i % 3;
            const int o = col * 6 + k;
            // The sum is at most 1020, so the result fits a byte; fractions are dropped. Where no
            // text fell, the four values are equal and the canvas pixel comes back unchanged.
            out[i] = std::uint8_t((a[o] + a[o + 3] + b[o] + b[o + 3]) >> 2);
        }
    }
    canvas.draw(s, x0, y0);
}

} // namespace limner
