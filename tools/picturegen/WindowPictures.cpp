/*
 * Computes bitmaps for the program's windows from noise, strokes and a source photograph, and
 * returns them for the caller to save. The pane backgrounds come from brightness formulas and are
 * dithered down to bytes. The splash banner builds separate layers for pencil, wash and oil, lays
 * them on paper in that order through one band mask, then draws the name on top. The samples form
 * a chain: a photograph is scaled to a fixed width, and that result is what the sample drawing is
 * rendered from. Noise and dice use fixed seeds so that reruns repeat the same picture.
 */
#include "Hatching.h"
#include "Pictures.h"
#include "Strokes.h"

#include "imaging/ChannelMeans.h"
#include "imaging/Error.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "render/RenderDriver.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace picturegen {

namespace {

// 8 x 8 ordered dither threshold in -0.5..0.5: smooth gradients without bands, and rows that
// repeat every 8 lines so the file stays small.
double Bayer(int x, int y) {
    // The table holds each value from 0 to 63 once, so the thresholds of a full block are evenly
    // spaced and average zero, which keeps the mean brightness. Masking with 7 tiles the table
    // over the picture.
    static const int m[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    return (m[y & 7][x & 7] + 0.5) / 64.0 - 0.5;
}

// The fraction of v decides how many pixels of a block round up. With v = 42.25 the 16 cells
// holding 48 to 63 give 43 and the other 48 give 42; a whole number such as 42 stays 42 in each
// cell.
std::uint8_t Dithered(double v, int x, int y) { return ToByte(std::floor(v + 0.5 + Bayer(x, y))); }

} // namespace

Bitmap MakePaneBackground(int W, int H, bool light) {
    Bitmap b(W, H);
    // Charcoal: 0x2A2A2A in the middle falling off to the corners. Slate: a cool blue-grey with a
    // faint brushed grain running across.
    std::vector<double> grain(std::size_t(H), 0);
    if (light) {
        // A strip 8 pixels wide is enough, because one column of it is read: a single value per
        // row gives streaks that run unbroken across the full width.
        Gray g = FractalNoise(8, H, 1, 40, 4, 0.6, 16001, false);
        for (int y = 0; y < H; ++y) grain[std::size_t(y)] = g.at(3, y);
    }
    for (int y = 0; y < H; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < W; ++x) {
            // r2 is 0 at 45% of the height, a little above the middle, and reaches 1.8 at the
            // bottom corners, where the falloff also ends. Charcoal thus goes from 42 + 5 = 47
            // down to 42 - 4 - 12 = 26.
            const double dx = (x - W * 0.5) / (W * 0.5), dy = (y - H * 0.45) / (H * 0.55);
            const double r2 = dx * dx * 0.8 + dy * dy;
            double base[3];
            if (!light) {
                const double v = 42 + 5 * (1 - r2) - 12 * Smoothstep(0.6, 1.8, r2);
                base[0] = base[1] = v;
                base[2] = v + 1;
            } else {
                // Here v is a factor around 1 that scales one fixed colour, so the blue-grey hue
                // holds while the brightness changes. Without grain it runs from 1.06 down to
                // 0.792 at the bottom corners.
                const double v = 1 + 0.06 * (1 - r2) - 0.16 * Smoothstep(0.6, 1.8, r2) + 0.025 * grain[std::size_t(y)];
                base[0] = 112 * v;
                base[1] = 120 * v;
                base[2] = 130 * v;
            }
            // Bitmap rows are stored blue, green, red, while base is red, green, blue.
            p[3 * x] = Dithered(base[2], x, y);
            p[3 * x + 1] = Dithered(base[1], x, y);
            p[3 * x + 2] = Dithered(base[0], x, y);
        }
    }
    return b;
}

namespace {

// Draws text with FreeType into a coverage raster; returns the advance width.
double DrawText(Gray& cov, const std::string& fontPath, const std::string& text, double px, double x, double baseline) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) throw limner::Error("cannot start FreeType");
    FT_Face face;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        throw limner::Error("cannot read font '" + fontPath + "'");
    }
    // FreeType takes the size in 1/64 point, and at 72 dpi a point is one pixel, so px is the em
    // size in pixels.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(px * 64), 72, 72);
    double pen = x;
    FT_UInt prev = 0;
    // Characters are looked up byte by byte, which suits plain ASCII text. The pen stays
    // fractional and is rounded only to place a glyph, so rounding errors do not add up along the
    // line.
    for (unsigned char ch : text) {
        const FT_UInt gi = FT_Get_Char_Index(face, ch);
        if (prev && gi) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
            pen += k.x / 64.0;
        }
        FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int ox = int(std::lround(pen)) + face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        const int oy = int(std::lround(baseline)) - face->glyph->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c) {
                const int xx = ox + int(c), yy = oy + int(r);
                if (xx < 0 || yy < 0 || xx >= cov.w || yy >= cov.h) continue;
                // Keeping the larger coverage stops a glyph's empty box corners from erasing a
                // neighbour they overlap.
                cov.at(xx, yy) = std::max(cov.at(xx, yy), bm.buffer[r * unsigned(bm.pitch) + c] / 255.0);
            }
        pen += face->glyph->advance.x / 64.0;
        prev = gi;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return pen - x;
}

} // namespace

Bitmap MakeSplashBanner(const std::string& fontPath) {
    const int W = 402, H = 92;
    // Warm paper; the name above a band that runs from pencil through ink and watercolour to oil.
    Rgb img(W, H, 250, 248, 243);
    // The same tooth shades the paper, feeds the hatching and grains the wash, so the three
    // textures line up.
    const Gray tooth = PaperTooth(W, H, 17001, false);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = img.idx(x, y);
            const double g = 3 * (tooth.at(x, y) - 0.5);
            img.r[i] += g;
            img.g[i] += g;
            img.b[i] += g;
        }
    const double bandTop = 60, bandBottom = 86;
    auto bandMask = [&](double x, double y) {
        // The wobble is added to the top edge and subtracted from the bottom one, so the band
        // swells and narrows instead of shifting. Smoothstep with its edges in falling order fades
        // from 1 to 0.
        const double wob = 2.5 * GradientNoise(x / 30.0, 0.3, 17010);
        return Smoothstep(bandTop - 1 + wob, bandTop + 2 + wob, y) * Smoothstep(bandBottom + 1 - wob, bandBottom - 2 - wob, y) *
               Smoothstep(8, 22, x) * Smoothstep(W - 8, W - 24, x);
    };
    // Pencil hatching on the left.
    HatchSpec spec;
    spec.medium = Medium::Graphite;
    spec.opacity = 0.6;
    HatchLayer l;
    l.angle = -0.8;
    l.spacing = 2.8;
    l.minLength = 16;
    l.maxLength = 30;
    l.pressure = 0.85;
    l.width = 1.0;
    l.groupMin = 5;
    l.groupMax = 9;
    l.coverage = 1.6;
    spec.layers.push_back(l);
    // The second layer copies the first and leans the other way with less coverage, which makes
    // cross-hatching.
    HatchLayer l2 = l;
    l2.angle = 0.75;
    l2.coverage = 0.9;
    spec.layers.push_back(l2);
    const Gray pencil = DrawHatching(W, H, spec, 1.0, 17002, false, tooth);
    // A watercolour wash in the middle: soft body, darker drying edge, granulation.
    Gray wash(W, H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // f acts as a depth inside the wash: about 9 at x = 205 and 0 near x = 110 and 300,
            // with noise making the outline ragged. Leaving noise aside, the exponential term
            // gives 0.73 at f = 1.2 but 0.46 at f = 9, hence the darker rim.
            const double f = 9 * (1 - std::abs(x - 205.0) / 95) + 3 * GradientNoise(x / 12.0, y / 12.0, 17020) +
                             1.5 * GradientNoise(x / 5.0, y / 5.0, 17021);
            if (f <= 0) continue;
            wash.at(x, y) = Smoothstep(0, 1.2, f) * (0.45 + 0.45 * std::exp(-f / 2.5)) *
                            (0.9 + 0.2 * (tooth.at(x, y) < 0.35 ? 1 : 0));
        }
    // Oil strokes on the right.
    Gray oilA(W, H, 0);
    Rgb oil(W, H, 0, 0, 0);
    static const double palette[5][3] = {{196, 74, 44}, {226, 150, 52}, {238, 196, 98}, {150, 52, 48}, {214, 112, 60}};
    // The strokes share one generator, so adding, removing or reordering a draw changes the
    // strokes that follow.
    Dice dice(17030);
    for (int k = 0; k < 26; ++k) {
        const double cx = dice.range(275, 400), cy = dice.range(bandTop - 2, bandBottom + 2);
        const double ang = dice.normal() * 0.25, len = dice.range(26, 50), hw = dice.range(5, 9);
        std::vector<Pt> path;
        for (double d = -len / 2; d <= len / 2; d += 1) path.push_back({cx + std::cos(ang) * d, cy + std::sin(ang) * d});
        const auto& c = palette[dice.below(5)];
        const double phase = dice.unit() * 50;
        const std::uint32_t sd = 17100 + std::uint32_t(k);
        ForEachStrokePixel(W, H, false, path, hw, [&](std::size_t i, double u, double t) {
            const double bristle = 0.8 + 0.2 * GradientNoise(u * hw * 0.7 + phase, t * 2, sd);
            // u runs across the stroke and t along it. Paint fades towards both sides, and over
            // the last quarter noise breaks up the tail.
            const double a = Smoothstep(1.0, 0.75, std::abs(u)) * (1 - Smoothstep(0.75, 1.0, t) * (0.5 + 0.5 * GradientNoise(u * 6 + phase, 3, sd)));
            const double shade = bristle * (1 + 0.12 * (-u));
            oil.r[i] = Lerp(oil.r[i], c[0] * shade, a);
            oil.g[i] = Lerp(oil.g[i], c[1] * shade, a);
            oil.b[i] = Lerp(oil.b[i], c[2] * shade, a);
            // Colour is blended in stroke order, so later strokes cover earlier ones, while
            // coverage keeps its maximum and never drops under a thin edge.
            oilA.v[i] = std::max(oilA.v[i], a);
        });
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = img.idx(x, y);
            const double m = bandMask(x, y);
            if (m <= 0) continue;
            const double pen = (1 - Smoothstep(95, 150, x)) * m;
            // A pencil value of 255 means no mark and gives k = 1. Pencil and wash multiply what
            // lies below, so the paper shows through them.
            const double k = 1 - (1 - pencil.at(x, y) / 255) * pen;
            img.r[i] *= k;
            img.g[i] *= k;
            img.b[i] *= k;
            const double w = wash.at(x, y) * m;
            // Red is absorbed most and blue least, which makes the wash blue.
            img.r[i] *= 1 - 0.62 * w;
            img.g[i] *= 1 - 0.38 * w;
            img.b[i] *= 1 - 0.16 * w;
            // Oil replaces the colour below, so it has to come after the multiplied layers. Noise
            // along y makes its left front uneven.
            const double o = oilA.at(x, y) * m * Smoothstep(262, 300, x + 10 * GradientNoise(y / 8.0, 1, 17040));
            img.r[i] = Lerp(img.r[i], oil.r[i], o);
            img.g[i] = Lerp(img.g[i], oil.g[i], o);
            img.b[i] = Lerp(img.b[i], oil.b[i], o);
        }
    Gray text(W, H, 0);
    DrawText(text, fontPath, "Limnerhaven", 36, 18, 44);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = img.idx(x, y);
            const double t = text.at(x, y);
            img.r[i] = Lerp(img.r[i], 44, t);
            img.g[i] = Lerp(img.g[i], 42, t);
            img.b[i] = Lerp(img.b[i], 46, t);
        }
    return ToBitmap(img);
}

namespace {

// Three-lobed windowed sinc. Zero needs its own case to avoid 0 / 0, and weights turn negative
// between 1 and 2: Lanczos(1.5) is about -0.135.
double Lanczos(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1;
    if (x >= 3) return 0;
    return 3 * std::sin(kPi * x) * std::sin(kPi * x / 3) / (kPi * kPi * x * x);
}

Rgb ResizeLanczos(const Bitmap& src, int w, int h) {
    const int sw = src.width(), sh = src.height();
    // Rows first into a float buffer, then columns.
    std::vector<double> tmp(std::size_t(w) * sh * 3);
    const double fx = double(sw) / w, fy = double(sh) / h;
    // When shrinking, the kernel widens by the scale factor to average out detail that would
    // alias. Going from 1600 to 800 pixels, fx is 2, so output pixel 0 is centred on 0.5 and
    // reaches 6 source pixels each way. When enlarging, the scale stays 1.
    const double sx = std::max(1.0, fx), sy = std::max(1.0, fy);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < w; ++x) {
            const double c = (x + 0.5) * fx - 0.5;
            double acc[3] = {0, 0, 0}, wsum = 0;
            for (int i = int(std::floor(c - 3 * sx)); i <= int(std::ceil(c + 3 * sx)); ++i) {
                const double wt = Lanczos((i - c) / sx);
                // Positions outside the picture repeat the edge pixel, and dividing by wsum keeps
                // flat areas at their exact level.
                const std::uint8_t* p = src.row(y) + 3 * std::clamp(i, 0, sw - 1);
                for (int k = 0; k < 3; ++k) acc[k] += wt * p[k];
                wsum += wt;
            }
            for (int k = 0; k < 3; ++k) tmp[(std::size_t(y) * w + x) * 3 + k] = acc[k] / wsum;
        }
    Rgb out(w, h);
    for (int y = 0; y < h; ++y) {
        const double c = (y + 0.5) * fy - 0.5;
        for (int x = 0; x < w; ++x) {
            double acc[3] = {0, 0, 0}, wsum = 0;
            for (int i = int(std::floor(c - 3 * sy)); i <= int(std::ceil(c + 3 * sy)); ++i) {
                const double wt = Lanczos((i - c) / sy);
                const std::size_t j = (std::size_t(std::clamp(i, 0, sh - 1)) * w + x) * 3;
                for (int k = 0; k < 3; ++k) acc[k] += wt * tmp[j + k];
                wsum += wt;
            }
            // Bitmap bytes are blue, green, red.
            out.set(x, y, acc[2] / wsum, acc[1] / wsum, acc[0] / wsum);
        }
    }
    return out;
}

} // namespace

Bitmap MakeSamplePhoto(const Bitmap& source) {
    // The height follows the aspect ratio: 1200 x 900 becomes 800 x 600. The source width must not
    // be zero.
    const int w = 800, h = int(std::lround(double(source.height()) * w / source.width()));
    return ToBitmap(ResizeLanczos(source, w, h));
}

Bitmap MakeSampleDrawing(const Bitmap& photo) {
    using namespace limner;
    // The sample photo as "Pencil sketch 1" draws it at its defaults, through the full-size chain.
    StyleSettings settings = DefaultStyleSettings(0);
    Rng rng(1);
    RenderState state;
    RenderContext ctx(settings, rng, state);
    // The means are taken from the untouched photo and set before rendering starts.
    ctx.sourceMeans = ComputeChannelMeans(photo);
    Bitmap drawing = photo;
    RenderFullSize(photo, drawing, ctx);
    return drawing;
}

} // namespace picturegen
