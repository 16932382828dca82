/*
 * Checks how the resolution in a JPEG's JFIF header is read and patched, in memory and on disk.
 * Reading is forgiving: absent, damaged or out-of-range data still gives a usable number. Patching
 * changes the unit and density bytes of an existing header and otherwise leaves the data as it
 * was. JfifHead builds small headers for the reading cases, and JfifOffset finds the header in
 * real encoder output so that single bytes can be compared.
 */
#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;
using namespace limner::test;

namespace {

// The start of a JPEG with a JFIF header at offset 6 (after SOI and the APP0 marker and length),
// optionally pushed back by `shift` filler bytes.
std::vector<std::uint8_t> JfifHead(int unit, int xDensity, int yDensity, std::size_t shift = 0) {
    std::vector<std::uint8_t> v = {0xFF, 0xD8};
    v.insert(v.end(), shift, 0xAA);
    // Both densities are stored high byte first. Counted from the "J", the unit is at 7, X at 8
    // and 9, and Y at 10 and 11.
    const std::vector<std::uint8_t> app0 = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, std::uint8_t(unit),
                                            std::uint8_t(xDensity >> 8), std::uint8_t(xDensity),
                                            std::uint8_t(yDensity >> 8), std::uint8_t(yDensity), 0, 0};
    v.insert(v.end(), app0.begin(), app0.end());
    v.resize(v.size() + 40, 0);
    return v;
}

// Offset of the "J" of the JFIF header.
std::size_t JfifOffset(const std::vector<std::uint8_t>& v) {
    // Writing the bound as p + 5 <= size avoids size - 5, which would wrap around for vectors
    // shorter than 5 bytes.
    for (std::size_t p = 0; p + 5 <= v.size(); ++p)
        if (v[p] == 'J' && v[p + 1] == 'F' && v[p + 2] == 'I' && v[p + 3] == 'F' && v[p + 4] == 0)
            return p;
    return std::string::npos;
}

} // namespace

// The search covers the first 50 bytes and concerns the five-byte signature only. With 39 filler
// bytes it occupies offsets 45 to 49 and is found, although its density lies further on at 53; one
// more filler byte and it is missed. 0xFFFF must be read as unsigned, or it would clamp to 72
// instead of 2400.
TEST(JpegDpi, XDensityClampedWhateverTheUnit) {
    const struct {
        std::vector<std::uint8_t> bytes;
        int dpi;
        const char* what;
    } cases[] = {
        {JfifHead(1, 300, 300), 300, "300 dpi"},
        {JfifHead(1, 50, 50), 72, "below the minimum"},
        {JfifHead(1, 5000, 5000), 2400, "above the maximum"},
        {JfifHead(1, 72, 72), 72, "the minimum itself"},
        {JfifHead(1, 2400, 2400), 2400, "the maximum itself"},
        {JfifHead(2, 300, 300), 300, "dots per centimetre read as they are"},
        {JfifHead(0, 300, 300), 300, "no unit"},
        {JfifHead(1, 600, 100), 600, "Y density ignored"},
        {JfifHead(1, 0xFFFF, 1), 2400, "largest density"},
        {JfifHead(1, 300, 300, 39), 300, "header ending at byte 50"},
        {JfifHead(1, 300, 300, 40), 72, "header crossing byte 50"},
        {{0xFF, 0xD8, 0xFF, 0xE1, 0, 8, 'E', 'x', 'i', 'f', 0, 0}, 72, "no JFIF header"},
        {{'J', 'F', 'I', 'F', 0, 1, 1, 1, 1}, 72, "density cut off"},
        {{}, 72, "empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadJpegDpi(c.bytes), c.dpi) << c.what;
}

TEST(JpegDpi, ReadFromFiles) {
    EXPECT_EQ(ReadJpegDpi(DataPath("dpi300.jpg")), 300);
    EXPECT_EQ(ReadJpegDpi(DataPath("portrait.jpg")), 72); // density 1:1 without unit
    EXPECT_EQ(ReadJpegDpi(DataPath("formats/nojfif.jpg")), 72);
    // Missing and empty files give the minimum and raise no error, unlike WriteJpegDpi on a
    // missing file.
    EXPECT_EQ(ReadJpegDpi(DataPath("no-such-file.jpg")), 72);
    EXPECT_EQ(ReadJpegDpi(DataPath("broken/empty.jpg")), 72);

    TempDir dir;
    const std::string path = dir.file("read-only.jpg");
    Spit(path, JfifHead(1, 450, 450));
    // Reading must not ask for write access to the file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadJpegDpi(path), 450);
}

TEST(JpegDpi, PatchWritesUnitAndBothDensities) {
    const Bitmap picture = Pattern(20, 12);
    const auto plain = EncodeJpeg(picture, 92);
    auto patched = plain;
    PatchJpegDpi(patched, 300);
    const std::size_t p = JfifOffset(patched);
    ASSERT_NE(p, std::string::npos);
    // Unit 1 means dots per inch. 300 is 0x012C, stored as 0x01 and 0x2C for both X and Y.
    EXPECT_EQ(patched[p + 7], 1);
    EXPECT_EQ(patched[p + 8], 0x01);
    EXPECT_EQ(patched[p + 9], 0x2C);
    EXPECT_EQ(patched[p + 10], 0x01);
    EXPECT_EQ(patched[p + 11], 0x2C);
    // Nothing else changes, and the picture is the same.
    ASSERT_EQ(patched.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Skips exactly the five patched bytes, the unit and the two densities.
        if (i < p + 7 || i > p + 11) {
            ASSERT_EQ(patched[i], plain[i]) << i;
        }
    }
    EXPECT_EQ(ReadJpegDpi(patched), 300);
    EXPECT_EQ(DecodeJpeg(patched, "x.jpg"), DecodeJpeg(plain, "x.jpg"));

    // Without a header nothing is touched.
    auto bare = Slurp(DataPath("formats/nojfif.jpg"));
    const auto before = bare;
    PatchJpegDpi(bare, 300);
    EXPECT_EQ(bare, before);
}

TEST(JpegDpi, WriteOnAFileMatchesThePatchInMemory) {
    TempDir dir;
    const auto plain = EncodeJpeg(Pattern(16, 16), 92);
    const std::string path = dir.file("saved.jpg");
    Spit(path, plain);
    WriteJpegDpi(path, 1200);
    auto expected = plain;
    PatchJpegDpi(expected, 1200);
    EXPECT_EQ(Slurp(path), expected);
    EXPECT_EQ(ReadJpegDpi(path), 1200);

    const std::string bare = dir.file("bare.jpg");
    const auto noHeader = Slurp(DataPath("formats/nojfif.jpg"));
    Spit(bare, noHeader);
    WriteJpegDpi(bare, 300);
    EXPECT_EQ(Slurp(bare), noHeader);

    // A header so close to the end that its fields are missing: the file is not grown.
    const std::string shortFile = dir.file("short.jpg");
    // The "J" is at offset 6, so the fields to patch are at 13 to 17, but the file ends at 14. The
    // bytes that do exist stay unpatched as well.
    const std::vector<std::uint8_t> cut = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0};
    Spit(shortFile, cut);
    WriteJpegDpi(shortFile, 300);
    EXPECT_EQ(Slurp(shortFile), cut);

    try {
        WriteJpegDpi(dir.file("missing.jpg"), 300);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.jpg"), std::string::npos) << e.what();
    }
}
