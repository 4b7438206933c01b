// Full screen at the desktop's resolution on a first start with a real window
// (SDL's offscreen driver stands in for a display), and the game's choice
// without the desktop-resolution library.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/s3eExt.h"
#include "platform/s3eSurface.h"
#include "support/E2EHarness.h"
#include "support/platform_env.h"

namespace {

struct WindowSeen {
    bool available = false, fullscreen = false;
    int width = 0, height = 0;
};

// One short first start with a real window; what the window was at the end.
WindowSeen firstStart(E2EHarness& run, std::string& statistics)
{
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSeen seen;
    run.setWindowSize(480, 320);
    run.at(900, [&seen] {
        seen.available = s3eWindowAvailable();
        seen.fullscreen = s3eWindowIsFullscreen();
        seen.width = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
        seen.height = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    });
    run.quitAt(1000);
    EXPECT_EQ(0, run.run());
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    statistics = testsupport::readFile(run.userRoot() + "/xml/persistence/persistence.xml");
    return seen;
}

TEST(DesktopFullscreen, FirstStartWithARealWindowGoesFullScreenAtTheDesktopSize)
{
    E2EHarness run;
    std::string statistics;
    const WindowSeen seen = firstStart(run, statistics);
    ASSERT_TRUE(seen.available) << "a real window";
    EXPECT_TRUE(seen.fullscreen);
    EXPECT_EQ(seen.width, 1024) << "the surface takes the offscreen display's desktop mode";
    EXPECT_EQ(seen.height, 768);
    EXPECT_NE(statistics.find("start_in_fullscreen=\"1\""), std::string::npos) << statistics;
}

TEST(DesktopFullscreen, WithoutTheResolutionLibraryTheWindowStaysAndTheFlagIsCleared)
{
    testsupport::TempDir empty;
    E2EHarness run;
    run.setExtensionFolder(empty.path());
    std::string statistics;
    const WindowSeen seen = firstStart(run, statistics);
    ASSERT_TRUE(seen.available);
    EXPECT_FALSE(seen.fullscreen);
    EXPECT_EQ(seen.width, 480);
    EXPECT_NE(statistics.find("start_in_fullscreen=\"0\""), std::string::npos) << statistics;
    EXPECT_EQ(run.trace().find("error loading extension"), std::string::npos) << run.trace();
}

} // namespace
