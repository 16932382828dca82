// limner_table_picture KIND MEGAPIXELS OUT.png|OUT.jpg: writes one picture of the style table, for
// measuring a style by hand with the command line (.jpg as the table itself renders it).
#include "TablePictures.h"

#include "imaging/Codecs.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    TableContent content;
    if (argc != 4 || !ParseTableContent(argv[1], content)) {
        std::fprintf(stderr, "usage: limner_table_picture detailed|enlarged|flat MEGAPIXELS OUT.png|OUT.jpg\n");
        return 2;
    }
    try {
        int w = 0, h = 0;
        TablePictureSize(std::atof(argv[2]), w, h);
        const limner::Bitmap b = TablePicture(content, w, h);
        const std::string out = argv[3];
        const bool jpeg = out.size() > 4 && out.compare(out.size() - 4, 4, ".jpg") == 0;
        limner::WriteFileAtomic(out, jpeg ? limner::EncodeJpeg(b, 95) : limner::EncodePng(b, limner::PngAlpha::None, 1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
