/*
 * Builds the benchmark's test pictures from a kind of content and a size. A caller turns a name
 * into a TableContent and a megapixel count into a width and height, then passes these to
 * TablePicture, which picks one of three makers. Detailed adds grain to the result of Enlarged, so
 * both rest on the sample photo, while Flat draws its shapes without reading a file.
 */
#include "TablePictures.h"

#include "imaging/Canvas.h"
#include "imaging/Codecs.h"
#include "imaging/Geometry.h"
#include "imaging/Rng.h"

#include <algorithm>
#include <cmath>

using namespace limner;

bool ParseTableContent(const std::string& name, TableContent& content) {
    if (name == "detailed")
        content = TableContent::Detailed;
    else if (name == "enlarged")
        content = TableContent::Enlarged;
    else if (name == "flat")
        content = TableContent::Flat;
    else
        return false;
    return true;
}

const char* TableContentName(TableContent content) {
    switch (content) {
    case TableContent::Detailed: return "detailed";
    case TableContent::Enlarged: return "enlarged";
    case TableContent::Flat: return "flat";
    }
    return "";
}

void TablePictureSize(double megapixels, int& width, int& height) {
    // With height = 2/3 width, width squared is 1.5 times the pixel count. For 12 megapixels,
    // sqrt(18000000) rounds to 4243 and the height is 8486 / 3 = 2828. The lower bounds make a
    // count of 0 give 3 x 2.
    width = std::max(3, int(std::lround(std::sqrt(megapixels * 1e6 * 1.5))));
    height = std::max(2, width * 2 / 3);
}

namespace {

Bitmap Enlarged(int w, int h) {
    const Bitmap photo = ReadPictureFile(std::string(LIMNER_RESOURCE_DIR) + "/pictures/sample_photo.jpg");
    Bitmap b(w, h);
    ResampleBilinear(photo, b);
    return b;
}

Bitmap Detailed(int w, int h) {
    Bitmap b = Enlarged(w, h);
    // A fixed seed, so the grain repeats from one run of the benchmark to the next.
    Rng rng(1969);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.row(y);
        // Each byte gets its own draw, so the colour channels shift independently. The sum is an
        // int and is clamped before the cast, which would otherwise wrap bright values round to
        // dark ones.
        for (std::size_t i = 0; i < b.stride(); ++i)
            p[i] = std::uint8_t(std::clamp(p[i] + rng.Random(17) - 8, 0, 255));
    }
    return b;
}

// A poster: a few flat bands and shapes in a small palette, drawn in proportion to the size.
Bitmap Flat(int w, int h) {
    Bitmap b(w, h, MakeColour(246, 244, 236));
    Canvas c(b);
    auto X = [&](double f) { return int(f * w); };
    auto Y = [&](double f) { return int(f * h); };
    c.setPen(MakeColour(30, 70, 140), 1);
    c.setBrush(MakeColour(30, 70, 140));
    c.Rectangle(0, Y(0.62), w, h);
    c.setPen(MakeColour(220, 160, 40), 1);
    c.setBrush(MakeColour(220, 160, 40));
    c.Ellipse(X(0.62), Y(0.12), X(0.86), Y(0.48));
    c.setPen(MakeColour(190, 50, 40), 1);
    c.setBrush(MakeColour(190, 50, 40));
    c.Rectangle(X(0.10), Y(0.25), X(0.42), Y(0.80));
    // The eaves reach 0.04 of the width past the wall on both sides, and the base at 0.26 lies
    // below the wall's top at 0.25, so no gap shows.
    const Point roof[] = {{X(0.06), Y(0.26)}, {X(0.26), Y(0.08)}, {X(0.46), Y(0.26)}};
    c.setPen(MakeColour(40, 40, 40), 1);
    c.setBrush(MakeColour(40, 40, 40));
    c.Polygon(roof);
    c.setPen(MakeColour(250, 250, 250), 1);
    c.setBrush(MakeColour(250, 250, 250));
    c.Rectangle(X(0.20), Y(0.40), X(0.30), Y(0.55));
    // The strokes thicken with the picture: 1 pixel at width 1225, 5 at width 4243.
    c.setPen(MakeColour(20, 20, 20), std::max(1, w / 800));
    for (int k = 0; k < 12; ++k) // thin lines like lettering strokes
        c.Line(X(0.55 + 0.03 * k), Y(0.70), X(0.57 + 0.03 * k), Y(0.90));
    return b;
}

} // namespace

Bitmap TablePicture(TableContent content, int width, int height) {
    switch (content) {
    case TableContent::Detailed: return Detailed(width, height);
    case TableContent::Enlarged: return Enlarged(width, height);
    case TableContent::Flat: return Flat(width, height);
    }
    return Bitmap(width, height);
}
