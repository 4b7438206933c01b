#pragma once
// The game is always in exactly one state: in a level, in the menu or in the intro.
// The engine asks the current state everything that depends on its mode through the
// hooks below, so the engine knows no concrete state.
#include <memory>
#include <optional>
#include <string>

struct DrawContext;

class GameState {
public:
    // Mode numbers seen outside the state classes (tests, the trace of a run).
    enum Type { INGAME = 1, MENU = 3, INTRO = 6 };
    explicit GameState(int type) : type(type) {}
    virtual ~GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual void update() = 0;
    virtual void render(const DrawContext& ctx) = 0;

    // The music started when the state becomes current; nothing keeps what plays.
    virtual std::optional<std::string> music() const { return std::nullopt; }
    // The window changed size (the engine has new metrics). A state that must be
    // built again for the new size returns its replacement; one that lays itself
    // out again in place returns null.
    virtual std::unique_ptr<GameState> onScreenSizeChanged() { return nullptr; }
    // The back key, when no modal box is up.
    virtual void onBack() {}
    // The arcade cabinet's give-up key was pressed in this step (arcade mode only).
    virtual void onArcadeGiveUp() {}
    // Whether a screen over the level (level info, pause, level end) is shown.
    virtual bool overlayShown() const { return false; }

    const int type;
};
