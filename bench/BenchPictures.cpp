#include "BenchPictures.h"

#include "imaging/Codecs.h"
#include "imaging/Error.h"
#include "imaging/Geometry.h"
#include "imaging/Rng.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace limner;

namespace {

// Gradients and slow waves for the smooth areas, flat-coloured discs and bars for edges, and
// noise, so that medians and sharpening filters meet the kind of data a photo gives them.
Bitmap ProceduralPhoto(int w, int h) {
    Bitmap b(w, h);
    Rng rng(20240611);
    struct Disc { int x, y, r; int red, green, blue; };
    std::vector<Disc> discs;
    for (int i = 0; i < 14; ++i) {
        const int r = int(std::max(w, h) * (0.03 + 0.12 * rng.RandomFloat()));
        discs.push_back({rng.Random(w), rng.Random(h), r, rng.Random(256), rng.Random(256), rng.Random(256)});
    }
    std::vector<double> waveX(static_cast<std::size_t>(w)), waveY(static_cast<std::size_t>(h));
    for (int x = 0; x < w; ++x)
        waveX[std::size_t(x)] = std::sin(x * 6.0 / w * 3.14159);
    for (int y = 0; y < h; ++y)
        waveY[std::size_t(y)] = std::cos(y * 4.0 / h * 3.14159);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const double wave = 35 * waveX[std::size_t(x)] * waveY[std::size_t(y)];
            double red = 60 + 140.0 * x / w + wave, green = 40 + 160.0 * y / h - wave,
                   blue = 90 + 80.0 * (x + y) / (w + h) + wave / 2;
            for (const Disc& d : discs) {
                const double dx = x - d.x, dy = y - d.y;
                if (dx * dx + dy * dy < double(d.r) * d.r) {
                    red = 0.7 * d.red + 0.3 * red;
                    green = 0.7 * d.green + 0.3 * green;
                    blue = 0.7 * d.blue + 0.3 * blue;
                }
            }
            if ((y / 150) % 7 == 3 && (x / 40) % 9 < 2) // thin dark bars
                red = green = blue = 25;
            auto channel = [&](double v) {
                return std::uint8_t(std::clamp(int(v) + rng.Random(25) - 12, 0, 255));
            };
            p[0] = channel(blue);
            p[1] = channel(green);
            p[2] = channel(red);
        }
    }
    return b;
}

// The test photo enlarged to the size wanted, with fine grain so that it carries about as much
// detail as a camera picture; the procedural picture when the photo cannot be read.
Bitmap Photo(int w, int h) {
    Bitmap small;
    try {
        small = ReadPictureFile(std::string(LIMNER_TEST_DATA) + "/landscape.jpg");
    } catch (const Error&) {
        return ProceduralPhoto(w, h);
    }
    Bitmap b(w, h);
    ResampleBilinear(small, b);
    Rng rng(1969);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.row(y);
        for (std::size_t i = 0; i < b.stride(); ++i)
            p[i] = std::uint8_t(std::clamp(p[i] + rng.Random(17) - 8, 0, 255));
    }
    return b;
}

} // namespace

const Bitmap& BenchPhoto12MP() {
    static const Bitmap picture = Photo(4000, 3000);
    return picture;
}

const Bitmap& BenchPhoto1MP() {
    static const Bitmap picture = Photo(1152, 864);
    return picture;
}
