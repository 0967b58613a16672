/*
 * Checks the random generator's promises: integer ranges exclude their upper end, float ranges
 * include both, equal seeds give equal sequences, and points in the unit sphere are spread evenly.
 * The seeds are fixed, so a run draws the same numbers each time and the statistical checks do not
 * flicker.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

namespace lurk {
namespace {

TEST(RandomTest, IntRangeNeverReturnsItsMax) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int value = random.range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        seen.insert(value);
        ASSERT_EQ(random.range(-2, -1), -2);
        // The width of this range is 4294967295, which does not fit an int, so the range must not
        // be computed in int arithmetic.
        const int wide = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    Random random(2);
    const float one = 1.0f;
    // Neighbouring floats have no value between them, so each draw must land on an end, and 1000
    // draws are enough to see both.
    const float nextToOne = std::nextafter(1.0f, 2.0f);
    const float tiny = std::nextafter(0.0f, 1.0f);
    int ones = 0;
    int nexts = 0;
    int zeros = 0;
    int tinies = 0;
    for (int i = 0; i < 1000; ++i) {
        const float value = random.range(one, nextToOne);
        ASSERT_TRUE(value == one || value == nextToOne) << value;
        (value == one ? ones : nexts)++;
        const float small = random.range(0.0f, tiny);
        ASSERT_TRUE(small == 0.0f || small == tiny) << small;
        (small == 0.0f ? zeros : tinies)++;

        const float general = random.range(-3.0f, 7.0f);
        ASSERT_GE(general, -3.0f);
        ASSERT_LE(general, 7.0f);
        // The width, twice FLT_MAX, would overflow to infinity in float.
        const float huge = random.range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(huge));
        const float unit = random.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    EXPECT_GT(ones, 0);
    EXPECT_GT(nexts, 0);
    EXPECT_GT(zeros, 0);
    EXPECT_GT(tinies, 0);
    EXPECT_EQ(random.range(2.0f, 2.0f), 2.0f);
    const float reversed = random.range(7.0f, -3.0f);
    EXPECT_GE(reversed, -3.0f);
    EXPECT_LE(reversed, 7.0f);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 1000; ++i) {
        // Mixing the kinds of draw also shows that both generators advance equally with each kind.
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
        ASSERT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
        ASSERT_EQ(a.value(), b.value());
        ASSERT_EQ(a.insideUnitSphere(), b.insideUnitSphere());
    }
    a.seed(7);
    b.seed(7);
    EXPECT_EQ(a.range(0, 1 << 30), b.range(0, 1 << 30));
    // Pinned: the draws are computed from mt19937's standard output, the same on every
    // platform (its first output for the default seed is 3499211612).
    EXPECT_EQ(Random().range(0, 100), 81);
}

TEST(RandomTest, InsideUnitSphereStaysInsideAndFillsIt) {
    Random random(3);
    int farOut = 0;
    int negativeX = 0;
    for (int i = 0; i < 10000; ++i) {
        const vec3 point = random.insideUnitSphere();
        // 1 - 0.9^3 = 0.271. A radius drawn evenly would put only 10% of the points out there.
        ASSERT_LE(glm::length(point), 1.0f);
        farOut += glm::length(point) > 0.9f;
        negativeX += point.x < 0.0f;
    }
    // Uniform in the ball: 27.1% of its volume lies beyond radius 0.9, half of it at x < 0.
    EXPECT_NEAR(farOut / 10000.0, 0.271, 0.03);
    EXPECT_NEAR(negativeX / 10000.0, 0.5, 0.03);
}

}  // namespace
}  // namespace lurk
