// limner_estimate_table: the render-time estimate's calibration and its check.
//
//   limner_estimate_table --calibrate [--styles 1,9] [--content detailed]
//       Times each style's live preview and its full-size render at 0.5, 2 and 8 megapixels,
//       fits time = a * megapixels ^ exponent, and prints the rows of the cost table in
//       core/render/RenderEstimate.cpp.
//   limner_estimate_table [--styles 1,9] [--sizes 1,6,12] [--content detailed]
//       For each style and size: the estimate the window would show after previews on that
//       picture, the real full-size render's time and their ratio, as a Markdown table, and how
//       many are within a factor of 1.5.
//
// Times are wall-clock seconds with every core in use, as in the window. Styles are numbered
// 1..27 as on the command line.
#include "TablePictures.h"

#include "imaging/ChannelMeans.h"
#include "imaging/Parallel.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleCatalogue.h"
#include "parameters/StyleSettings.h"
#include "render/PreviewRender.h"
#include "render/RenderDriver.h"
#include "render/RenderEstimate.h"
#include "resources/BuiltinPictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace limner;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

Bitmap Picture(TableContent content, double megapixels) {
    int w = 0, h = 0;
    TablePictureSize(megapixels, w, h);
    return TablePicture(content, w, h);
}

// One live preview as the dialog renders it (all cores, no events): its seconds.
double PreviewSeconds(const Bitmap& source, int style) {
    const StyleSettings settings = DefaultStyleSettings(style);
    Rng rng(7);
    RenderState state;
    state.dialogVisible = true;
    RenderContext ctx(settings, rng, state);
    ctx.pictures = &BuiltinPictures::instance();
    ctx.sourceMeans = ComputeChannelMeans(source);
    ctx.threads = HardwareThreads();
    Bitmap image, result(kPreviewSize, kPreviewSize);
    const Clock::time_point start = Clock::now();
    RenderPreview(source, source, CentredPreviewOrigin(source.width(), source.height()), image, result, ctx);
    return Since(start);
}

// The least of several previews: a busy machine only ever adds time.
double PreviewLeast(const Bitmap& source, int style, int runs) {
    PreviewSeconds(source, style); // first use of tables and pictures
    double best = PreviewSeconds(source, style);
    for (int k = 1; k < runs; ++k)
        best = std::min(best, PreviewSeconds(source, style));
    return best;
}

// One full-size render as "Draw!" runs it: its seconds.
double RenderSeconds(const Bitmap& source, int style) {
    const StyleSettings settings = DefaultStyleSettings(style);
    Rng rng(7);
    RenderState state;
    RenderContext ctx(settings, rng, state);
    ctx.pictures = &BuiltinPictures::instance();
    ctx.sourceMeans = ComputeChannelMeans(source);
    ctx.threads = HardwareThreads();
    Bitmap drawing = source;
    const Clock::time_point start = Clock::now();
    RenderFullSize(source, drawing, ctx);
    return Since(start);
}

double BestOf(const Bitmap& source, int style, int runs) {
    double best = RenderSeconds(source, style);
    for (int k = 1; k < runs; ++k)
        best = std::min(best, RenderSeconds(source, style));
    return best;
}

void Calibrate(const std::vector<int>& styles, TableContent content) {
    const std::vector<double> sizes{0.5, 2, 8};
    std::vector<Bitmap> pictures;
    for (double mp : sizes)
        pictures.push_back(Picture(content, mp));
    std::printf("    // previewSeconds, megapixelSeconds, exponent (%d threads, %s picture at 0.5, 2, 8 MP)\n",
                HardwareThreads(), TableContentName(content));
    for (int style : styles) {
        const double preview = PreviewLeast(pictures[1], style, 9);
        // Least squares of log(time) on log(megapixels).
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            const double x = std::log(sizes[k]);
            const double y = std::log(BestOf(pictures[k], style, sizes[k] < 4 ? 3 : 2));
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double n = double(sizes.size());
        const double exponent = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double megapixel = std::exp((sy - exponent * sx) / n);
        std::printf("    /* %2d */ {%.5f, %.4f, %.3f},\n", style, preview, megapixel, exponent);
        std::fflush(stdout);
    }
}

// As in the window: each cell's estimate comes from the previews seen so far (three of this
// style on this picture after those of the styles before), the actual time is the least of two
// renders (one from 10 MP).
void Check(const std::vector<int>& styles, const std::vector<double>& sizes, TableContent content) {
    std::vector<Bitmap> pictures;
    for (double mp : sizes)
        pictures.push_back(Picture(content, mp));
    std::printf("estimate from the previews vs the full-size render, wall seconds, %d threads, %s picture\n\n",
                HardwareThreads(), TableContentName(content));
    std::printf("| style |");
    for (double mp : sizes)
        std::printf(" %g MP estimate | actual | ratio |", mp);
    std::printf("\n|---|");
    for (std::size_t k = 0; k < sizes.size(); ++k)
        std::printf("---|---|---|");
    std::printf("\n");
    int within = 0, sameText = 0, total = 0;
    PreviewSpeed speed;
    const std::vector<std::string> names = EnglishListRowTexts();
    for (int style : styles) {
        std::printf("| %d %s |", style + 1, names[std::size_t(RowOfStyle(style))].c_str());
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            const Bitmap& picture = pictures[k];
            PreviewSeconds(picture, style); // first use of tables and pictures
            for (int run = 0; run < 3; ++run)
                speed.add(style, PreviewSeconds(picture, style));
            const double estimate =
                EstimateRenderSeconds(style, speed.factor(), double(picture.width()) * double(picture.height()));
            const double actual = BestOf(picture, style, sizes[k] < 10 ? 2 : 1);
            const double ratio = estimate / actual;
            const bool close = ratio <= 1.5 && ratio >= 1 / 1.5;
            ++total;
            within += close;
            sameText += close || EstimateText(estimate) == EstimateText(actual);
            std::printf(" %.2f | %.2f | %s%.2f |", estimate, actual, close ? "" : "**", ratio);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("\n%d of %d (%.0f %%) within a factor of 1.5; %d (%.0f %%) counting those whose label reads the same\n",
                within, total, 100.0 * within / std::max(total, 1), sameText, 100.0 * sameText / std::max(total, 1));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> styles;
    for (int s = 0; s < kStyleCount; ++s)
        styles.push_back(s);
    std::vector<double> sizes{1, 6, 12};
    TableContent content = TableContent::Detailed;
    bool calibrate = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--calibrate") {
            calibrate = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "option %s needs a value\n", option.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--styles") {
            styles.clear();
            for (const std::string& s : Split(value))
                styles.push_back(std::clamp(std::atoi(s.c_str()), 1, kStyleCount) - 1);
        } else if (option == "--sizes") {
            sizes.clear();
            for (const std::string& s : Split(value))
                sizes.push_back(std::atof(s.c_str()));
        } else if (option == "--content") {
            if (!ParseTableContent(value, content)) {
                std::fprintf(stderr, "unknown content %s\n", value.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (calibrate)
        Calibrate(styles, content);
    else
        Check(styles, sizes, content);
    return 0;
}
