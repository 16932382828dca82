// limner_table_picture KIND MEGAPIXELS OUT.png: writes one picture of the style table, for
// measuring a style by hand with the command line.
#include "TablePictures.h"

#include "imaging/Codecs.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    TableContent content;
    if (argc != 4 || !ParseTableContent(argv[1], content)) {
        std::fprintf(stderr, "usage: limner_table_picture detailed|enlarged|flat MEGAPIXELS OUT.png\n");
        return 2;
    }
    try {
        int w = 0, h = 0;
        TablePictureSize(std::atof(argv[2]), w, h);
        const limner::Bitmap b = TablePicture(content, w, h);
        limner::WriteFileAtomic(argv[3], limner::EncodePng(b, limner::PngAlpha::None, 1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
