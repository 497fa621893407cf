/*
 * Tests the random generator in two ways: against pinned numbers, which catch a change in the
 * algorithm or in how draws are derived, and by properties that hold for the seeds used here.
 * Those are repeatable sequences, ranges whose ends are reached, even spread, and the minimum
 * returned for empty or reversed ranges. Seeds are fixed, so a result does not vary from run to
 * run.
 */
#include "engine/Random.h"

#include "RandomSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <set>

namespace {

using engine::Random;

TEST(Random, DrawsTheReferenceGeneratorsSequenceAndThePinnedDraws)
{
    const RandomDraws drawn = DrawRandomSequence();
    const RandomDraws pinned = PinnedRandomSequence();
    EXPECT_EQ(drawn.reference, pinned.reference) << "the generator is not the reference algorithm";
    EXPECT_EQ(drawn.raw, pinned.raw) << "seeding changed";
    EXPECT_EQ(drawn.oreKinds, pinned.oreKinds);
    EXPECT_EQ(drawn.columns, pinned.columns);
    EXPECT_EQ(drawn.offsets, pinned.offsets);
    EXPECT_EQ(drawn.wholeIntRange, pinned.wholeIntRange);
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndReseedingStartsOver)
{
    Random a(7);
    Random b(7);
    Random other(8);
    std::array<uint32_t, 5> first{};
    bool differs = false;
    for (uint32_t& value : first) {
        value = a.Next();
        EXPECT_EQ(value, b.Next());
        // One differing draw among the five is enough; single values of two seeds may coincide.
        differs = differs || value != other.Next();
    }
    EXPECT_TRUE(differs) << "seeds 7 and 8 gave the same draws";
    a.Seed(7);
    for (uint32_t value : first) {
        EXPECT_EQ(a.Next(), value);
    }
}

TEST(Random, IntegerDrawsStayInTheirRangeAndReachBothEnds)
{
    // For a valid range, low and high are the ends that must be reached: exclusive 0..5 gives 0 to
    // 4. For an empty or reversed one both are min, so each draw must equal it.
    struct Case {
        int min;
        int max;
        bool inclusive;
        int low;   // smallest possible draw
        int high;  // largest possible draw
    };
    const Case cases[] = {
        {0, 5, false, 0, 4},
        {-3, 3, false, -3, 2},
        {1, 8, true, 1, 8},
        {8, 14, true, 8, 14},
        {-2, -1, true, -2, -1},
        {5, 5, true, 5, 5},
        {5, 5, false, 5, 5},     // empty: min
        {5, 2, false, 5, 5},     // reversed: min
        {9, 3, true, 9, 9},      // reversed: min
        {INT_MAX - 1, INT_MAX, true, INT_MAX - 1, INT_MAX},
        {INT_MIN, INT_MIN + 2, false, INT_MIN, INT_MIN + 1},
    };
    Random random(3);
    for (const Case& c : cases) {
        std::set<int> seen;
        // The widest range has 8 values, so 400 draws give each about 50 chances to appear.
        for (int i = 0; i < 400; ++i) {
            const int r = c.inclusive ? random.RangeInclusive(c.min, c.max) : random.Range(c.min, c.max);
            ASSERT_GE(r, c.low) << c.min << ".." << c.max;
            ASSERT_LE(r, c.high) << c.min << ".." << c.max;
            seen.insert(r);
        }
        EXPECT_EQ(*seen.begin(), c.low) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.rbegin(), c.high) << c.min << ".." << c.max;
    }
}

TEST(Random, IntegerDrawsAreEvenlySpread)
{
    // Six values of a die: a biased reduction (a plain modulo of a range that does not
    // divide 2^32 would be too small to see here) or a broken generator shows as an
    // uneven count.
    constexpr int DRAWS = 60000;
    std::array<int, 6> counts{};
    Random random(11);
    for (int i = 0; i < DRAWS; ++i) {
        ++counts[static_cast<size_t>(random.RangeInclusive(1, 6) - 1)];
    }
    for (int count : counts) {
        // Each face is due 10000 times and may be off by 5 percent: 9500 to 10500 passes.
        EXPECT_NEAR(count, DRAWS / 6, DRAWS / 6 / 20);
    }
}

TEST(Random, RealDrawsStayInTheirClosedRange)
{
    struct Case {
        float min;
        float max;
    };
    const Case cases[] = {{-0.25f, 0.25f}, {0.0f, 1.0f}, {0.0f, 6.2831855f}, {-1.0f, 1.0f}, {1e-7f, 2e-7f}};
    Random random(5);
    for (const Case& c : cases) {
        // Started at the opposite ends, so the first draw replaces both.
        float low = c.max;
        float high = c.min;
        for (int i = 0; i < 20000; ++i) {
            const float r = random.Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LE(r, c.max);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        const float span = c.max - c.min;
        // Exact ends are too rare to demand of real draws, so coming within 1 percent of the span
        // is enough: for 0..1, a draw below 0.01 and one above 0.99.
        EXPECT_LT(low - c.min, span * 0.01f) << "draws never came near " << c.min;
        EXPECT_LT(c.max - high, span * 0.01f) << "draws never came near " << c.max;
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(random.Range(3.0f, -1.0f), 3.0f) << "a reversed range gives its min";
}

} // namespace
