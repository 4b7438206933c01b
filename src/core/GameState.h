#pragma once
// The game is always in exactly one state: in a level, in the menu or in the intro.

class SoundManager;

class GameState {
public:
    enum Type { INGAME = 1, MENU = 3, INTRO = 6 };
    explicit GameState(int type) : type(type) {}
    virtual ~GameState() = default;
    virtual void update() = 0;
    virtual void render() = 0;

    const int type;
};
