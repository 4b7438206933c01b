// Keys and pointer as a desktop player uses them: the back key answers the quit
// question, a press held from play does nothing on the screens that follow, and
// the input method chosen on the options page is the one in force after a restart.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/DrawScale.h"
#include "core/GameState.h"
#include "core/InputManager.h"
#include "core/UIBox.h"
#include "game/Game.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "level/TutorialBox.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "screens/MenuPage.h"
#include "screens/OptionsPage.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/VirtualPad.h"
#include "support/platform_env.h"

namespace {

using menurun::kMenuUpMs;

struct Seen {
    int state = -1;
    int page = -1;
    bool question = false;   // the quit question is up
    bool running = false;
};

Seen seenNow()
{
    Seen s;
    Game* game = Game::existing();
    if (!game)
        return s;
    s.running = game->isRunning();
    s.state = game->currentState() ? game->currentState()->type : -1;
    if (Menu* menu = game->currentMenu())
        s.page = menu->pageId();
    s.question = dynamic_cast<QuestionBox*>(game->currentPopup()) != nullptr;
    return s;
}

TEST(DesktopKeys, TheBackKeyOnTheQuitQuestionAnswersNoAndTheGameRunsOn)
{
    for (const int back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}) {
        E2EHarness run;
        menurun::skipFirstStart(run);
        std::vector<Seen> seen;
        auto look = [&](uint64_t ms) { run.at(ms, [&] { seen.push_back(seenNow()); }); };
        run.keyTap(kMenuUpMs + 100, back);   // asks
        look(kMenuUpMs + 400);
        run.keyTap(kMenuUpMs + 500, back);   // answers no
        look(kMenuUpMs + 800);
        look(kMenuUpMs + 2000);
        run.keyTap(kMenuUpMs + 2100, back);  // asks again: the game is still there
        look(kMenuUpMs + 2400);
        run.quitAt(kMenuUpMs + 2500);
        ASSERT_EQ(0, run.run());
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_TRUE(seen[0].question) << back;
        for (const size_t i : {1u, 2u}) {
            EXPECT_FALSE(seen[i].question) << back << " at look " << i;
            EXPECT_TRUE(seen[i].running) << back;
            EXPECT_EQ(seen[i].page, MenuPage::Main) << back;
        }
        EXPECT_TRUE(seen[3].question) << back;
    }
}

// The centre of a button on the screen, in window pixels.
SDL_Point centreOf(const Button& button)
{
    const double scale = drawscale::interfaceScale();
    const Vector2 at = button.body->getPosition();
    const Vector2 size = button.body->getSize();
    return SDL_Point{static_cast<int>((at.x + size.x / 2) * scale), static_cast<int>((at.y + size.y / 2) * scale)};
}

// Every creature of the running level dies at once: the level fails.
// The options page's finger button: its picture is the options sheet's third
// square (source x 128).
bool isFingerButton(const Button& button)
{
    return dynamic_cast<const OptionsButton*>(&button) && button.texture == Drawable::loadImage("optionbuttons", "menu")
           && button.sourceOrigin.x == 128;
}

void killTheCrowd()
{
    if (Map* map = Game::instance()->currentMap())
        for (auto& creature : map->creatures)
            creature->die();
}

const IngameOverlay* overlayNow()
{
    Game* game = Game::existing();
    auto* state = game ? dynamic_cast<IngameState*>(game->currentState()) : nullptr;
    return state ? &state->overlay : nullptr;
}

// Watches the level-end screen: from when it first shows, how long it stays.
struct LevelEndWatch {
    uint64_t shownFrom = 0, shownUntil = 0;
    const IngameOverlay* overlay = nullptr;

    void watch(E2EHarness& run)
    {
        run.everyYield([this](uint64_t t) {
            const IngameOverlay* now = overlayNow();
            const bool levelEnd = now && now->isShown() && now->kind == overlaykind::LevelEnd;
            if (levelEnd && !overlay) {
                overlay = now;
                shownFrom = t;
            }
            if (overlay && now == overlay && levelEnd)
                shownUntil = t;
        });
    }
};

// Where the failed level's end screen shows its first button (the focused one).
SDL_Point firstLevelEndButton()
{
    E2EHarness run;
    menurun::skipFirstStart(run);
    run.startPackLevel(kMenuUpMs, 0, 0);
    run.keyTap(kMenuUpMs + 300, SDL_SCANCODE_RETURN);   // the hint box
    run.at(kMenuUpMs + 1500, killTheCrowd);
    SDL_Point centre{-1, -1};
    run.everyYield([&](uint64_t) {
        const IngameOverlay* overlay = overlayNow();
        if (centre.x < 0 && overlay && overlay->isShown() && overlay->kind == overlaykind::LevelEnd &&
            !overlay->buttons.empty())
            centre = centreOf(*overlay->buttons.front());
    });
    run.quitAt(kMenuUpMs + 4000);
    EXPECT_EQ(0, run.run());
    return centre;
}

TEST(DesktopKeys, APressHeldFromPlayDoesNothingOnTheLevelEndScreen)
{
    // Space (jump and confirm), Return (confirm) and the left mouse button
    // pressed where the screen's first button comes up, each held from play
    // through the failed level's end and let go there.
    const SDL_Point button = firstLevelEndButton();
    ASSERT_GE(button.x, 0);
    enum class Held { Space, Return, Mouse };
    for (const Held held : {Held::Space, Held::Return, Held::Mouse}) {
        const int which = static_cast<int>(held);
        E2EHarness run;
        menurun::skipFirstStart(run);
        run.startPackLevel(kMenuUpMs, 0, 0);
        run.keyTap(kMenuUpMs + 300, SDL_SCANCODE_RETURN);   // the hint box
        LevelEndWatch levelEnd;
        levelEnd.watch(run);
        const uint64_t die = kMenuUpMs + 1500;
        const int key = held == Held::Space ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN;
        if (held == Held::Mouse) {
            run.mouseDown(die - 200, button.x, button.y);
            run.mouseUp(die + 700, button.x, button.y);
        } else {
            run.keyDown(die - 200, key);
            run.keyUp(die + 700, key);
        }
        run.at(die, killTheCrowd);
        run.at(die + 2600, [which] {
            E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/level_end_after_held_press_" +
                                  std::to_string(which) + ".png");
        });
        run.quitAt(die + 2700);
        ASSERT_EQ(0, run.run());
        ASSERT_NE(levelEnd.overlay, nullptr) << which;
        EXPECT_GE(levelEnd.shownUntil - levelEnd.shownFrom, 2000u)
            << which << ": the result stays up; the held press neither restarted nor left the level";
    }
}

// The level info closed by a click leaves no latch behind (a confirm would):
// a confirm then held through the level's end (a key, or the pad's A, which
// counts as pressed for as long as it is down) still presses nothing on the
// level-end screen, and a fresh press after letting go does.
TEST(DesktopKeys, AConfirmHeldAsALevelEndsAfterTheInfoWasClickedAwayActsOnlyWhenPressedAgain)
{
    enum class Held { Space, PadA };
    for (const Held held : {Held::Space, Held::PadA}) {
        const char* name = held == Held::Space ? "Space" : "the pad's A";
        E2EHarness run;
        menurun::skipFirstStart(run);
        std::unique_ptr<VirtualPad> pad;
        bool gameSeen = false;
        run.at(1, [&pad] { pad = std::make_unique<VirtualPad>(); });
        run.everyYield([&](uint64_t) {
            gameSeen = gameSeen || Game::existing();
            if (gameSeen && !Game::existing())
                pad.reset();   // the pad goes before the platform does
        });
        auto confirm = [&run, &pad, held](uint64_t ms, bool down) {
            if (held == Held::Space)
                run.at(ms, [down] { testsupport::pushKey(SDL_SCANCODE_SPACE, down); });
            else
                run.at(ms, [&pad, down] {
                    if (pad)
                        pad->button(SDL_CONTROLLER_BUTTON_A, down);
                });
        };
        // The second map as the map page starts it: with its level info (and no hint box).
        run.at(kMenuUpMs, [] {
            Game* game = Game::instance();
            MapPack* pack = game->progress->mapPacks.packs.front().get();
            game->play.choosePack(pack);
            game->play.chooseMap(1);
            IngameState::start(E2EHarness::screenContext(), MapData(*pack->loadMaps(false)[1]), false);
        });
        bool infoShown = false, infoClosed = false;
        run.at(kMenuUpMs + 300, [&run, &infoShown] {
            const IngameOverlay* info = overlayNow();
            infoShown = info && info->isShown() && info->kind == overlaykind::LevelInfo && !info->buttons.empty();
            if (!infoShown)
                return;
            const SDL_Point play = centreOf(*info->buttons.front());
            run.mouseDown(kMenuUpMs + 301, play.x, play.y);
            run.mouseUp(kMenuUpMs + 350, play.x, play.y);
        });
        run.at(kMenuUpMs + 600, [&] {
            Map* map = Game::instance()->currentMap();
            infoClosed = overlayNow() && !overlayNow()->isShown() && map &&
                         !(map->tutorialBox && map->tutorialBox->isActive());
        });
        const uint64_t die = kMenuUpMs + 1500;
        confirm(die - 200, true);
        run.at(die, killTheCrowd);
        auto levelEndUp = [] {
            const IngameOverlay* overlay = overlayNow();
            return overlay && overlay->isShown() && overlay->kind == overlaykind::LevelEnd;
        };
        bool upWhileHeld = false, upAfterRelease = false, upAfterFreshPress = true;
        run.at(die + 1400, [&] { upWhileHeld = levelEndUp(); });
        confirm(die + 1500, false);
        run.at(die + 1800, [&] { upAfterRelease = levelEndUp(); });
        // A fresh press once every line has been shown for a moment.
        confirm(die + 3200, true);
        confirm(die + 3300, false);
        run.at(die + 3900, [&] { upAfterFreshPress = levelEndUp(); });
        run.quitAt(die + 4000);
        ASSERT_EQ(0, run.run());
        ASSERT_TRUE(infoShown) << name;
        ASSERT_TRUE(infoClosed) << name << ": the click closed the level info and the level runs";
        EXPECT_TRUE(upWhileHeld) << name << ": the held confirm pressed a button of the level-end screen";
        EXPECT_TRUE(upAfterRelease) << name;
        EXPECT_FALSE(upAfterFreshPress) << name << ": a fresh confirm presses the focused button";
    }
}

TEST(DesktopKeys, FingerChosenOnTheOptionsPageIsInForceAfterARestart)
{
    E2EHarness run;
    menurun::skipFirstStart(run);
    run.setWindowSize(480, 320);
    // Choose finger on the options page by clicking its button.
    run.at(kMenuUpMs, [] { menurun::openPage(MenuPage::Options); });
    run.at(kMenuUpMs + 300, [&run] {
        Menu* menu = menurun::shownMenu();
        ASSERT_NE(menu, nullptr);
        for (auto& item : menu->page()->buttons) {
            if (isFingerButton(*item)) {
                const SDL_Point p = centreOf(*item);
                run.mouseDown(kMenuUpMs + 301, p.x, p.y);
                run.mouseUp(kMenuUpMs + 350, p.x, p.y);
            }
        }
    });
    int chosen = -1;
    run.at(kMenuUpMs + 700, [&] { chosen = Game::instance()->inputManager().method; });
    run.quitAt(kMenuUpMs + 800);
    ASSERT_EQ(0, run.run());
    ASSERT_EQ(chosen, InputMethodFinger);

    // The next start: finger is in force and the options page shows it.
    int method = -1;
    bool fingerChecked = false;
    run.at(kMenuUpMs, [&] {
        method = Game::instance()->inputManager().method;
        menurun::openPage(MenuPage::Options);
    });
    run.at(kMenuUpMs + 300, [&] {
        for (auto& item : menurun::shownMenu()->page()->buttons)
            if (auto* option = dynamic_cast<OptionsButton*>(item.get()))
                if (isFingerButton(*item))
                    fingerChecked = option->checked;
    });
    // In a level a drag to the right steers the crowd to the right.
    run.startPackLevel(kMenuUpMs + 500, 0, 0);
    run.keyTap(kMenuUpMs + 800, SDL_SCANCODE_RETURN);   // the hint box
    double startX = 0, endX = 0;
    auto crowdX = [] {
        double sum = 0;
        Map* map = Game::instance()->currentMap();
        if (!map || map->creatures.empty())
            return 0.0;
        for (auto& creature : map->creatures)
            sum += creature->position.x;
        return sum / map->creatures.size();
    };
    run.at(kMenuUpMs + 1200, [&] { startX = crowdX(); });
    run.mouseDown(kMenuUpMs + 1250, 200, 160);
    run.mouseMove(kMenuUpMs + 1300, 240, 160);
    run.mouseMove(kMenuUpMs + 1350, 300, 160);
    run.at(kMenuUpMs + 3200, [&] { endX = crowdX(); });
    run.mouseUp(kMenuUpMs + 3250, 300, 160);
    run.quitAt(kMenuUpMs + 3300);
    ASSERT_EQ(0, run.run());
    EXPECT_EQ(method, InputMethodFinger);
    EXPECT_TRUE(fingerChecked) << "the options page shows the method in force";
    EXPECT_GT(endX, startX + 40) << "the drag steered the crowd";
}

} // namespace
