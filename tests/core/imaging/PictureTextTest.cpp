/*
 * Checks that a text stored inside a PNG or JPEG comes back unchanged, and that bad input ends in
 * an Error or an empty result. Files are encoded in memory, given a text, then searched, decoded
 * or deliberately damaged. The two small helpers fix the keyword and the prefix searched for, so
 * that the tests vary just the file and the size limit.
 */
#include "imaging/PictureText.h"

#include "core/imaging/CodecTestSupport.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace limner;
using namespace limner::test;

namespace {

// The keyword must match and is not part of the result.
std::optional<std::string> FindPng(const std::vector<std::uint8_t>& png, std::size_t max = 1000) {
    return FindPngText(ReadFromMemory(png), "Key word", max);
}

// JPEG comments have no keyword, so the start of the comment serves as one and stays in the
// result: "Tag text" comes back whole.
std::optional<std::string> FindJpeg(const std::vector<std::uint8_t>& jpeg, std::size_t max = 1000) {
    return FindJpegComment(ReadFromMemory(jpeg), "Tag ", max);
}

} // namespace

// The text goes beside the pixels: every flavour decodes to the same picture, the density stays.
TEST(PictureText, AddedTextLeavesPixelsAndDensityAsTheyWere) {
    const Bitmap picture = Pattern(37, 23);
    for (PngAlpha alpha : {PngAlpha::None, PngAlpha::BlackTransparent, PngAlpha::Opaque}) {
        const std::vector<std::uint8_t> plain = EncodePng(picture, alpha);
        std::vector<std::uint8_t> png = plain;
        AddPngText(png, "Key word", "line one\nline \xC3\xA9");
        EXPECT_EQ(DecodePng(png, "t.png"), DecodePng(plain, "t.png"));
        EXPECT_EQ(FindPng(png), "line one\nline \xC3\xA9");
        EXPECT_EQ(FindPngText(ReadFromMemory(png), "Other", 1000), std::nullopt);
        EXPECT_EQ(FindPng(plain), std::nullopt);
    }
    std::vector<std::uint8_t> plain = EncodeJpeg(picture, 90);
    PatchJpegDpi(plain, 300);
    std::vector<std::uint8_t> jpeg = plain;
    // The unrelated comment goes in first, so the search has to pass over a comment whose prefix
    // does not match.
    AddJpegComment(jpeg, "Other comment");
    AddJpegComment(jpeg, "Tag text");
    EXPECT_EQ(DecodeJpeg(jpeg, "t.jpg"), DecodeJpeg(plain, "t.jpg"));
    EXPECT_EQ(ReadJpegDpi(jpeg), 300);
    EXPECT_EQ(FindJpeg(jpeg), "Tag text");
    EXPECT_EQ(FindJpeg(plain), std::nullopt);
}

TEST(PictureText, OversizedOrDamagedTextIsAnErrorAndDamagedFilesAreNotRead) {
    const Bitmap picture = Pattern(8, 8);
    std::vector<std::uint8_t> png = EncodePng(picture, PngAlpha::None);
    AddPngText(png, "Key word", std::string(500, 'x'));
    EXPECT_THROW(FindPng(png, 499), Error);
    // The limit is inclusive: 500 bytes pass at 500 and fail at 499.
    EXPECT_EQ(FindPng(png, 500)->size(), 500u);
    std::vector<std::uint8_t> damaged = png;
    // 33 is the 8-byte signature plus the 25-byte IHDR chunk, 8 the length and type of the next
    // chunk; 20 bytes further lies beyond the keyword and its closing zero.
    damaged[33 + 8 + 20] ^= 1; // a byte of the text: the checksum no longer matches
    EXPECT_THROW(FindPng(damaged), Error);

    std::vector<std::uint8_t> jpeg = EncodeJpeg(picture, 90);
    AddJpegComment(jpeg, "Tag " + std::string(600, 'y'));
    // The prefix counts towards the limit: 4 + 600 = 604 bytes.
    EXPECT_THROW(FindJpeg(jpeg, 603), Error);
    EXPECT_EQ(FindJpeg(jpeg, 604)->size(), 604u);
    // A JPEG segment stores its length in 16 bits, so 70000 bytes cannot fit in one comment.
    EXPECT_THROW(AddJpegComment(jpeg, std::string(70000, 'z')), Error);
    // A damaged APP0 length: the comment goes right after SOI, where it is still found.
    std::vector<std::uint8_t> badApp0 = EncodeJpeg(picture, 90);
    // Bytes 4 and 5 hold the APP0 length, after SOI and the marker. Zero is impossible there,
    // since the length counts its own two bytes.
    badApp0[4] = badApp0[5] = 0;
    AddJpegComment(badApp0, "Tag text");
    EXPECT_EQ(FindJpeg(badApp0), "Tag text");

    // Cut anywhere, or not a picture at all: nothing found, nothing thrown beyond Error.
    for (const auto* file : {&png, &jpeg})
        for (std::size_t cut = 0; cut < file->size(); cut += 7) {
            const std::vector<std::uint8_t> part(file->begin(), file->begin() + std::ptrdiff_t(cut));
            try {
                (void)(file == &png ? FindPng(part) : FindJpeg(part));
            } catch (const Error&) {
            }
        }
    const std::vector<std::uint8_t> garbage(100, 0xFF);
    EXPECT_EQ(FindJpeg(garbage), std::nullopt);
    EXPECT_EQ(FindPng(garbage), std::nullopt);
    std::vector<std::uint8_t> bmp = EncodeBmp(picture);
    EXPECT_THROW(AddPngText(bmp, "Key word", "x"), Error);
    EXPECT_THROW(AddJpegComment(bmp, "x"), Error);
}
