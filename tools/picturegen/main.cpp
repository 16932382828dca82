// limner_picturegen: makes the built-in pictures. Usage: limner_picturegen RESOURCES_DIR [NAME...]

#include "Output.h"
#include "Pictures.h"

#include "imaging/Error.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace picturegen;

namespace {

struct Entry {
    std::string name;   // file name without extension, also the name on the command line
    std::string ext;    // "png" or "jpg"
    std::function<Bitmap()> make;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    if (std::string(argv[1]) == "--zoom" && argc == 9) {   // inspection aid: crop and enlarge
        const Bitmap src = LoadPicture(argv[2]);
        const int x0 = std::stoi(argv[3]), y0 = std::stoi(argv[4]), w = std::stoi(argv[5]), h = std::stoi(argv[6]);
        const int f = std::stoi(argv[7]);
        Bitmap out(w * f, h * f);
        out.copyRect({0, 0, w * f, h * f}, src, {x0, y0, x0 + w, y0 + h});
        SavePng(out, argv[8]);
        return 0;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path pictures = root / "pictures";
    std::filesystem::create_directories(pictures);

    std::vector<Entry> entries = {
        {"pencil_texture", "png", MakePencilTexture},
        {"shading_tiles", "png", MakeShadingTiles},
        {"hatching", "png", MakeHatchingPicture},
        {"pencil_stamp", "png", MakePencilStamp},
        {"paper_textures", "png", MakePaperTextures},
        {"watercolour_texture", "png", MakeWatercolourTexture},
        {"impasto_texture", "png", MakeImpastoTexture},
        {"old_paper", "jpg", MakeOldPaper},
    };

    std::vector<std::string> wanted(argv + 2, argv + argc);
    auto isWanted = [&](const std::string& n) {
        if (wanted.empty()) return true;
        for (const auto& w : wanted)
            if (w == n) return true;
        return false;
    };
    try {
        for (const Entry& e : entries) {
            if (!isWanted(e.name)) continue;
            const auto t0 = std::chrono::steady_clock::now();
            const Bitmap b = e.make();
            const std::string path = (pictures / (e.name + "." + e.ext)).string();
            if (e.ext == "jpg")
                SaveJpeg(b, path, 92);
            else
                SavePng(b, path);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::printf("%-28s %4dx%-4d %8ju bytes  %.1fs\n", (e.name + "." + e.ext).c_str(), b.width(), b.height(),
                        std::uintmax_t(std::filesystem::file_size(path)), s);
        }
    } catch (const limner::Error& err) {
        std::fprintf(stderr, "limner_picturegen: %s\n", err.what());
        return 1;
    }
    return 0;
}
