/*
 * Feeds damaged, oversized and randomly mutated picture data to the decoders and checks that the
 * outcome is either a usable Bitmap or a limner::Error that starts with "cannot read", the quoted
 * name and a reason. The corpus tests go through ReadPictureFile and need the data directory on
 * disk, while the scan and mutation tests build byte vectors in memory and call the decoders
 * directly. The tests share no state and can run in any order.
 */
#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include "core/imaging/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

using namespace limner;
using namespace limner::test;

// Every file of the damaged corpus either decodes to a sane picture or raises limner::Error
// naming the file; nothing else may escape and nothing may crash.
TEST(BrokenFiles, EveryFileGivesAPictureOrAnErrorNamingIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath("broken"))) {
        const std::string path = entry.path().string();
        // Counted so that an empty directory, which would run no checks at all, fails at the end.
        ++files;
        try {
            const Bitmap b = ReadPictureFile(path);
            EXPECT_FALSE(b.empty()) << path;
            EXPECT_LE(b.width(), kMaxDecodeSide) << path;
            EXPECT_LE(b.height(), kMaxDecodeSide) << path;
        } catch (const Error& e) {
            // rfind with start position 0 can only match at the very beginning, so this is a
            // prefix test: 0 on a match, npos otherwise.
            EXPECT_EQ(std::string(e.what()).rfind("cannot read '" + path + "': ", 0), 0u) << e.what();
        } catch (const std::exception& e) {
            // Handlers are tried in order, so only exceptions other than limner::Error arrive
            // here, for example a std::bad_alloc from a size taken unchecked out of a header.
            ADD_FAILURE() << path << ": unexpected exception " << e.what();
        }
    }
    EXPECT_GT(files, 0);
}

// Compares whole messages, so a changed wording or a check that fires earlier than before shows up
// here. The INT_MIN height must be reported as 2147483648, which a 32-bit int cannot hold, so its
// sign has to be dropped in a wider type.
TEST(BrokenFiles, EachDamageGetsItsOwnReason) {
    // "" = decodes; otherwise the end of the message after the file name.
    const std::map<std::string, std::string> expected = {
        {"empty.jpg", "the file is empty"},
        {"one_byte.bmp", "not a picture file (BMP, JPEG, PNG or GIF expected)"},
        {"garbage.png", "not a picture file (BMP, JPEG, PNG or GIF expected)"},
        {"html_page.jpg", "not a picture file (BMP, JPEG, PNG or GIF expected)"},
        {"png_named.jpg", ""},
        {"truncated.jpg", "the file is truncated"},
        {"truncated_in_header.jpg", "the file is truncated"},
        {"truncated.png", "the file is truncated"},
        {"truncated.bmp", "the file is truncated"},
        {"truncated.gif", "the file is truncated"},
        {"frame_only_header.gif", "the file is truncated"},
        {"rle_unterminated.bmp", "the file is truncated"},
        {"offset_past_end.bmp", "the file is truncated"},
        {"bomb.jpg", "picture too large (40000x40000)"},
        {"bomb.png", "picture too large (40000x40000)"},
        {"bomb_area.png", "picture too large (20001x20001)"},
        {"bomb.bmp", "picture too large (40000x40000)"},
        {"bomb_area.bmp", "picture too large (20001x20001)"},
        {"int_min_height.bmp", "picture too large (4x2147483648)"},
        {"bomb.gif", "picture too large (65535x65535)"},
        {"negative_width.bmp", "invalid picture size (-4x4)"},
        {"zero_height.bmp", "invalid picture size (4x0)"},
        {"bad_header_size.bmp", "damaged BMP header"},
        {"bad_bit_count.bmp", "unsupported BMP format (7 bits per pixel, compression 0)"},
        {"no_picture.gif", "the GIF file holds no picture"},
        {"rle_overrun.bmp", ""},
        {"many_scans.jpg", "damaged or unsupported JPEG file (more than 100 progressive scans)"},
    };
    for (const auto& [file, reason] : expected) {
        const std::string path = DataPath("broken/" + file);
        // Stops at a missing fixture, which would otherwise look like a decoder reporting the
        // wrong reason.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        try {
            const Bitmap b = ReadPictureFile(path);
            // Reached only when decoding succeeded, which is right only for entries with an empty
            // reason. If such an entry throws instead, the comparison in the handler fails because
            // a real message has text after the colon.
            EXPECT_EQ(reason, "") << file << " decoded";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read '" + path + "': " + reason) << file;
        }
    }
    // Damage that only the library can see: a reason of its own, prefixed by ours.
    for (const char* file : {"soi_then_garbage.jpg", "bad_crc.png", "bad_zlib.png"}) {
        const std::string path = DataPath(std::string("broken/") + file);
        try {
            ReadPictureFile(path);
            ADD_FAILURE() << file << " decoded";
        } catch (const Error& e) {
            // Only the fixed part is checked, because the words after it come from the library and
            // may differ between its versions.
            EXPECT_NE(std::string(e.what()).find("': damaged or unsupported "), std::string::npos) << e.what();
        }
    }
}

// Every scan of a progressive file passes over the whole picture, so their number is limited:
// 100 scans decode, the 101st stops the decoder with a reason.
TEST(BrokenFiles, ProgressiveScansAreLimited) {
    const std::vector<std::uint8_t> jpeg = Slurp(DataPath("formats/progressive.jpg"));
    const std::uint8_t sos[] = {0xFF, 0xDA};
    // Finds the last start-of-scan marker. Entropy-coded data never holds FF DA, since an FF data
    // byte is followed by a stuffed 00, so the bytes from here up to the final two are one
    // complete scan.
    const auto last = std::find_end(jpeg.begin(), jpeg.end() - 2, std::begin(sos), std::end(sos));
    auto withScans = [&](int total) {
        std::vector<std::uint8_t> v(jpeg.begin(), jpeg.end() - 2);
        // A total of 100 appends 90 copies and 101 appends 91. The copies are taken from jpeg and
        // not from v, so the iterators stay valid while v grows.
        for (int i = 10; i < total; ++i) // the file has 10 scans of its own
            v.insert(v.end(), last, jpeg.end() - 2);
        // Puts back the end-of-image marker that was cut off above, so the scan count is the only
        // thing that changes.
        v.push_back(0xFF);
        v.push_back(0xD9);
        return v;
    };
    EXPECT_EQ(DecodeJpeg(withScans(100), "a.jpg").width(), 32);
    try {
        DecodeJpeg(withScans(101), "b.jpg");
        ADD_FAILURE() << "101 scans decoded";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "cannot read 'b.jpg': damaged or unsupported JPEG file (more than 100 progressive scans)");
    }
}

TEST(BrokenFiles, ContentDecidesNotTheExtension) {
    EXPECT_EQ(ReadPictureFile(DataPath("broken/png_named.jpg")), ReadPictureFile(DataPath("flat.png")));
}

// Small valid files with bytes changed, inserted and cut at random (fixed seed): every variant
// decodes or raises limner::Error.
TEST(BrokenFiles, MutatedFilesGiveAPictureOrAnError) {
    std::vector<std::vector<std::uint8_t>> seeds = {
        Slurp(DataPath("flat.png")),
        Slurp(DataPath("formats/rgb_interlaced.png")),
        Slurp(DataPath("formats/palette4_trns.png")),
        Slurp(DataPath("formats/progressive.jpg")),
        Slurp(DataPath("formats/cmyk.jpg")),
        Slurp(DataPath("formats/two_frames.gif")),
        Slurp(DataPath("formats/offset_frame.gif")),
        EncodeBmp(Pattern(5, 4)),
        EncodeJpeg(Pattern(24, 16), 92),
    };
    // An 8-bit run-length BMP: 4 x 3, a run, literal pixels, a move, the end marker.
    const std::uint8_t rle[] = {'B', 'M', 90, 0, 0, 0, 0, 0, 0, 0, 70, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0,
                                1, 0, 8, 0, 1, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 9, 9, 9, 0,
                                4, 1, 0, 0, 0, 3, 2, 3, 0, 0, 0, 2, 0, 1, 1, 0, 0, 1, 0, 0};
    // The header agrees with the data: 14 + 40 header bytes and 4 palette entries of 4 bytes put
    // the pixels at offset 70, and 20 run-length bytes end the file at 90.
    seeds.emplace_back(std::begin(rle), std::end(rle));

    std::uint32_t state = 12345;
    auto next = [&](std::uint32_t n) {
        // Unsigned arithmetic wraps modulo 2^32, which makes the sequence the same on every
        // platform. The low 8 bits are dropped below because they repeat with short periods.
        state = state * 1664525u + 1013904223u;
        return n == 0 ? 0 : (state >> 8) % n;
    };
    int decoded = 0, refused = 0;
    for (const auto& seed : seeds) {
        // If a seed were refused already, its mutants would say nothing about the edits.
        ASSERT_NO_THROW(DecodePicture(seed, "seed")); // the unmutated file is valid
        for (int round = 0; round < 150; ++round) {
            std::vector<std::uint8_t> v = seed;
            const int edits = 1 + int(next(4));
            for (int e = 0; e < edits && !v.empty(); ++e) {
                // Drawn again for each edit because insertions and cuts change the size; the
                // result is always below v.size().
                const std::size_t at = next(std::uint32_t(v.size()));
                switch (next(4)) {
                case 0: v[at] = std::uint8_t(next(256)); break;
                // Flips one bit, so unlike the overwrite above it always changes the byte.
                case 1: v[at] ^= std::uint8_t(1u << next(8)); break;
                case 2: v.insert(v.begin() + std::ptrdiff_t(at), std::uint8_t(next(256))); break;
                // Cuts the data at the chosen offset but keeps at least two bytes, so v never
                // becomes empty.
                default: v.resize(std::max<std::size_t>(at, 2)); break;
                }
            }
            try {
                const Bitmap b = DecodePicture(v, "mutant");
                EXPECT_FALSE(b.empty());
                ++decoded;
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()).rfind("cannot read 'mutant': ", 0), 0u) << e.what();
                ++refused;
            }
        }
    }
    // Both outcomes must occur among the 1500 variants (10 seeds, 150 rounds each); otherwise the
    // edits are too weak or too destructive to test anything.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}
