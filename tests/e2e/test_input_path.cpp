// Keys a player presses reach the game's input queries on the right ticks,
// through the real event path: SDL events, the platform's keyboard, the key map
// shipped for Linux and the input manager, inside the main loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "core/GameState.h"
#include "core/InputManager.h"
#include "game/Game.h"
#include "support/E2EHarness.h"

namespace {

struct TickInput {
    uint64_t tick;
    double steering;
    bool jump;
    bool confirm;
    bool back;
};

// A state that reads the input once per update, as the level and menus do.
class RecordingState : public GameState {
public:
    explicit RecordingState(std::vector<TickInput>& out) : GameState(MENU), out_(out) {}
    void update() override
    {
        InputManager& input = Game::instance()->inputManager();
        out_.push_back({tick_++, input.steering(), input.jumpRequested(), input.confirmPressed(), input.backPressed()});
    }
    void render(const DrawContext&) override {}

private:
    std::vector<TickInput>& out_;
    uint64_t tick_ = 0;
};

const TickInput* at(const std::vector<TickInput>& ticks, uint64_t tick)
{
    return tick < ticks.size() ? &ticks[tick] : nullptr;
}

TEST(InputPath, KeysBecomeSteeringJumpConfirmAndBackOnTheirTicks)
{
    E2EHarness run;
    std::vector<TickInput> ticks;
    const uint64_t start = 300;   // the recording state's first update follows soon after
    run.at(start, [&] { Game::instance()->changeState(std::make_unique<RecordingState>(ticks)); });
    // Times are in the middle of ticks, counted from the state change.
    auto t = [&](int tick) { return start + 34 + 33 * static_cast<uint64_t>(tick) + 16; };
    run.keyDown(t(5), SDL_SCANCODE_RIGHT);
    run.keyUp(t(15), SDL_SCANCODE_RIGHT);
    run.keyDown(t(20), SDL_SCANCODE_A);
    run.keyUp(t(25), SDL_SCANCODE_A);
    run.keyTap(t(30), SDL_SCANCODE_SPACE, 33);
    run.keyTap(t(40), SDL_SCANCODE_RETURN, 33);
    run.keyTap(t(50), SDL_SCANCODE_ESCAPE, 33);
    run.quitAt(t(60));
    EXPECT_EQ(0, run.run());
    ASSERT_GE(ticks.size(), 58u);

    auto steeringAt = [&](int tick) { return at(ticks, static_cast<uint64_t>(tick))->steering; };
    EXPECT_EQ(0.0, steeringAt(5));
    EXPECT_GT(steeringAt(6), 0.0);
    EXPECT_GT(steeringAt(15), 0.0);
    EXPECT_EQ(0.0, steeringAt(17));
    EXPECT_LT(steeringAt(22), 0.0);
    EXPECT_EQ(0.0, steeringAt(27));

    auto ticksWhere = [&](bool TickInput::*field) {
        std::vector<uint64_t> found;
        for (const TickInput& in : ticks)
            if (in.*field)
                found.push_back(in.tick);
        return found;
    };
    // Space and Return each stay down over two ticks: the crowd jumps while a jump
    // key is held; confirm (Space or Return in menus) and back count once per press.
    EXPECT_EQ((std::vector<uint64_t>{31, 32, 41, 42}), ticksWhere(&TickInput::jump));
    EXPECT_EQ((std::vector<uint64_t>{31, 41}), ticksWhere(&TickInput::confirm));
    EXPECT_EQ(std::vector<uint64_t>{51}, ticksWhere(&TickInput::back));
}

} // namespace
