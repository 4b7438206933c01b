#pragma once
// The game's own screens as start-up asks for them: the program makes one and
// hands it to gameMain. It remembers the arcade session it made, so that every
// state it starts is handed the same context.
#include "core/ScreenSet.h"
#include "screens/ScreenContext.h"

class GameScreens : public ScreenSet {
public:
    std::unique_ptr<ArcadeScreens> makeArcadeScreens(Game& game) override;
    void prepareFirstState(Game& game, bool firstStart) override;
    std::unique_ptr<GameState> makeFirstState(Game& game, bool firstStart) override;
    // What a state started in game is handed: the game and, in the arcade
    // edition, the session made for it (which the game owns).
    ScreenContext context(Game& game) const;

private:
    ArcadeSession* arcade_ = nullptr;
};
