/*
 * Hands out the embedded pictures as shared decoded bitmaps. Each accessor passes a slot and a
 * file stem to load, which finds the file, decodes it on the first request and keeps the bitmap in
 * a static cache. The frame functions first turn a dialog number into the number in the file's
 * name and then go the same way. The BuiltinPictures object holds no data; the state is in
 * Caches().
 */
#include "resources/BuiltinPictures.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "resources/EmbeddedFiles.h"

#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

namespace limner {

namespace {

// One slot per picture; frames take slots kFrameBase + name number.
enum Slot {
    // The slot is an index into the cache, so two pictures must not share one, or the second would
    // get the first one's bitmap.
    kSamplePhoto,
    kSampleDrawing,
    kPaneCharcoal,
    kPaneSlate,
    kSplash,
    kManualBrush,
    kPaperStrip,
    kWatercolour,
    kImpasto,
    kPencilTexture,
    kHatching,
    kPencilStamp,
    kShadingTiles,
    kBrushStrip,
    kOldPaper,
    kFrameBase,
    // Frame numbers run up to 14, so 15 places are kept; those for 0 and 9 stay unused because
    // IsFrameName refuses these numbers.
    kSlotCount = kFrameBase + 15
};

struct Cache {
    std::once_flag once;
    Bitmap picture;
};

std::array<Cache, kSlotCount>& Caches() {
    // The array is static and never resized, so references to its bitmaps stay valid. A once_flag
    // can be neither copied nor moved, which rules out a growing container.
    static std::array<Cache, kSlotCount> caches;
    return caches;
}

// The embedded file whose name is `name`, or whose name without its extension is `name`.
const EmbeddedFile* FindFile(const std::string& name) {
    for (const EmbeddedFile& f : EmbeddedFiles()) {
        const std::size_t n = std::strlen(f.name);
        if (name == f.name) return &f;
        const char* dot = std::strrchr(f.name, '.');
        // The length before the last dot must match as well: "frame1" does not find a file named
        // "frame10.png", whose stem is 7 characters long and not 6.
        if (dot && std::size_t(dot - f.name) == name.size() && std::strncmp(f.name, name.data(), name.size()) == 0)
            return &f;
        (void)n;
    }
    return nullptr;
}

bool IsFrameName(int n) { return (n >= 1 && n <= 8) || (n >= 10 && n <= 14); }

} // namespace

const BuiltinPictures& BuiltinPictures::instance() {
    static const BuiltinPictures pictures;
    return pictures;
}

const Bitmap& BuiltinPictures::load(int slot, const char* stem) const {
    Cache& c = Caches()[std::size_t(slot)];
    // If the lookup or decoding throws, the flag stays unset, so the error reaches the caller and
    // the next request tries again. Other threads asking for the same slot wait until the decoding
    // ends.
    std::call_once(c.once, [&] {
        const EmbeddedFile* f = FindFile(stem);
        if (!f) throw Error(std::string("built-in picture '") + stem + "' is missing from this build");
        c.picture = DecodePicture({f->begin, f->size()}, std::string("built-in picture '") + f->name + "'");
    });
    return c.picture;
}

const Bitmap& BuiltinPictures::samplePhoto() const { return load(kSamplePhoto, "sample_photo"); }
const Bitmap& BuiltinPictures::sampleDrawing() const { return load(kSampleDrawing, "sample_drawing"); }
const Bitmap& BuiltinPictures::paneBackgroundCharcoal() const { return load(kPaneCharcoal, "pane_background_charcoal"); }
const Bitmap& BuiltinPictures::paneBackgroundSlate() const { return load(kPaneSlate, "pane_background_slate"); }
const Bitmap& BuiltinPictures::splashBanner() const { return load(kSplash, "splash_banner"); }
const Bitmap& BuiltinPictures::manualBrush() const { return load(kManualBrush, "manual_brush"); }
const Bitmap& BuiltinPictures::paperTextureStrip() const { return load(kPaperStrip, "paper_textures"); }
const Bitmap& BuiltinPictures::watercolourTexture() const { return load(kWatercolour, "watercolour_texture"); }
const Bitmap& BuiltinPictures::impastoTexture() const { return load(kImpasto, "impasto_texture"); }
const Bitmap& BuiltinPictures::pencilTexture() const { return load(kPencilTexture, "pencil_texture"); }
const Bitmap& BuiltinPictures::hatchingPicture() const { return load(kHatching, "hatching"); }
const Bitmap& BuiltinPictures::pencilStamp() const { return load(kPencilStamp, "pencil_stamp"); }
const Bitmap& BuiltinPictures::shadingTiles() const { return load(kShadingTiles, "shading_tiles"); }
const Bitmap& BuiltinPictures::brushStrip() const { return load(kBrushStrip, "brushes"); }
const Bitmap& BuiltinPictures::oldPaper() const { return load(kOldPaper, "old_paper"); }

const Bitmap& BuiltinPictures::framePicture(int n) const {
    // The check must come before load, which uses the slot as an array index without testing it.
    if (!IsFrameName(n)) throw Error("there is no built-in frame picture " + std::to_string(n));
    const std::string stem = "frame" + std::to_string(n);
    return load(kFrameBase + n, stem.c_str());
}

int BuiltinPictures::realisticFrameName(int number) {
    // Entry 0 only fills the place before the 1-based numbers. Number 8 gives 10, because there is
    // no Frame9.
    static const int names[13] = {1, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14};
    return number >= 1 && number <= 12 ? names[number] : 1;
}

int BuiltinPictures::colouredFrameName(int number) {
    static const int names[6] = {1, 1, 2, 8, 6, 7};
    return number >= 1 && number <= 5 ? names[number] : 1;
}

const std::vector<int>& BuiltinPictures::frameNames() {
    static const std::vector<int> names = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};
    return names;
}

const Bitmap& BuiltinPictures::realisticFramePicture(int number) const {
    return framePicture(realisticFrameName(number));
}

const Bitmap& BuiltinPictures::colouredFramePicture(int number) const {
    return framePicture(colouredFrameName(number));
}

std::span<const std::uint8_t> BuiltinPictures::rawBytes(const std::string& fileName) const {
    const EmbeddedFile* f = FindFile(fileName);
    if (!f) throw Error("there is no built-in file '" + fileName + "'");
    // The span points at the embedded bytes themselves, still encoded; nothing is copied.
    return {f->begin, f->size()};
}

int BuiltinPictures::manualBrushLevel(int x, int y) {
    const double d = std::hypot(x - 99.5, y - 99.5);
    if (d <= 37) return 0;
    if (d >= 99) return 255;
    // The ramp is 99 - 37 = 62 pixels wide. Pixel (150, 99) lies about 50.5 from the centre, which
    // gives 13.5 * 255 / 62 = 55.53, rounded to 56.
    return int(std::nearbyint((d - 37) * 255 / 62));
}

} // namespace limner
