/*
 * Checks format detection, decoding and encoding for BMP, JPEG, PNG and GIF data. Encoder output
 * is examined with libpng, libjpeg or fixed byte offsets as well as with the project's own
 * decoders, so that a mistake shared by an encoder and its decoder does not cancel out. Refusals
 * are turned into message text by ErrorOf and mostly compared whole. Expected colours come from
 * formulas and tables that must match the picture files in the test data directory.
 */
#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

using namespace limner;
using namespace limner::test;

namespace {

// The length comes from the std::string, so a literal with a zero byte inside would be cut at that
// byte before it gets here.
std::vector<std::uint8_t> Bytes(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// Returns a text even when nothing is thrown, so a missing error appears as an ordinary mismatch.
// Exceptions of other types pass through and fail the calling test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        // The return type makes a copy of the text, which must outlive the exception object.
        return e.what();
    }
    return "(no error)";
}

// The alpha channel of a PNG, read back with libpng's simplified interface.
std::vector<std::uint8_t> PngAlphaChannel(const std::vector<std::uint8_t>& png) {
    // libpng requires the structure to be zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return {};
    // Has to be set before the buffer is sized, because PNG_IMAGE_SIZE is computed from it. It
    // also makes libpng convert whatever is stored to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the loop below relies on when it steps by
    // 4 bytes. A failure gives an empty vector, which matches no expected channel.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> alpha;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        alpha.push_back(rgba[i]);
    return alpha;
}

// IHDR: bit depth at 24, colour type at 25.
int PngColourType(const std::vector<std::uint8_t>& png) { return png.at(25); }
// The offset is 8 signature bytes, 4 of chunk length, 4 of chunk type, 4 of width and 4 of height,
// which makes 24.
int PngBitDepth(const std::vector<std::uint8_t>& png) { return png.at(24); }

// zlib's compression-level hint (FLEVEL) in the first IDAT's stream header.
int PngFlevel(const std::vector<std::uint8_t>& png) {
    // Walks the chunks from behind the signature. The condition guarantees that the length and
    // type fields can be read.
    for (std::size_t i = 8; i + 8 < png.size();) {
        const std::size_t len = (std::size_t(png[i]) << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3];
        // The chunk data starts at i + 8 with the two-byte zlib header; FLEVEL is the top two bits
        // of the second byte, at i + 9.
        if (std::memcmp(&png[i + 4], "IDAT", 4) == 0)
            return png.at(i + 9) >> 6;
        // Length, type and CRC take 12 bytes besides the data: IHDR at 8 with 13 data bytes leads
        // to the next chunk at 33.
        i += 12 + len;
    }
    // Not a possible FLEVEL value, so a file without IDAT fails the comparison.
    return -1;
}

// The luminance quantisation table a JPEG carries, in natural order.
std::vector<int> JpegLumaTable(const std::vector<std::uint8_t>& jpeg) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    // Must be in place before jpeg_create_decompress, which may already report errors through it.
    // The standard handler exits the process on a fatal error, so this helper is meant for valid
    // JPEG data only.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header stops at the first scan, by which point the tables in front of it are
    // loaded. The values are copied because the table belongs to info and goes away with it.
    std::vector<int> table(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    jpeg_destroy_decompress(&info);
    return table;
}

// The table libjpeg itself derives for a quality.
std::vector<int> ReferenceLumaTable(int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    // Colour space and component count are inputs to jpeg_set_defaults and must be set first.
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    // Comes after jpeg_set_defaults, which would otherwise replace these tables with the ones for
    // its default quality. TRUE limits the entries to 255, the baseline range.
    jpeg_set_quality(&info, quality, TRUE);
    std::vector<int> table(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    jpeg_destroy_compress(&info);
    return table;
}

} // namespace

TEST(PictureSniffing, FirstFiveBytesDecideTheFormat) {
    const struct {
        std::vector<std::uint8_t> bytes;
        PictureFormat expected;
    } cases[] = {
        {Bytes("BM6\x01"), PictureFormat::Bmp},
        {Bytes("BM"), PictureFormat::Bmp}, // missing bytes count as zero
        {Bytes("GIF89a"), PictureFormat::Gif},
        {{0x89, 'P', 'N', 'G', '\r'}, PictureFormat::Png},
        {Bytes("xPNG"), PictureFormat::Png}, // only bytes 2 to 4 are looked at
        {{0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
        {{0xFF, 0xD8}, PictureFormat::Jpeg},
        {Bytes("<html><body>"), PictureFormat::Unknown},
        {Bytes("B"), PictureFormat::Unknown},
        {Bytes("GI"), PictureFormat::Unknown},
        {{0xFF}, PictureFormat::Unknown},
        {{}, PictureFormat::Unknown},
    };
    // The length is passed separately, and for the empty case data() may be null, so the sniffer
    // must not read before checking the size.
    for (const auto& c : cases)
        EXPECT_EQ(SniffPictureFormat(c.bytes.data(), c.bytes.size()), c.expected)
            << std::string(c.bytes.begin(), c.bytes.end());
}

TEST(PictureSniffing, DownloadedBodyIsDecodedByItsContent) {
    const auto png = Slurp(DataPath("flat.png"));
    // Makes sure the fixture really is a PNG, as the 40-byte cut below counts on it.
    ASSERT_EQ(png[0], 0x89);
    EXPECT_EQ(DecodeDownloadedPicture(png), ReadPictureFile(DataPath("flat.png")));

    // The message has no name in it, unlike the one DecodePicture gives for unknown content.
    EXPECT_EQ(ErrorOf([] { DecodeDownloadedPicture(Bytes("<html><head></head></html>")); }),
              "Unrecognized file format!");
    EXPECT_EQ(ErrorOf([] { DecodeDownloadedPicture({}); }), "Unrecognized file format!");
    // Recognised but damaged: the decoder's own error, naming what was fetched.
    const auto cut = std::vector<std::uint8_t>(png.begin(), png.begin() + 40);
    // The 40 bytes hold the signature (8), the whole IHDR chunk (25) and 7 bytes of the next
    // chunk: enough to be recognised, too little to decode.
    EXPECT_NE(ErrorOf([&] { DecodeDownloadedPicture(cut, "http://example.org/a.png"); }).find("'http://example.org/a.png'"),
              std::string::npos);
}

// The name argument is only a label for the message; no file of that name is opened.
TEST(PictureDecoding, EachDecoderRefusesTheOtherFormats) {
    const auto png = Slurp(DataPath("flat.png"));
    const auto jpeg = Slurp(DataPath("dpi300.jpg"));
    EXPECT_EQ(ErrorOf([&] { DecodeJpeg(png, "a.jpg"); }), "cannot read 'a.jpg': not a JPEG file");
    EXPECT_EQ(ErrorOf([&] { DecodePng(jpeg, "a.png"); }), "cannot read 'a.png': not a PNG file");
    EXPECT_EQ(ErrorOf([&] { DecodeBmp(png, "a.bmp"); }), "cannot read 'a.bmp': not a BMP file");
    EXPECT_EQ(ErrorOf([&] { DecodeGif(jpeg, "a.gif"); }), "cannot read 'a.gif': not a GIF file");
    EXPECT_EQ(ErrorOf([&] { DecodePicture({}, "a.jpg"); }), "cannot read 'a.jpg': the file is empty");
    EXPECT_EQ(ErrorOf([&] { DecodePicture(Bytes("hello"), "a.txt"); }),
              "cannot read 'a.txt': not a picture file (BMP, JPEG, PNG or GIF expected)");
}

TEST(PictureDecoding, TestPhotosHaveTheirSizes) {
    const struct {
        const char* file;
        int width, height;
    } cases[] = {{"portrait.jpg", 400, 512}, {"landscape.jpg", 480, 320}, {"dpi300.jpg", 240, 160}, {"flat.png", 120, 80}};
    for (const auto& c : cases) {
        const Bitmap b = ReadPictureFile(DataPath(c.file));
        EXPECT_EQ(b.width(), c.width) << c.file;
        EXPECT_EQ(b.height(), c.height) << c.file;
    }
    const Bitmap flat = ReadPictureFile(DataPath("flat.png"));
    // Red and blue differ in all three samples, so swapped channels would be noticed.
    EXPECT_EQ(flat.pixel(0, 0), MakeColour(250, 250, 245));
    EXPECT_EQ(flat.pixel(60, 30), MakeColour(200, 60, 40));
    EXPECT_EQ(flat.pixel(5, 70), MakeColour(40, 90, 160));
}

TEST(PngCodec, RoundTripIsExactForEveryAlphaMode) {
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {7, 5}, {64, 33}}) {
        const Bitmap src = Pattern(w, h);
        for (PngAlpha alpha : {PngAlpha::None, PngAlpha::BlackTransparent, PngAlpha::Opaque}) {
            const auto png = EncodePng(src, alpha);
            EXPECT_EQ(PngBitDepth(png), 8);
            // Only PngAlpha::None writes three channels. Opaque still stores an alpha channel,
            // filled with 255.
            EXPECT_EQ(PngColourType(png), alpha == PngAlpha::None ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
            EXPECT_EQ(DecodePng(png, "x.png"), src) << w << "x" << h << " alpha mode " << int(alpha);
        }
    }
}

TEST(PngCodec, NearBlackBecomesTransparentInTheNormalSave) {
    // blue + green + red: 0, 5, 5, 6, 6, 765, all on the border
    const Colour colours[] = {MakeColour(0, 0, 0),   MakeColour(1, 2, 2),  MakeColour(0, 0, 5),
                              MakeColour(2, 2, 2),   MakeColour(6, 0, 0),  MakeColour(255, 255, 255)};
    // A sum of 5 is cleared and a sum of 6 is kept. (0,0,5) is cleared although (2,2,2) is kept,
    // so it is the sum that counts and not the largest channel.
    const std::uint8_t expected[] = {0, 0, 0, 255, 255, 255};
    Bitmap src(6, 1);
    for (int x = 0; x < 6; ++x)
        src.setPixel(x, 0, colours[x]);

    const auto normal = EncodePng(src, PngAlpha::BlackTransparent);
    EXPECT_EQ(PngAlphaChannel(normal), std::vector<std::uint8_t>(expected, expected + 6));
    // The colours themselves are kept, also under alpha 0.
    EXPECT_EQ(DecodePng(normal, "x.png"), src);

    EXPECT_EQ(PngAlphaChannel(EncodePng(src, PngAlpha::Opaque)), std::vector<std::uint8_t>(6, 255));
}

TEST(PngCodec, OnlyNearBlackJoinedToTheBorderBecomesTransparent) {
    // A black margin (#), ink inside the page (i), a near-black patch touching the margin (n, blue
    // + green + red = 5), a pixel touching it only corner to corner (d), a lighter pixel in the
    // margin (6, sum 6) and white paper (.).
    const char* const rows[] = {
        "##########",
        "#6########",
        "##......##",
        "##.ii.d.n#",
        "##..i..nn#",
        "##.......#",
        "##########",
    };
    // 0 marks alpha 0 and X alpha 255. The n pixels at (8,3), (8,4) and (7,4) are reached from the
    // margin through shared edges, while d at (6,3) meets (7,4) only at a corner and stays opaque.
    // The ink is as black as the margin but has white or d around it, so it stays opaque too.
    const char* const alpha[] = {
        "0000000000",
        "0X00000000",
        "00XXXXXX00",
        "00XXXXXX00",
        "00XXXXX000",
        "00XXXXXXX0",
        "0000000000",
    };
    const int w = 10, h = 7;
    Bitmap src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = rows[y][x];
            src.setPixel(x, y, c == '#' || c == 'i' ? MakeColour(0, 0, 0)
                               : c == 'n' || c == 'd' ? MakeColour(1, 2, 2)
                               : c == '6'            ? MakeColour(2, 2, 2)
                                                     : kWhite);
        }
    // Filled row by row from the top, the order in which PngAlphaChannel returns its values.
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            expected.push_back(alpha[y][x] == '0' ? 0 : 255);
    const auto png = EncodePng(src, PngAlpha::BlackTransparent);
    EXPECT_EQ(PngAlphaChannel(png), expected);
    EXPECT_EQ(DecodePng(png, "x.png"), src);

    // Black ink on a white page keeps all of its opacity.
    Bitmap page(30, 20, kWhite);
    page.fillRect({5, 5, 25, 8}, kBlack);
    // 600 is 30 x 20 pixels. The bar has a sum of 0 but no black path to the border, so nothing is
    // cleared.
    EXPECT_EQ(PngAlphaChannel(EncodePng(page, PngAlpha::BlackTransparent)), std::vector<std::uint8_t>(600, 255));
}

TEST(PngCodec, CompressionLevelReachesTheDeflateStream) {
    const Bitmap src = Pattern(40, 30);
    // zlib stores only four classes: 0 for levels 0 and 1, 1 for 2 to 5, 2 for 6 and 3 for 7 to 9.
    // The test therefore shows that the level is passed on, not its exact value.
    EXPECT_EQ(PngFlevel(EncodePng(src, PngAlpha::None)), 1); // levels 2..5
    EXPECT_EQ(PngFlevel(EncodePng(src, PngAlpha::None, 9)), 3);
    EXPECT_EQ(PngFlevel(EncodePng(src, PngAlpha::None, 0)), 0);
}

TEST(PngCodec, DecodesPaletteGreyDeepAndInterlacedFiles) {
    // Must stay equal to the formula the files were made with; pixel (2,1), for instance, is (85,
    // 81, 119). One formula serves all three files because interlacing, 16-bit depth and alpha
    // must not affect the 8-bit colours.
    auto colour = [](int x, int y) { return MakeColour((x * 37 + y * 11) % 256, (x * 5 + y * 71) % 256, (x * 13 + y * 3 + 90) % 256); };
    for (const char* file : {"formats/rgb_interlaced.png", "formats/rgb16.png", "formats/rgba.png"}) {
        const Bitmap b = ReadPictureFile(DataPath(file));
        // Asserted so that the pixel reads below stay inside the picture.
        ASSERT_EQ(b.width(), 11) << file;
        ASSERT_EQ(b.height(), 9) << file;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(b.pixel(x, y), colour(x, y)) << file << " at " << x << "," << y;
    }

    const Bitmap grey16 = ReadPictureFile(DataPath("formats/grey16.png"));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            const int v = (x * 20 + y) % 256;
            ASSERT_EQ(grey16.pixel(x, y), MakeColour(v, v, v)) << x << "," << y;
        }

    const Bitmap grey1 = ReadPictureFile(DataPath("formats/grey1.png"));
    const char* bits[] = {"1010110011", "0101001100"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(grey1.pixel(x, y), bits[y][x] == '1' ? kWhite : kBlack) << x << "," << y;

    // Entry 1 is fully transparent; alpha is ignored, so it shows its own colour.
    const Bitmap palette = ReadPictureFile(DataPath("formats/palette4_trns.png"));
    // Pixel (1,0) uses entry 1 and must read green. This differs from GIF files, where a
    // transparent pixel becomes white.
    const Colour entries[] = {MakeColour(255, 0, 0), MakeColour(0, 255, 0), MakeColour(0, 0, 255)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(palette.pixel(x, y), entries[(x + y) % 3]) << x << "," << y;
}

TEST(JpegCodec, Quality92RoundTripIsClose) {
    // 203 is 25 blocks of 8 plus 3 pixels, and 97 is 12 blocks plus 1.
    const Bitmap smooth = Gradient(203, 97); // odd sizes exercise the partial blocks
    const Bitmap back = DecodeJpeg(EncodeJpeg(smooth, 92), "x.jpg");
    ASSERT_EQ(back.width(), 203);
    ASSERT_EQ(back.height(), 97);
    const Difference d = Compare(smooth, back);
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LE(d.max, 12);

    const Bitmap photo = ReadPictureFile(DataPath("landscape.jpg"));
    const Difference p = Compare(photo, DecodeJpeg(EncodeJpeg(photo, 92), "x.jpg"));
    // Only the mean is limited here, because single pixels at sharp edges of a photo may move much
    // further than in a smooth gradient.
    EXPECT_LT(p.mean, 3.0);
}

TEST(JpegCodec, WritesJfifAndTheRequestedQuality) {
    const Bitmap src = Pattern(32, 24);
    for (int quality : {90, 92}) {
        const auto jpeg = EncodeJpeg(src, quality);
        // Guards the fixed offsets read below.
        ASSERT_GT(jpeg.size(), 20u);
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        // The start marker, the APP0 marker and the segment length take 2 bytes each, so the
        // identifier begins at 6. Its closing zero is part of the comparison.
        EXPECT_EQ(std::memcmp(&jpeg[6], "JFIF\0", 5), 0);
        // A JPEG does not store its quality number, so the quantisation table derived from it is
        // compared instead.
        EXPECT_EQ(JpegLumaTable(jpeg), ReferenceLumaTable(quality)) << quality;
    }
    // Without a difference between these two tables, the loop could not tell the qualities apart.
    EXPECT_NE(ReferenceLumaTable(90), ReferenceLumaTable(92));
}

TEST(PictureEncoding, EmptyPicturesAreRefused) {
    // A default-constructed Bitmap has no pixels.
    const Bitmap empty;
    EXPECT_EQ(ErrorOf([&] { EncodeJpeg(empty, 92); }), "cannot save an empty picture as JPEG");
    EXPECT_EQ(ErrorOf([&] { EncodePng(empty, PngAlpha::None); }), "cannot save an empty picture as PNG");
    EXPECT_EQ(ErrorOf([&] { EncodeBmp(empty); }), "cannot save an empty picture as BMP");
}

TEST(JpegCodec, DecodesGreyProgressiveAndCmykFiles) {
    // Four 16 x 16 blocks: red, green, blue, light grey.
    const int rgb[4][3] = {{230, 30, 40}, {30, 200, 60}, {20, 40, 220}, {240, 240, 240}};
    // Given as x, y. Samples from the middle of a block stay clear of the edges, where JPEG blends
    // neighbouring colours.
    const int centres[4][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};
    auto near = [](int a, int b, int tolerance) { return std::abs(a - b) <= tolerance; };

    for (const char* file : {"formats/progressive.jpg", "formats/cmyk.jpg"}) {
        const Bitmap b = ReadPictureFile(DataPath(file));
        ASSERT_EQ(b.width(), 32) << file;
        for (int i = 0; i < 4; ++i) {
            const Colour c = b.pixel(centres[i][0], centres[i][1]);
            EXPECT_TRUE(near(RedOf(c), rgb[i][0], 6) && near(GreenOf(c), rgb[i][1], 6) && near(BlueOf(c), rgb[i][2], 6))
                << file << " block " << i << ": " << RedOf(c) << "," << GreenOf(c) << "," << BlueOf(c);
        }
    }
    const Bitmap grey = ReadPictureFile(DataPath("formats/grey.jpg"));
    for (int i = 0; i < 4; ++i) {
        const Colour c = grey.pixel(centres[i][0], centres[i][1]);
        // The usual luma weights in thousandths, with the fraction dropped: the red block gives
        // (68770 + 17610 + 4560) / 1000 = 90. The tolerance below covers this rounding and the
        // compression loss.
        const int luma = (rgb[i][0] * 299 + rgb[i][1] * 587 + rgb[i][2] * 114) / 1000;
        EXPECT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << i;
        EXPECT_TRUE(near(RedOf(c), luma, 4)) << i << ": " << RedOf(c) << " vs " << luma;
    }
    // Without its JFIF segment a JPEG still decodes.
    EXPECT_EQ(ReadPictureFile(DataPath("formats/nojfif.jpg")).width(), 32);
}

TEST(GifCodec, FirstFrameWithTransparencyAsWhite) {
    // Interlaced 5 x 11, index (x + 2y) % 4, index 1 transparent; the second frame is all index 3.
    const Colour palette[4] = {MakeColour(10, 20, 30), kWhite, MakeColour(200, 100, 50), MakeColour(90, 180, 250)};
    // Eleven rows use all four interlace passes: rows 0 and 8, then 4, then 2, 6 and 10, then the
    // odd ones. Rows left in stored order would show wrong colours, and decoding the second frame
    // would give palette[3] everywhere.
    const Bitmap b = ReadPictureFile(DataPath("formats/two_frames.gif"));
    ASSERT_EQ(b.width(), 5);
    ASSERT_EQ(b.height(), 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(b.pixel(x, y), palette[(x + 2 * y) % 4]) << x << "," << y;
}

TEST(GifCodec, SmallFrameSitsOnAWhiteScreen) {
    // Screen 6 x 5; a 3 x 2 frame at (2, 1) holding 0 1 2 / 3 0 1, index 2 transparent.
    const Colour palette[4] = {MakeColour(255, 0, 0), MakeColour(0, 255, 0), kWhite, MakeColour(9, 9, 9)};
    // Indexed by row, then column. Index 2 at (4,1) on the screen is transparent and so looks the
    // same as the white around the frame.
    const int frame[2][3] = {{0, 1, 2}, {3, 0, 1}};
    const Bitmap b = ReadPictureFile(DataPath("formats/offset_frame.gif"));
    ASSERT_EQ(b.width(), 6);
    ASSERT_EQ(b.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            // The frame is indexed only when inside holds, so the subtractions never give a
            // negative index; (3,1) reads frame[0][1], which is green.
            EXPECT_EQ(b.pixel(x, y), inside ? palette[frame[y - 1][x - 2]] : kWhite) << x << "," << y;
        }
}
