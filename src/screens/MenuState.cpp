/*
 * Sets up the front-end menu state and the entries a level returns through: each makes a new
 * MenuState, has the engine put it in place of the current state, then switches its menu to a
 * page.
 */
#include "screens/MenuState.h"

#include "core/Engine.h"

MenuState::MenuState(const ScreenContext& context) : GameState(MENU), menu(context) {}

std::unique_ptr<GameState> MenuState::onScreenSizeChanged()
{
    menu.layOutAgain();
    return nullptr;
}

void MenuState::enterMapSelect(const ScreenContext& context, MapPack* pack)
{
    MenuState* state = context.game.changeState(std::make_unique<MenuState>(context));
    context.play.choosePack(pack);   // after the main page, which may choose the first pack
    state->menu.switchMenu(MenuPage::MapSelect);
}

void MenuState::enterMapPacks(const ScreenContext& context)
{
    context.game.changeState(std::make_unique<MenuState>(context))->menu.switchMenu(MenuPage::MapPack);
}
