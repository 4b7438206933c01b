// The front picture's alpha over its fade, computed in double precision and
// truncated as the renderer receives it.
#include <gtest/gtest.h>

#include "screens/Intro.h"

TEST(IntroFade, AlphaFallsFromNearlyOpaqueToNearlyClear)
{
    const struct {
        int fade;
        int alpha;
    } cases[] = {{0, 254}, {1, 252}, {2, 249}, {50, 127}, {98, 5}, {99, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.alpha, Intro::fadeAlpha(c.fade)) << "fade " << c.fade;
}
