// A scene does not keep the large pictures only an earlier scene drew: a level
// lets the menu's backdrop go a second after it starts, and the menu decodes
// it again, at the same size, when it shows it once more.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/GameState.h"
#include "core/TextureCache.h"
#include "game/Game.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"

namespace {

// One picture at a moment of the run.
struct Seen {
    int state = -1;   // the current state's type
    bool waiting = false;
    int reduction = 0;
};

TEST(PicturesLeftBehind, ALevelLetsTheMenusBackdropGoAndTheMenuTakesItBack)
{
    E2EHarness run;
    run.useMachineAssetSet();   // 960 x 640: the "2048/" set, whose backdrop holds megabytes
    menurun::skipFirstStart(run);
    const uint64_t up = menurun::kMenuUpMs;
    const auto look = [](const char* picture, Seen& seen) {
        seen.state = Game::instance()->currentState()->type;
        const gfx::Texture* texture = getTexture(picture, "gfx/");
        seen.waiting = texture->isWaiting();
        seen.reduction = texture->reduction();
    };
    Seen inMenu, inLevel, levelsOwn, backInMenu;
    run.at(up + 50, [&] { look("menu/background.png", inMenu); });
    run.keyTap(up + 100, SDL_SCANCODE_RETURN);   // start: the map packs
    run.keyTap(up + 300, SDL_SCANCODE_RETURN);   // the first pack: its maps
    run.keyTap(up + 500, SDL_SCANCODE_RETURN);   // the first map: the level and its card
    run.at(up + 2500, [&] {
        look("menu/background.png", inLevel);
        look("world/environment.png", levelsOwn);
    });
    run.keyTap(up + 2600, SDL_SCANCODE_ESCAPE);   // from the level's card back to its maps
    run.at(up + 3000, [&] { look("menu/background.png", backInMenu); });
    run.quitAt(up + 3100);
    EXPECT_EQ(0, run.run());

    EXPECT_EQ(inMenu.state, GameState::MENU);
    EXPECT_FALSE(inMenu.waiting);
    EXPECT_EQ(inLevel.state, GameState::INGAME);
    EXPECT_TRUE(inLevel.waiting) << "the level does not draw the menu's backdrop";
    EXPECT_FALSE(levelsOwn.waiting) << "a picture both draw stays";
    EXPECT_EQ(backInMenu.state, GameState::MENU);
    EXPECT_FALSE(backInMenu.waiting) << "decoded again for the menu";
    EXPECT_EQ(backInMenu.reduction, inMenu.reduction) << "as sharp as before";
}

} // namespace
