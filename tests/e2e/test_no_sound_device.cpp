// A machine without a sound device: the game plays on without sound, tells
// the player so once in the window, and writes nothing on the terminal unless
// debug output is asked for (QUORBLE_DEBUG=1); then SDL's and ALSA's lines
// come through it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/Game.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace {

// Standard error written into a file while it lives, then put back.
class CapturedStderr {
public:
    explicit CapturedStderr(const std::string& path) : path_(path)
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (FILE* file = std::fopen(path.c_str(), "w")) {
            dup2(fileno(file), STDERR_FILENO);
            std::fclose(file);
        }
    }
    ~CapturedStderr() { restore(); }
    // What was written; standard error is the terminal's again.
    std::string text()
    {
        restore();
        return testsupport::readFile(path_);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

} // namespace

TEST(NoSoundDevice, TheWindowTellsOnceAndTheTerminalStaysQuietUnlessDebugIsAsked)
{
    const struct {
        const char* name;
        const char* driver;
        bool debug;
        const char* debugSays;   // a line debug output shows
    } cases[] = {
        {"a driver SDL does not have", "quorble-no-such-driver", false, nullptr},
        // SDL's ALSA driver on a device ALSA does not know (ALSA prints its own
        // lines for that), on any machine.
        {"an ALSA device that is not there", "alsa", false, nullptr},
        {"the same with debug output", "alsa", true, "Can not open audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedEnv env;
        env.set("SDL_AUDIODRIVER", c.driver);
        env.set("AUDIODEV", "quorble_no_such_device");
        if (c.debug)
            env.set("QUORBLE_DEBUG", "1");
        else
            env.unset("QUORBLE_DEBUG");
        E2EHarness run;
        run.debugFromEnvironment();
        menurun::skipFirstStart(run);
        run.setWindowSize(480, 320);
        int shown = 0;              // times the banner came up with the text
        int framesWithText = 0;     // frames that showed it
        int framesSinceFirst = 0;   // frames from its first on
        int32_t lastCounter = 0;
        bool quitAsked = false;
        run.everyFrame([&] {
            const Game* game = Game::existing();
            if (!game)
                return;
            const int32_t counter = game->banner().counter;
            const bool ours = counter > 0 && game->banner().text
                              && std::string(game->banner().text) == Game::kNoSoundDeviceText;
            if (ours && counter > lastCounter)
                ++shown;
            framesWithText += ours ? 1 : 0;
            framesSinceFirst += shown > 0 ? 1 : 0;
            // Half a second after it came up (the sound is first tried as
            // the first music is decoded, whenever that is done).
            if (counter == Game::kBannerFrames - 15 && game->banner().text
                && std::string(game->banner().text) == Game::kNoSoundDeviceText)
                E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/no_sound_device_banner_" + c.driver
                                      + (c.debug ? "_debug" : "") + ".png");
            lastCounter = counter;
            // Ends once the level's sounds have tried the device again and the
            // banner has been gone for a second.
            if (!quitAsked && run.now() > 9500 && shown > 0 && framesSinceFirst > framesWithText + 30) {
                quitAsked = true;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        // The banner has long gone when a level's sounds try the device again.
        run.at(6500, [] { E2EHarness::enterPackLevel(0, 0); });
        for (uint64_t ms = 7500; ms < 9000; ms += 300)
            run.keyTap(ms, SDL_SCANCODE_SPACE);
        run.quitAt(30000);   // whatever happened
        testsupport::TempDir folder;
        CapturedStderr captured(folder.path() + "/stderr.txt");
        const int code = run.run();
        const std::string terminal = captured.text();
        EXPECT_EQ(code, 0);
        EXPECT_EQ(shown, 1) << "told once";
        // Up for its few seconds, then gone for good.
        EXPECT_LE(framesWithText, Game::kBannerFrames);
        EXPECT_GT(framesSinceFirst, framesWithText + 30) << "seen to go";
        if (c.debug) {
            EXPECT_NE(terminal.find(c.debugSays), std::string::npos) << terminal;
            EXPECT_NE(terminal.find("ALSA lib "), std::string::npos) << "ALSA's lines, through the debug output:\n"
                                                                    << terminal;
        } else {
            EXPECT_EQ(terminal, "") << "nothing on the terminal";
        }
    }
}
