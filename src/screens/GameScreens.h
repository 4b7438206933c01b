#pragma once
// The game's own screens as start-up asks for them: the program makes one and
// hands it to gameMain. It remembers the arcade session it made, so that every
// state it starts is handed the same context.
#include "screens/ScreenSet.h"

class GameScreens : public ScreenSet {
public:
    std::unique_ptr<ArcadeScreens> makeArcadeScreens(PlayerFileWriter& files) override;
    void prepareFirstState(const ScreenContext& game, bool firstStart) override;
    std::unique_ptr<GameState> makeFirstState(const ScreenContext& game, bool firstStart) override;
    // What a state started in the game is handed: what the game hands and, in
    // the arcade edition, the session made for it (which the game owns).
    ScreenContext context(const ScreenContext& game) const;

private:
    ArcadeSession* arcade_ = nullptr;
};
