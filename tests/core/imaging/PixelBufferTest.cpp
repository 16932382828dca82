/*
 * Checks that pixel storage is copied deeply, compared by content and emptied by a move, for sizes
 * from nothing to several megabytes.
 */
#include "imaging/Bitmap.h"
#include "imaging/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace limner;

TEST(PixelBuffer, CopiesAreDeepForSmallAndLargeBuffers) {
    // The sizes are empty, a few bytes and 5 MiB.
    for (std::size_t size : {std::size_t(0), std::size_t(7), std::size_t(5) << 20}) {
        PixelBuffer a(size);
        if (size)
            std::memset(a.data(), 9, size);
        PixelBuffer b = a;
        EXPECT_EQ(a, b);
        if (size) {
            b.data()[size - 1] = 1;
            EXPECT_FALSE(a == b);
            EXPECT_EQ(a.data()[size - 1], 9);
        }
        PixelBuffer c = std::move(b);
        EXPECT_EQ(c.size(), size);
        // The source of a move reports size 0 and can be assigned to again, as the next step does.
        EXPECT_EQ(b.size(), 0u);
        b = c;
        EXPECT_EQ(b, c);
    }
}

TEST(PixelBuffer, LargePicturesKeepTheirFill) {
    Bitmap big(2000, 1000, MakeColour(1, 2, 3));
    const Bitmap copy = big;
    EXPECT_EQ(copy.pixel(1999, 999), MakeColour(1, 2, 3));
    EXPECT_EQ(copy, big);
}
