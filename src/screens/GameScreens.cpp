#include "screens/GameScreens.h"

#include "core/Engine.h"
#include "screens/ArcadeSession.h"
#include "screens/IntroState.h"
#include "screens/MenuBackground.h"
#include "screens/MenuState.h"

std::unique_ptr<ArcadeScreens> GameScreens::makeArcadeScreens(PlayerFileWriter& files)
{
    auto session = std::make_unique<ArcadeSession>(files);
    arcade_ = session.get();
    return session;
}

void GameScreens::prepareFirstState(const ScreenContext& game, bool firstStart)
{
    // The intro clears the texture cache as it starts: only the menu's scene.
    if (!firstStart)
        MenuBackground::decodeAhead(game.game.longSide(), game.game.shortSide());
}

std::unique_ptr<GameState> GameScreens::makeFirstState(const ScreenContext& game, bool firstStart)
{
    if (firstStart)
        return std::make_unique<IntroState>(context(game));
    return std::make_unique<MenuState>(context(game));
}

ScreenContext GameScreens::context(const ScreenContext& game) const
{
    // Each arcade run makes its session before its first state.
    ScreenContext handed = game;
    handed.arcade = game.game.arcadeMode() ? arcade_ : nullptr;
    return handed;
}
