/*
 * Times JPEG, PNG and BMP encoding and JPEG decoding on one shared 4000 x 3000 picture. The first
 * benchmark to ask for the picture has it enlarged and grained before its timed loop starts, and
 * later ones reuse it.
 */
#include "imaging/Codecs.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace limner;

namespace {

// Bilinear enlargement, enough to turn a small test photo into a camera-sized picture.
Bitmap Enlarge(const Bitmap& src, int width, int height) {
    Bitmap dst(width, height);
    const int sw = src.width(), sh = src.height();
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres to pixel centres. From 750 rows to 3000, row 5 gives 5.5 / 4 - 0.5 =
        // 0.875, a blend of rows 0 and 1 with weight 0.875 on row 1.
        const double fy = (y + 0.5) * sh / height - 0.5;
        const int y0 = fy < 0 ? 0 : int(fy);
        // The last source row has no neighbour below, so it is blended with itself.
        const int y1 = y0 + 1 < sh ? y0 + 1 : sh - 1;
        // Row 0 in that example gives -0.375; a zero weight keeps the edge row as it is instead of
        // extrapolating beyond it.
        const double wy = fy < 0 ? 0 : fy - y0;
        const std::uint8_t* r0 = src.row(y0);
        const std::uint8_t* r1 = src.row(y1);
        std::uint8_t* d = dst.row(y);
        for (int x = 0; x < width; ++x) {
            const double fx = (x + 0.5) * sw / width - 0.5;
            const int x0 = fx < 0 ? 0 : int(fx);
            const int x1 = x0 + 1 < sw ? x0 + 1 : sw - 1;
            const double wx = fx < 0 ? 0 : fx - x0;
            for (int c = 0; c < 3; ++c) {
                const double top = r0[3 * x0 + c] * (1 - wx) + r0[3 * x1 + c] * wx;
                const double bottom = r1[3 * x0 + c] * (1 - wx) + r1[3 * x1 + c] * wx;
                *d++ = std::uint8_t(top * (1 - wy) + bottom * wy + 0.5);
            }
        }
    }
    return dst;
}

// A 4000 x 3000 photo: an enlarged test photo with fine grain added, so that it carries about
// as much detail as a camera picture (a plain enlargement compresses unrealistically well).
const Bitmap& TwelveMegapixels() {
    static const Bitmap picture = [] {
        Bitmap b = Enlarge(ReadPictureFile(std::string(LIMNER_TEST_DATA) + "/landscape.jpg"), 4000, 3000);
        std::uint32_t seed = 1;
        for (int y = 0; y < b.height(); ++y) {
            std::uint8_t* p = b.row(y);
            for (std::size_t i = 0; i < b.stride(); ++i) {
                // The multiplication wraps at 32 bits, and the seed runs on from row to row, so
                // the grain is the same in every run.
                seed = seed * 134775813u + 1;
                // The top four bits give 0 to 15, so the grain is -8 to 7; the first byte gets -8.
                // The sum may leave the byte range and is clamped below.
                const int v = p[i] + int(seed >> 28) - 8;
                p[i] = std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
        return b;
    }();
    return picture;
}

void BM_JpegEncodeQ92_12MP(benchmark::State& state) {
    const Bitmap& picture = TwelveMegapixels();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = EncodeJpeg(picture, 92);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    // The size of the last round's output, reported beside the time.
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_JpegEncodeQ92_12MP)->Unit(benchmark::kMillisecond);

void BM_JpegDecode_12MP(benchmark::State& state) {
    // Encoded once outside the loop, so only decoding is timed.
    const auto bytes = EncodeJpeg(TwelveMegapixels(), 92);
    for (auto _ : state) {
        const Bitmap b = DecodeJpeg(bytes, "bench.jpg");
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_JpegDecode_12MP)->Unit(benchmark::kMillisecond);

void BM_PngEncodeLevel3_12MP(benchmark::State& state) {
    const Bitmap& picture = TwelveMegapixels();
    for (auto _ : state) {
        // The alpha mode and level 3 are part of what is measured; changing either makes new times
        // incomparable with old ones.
        const auto bytes = EncodePng(picture, PngAlpha::BlackTransparent, 3);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PngEncodeLevel3_12MP)->Unit(benchmark::kMillisecond);

void BM_BmpEncode_12MP(benchmark::State& state) {
    const Bitmap& picture = TwelveMegapixels();
    for (auto _ : state) {
        const auto bytes = EncodeBmp(picture);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_BmpEncode_12MP)->Unit(benchmark::kMillisecond);

} // namespace
