/*
 * Tests two independent 15-bit random generators. A fixed test seed gives each its own fixed
 * sequence even when draws are interleaved. All-ones seeds keep every result in 0..0x7FFF over
 * 100000 draws, and a chosen seed gives known values.
 */
#include <gtest/gtest.h>

#include "core/Random.h"

namespace {

TEST(Random, BothGeneratorsFollowTheirSequencesIndependently)
{
    seedRandomForTests();
    // Interleaved draws: neither generator disturbs the other.
    const int32_t crt[] = {41, 18467, 6334, 26500, 19169};
    const int32_t kit[] = {12, 30469, 16649, 6471, 27301};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(crtRand(), crt[i]) << i;
        EXPECT_EQ(kitRand(), kit[i]) << i;
    }
    seedRandomForTests();
    EXPECT_EQ(crtRand(), 41);
    EXPECT_EQ(kitRand(), 12);
}

TEST(Random, ResultsStayInFifteenBitsAcrossWrapAround)
{
    seedRandomForTests(0xFFFFFFFFu, 0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        const int32_t a = crtRand();
        const int32_t b = kitRand();
        ASSERT_GE(a, 0);
        ASSERT_LE(a, 0x7FFF);
        ASSERT_GE(b, 0);
        ASSERT_LE(b, 0x7FFF);
    }
    seedRandomForTests(12345, 0);
    EXPECT_EQ(crtRand(), 7584);
    EXPECT_EQ(crtRand(), 19164);
    // Restores the default test seeds, so later tests do not inherit this test's generator state.
    seedRandomForTests();
}

} // namespace
