/*
 * Helpers for the menu's end-to-end tests. One writes a persistence file marking the game as
 * started before, and one flips the first-start flag in memory only. Others reach the running
 * game's menu, or click the add button and type into its prompt through the harness's timed input.
 */
#include "support/MenuRun.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "game/Game.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"
#include "support/E2EHarness.h"

namespace menurun {

void skipFirstStart(const E2EHarness& run)
{
    skipFirstStart(run.userRoot());
}

void skipFirstStart(const std::string& userRoot)
{
    // The folder is created first because ofstream does not create directories. Any earlier file
    // is overwritten.
    const std::string folder = userRoot + "/xml/persistence";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/persistence.xml")
        << "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" persistence_version=\"1\" "
           "game_started=\"1\" /></QuorblePersistence>\n";
}

void treatAsFirstStart(PlayerProgress& progress, bool first)
{
    PlayerProgress::Statistics statistics = progress.statistics();
    statistics.first_start = first;
    progress.restoreStatistics(statistics);
}

Menu* shownMenu()
{
    Game* game = Game::existing();
    return game ? game->currentMenu() : nullptr;
}

void openPage(int32_t page)
{
    if (Menu* menu = shownMenu())
        menu->switchMenu(page);
}

void typeIntoAddPrompt(E2EHarness& run, uint64_t ms, const std::string& text)
{
    // 960 x 640: the menu's unit is 2 pixels; the add button is at (376, 320 - 84), 64 units wide.
    constexpr int kAddX = (376 + 32) * 2, kAddY = (320 - 84 + 32) * 2;
    run.mouseDown(ms, kAddX, kAddY);
    // The release comes 66 ms later, which is two 33 ms steps.
    run.mouseUp(ms + 66, kAddX, kAddY);
    run.typeText(ms + 400, text);
    run.keyTap(ms + 700, SDL_SCANCODE_RETURN);
}

} // namespace menurun
