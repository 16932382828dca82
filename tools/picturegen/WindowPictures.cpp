#include "Hatching.h"
#include "Pictures.h"
#include "Strokes.h"

#include "imaging/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace picturegen {

namespace {

// 8 x 8 ordered dither threshold in -0.5..0.5: smooth gradients without bands, and rows that
// repeat every 8 lines so the file stays small.
double Bayer(int x, int y) {
    static const int m[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    return (m[y & 7][x & 7] + 0.5) / 64.0 - 0.5;
}

std::uint8_t Dithered(double v, int x, int y) { return ToByte(std::floor(v + 0.5 + Bayer(x, y))); }

} // namespace

Bitmap MakePaneBackground(int W, int H, bool light) {
    Bitmap b(W, H);
    // Charcoal: 0x2A2A2A in the middle falling off to the corners. Slate: a cool blue-grey with a
    // faint brushed grain running across.
    std::vector<double> grain(std::size_t(H), 0);
    if (light) {
        Gray g = FractalNoise(8, H, 1, 40, 4, 0.6, 16001, false);
        for (int y = 0; y < H; ++y) grain[std::size_t(y)] = g.at(3, y);
    }
    for (int y = 0; y < H; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < W; ++x) {
            const double dx = (x - W * 0.5) / (W * 0.5), dy = (y - H * 0.45) / (H * 0.55);
            const double r2 = dx * dx * 0.8 + dy * dy;
            double base[3];
            if (!light) {
                const double v = 42 + 5 * (1 - r2) - 12 * Smoothstep(0.6, 1.8, r2);
                base[0] = base[1] = v;
                base[2] = v + 1;
            } else {
                const double v = 1 + 0.06 * (1 - r2) - 0.16 * Smoothstep(0.6, 1.8, r2) + 0.025 * grain[std::size_t(y)];
                base[0] = 112 * v;
                base[1] = 120 * v;
                base[2] = 130 * v;
            }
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
    FT_Set_Char_Size(face, 0, FT_F26Dot6(px * 64), 72, 72);
    double pen = x;
    FT_UInt prev = 0;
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
        const int oy = int(std::lround(baseline)) - face->glyph->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c) {
                const int xx = ox + int(c), yy = oy + int(r);
                if (xx < 0 || yy < 0 || xx >= cov.w || yy >= cov.h) continue;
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
    // Left: pencil hatching on white; right: the same scene turning into coloured brushstrokes.
    const Gray tooth = PaperTooth(W, H, 17001, false);
    HatchSpec spec;
    spec.medium = Medium::Graphite;
    spec.opacity = 0.55;
    HatchLayer l;
    l.angle = -0.7;
    l.spacing = 3.4;
    l.minLength = 18;
    l.maxLength = 40;
    l.pressure = 0.75;
    l.width = 1.1;
    l.groupMin = 5;
    l.groupMax = 9;
    spec.layers.push_back(l);
    Gray pencil = DrawHatching(W, H, spec, 1.0, 17002, false, tooth);
    Rgb img(W, H);
    Dice dice(17003);
    // Colour field: warm sunset hues, laid as soft dabs with bristle grain.
    Gray fieldR(W, H, 0), fieldG(W, H, 0), fieldB(W, H, 0), alpha(W, H, 0);
    static const double palette[6][3] = {{214, 96, 58}, {232, 164, 72}, {96, 142, 188},
                                         {60, 98, 150}, {238, 200, 120}, {150, 70, 90}};
    for (int k = 0; k < 70; ++k) {
        const double cx = dice.range(170, W + 20), cy = dice.range(-10, H + 10);
        const double ang = -0.5 + dice.normal() * 0.25, len = dice.range(30, 70), hw = dice.range(6, 12);
        std::vector<Pt> path;
        for (double d = -len / 2; d <= len / 2; d += 1) path.push_back({cx + std::cos(ang) * d, cy + std::sin(ang) * d});
        const auto& c = palette[dice.below(6)];
        const double phase = dice.unit() * 50;
        const std::uint32_t sd = 17100 + std::uint32_t(k);
        ForEachStrokePixel(W, H, false, path, hw, [&](std::size_t i, double u, double t) {
            const double bristle = 0.75 + 0.25 * GradientNoise(u * hw * 0.6 + phase, t * 2, sd);
            const double a = Smoothstep(1.0, 0.7, std::abs(u)) * Smoothstep(1.0, 0.75, t) * bristle;
            fieldR.v[i] = Lerp(fieldR.v[i], c[0], a);
            fieldG.v[i] = Lerp(fieldG.v[i], c[1], a);
            fieldB.v[i] = Lerp(fieldB.v[i], c[2], a);
            alpha.v[i] = std::max(alpha.v[i], a);
        }, false);
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = img.idx(x, y);
            const double mixPaint = Smoothstep(150, 300, x + 18 * GradientNoise(y / 15.0, 0.5, 17200)) * alpha.v[i];
            const double pencilFade = 1 - Smoothstep(120, 330, x);
            const double g = 255 - (255 - pencil.v[i]) * pencilFade * 0.8;
            img.r[i] = Lerp(g, fieldR.v[i], mixPaint);
            img.g[i] = Lerp(g, fieldG.v[i], mixPaint);
            img.b[i] = Lerp(g, fieldB.v[i], mixPaint);
        }
    // The name on a soft white band so it reads over both halves.
    Gray text(W, H, 0);
    DrawText(text, fontPath, "Limnerhaven", 40, 24, 60);
    Gray halo = GaussianBlur(text, 5, false);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = img.idx(x, y);
            const double h = Clamp01(halo.v[i] * 3.5) * 0.85, t = text.at(x, y);
            img.r[i] = Lerp(Lerp(img.r[i], 255, h), 38, t);
            img.g[i] = Lerp(Lerp(img.g[i], 255, h), 38, t);
            img.b[i] = Lerp(Lerp(img.b[i], 255, h), 42, t);
        }
    return ToBitmap(img);
}

namespace {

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
    const double sx = std::max(1.0, fx), sy = std::max(1.0, fy);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < w; ++x) {
            const double c = (x + 0.5) * fx - 0.5;
            double acc[3] = {0, 0, 0}, wsum = 0;
            for (int i = int(std::floor(c - 3 * sx)); i <= int(std::ceil(c + 3 * sx)); ++i) {
                const double wt = Lanczos((i - c) / sx);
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
    const int w = 800, h = int(std::lround(double(source.height()) * w / source.width()));
    return ToBitmap(ResizeLanczos(source, w, h));
}

Bitmap MakeSampleDrawingPlaceholder(const Bitmap& photo) {
    // Stands in for the sample drawing until the pencil style can render it: the photo in grey,
    // lifted towards paper white.
    Bitmap b(photo.width(), photo.height());
    for (int y = 0; y < photo.height(); ++y) {
        const std::uint8_t* s = photo.row(y);
        std::uint8_t* d = b.row(y);
        for (int x = 0; x < photo.width(); ++x) {
            const double g = (s[3 * x] * 0.114 + s[3 * x + 1] * 0.587 + s[3 * x + 2] * 0.299) / 255;
            const std::uint8_t v = ToByte(255 * (0.12 + 0.88 * std::pow(g, 0.8)));
            d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
        }
    }
    return b;
}

} // namespace picturegen
