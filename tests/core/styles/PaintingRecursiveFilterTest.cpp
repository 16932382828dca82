#include "styles/PaintingRecursiveFilter.h"

#include "imaging/Bitmap.h"
#include "imaging/NeighbourhoodFilters.h"
#include "imaging/RenderContext.h"
#include "imaging/Rng.h"
#include "parameters/StyleSettings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace limner;

namespace {

struct Fixture {
    StyleSettings settings;
    Rng rng{1};
    RenderState state;
    RenderContext ctx{settings, rng, state};
    Fixture() { settings.slots = {40, 230, 20, 150, 0}; }
};

Bitmap Noise(int w, int h) {
    Rng r(77);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i)
            b.row(y)[i] = std::uint8_t(r.Random(256));
    return b;
}

} // namespace

TEST(PaintingRecursiveFilter, WithEveryPixelAnEdgeTheSoftenedPhotoComesBackDarkened) {
    // Edge intensity 255 makes the threshold 0: every pixel of rows and columns from 1 takes the
    // softened photo at 98 %, whatever the smoothing passes did; row 0 and column 0 keep the photo.
    Fixture f;
    f.settings.slots = {40, 255, 3, 200, 0};
    Bitmap photo(8, 6, MakeColour(200, 100, 50));
    Bitmap out;
    PaintingRecursiveFilter(photo, out, f.ctx);
    Bitmap expected(8, 6, MakeColour(196, 98, 49));
    expected.fillRect({0, 0, 8, 1}, MakeColour(200, 100, 50));
    expected.fillRect({0, 0, 1, 6}, MakeColour(200, 100, 50));
    SoftBlur(expected);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(f.rng.seed(), 1969u);
}

TEST(PaintingRecursiveFilter, CancelKeepsTheLastFinishedPassAndSkipsTheRest) {
    Fixture f;
    f.state.busy = true;
    int passes = 0;
    f.ctx.progress.changed = [&](int) {
        if (++passes == 2)
            f.state.cancelRequested = true;
    };
    Bitmap photo = Noise(20, 16);
    Bitmap out;
    PaintingRecursiveFilter(photo, out, f.ctx);
    EXPECT_EQ(passes, 2);
    // No edge pass or softening ran: the border pixels still hold the softened photo exactly.
    Bitmap softened = Noise(20, 16);
    SoftBlur(softened);
    EXPECT_EQ(out.pixel(0, 0), softened.pixel(0, 0));
    EXPECT_EQ(out.pixel(19, 15), softened.pixel(19, 15));
    EXPECT_EQ(out.pixel(1, 7), softened.pixel(1, 7));
}

TEST(PaintingRecursiveFilter, NoPassesStillRunsOneAndEndsProgressAtOnce) {
    Fixture f;
    f.state.busy = true;
    f.settings.slots[2] = 0;
    std::vector<std::string> log;
    f.ctx.progress.started = [&] { log.push_back("start"); };
    f.ctx.progress.changed = [&](int p) { log.push_back(std::to_string(p)); };
    f.ctx.progress.ended = [&] { log.push_back("end"); };
    Bitmap photo = Noise(10, 10), out;
    PaintingRecursiveFilter(photo, out, f.ctx);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
}

TEST(PaintingRecursiveFilter, TinyAndThinPicturesDoNotFail) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 3}, {1, 40}, {40, 1}}) {
        Fixture f;
        Bitmap photo = Noise(w, h), out;
        PaintingRecursiveFilter(photo, out, f.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}
