#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace limner;
using namespace limner::test;

namespace {

void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    v[at] = std::uint8_t(x);
    v[at + 1] = std::uint8_t(x >> 8);
}
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    Put16(v, at, x);
    Put16(v, at + 2, x >> 16);
}
std::uint32_t Get32(const std::vector<std::uint8_t>& v, std::size_t at) {
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (std::uint32_t(v[at + 3]) << 24);
}

// A BMP file assembled field by field.
struct BmpFile {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0, height = 0;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;   // inside a header of 52 bytes or more, else after it
    std::vector<std::uint8_t> palette;  // raw entries
    std::vector<std::uint8_t> pixels;   // raw rows as stored

    std::vector<std::uint8_t> bytes() const {
        const bool masksInHeader = headerSize >= 52;
        std::vector<std::uint8_t> header(headerSize, 0);
        Put32(header, 0, headerSize);
        if (headerSize == 12) {
            Put16(header, 4, std::uint32_t(width));
            Put16(header, 6, std::uint32_t(height));
            Put16(header, 8, 1);
            Put16(header, 10, bits);
        } else {
            Put32(header, 4, std::uint32_t(width));
            Put32(header, 8, std::uint32_t(height));
            Put16(header, 12, 1);
            Put16(header, 14, bits);
            Put32(header, 16, compression);
            Put32(header, 20, std::uint32_t(pixels.size()));
            Put32(header, 32, coloursUsed);
            for (std::size_t i = 0; masksInHeader && i < masks.size(); ++i)
                Put32(header, 40 + 4 * i, masks[i]);
        }
        std::vector<std::uint8_t> after;
        for (std::size_t i = 0; !masksInHeader && i < masks.size(); ++i) {
            after.resize(after.size() + 4);
            Put32(after, after.size() - 4, masks[i]);
        }
        const std::uint32_t offset = 14 + headerSize + std::uint32_t(after.size() + palette.size());
        std::vector<std::uint8_t> file(14, 0);
        file[0] = 'B';
        file[1] = 'M';
        Put32(file, 2, offset + std::uint32_t(pixels.size()));
        Put32(file, 10, offset);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), after.begin(), after.end());
        file.insert(file.end(), palette.begin(), palette.end());
        file.insert(file.end(), pixels.begin(), pixels.end());
        return file;
    }
};

// Four palette entries (blue, green, red, reserved) and their colours.
const std::vector<std::uint8_t> kPalette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 10, 20, 30, 0};
const Colour kRed = MakeColour(255, 0, 0), kGreen = MakeColour(0, 255, 0), kBlue = MakeColour(0, 0, 255),
             kDark = MakeColour(30, 20, 10);

} // namespace

TEST(BmpCodec, RoundTripIsExactForOddWidths) {
    for (int w : {1, 2, 3, 5})
        for (int h : {1, 2, 3}) {
            const Bitmap src = Pattern(w, h);
            const auto bmp = EncodeBmp(src);
            const std::size_t stride = (std::size_t(w) * 3 + 3) / 4 * 4;
            ASSERT_EQ(bmp.size(), 54 + stride * std::size_t(h)) << w;
            EXPECT_EQ(Get32(bmp, 2), bmp.size());
            EXPECT_EQ(Get32(bmp, 10), 54u);
            EXPECT_EQ(Get32(bmp, 14), 40u);
            EXPECT_EQ(Get32(bmp, 22), std::uint32_t(h)); // positive height: bottom-up
            EXPECT_EQ(bmp[28], 24);
            // The last picture row comes first, padding is zero.
            EXPECT_EQ(std::memcmp(&bmp[54], src.row(h - 1), std::size_t(w) * 3), 0);
            for (std::size_t i = std::size_t(w) * 3; i < stride; ++i)
                EXPECT_EQ(bmp[54 + i], 0);
            EXPECT_EQ(DecodeBmp(bmp, "x.bmp"), src) << w << "x" << h;
        }
}

TEST(BmpCodec, PaletteFilesOfOneFourAndEightBits) {
    // 3 x 2, bottom-up: stored rows are the bottom row first, each padded to 4 bytes.
    BmpFile eight;
    eight.width = 3;
    eight.height = 2;
    eight.bits = 8;
    eight.palette = kPalette;
    eight.pixels = {3, 2, 1, 0, /* top row: */ 0, 1, 9, 0}; // index 9 is past the palette: black
    Bitmap b = DecodeBmp(eight.bytes(), "p8.bmp");
    EXPECT_EQ(b.pixel(0, 0), kRed);
    EXPECT_EQ(b.pixel(1, 0), kGreen);
    EXPECT_EQ(b.pixel(2, 0), kBlack);
    EXPECT_EQ(b.pixel(0, 1), kDark);
    EXPECT_EQ(b.pixel(1, 1), kBlue);
    EXPECT_EQ(b.pixel(2, 1), kGreen);

    // Only two colours declared: index 2 and 3 read black.
    eight.coloursUsed = 2;
    eight.palette.resize(8);
    b = DecodeBmp(eight.bytes(), "p8.bmp");
    EXPECT_EQ(b.pixel(0, 1), kBlack);
    EXPECT_EQ(b.pixel(1, 0), kGreen);

    BmpFile four;
    four.width = 5;
    four.height = -1; // top-down
    four.bits = 4;
    four.palette = kPalette;
    four.pixels = {0x01, 0x23, 0x10, 0x00};
    b = DecodeBmp(four.bytes(), "p4.bmp");
    const Colour fours[] = {kRed, kGreen, kBlue, kDark, kGreen};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(b.pixel(x, 0), fours[x]) << x;

    BmpFile one;
    one.width = 10;
    one.height = 1;
    one.bits = 1;
    one.palette = {0, 0, 0, 0, 255, 255, 255, 0};
    one.pixels = {0b10110000, 0b01000000, 0, 0};
    b = DecodeBmp(one.bytes(), "p1.bmp");
    const char* expected = "1011000001";
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(b.pixel(x, 0), expected[x] == '1' ? kWhite : kBlack) << x;
}

TEST(BmpCodec, ThirtyTwoAndSixteenBitFiles) {
    // 2 x 1 pixels, red then a mixed colour, in several layouts.
    BmpFile rgb32;
    rgb32.width = 2;
    rgb32.height = 1;
    rgb32.bits = 32;
    rgb32.pixels = {0, 0, 255, 77, 10, 20, 30, 0}; // blue, green, red, ignored
    Bitmap b = DecodeBmp(rgb32.bytes(), "a.bmp");
    EXPECT_EQ(b.pixel(0, 0), kRed);
    EXPECT_EQ(b.pixel(1, 0), kDark);

    BmpFile fields = rgb32; // red in the low byte
    fields.compression = 3;
    fields.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    fields.pixels = {255, 0, 0, 0, 30, 20, 10, 0};
    b = DecodeBmp(fields.bytes(), "b.bmp");
    EXPECT_EQ(b.pixel(0, 0), kRed);
    EXPECT_EQ(b.pixel(1, 0), kDark);

    BmpFile v5 = fields; // masks inside a 124-byte header
    v5.headerSize = 124;
    b = DecodeBmp(v5.bytes(), "c.bmp");
    EXPECT_EQ(b.pixel(1, 0), kDark);

    BmpFile rgb565;
    rgb565.width = 2;
    rgb565.height = 1;
    rgb565.bits = 16;
    rgb565.compression = 3;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    rgb565.pixels = {0x00, 0xF8, 0x1F, 0x04}; // pure red; 0x041F: green 32 of 63, blue 31 of 31
    b = DecodeBmp(rgb565.bytes(), "d.bmp");
    EXPECT_EQ(b.pixel(0, 0), kRed);
    EXPECT_EQ(b.pixel(1, 0), MakeColour(0, 130, 255));

    BmpFile rgb555 = rgb565; // BI_RGB 16-bit is 5-5-5
    rgb555.compression = 0;
    rgb555.masks.clear();
    rgb555.pixels = {0x00, 0x7C, 0xE0, 0x03};
    b = DecodeBmp(rgb555.bytes(), "e.bmp");
    EXPECT_EQ(b.pixel(0, 0), kRed);
    EXPECT_EQ(b.pixel(1, 0), kGreen);
}

TEST(BmpCodec, RowOrderAndOldHeaders) {
    const Bitmap src = Pattern(3, 2);
    BmpFile top;
    top.width = 3;
    top.height = -2;
    for (int y = 0; y < 2; ++y) {
        top.pixels.insert(top.pixels.end(), src.row(y), src.row(y) + 9);
        top.pixels.resize(top.pixels.size() + 3);
    }
    EXPECT_EQ(DecodeBmp(top.bytes(), "top.bmp"), src);

    BmpFile core = top; // 12-byte header: 16-bit sizes, bottom-up only
    core.headerSize = 12;
    core.height = 2;
    std::swap_ranges(core.pixels.begin(), core.pixels.begin() + 12, core.pixels.begin() + 12);
    EXPECT_EQ(DecodeBmp(core.bytes(), "core.bmp"), src);
}

TEST(BmpCodec, RunLengthFiles) {
    // RLE8, 4 x 3: bottom row a run, literal pixels on the next, then a move straight up.
    BmpFile rle8;
    rle8.width = 4;
    rle8.height = 3;
    rle8.bits = 8;
    rle8.compression = 1;
    rle8.palette = kPalette;
    rle8.pixels = {4, 1, 0, 0,       // bottom row: green x4, end of line
                   0, 3, 2, 3, 0, 0, // literal 2 3 0, padded to an even count
                   0, 2, 0, 1,       // move 0 right, 1 up: top row, x 3
                   1, 0, 0, 1};      // red x1, end of picture
    Bitmap b = DecodeBmp(rle8.bytes(), "r8.bmp");
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(b.pixel(x, 2), kGreen);
    EXPECT_EQ(b.pixel(0, 1), kBlue);
    EXPECT_EQ(b.pixel(1, 1), kDark);
    EXPECT_EQ(b.pixel(2, 1), kRed);
    EXPECT_EQ(b.pixel(3, 1), kBlack); // skipped pixels are black
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(b.pixel(x, 0), kBlack);
    EXPECT_EQ(b.pixel(3, 0), kRed);

    BmpFile rle4 = rle8;
    rle4.bits = 4;
    rle4.compression = 2;
    rle4.height = 1;
    rle4.pixels = {3, 0x12, 0, 1}; // 1 2 1, end of picture
    rle4.width = 4;
    b = DecodeBmp(rle4.bytes(), "r4.bmp");
    EXPECT_EQ(b.pixel(0, 0), kGreen);
    EXPECT_EQ(b.pixel(1, 0), kBlue);
    EXPECT_EQ(b.pixel(2, 0), kGreen);
    EXPECT_EQ(b.pixel(3, 0), kBlack);
}
