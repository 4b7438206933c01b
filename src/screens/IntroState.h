#pragma once
#include <memory>

#include "core/GameState.h"
#include "screens/ScreenContext.h"

class Intro;

// The first-start slide show. The intro is built on the state's first update or
// render, so a state replaced before its first step never loads the pictures.
class IntroState : public GameState {
public:
    explicit IntroState(const ScreenContext& context);
    ~IntroState() override;
    void update() override;
    void render(const DrawContext& ctx) override;
    std::optional<std::string> music() const override { return "sfx/bgm/intro.ogg"; }
    // The slide show goes on where it is, laid out for the new size.
    std::unique_ptr<GameState> onScreenSizeChanged() override;

    const ScreenContext context;
    std::unique_ptr<Intro> intro;

private:
    Intro& ensureIntro();
};
