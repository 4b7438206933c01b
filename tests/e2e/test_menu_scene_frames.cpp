// The animated menu scene at the size the game opens at, frame by frame: the
// screenshots show the turning rays, the drifting clouds and the scrolling hills.
#include <gtest/gtest.h>

#include <string>

#include "support/E2EHarness.h"
#include "support/MenuRun.h"

namespace {

TEST(MenuSceneFrames, TheSceneMovesFromStepToStep)
{
    E2EHarness run;
    run.setWindowSize(960, 640);
    run.useMachineAssetSet();
    menurun::skipFirstStart(run);
    std::vector<std::vector<uint32_t>> frames;
    const uint64_t times[] = {menurun::kMenuUpMs + 400, menurun::kMenuUpMs + 1400, menurun::kMenuUpMs + 5400};
    int shot = 0;
    for (uint64_t t : times) {
        run.at(t, [&frames, &shot] {
            E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/menu_scene_960x640_" + std::to_string(shot++) + ".png");
            std::vector<uint32_t> pixels;
            int w = 0, h = 0;
            ASSERT_TRUE(E2EHarness::grabFrame(pixels, w, h));
            frames.push_back(std::move(pixels));
        });
    }
    run.quitAt(times[std::size(times) - 1] + 100);
    EXPECT_EQ(0, run.run());
    ASSERT_EQ(frames.size(), std::size(times));
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
}

} // namespace
