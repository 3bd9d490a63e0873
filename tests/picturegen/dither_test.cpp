#include "dither.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

Picture565 dither_flat(Rgb colour) {
    return dither_to_565(Canvas(16, 16, colour));
}

}  // namespace

TEST(Dither, BlackAndWhiteStayExact) {
    for (uint16_t p : dither_flat(rgb8(0, 0, 0)).pixels) {
        ASSERT_EQ(p, 0);
    }
    for (uint16_t p : dither_flat(rgb8(255, 255, 255)).pixels) {
        ASSERT_EQ(p, 0xFFFF);
    }
}

// A flat level between two screen steps must average out to itself over the pattern, or
// smooth gradients would drift into visible bands.
TEST(Dither, FlatLevelsAverageToThemselves) {
    for (int level : {1, 5, 37, 100, 128, 200, 251}) {
        const Picture565 out = dither_flat(rgb8(level, level, level));
        int64_t red = 0;
        int64_t green = 0;
        int64_t blue = 0;
        for (uint16_t p : out.pixels) {
            red += p >> 11;
            green += (p >> 5) & 63;
            blue += p & 31;
        }
        const double n = static_cast<double>(out.pixels.size());
        EXPECT_NEAR(red / n / 31 * 255, level, 255.0 / 31 / 32) << "level " << level;
        EXPECT_NEAR(green / n / 63 * 255, level, 255.0 / 63 / 32) << "level " << level;
        EXPECT_NEAR(blue / n / 31 * 255, level, 255.0 / 31 / 32) << "level " << level;
    }
}
