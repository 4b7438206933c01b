// A window that grows shows its pictures as sharp as a game started at the new
// size: a large picture kept at a reduced size while the window was small is
// decoded again once it is drawn larger than it is kept.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/TextureCache.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/platform_env.h"

namespace {

// The menu scene's large pictures.
const char* const kPictures[] = {"menu/background.png", "menu/foreground.png", "world/environment.png",
                                 "world/clouds.png"};

using Reductions = std::map<std::string, int>;

// The reduction each picture is kept at on the main page, a while after the
// menu came up in a window of startW x startH grown to endW x endH (the same
// size: never resized). The largest pictures are used, so the pictures are
// drawn at less than half their size in the small window.
Reductions menuReductions(int startW, int startH, int endW, int endH)
{
    E2EHarness run;
    run.setWindowSize(startW, startH);
    run.useMachineAssetSet();
    testsupport::writeFile(run.userRoot() + "/xq_persistence/linux/renderer.xml",
                           "<Persistence pixel4096=\"1\" maxTextureSize4096=\"1\" ram4096=\"1\" />\n");
    menurun::skipFirstStart(run);
    const uint64_t grown = menurun::kMenuUpMs + 500;
    if (endW != startW || endH != startH)
        run.resize(grown, endW, endH);
    Reductions kept;
    run.at(grown + 1000, [&kept] {
        for (const char* picture : kPictures)
            kept[picture] = getTexture(picture, "gfx/")->reduction();
    });
    run.quitAt(grown + 1100);
    EXPECT_EQ(0, run.run());
    return kept;
}

TEST(SharpAfterGrowth, AGrownWindowKeepsThePicturesAsAFreshStartAtItsSize)
{
    const struct {
        int w, h;
    } grownTo[] = {{1400, 933}, {2560, 1440}};
    const Reductions small = menuReductions(960, 640, 960, 640);
    ASSERT_EQ(small.at("menu/background.png"), 2) << "the backdrop is kept at half size in the small window";
    for (const auto& size : grownTo) {
        const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
        const Reductions fresh = menuReductions(size.w, size.h, size.w, size.h);
        const Reductions grown = menuReductions(960, 640, size.w, size.h);
        EXPECT_EQ(grown, fresh) << "grown from 960x640 to " << name;
    }
}

} // namespace
