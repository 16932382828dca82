/*
 * Checks the plain text work on picture names: the name proposed when saving, the forced
 * extensions, the splitting of paths and the information line. The functions take strings and
 * return strings or simple values, and the paths used here need not exist.
 */
#include "session/PictureNames.h"

#include <gtest/gtest.h>

using namespace limner;

TEST(PictureNames, DefaultSaveNames) {
    // The expected names follow from putting ".jpg" in place of the last four characters.
    // "photo.jpeg" loses "jpeg" and keeps its dot, which gives "photo..jpg". At 45 percent
    // "photo.jpg 45" loses "g 45", which gives "photo.jp.jpg".
    const struct {
        const char* picture;
        int percent; // -1: the normal save
        const char* proposed;
    } cases[] = {
        {"photo.jpg", -1, "Limnerhaven - photo.jpg"},
        {"photo.jpeg", -1, "Limnerhaven - photo..jpg"},
        {"photo.png", -1, "Limnerhaven - photo.jpg"},
        {"photo.JPG", -1, "Limnerhaven - photo.jpg"},
        {"photo", -1, "Limnerhaven - photo.jpg"}, // no extension: one is added first
        {"Limnerhaven image", -1, "Limnerhaven image.jpg"},
        {"", -1, "Limnerhaven image.jpg"},
        {"Limnerhaven image", 7, "Limnerhaven image 7.jpg"},
        {"", 100, "Limnerhaven image 100.jpg"},
        {"photo.jpg", 45, "Limnerhaven - photo.jp.jpg"},
        {"photo", 45, "Limnerhaven - photo 45.jpg"}, // no dot: ".jpg" is added first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.percent));
        EXPECT_EQ(c.percent < 0 ? DefaultSaveName(c.picture) : DefaultSaveNameInProgress(c.picture, c.percent),
                  c.proposed);
    }
}

TEST(PictureNames, ForcedExtensionsAreCaseInsensitive) {
    EXPECT_EQ(WithJpegExtension("/t/result.JPG"), "/t/result.JPG");
    // Another extension is kept and the wanted one added after it. Even ".jpeg" counts as another.
    EXPECT_EQ(WithJpegExtension("/t/result.png"), "/t/result.png.jpg");
    EXPECT_EQ(WithJpegExtension("/t/result.jpeg"), "/t/result.jpeg.jpg");
    EXPECT_EQ(WithJpegExtension("/t/result"), "/t/result.jpg");
    EXPECT_EQ(WithPngExtension("/t/a.PNG"), "/t/a.PNG");
    EXPECT_EQ(WithPngExtension("/t/a.jpg"), "/t/a.jpg.png");
}

TEST(PictureNames, ExtensionsPathsAndInformationLine) {
    EXPECT_EQ(ExtensionKind("/a/b/PHOTO.JPEG"), PictureExtension::Jpeg);
    EXPECT_EQ(ExtensionKind("x.Jpg"), PictureExtension::Jpeg);
    EXPECT_EQ(ExtensionKind("x.png"), PictureExtension::Png);
    EXPECT_EQ(ExtensionKind("x.BMP"), PictureExtension::Bmp);
    EXPECT_EQ(ExtensionKind("x.gif"), PictureExtension::Other);
    // A dot in a folder's name does not count: the extension is looked for in the file name alone.
    EXPECT_EQ(ExtensionKind("/a.jpg/noext"), PictureExtension::Other);
    EXPECT_EQ(ExtensionOf("a.b.c"), ".c");
    // The extension runs from the last dot to the end of the name, blanks and digits included.
    EXPECT_EQ(ExtensionOf("photo.jpg 45"), ".jpg 45");
    EXPECT_EQ(ExtensionOf("/x.d/file"), "");

    EXPECT_EQ(FileNameOf("/home/u/Pictures/a.jpg"), "a.jpg");
    EXPECT_EQ(FolderOf("/home/u/Pictures/a.jpg"), "/home/u/Pictures");
    // A file directly under the root keeps "/" as its folder, while a bare name has none and gives
    // an empty string.
    EXPECT_EQ(FolderOf("/a.jpg"), "/");
    EXPECT_EQ(FolderOf("a.jpg"), "");

    EXPECT_TRUE(IsWebAddress("http://example.org/a.jpg"));
    EXPECT_TRUE(IsWebAddress("HTTPS://example.org/a"));
    EXPECT_FALSE(IsWebAddress("ftp://example.org/a.jpg"));
    // The scheme needs both slashes. Its letters may be in either case.
    EXPECT_FALSE(IsWebAddress("http:/a"));

    EXPECT_EQ(PictureInfoLine("a.jpg", 800, 600, 72), "a.jpg - 800x600 - 72 dpi");
}
