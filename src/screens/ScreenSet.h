#pragma once
// What start-up asks of the screens: the state the game opens with and, in the
// arcade edition, the arcade's screens. The screens implement this face
// (screens/GameScreens.h) and the program hands it to gameMain, so that start-up
// (and a test) can run the game with another set.
#include <memory>

#include "screens/ScreenContext.h"

class ArcadeScreens;
class GameState;
class PlayerFileWriter;

class ScreenSet {
public:
    virtual ~ScreenSet() = default;
    // The arcade table, score counter and name entry of one run of the main loop:
    // the table is loaded and the counter reset. Deleting them files an open name
    // entry's run and saves the table, through files (which outlives them). Asked
    // for in the arcade edition only, before the first state.
    virtual std::unique_ptr<ArcadeScreens> makeArcadeScreens(PlayerFileWriter& files) = 0;
    // Called while the splash is up, once the player's progress is known: may
    // start decoding the large pictures the first state draws first, so that
    // they are ready, or nearly, when it draws.
    virtual void prepareFirstState(const ScreenContext& /*game*/, bool /*firstStart*/) {}
    // The intro at a player's first start, else the menu. The game hands what
    // its states are handed (without an arcade session: the set adds its own).
    virtual std::unique_ptr<GameState> makeFirstState(const ScreenContext& game, bool firstStart) = 0;
};
