#pragma once
// What start-up asks of the screens: the state the game opens with and, in the
// arcade edition, the arcade's screens. Core knows no concrete state or screen;
// the screens implement this face (screens/GameScreens.h) and the program hands
// it to gameMain, so core includes nothing of the screens.
#include <memory>

class ArcadeScreens;
class Game;
class GameState;

class ScreenSet {
public:
    virtual ~ScreenSet() = default;
    // The arcade table, score counter and name entry of one run of the main loop:
    // the table is loaded and the counter reset. Deleting them files an open name
    // entry's run and saves the table. Asked for in the arcade edition only,
    // before the first state.
    virtual std::unique_ptr<ArcadeScreens> makeArcadeScreens(Game& game) = 0;
    // Called while the splash is up, once the player's progress is known: may
    // start decoding the large pictures the first state draws first, so that
    // they are ready, or nearly, when it draws.
    virtual void prepareFirstState(Game&, bool /*firstStart*/) {}
    // The intro at a player's first start, else the menu.
    virtual std::unique_ptr<GameState> makeFirstState(Game& game, bool firstStart) = 0;
};
