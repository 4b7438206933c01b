#include "support/MenuRun.h"

#include <filesystem>
#include <fstream>

#include "game/Game.h"
#include "screens/Menu.h"
#include "support/E2EHarness.h"

namespace menurun {

void skipFirstStart(const E2EHarness& run)
{
    skipFirstStart(run.userRoot());
}

void skipFirstStart(const std::string& userRoot)
{
    const std::string folder = userRoot + "/xml/persistence";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/persistence.xml")
        << "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" persistence_version=\"1\" "
           "game_started=\"1\" /></QuorblePersistence>\n";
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

} // namespace menurun
