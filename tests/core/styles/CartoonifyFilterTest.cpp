#include "styles/CartoonifyFilter.h"

#include "imaging/Bitmap.h"
#include "../imaging/PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace limner;
using limner::testing::RandomPicture;
using limner::testing::TestContext;
using limner::testing::TrickySizes;

namespace {

// Soft blobs of colour: patches grow over them.
Bitmap Blobs(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, MakeColour((x / 9) * 40 % 250, (y / 7) * 50 % 250, ((x + y) / 11) * 30 % 250));
    return b;
}

void Defaults(TestContext& t) { t.settings.slots = {225, 70, 55, 220, 127}; }

} // namespace

TEST(CartoonifyFilter, NearWhitePhotoOffersNoSeedAndEndsWhite) {
    // Every channel >= 250: 151 seed attempts (302 draws) fail, the gap fill copies the photo at
    // most 254, posterizing lifts 250..254 to 264 capped at 255, and nothing darkens it again.
    TestContext t;
    Defaults(t);
    t.rng.setSeed(77);
    const Bitmap photo(30, 20, MakeColour(250, 252, 254));
    Bitmap out;
    CartoonifyFilter(photo, out, t.ctx);
    EXPECT_EQ(out, Bitmap(30, 20));
    Rng expected(77);
    for (int i = 0; i < 302; ++i)
        expected.Random(2);
    EXPECT_EQ(t.rng.seed(), expected.seed());
}

TEST(CartoonifyFilter, SameSeedSameCartoonAndProgressRunsThroughThreePasses) {
    auto render = [](std::uint32_t seed, std::vector<std::string>* log) {
        TestContext t;
        Defaults(t);
        t.rng.setSeed(seed);
        if (log) {
            t.ctx.progress.started = [log] { log->push_back("start"); };
            t.ctx.progress.ended = [log] { log->push_back("end"); };
        }
        Bitmap out;
        CartoonifyFilter(Blobs(80, 60), out, t.ctx);
        EXPECT_FALSE(t.state.busy);
        return out;
    };
    std::vector<std::string> log;
    const Bitmap a = render(5, &log);
    EXPECT_EQ(a, render(5, nullptr));
    EXPECT_NE(a, render(6, nullptr));
    // The closing reports of passes 1 and 2 (100 of 100) only update; the last one ends.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 1);
}

TEST(CartoonifyFilter, CancelDuringThePatchesKeepsWhatIsPaintedAndBusy) {
    TestContext t;
    Defaults(t);
    t.rng.setSeed(3);
    t.ctx.yield = [&] { t.state.cancelRequested = true; };
    std::vector<Bitmap> shown;
    t.ctx.showPartial = [&](const Bitmap& b) { shown.push_back(b); };
    Bitmap out;
    CartoonifyFilter(Blobs(60, 50), out, t.ctx);
    EXPECT_TRUE(t.state.busy);
    ASSERT_EQ(shown.size(), 1u); // the pane was cleared at the start
    EXPECT_EQ(shown[0], Bitmap(60, 50));
    // The first seed's patch is not painted yet when the first check point stops the render.
    EXPECT_EQ(out, Bitmap(60, 50));
}

TEST(CartoonifyFilter, PatchesAreFlatBelowWhite) {
    // Stop after the first finished patch by cancelling at the second check point: every painted
    // pixel holds one colour, each channel at most 254.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        TestContext t;
        Defaults(t);
        t.rng.setSeed(seed);
        int checks = 0;
        t.ctx.yield = [&] {
            if (++checks == 2)
                t.state.cancelRequested = true;
        };
        Bitmap out;
        CartoonifyFilter(Blobs(60, 50), out, t.ctx);
        std::set<Colour> colours;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                if (out.pixel(x, y) != kWhite)
                    colours.insert(out.pixel(x, y));
        EXPECT_LE(colours.size(), 1u) << seed;
        for (Colour c : colours)
            EXPECT_TRUE(RedOf(c) <= 254 && GreenOf(c) <= 254 && BlueOf(c) <= 254);
    }
}

TEST(CartoonifyFilter, TinyAndThinPictures) {
    for (auto [w, h] : TrickySizes()) {
        TestContext t;
        Defaults(t);
        Bitmap out;
        CartoonifyFilter(RandomPicture(w, h, 9, 4), out, t.ctx);
        EXPECT_EQ(out.width(), w);
        EXPECT_EQ(out.height(), h);
    }
}
