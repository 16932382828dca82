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

// The maker is stored rather than its result, so a picture costs time only when it is requested.
// The extension also selects the encoder.
struct Entry {
    std::string name;   // file name without extension, also the name on the command line
    std::string ext;    // "png" or "jpg"
    std::function<Bitmap()> make;
};

} // namespace

// Runs one of the inspection modes, which return early, or generates the requested resources. The
// exit code is 2 for missing arguments, 1 when generation throws limner::Error, and 0 on success.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    // Arguments are SOURCE X Y WIDTH HEIGHT FACTOR OUTPUT. Rectangles are left, top, right,
    // bottom, so the source one ends at x0 + w and y0 + h.
    if (std::string(argv[1]) == "--zoom" && argc == 9) {   // inspection aid: crop and enlarge
        const Bitmap src = LoadPicture(argv[2]);
        const int x0 = std::stoi(argv[3]), y0 = std::stoi(argv[4]), w = std::stoi(argv[5]), h = std::stoi(argv[6]);
        const int f = std::stoi(argv[7]);
        Bitmap out(w * f, h * f);
        out.copyRect({0, 0, w * f, h * f}, src, {x0, y0, x0 + w, y0 + h});
        SavePng(out, argv[8]);
        return 0;
    }
    // Arguments are OUTPUT COLUMNS PICTURE..., with COLUMNS at least 1.
    if (std::string(argv[1]) == "--sheet" && argc >= 5) {   // inspection aid: pictures side by side
        const int cols = std::stoi(argv[3]), cell = 330;
        // Rounds the row count up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
        const int n = argc - 4, rows = (n + cols - 1) / cols;
        Bitmap out(cols * cell, rows * cell, limner::MakeColour(90, 90, 90));
        for (int i = 0; i < n; ++i) {
            const Bitmap b = LoadPicture(argv[4 + i]);
            // The smaller ratio fits the whole picture into 320 pixels, and small pictures are
            // enlarged too. A 640 x 480 picture gets k = 0.5, becomes 320 x 240 and sits 5 pixels
            // in and 45 down in its cell.
            const double k = std::min(double(cell - 10) / b.width(), double(cell - 10) / b.height());
            const int w = int(b.width() * k), h = int(b.height() * k);
            const int x = (i % cols) * cell + (cell - w) / 2, y = (i / cols) * cell + (cell - h) / 2;
            out.copyRect({x, y, x + w, y + h}, b, {0, 0, b.width(), b.height()});
        }
        SavePng(out, argv[2]);
        return 0;
    }
    if (std::string(argv[1]) == "--icons" && argc >= 4) {   // inspection aid: icons over dark and light
        // Arguments are OUTPUT ICON.... An icon gets a 56-pixel column in both bands, enlarged
        // three times to 168 output pixels.
        const int n = argc - 3, z = 3;
        Bitmap out(n * 56 * z, 2 * 56 * z);
        out.fillRect({0, 0, out.width(), 56 * z}, limner::MakeColour(42, 42, 42));
        out.fillRect({0, 56 * z, out.width(), 112 * z}, limner::MakeColour(236, 236, 236));
        for (int i = 0; i < n; ++i) {
            int w = 0, h = 0;
            const auto px = LoadPngRgba(argv[3 + i], w, h);
            for (int band = 0; band < 2; ++band)
                for (int y = 0; y < h * z; ++y)
                    for (int x = 0; x < w * z; ++x) {
                        // Dividing by z repeats each icon pixel as a 3 x 3 block, so single pixels
                        // stay visible. With the 4-pixel margin, icons up to 52 pixels stay inside
                        // their cell.
                        const std::uint8_t* s = &px[(std::size_t(y / z) * w + x / z) * 4];
                        std::uint8_t* d = out.row(band * 56 * z + 4 * z + y) + 3 * (i * 56 * z + 4 * z + x);
                        const double a = s[3] / 255.0;
                        // The icon is RGBA with colour not premultiplied by alpha, and the output
                        // row is blue, green, red, so channels 0 and 2 swap.
                        d[0] = std::uint8_t(s[2] * a + d[0] * (1 - a));
                        d[1] = std::uint8_t(s[1] * a + d[1] * (1 - a));
                        d[2] = std::uint8_t(s[0] * a + d[2] * (1 - a));
                    }
        }
        SavePng(out, argv[2]);
        return 0;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path pictures = root / "pictures";
    // Parent folders are created as needed, and a folder that already exists is not an error.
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
        {"brushes", "png", MakeBrushStrip},
        {"manual_brush", "png", MakeManualBrush},
    };

    // The sample photo comes from a photograph shipped by a Debian package (see resources/README.md).
    auto photo = [] {
        // The static is filled on the first call, so the photo is loaded and resized at most once
        // per run, even when both the photo and the drawing are wanted. Asking for the drawing
        // alone still builds it.
        static const Bitmap p = MakeSamplePhoto(LoadPicture(LIMNER_SAMPLE_SOURCE));
        return p;
    };
    entries.push_back({"sample_photo", "jpg", photo});
    entries.push_back({"sample_drawing", "jpg", [&] { return MakeSampleDrawing(photo()); }});
    entries.push_back({"pane_background_charcoal", "png", [] { return MakePaneBackground(1920, 1080, false); }});
    entries.push_back({"pane_background_slate", "png", [] { return MakePaneBackground(1920, 1200, true); }});
    entries.push_back({"splash_banner", "png", [] { return MakeSplashBanner(LIMNER_BANNER_FONT); }});
    // There is no entry for 9. n is captured by value because the makers run after this loop has
    // ended.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14})
        entries.push_back({"frame" + std::to_string(n), "png", [n] { return MakeFrame(n); }});

    // argc is at least 2 here, so the range is valid and is empty when no names are given, which
    // selects everything. Names must match exactly and without extension; one that matches nothing
    // is ignored.
    std::vector<std::string> wanted(argv + 2, argv + argc);
    auto isWanted = [&](const std::string& n) {
        if (wanted.empty()) return true;
        for (const auto& w : wanted)
            if (w == n) return true;
        return false;
    };
    try {
        // Icons, reflections and the application icon are handled apart from the table because
        // their makers take a folder instead of returning a Bitmap.
        if (isWanted("icons")) {
            const std::filesystem::path icons = root / "icons";
            std::filesystem::create_directories(icons);
            MakeIcons(icons.string());
            std::printf("icons written to %s\n", icons.string().c_str());
        }
        if (isWanted("reflections")) {
            const std::filesystem::path icons = root / "icons";
            std::filesystem::create_directories(icons);
            MakeReflections(icons.string());
            std::printf("reflections written to %s\n", icons.string().c_str());
        }
        if (isWanted("app_icon")) {
            const std::filesystem::path desktop = root / "desktop" / "icons";
            std::filesystem::create_directories(desktop);
            MakeAppIcon(desktop.string());
            std::printf("application icon written to %s\n", desktop.string().c_str());
        }
        for (const Entry& e : entries) {
            if (!isWanted(e.name)) continue;
            // The time covers making and saving. The first entry that needs the sample photo also
            // carries the cost of loading it.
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
        // The first error ends the run, so later entries are not made, while files already written
        // stay in place.
        std::fprintf(stderr, "limner_picturegen: %s\n", err.what());
        return 1;
    }
    return 0;
}
