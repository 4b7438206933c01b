#pragma once
// What the game's states and their screens are handed of the running game: the
// game itself and, in the arcade edition, the arcade session (null otherwise).
// A state hands the same context on to the states it starts. The arcade session
// lives as long as the main loop runs; after that no state is updated or drawn.
class ArcadeSession;
class Game;

struct ScreenContext {
    Game& game;
    ArcadeSession* arcade = nullptr;
};
