#include "screens/MenuState.h"

#include "core/Game.h"

MenuState::MenuState() : GameState(MENU), menu(*Game::instance()) {}
