/*
 * Checks how a batch run names, encodes and writes its results, and how it reads a user's picture.
 * A source path goes through BatchOutputPath to an output path, that path decides the format, and
 * WriteBatchPicture then writes the bitmap, reports a skipped file or throws an Error. The tests
 * that touch files work in a TempDir, and some count its entries to show that no stray file stays
 * behind.
 */
#include "automation/BatchOutput.h"

#include "automation/UserFiles.h"
#include "core/imaging/CodecTestSupport.h"
#include "imaging/Codecs.h"
#include "imaging/Error.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace limner;
using namespace limner::test;

TEST(BatchOutput, NamesFollowTheFolderTextAndTheSourceName) {
    struct Case {
        std::string folder, source, output;
        BatchFormat format;
    };
    for (const Case& c : {
             // The folder text, a fixed prefix and the last part of the source path are joined as
             // they stand. The extension keeps its case in the name but is matched without regard
             // to case, and .gif or no extension at all falls back to BMP.
             Case{"/out/", "/in/beach.jpg", "/out/Limnerhaven - beach.jpg", BatchFormat::Jpeg},
             Case{"/out", "/in/beach.jpg", "/outLimnerhaven - beach.jpg", BatchFormat::Jpeg}, // typed without "/"
             Case{"/out/", "/in/photo.PNG", "/out/Limnerhaven - photo.PNG", BatchFormat::Png},
             Case{"/out/", "/in/x.JPEG", "/out/Limnerhaven - x.JPEG", BatchFormat::Jpeg},
             Case{"/out/", "/in/x.Bmp", "/out/Limnerhaven - x.Bmp", BatchFormat::Bmp},
             Case{"/out/", "/in/anim.gif", "/out/Limnerhaven - anim.gif", BatchFormat::Bmp},
             Case{"/out/", "/in/no extension", "/out/Limnerhaven - no extension", BatchFormat::Bmp},
         }) {
        const std::string out = BatchOutputPath(c.folder, c.source);
        EXPECT_EQ(out, c.output);
        EXPECT_EQ(BatchOutputFormat(out), c.format) << out;
    }
}

TEST(BatchOutput, EachFormatDecodesBackToThePicture) {
    TempDir dir;
    const Bitmap picture = Pattern(31, 17);
    for (const char* name : {"a.png", "a.bmp", "a.jpeg"}) {
        const std::string out = BatchOutputPath(dir.path().string() + "/", dir.file(name));
        ASSERT_EQ(WriteBatchPicture(picture, out, dir.file(name), false), BatchWrite::Written);
        const std::vector<std::uint8_t> bytes = ReadFileBytes(out);
        const Bitmap back = DecodePicture(bytes, out);
        ASSERT_EQ(back.width(), 31);
        // JPEG loses detail, so it is checked by its width and its detected format, while PNG and
        // BMP must give back the exact pixels.
        if (std::string(name) != "a.jpeg")
            EXPECT_EQ(back, picture) << name;
        else
            EXPECT_EQ(SniffPictureFormat(bytes.data(), bytes.size()), PictureFormat::Jpeg);
    }
}

TEST(BatchOutput, ExistingOutputsAreKeptUnlessOverwriteIsAllowed) {
    TempDir dir;
    const std::string out = dir.file("Limnerhaven - p.png");
    // Three bytes that form no picture make any rewrite of the existing output visible.
    Spit(out, {1, 2, 3});
    EXPECT_EQ(WriteBatchPicture(Pattern(4, 4), out, dir.file("p.png"), false), BatchWrite::SkippedExisting);
    EXPECT_EQ(ReadFileBytes(out), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(WriteBatchPicture(Pattern(4, 4), out, dir.file("p.png"), true), BatchWrite::Written);
    EXPECT_EQ(DecodePicture(ReadFileBytes(out), out), Pattern(4, 4));
    EXPECT_EQ(dir.entries().size(), 1u); // nothing left beside it
}

TEST(BatchOutput, FailedWritesLeaveNoFileAndNeverTouchTheSource) {
    TempDir dir;
    // A folder that does not exist: the error names the output, nothing is created.
    const std::string missing = dir.file("nowhere/Limnerhaven - a.jpg");
    try {
        WriteBatchPicture(Pattern(4, 4), missing, dir.file("a.jpg"), false);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_TRUE(dir.entries().empty());

    // An output name that leads to the source file itself is refused, overwrite or not.
    const std::string source = dir.file("s.png");
    Spit(source, EncodePng(Pattern(5, 5), PngAlpha::None));
    const std::string out = dir.file("Limnerhaven - s.png");
    // A hard link gives the source a second name, so comparing the two path texts would not reveal
    // that both lead to the same file.
    ASSERT_EQ(::link(source.c_str(), out.c_str()), 0);
    for (bool overwrite : {false, true})
        EXPECT_THROW(WriteBatchPicture(Pattern(2, 2), out, source, overwrite), Error);
    EXPECT_EQ(DecodePicture(ReadFileBytes(source), source), Pattern(5, 5));
    // The source and its link are the two entries; a leftover temporary file would make three.
    EXPECT_EQ(dir.entries().size(), 2u);
}

TEST(BatchOutput, UserPicturesMustBeRegularFiles) {
    TempDir dir;
    // Opening a FIFO for reading waits for a writer, so a plain open would hang here.
    ASSERT_EQ(::mkfifo(dir.file("p.jpg").c_str(), 0600), 0);
    EXPECT_THROW(ReadUserPicture(dir.file("p.jpg")), Error); // refused, not blocked on
    // Begins like a JPEG but ends after six bytes, so a matching start is not enough to be
    // accepted.
    Spit(dir.file("bad.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
    EXPECT_THROW(ReadUserPicture(dir.file("bad.jpg")), Error);
    Spit(dir.file("ok.png"), EncodePng(Pattern(3, 2), PngAlpha::None));
    EXPECT_EQ(ReadUserPicture(dir.file("ok.png")), Pattern(3, 2));
}
