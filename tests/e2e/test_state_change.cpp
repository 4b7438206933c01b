// A state may hand over control from inside its own update - directly or through a
// button it owns - and still finish that update on its own members: the replaced
// state lives until the loop's turn ends. Under the sanitizer build any touch of
// freed memory here fails the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/GameState.h"
#include "game/Game.h"
#include "support/E2EHarness.h"

namespace {

enum class Handover { Direct, OwnButton };

// Each generation replaces itself by the next on its first update, then keeps
// working on its own members (a heap string, a vector, a counter).
class RelayState : public GameState {
public:
    RelayState(std::vector<std::string>& log, Handover how, int generation)
        : GameState(MENU), log_(log), how_(how), generation_(generation),
          name_("relay state of generation " + std::to_string(generation))
    {
        if (how_ == Handover::OwnButton)
            button_ = std::make_unique<Button>("menubutton", "menu", 1, 0, 0, 32, 32, 0.0,
                                               [this] { handOver(); }, 0, 0, true);
    }
    ~RelayState() override { log_.push_back("gone " + std::to_string(generation_)); }

    void update() override
    {
        log_.push_back("update " + std::to_string(generation_));
        if (generation_ < 3 && updates_ == 0) {
            if (button_)
                button_->press();
            else
                handOver();
            // Still inside the replaced state's update: its members must be intact.
            ++updates_;
            history_.push_back(name_);
            const bool stillCurrent = Game::instance()->currentState() == this;
            log_.push_back("after " + std::to_string(generation_) + " " + history_.back()
                           + (stillCurrent ? " (still current)" : ""));
        }
    }
    void render(const DrawContext&) override {}

private:
    void handOver()
    {
        Game::instance()->changeState(std::make_unique<RelayState>(log_, how_, generation_ + 1));
    }

    std::vector<std::string>& log_;
    Handover how_;
    int generation_;
    std::string name_;
    std::vector<std::string> history_;
    int updates_ = 0;
    std::unique_ptr<Button> button_;
};

TEST(StateChange, ReplacedStateFinishesItsUpdateAndIsDeletedAtTheEndOfTheTurn)
{
    for (Handover how : {Handover::Direct, Handover::OwnButton}) {
        SCOPED_TRACE(how == Handover::Direct ? "changed from the update" : "changed by a button it owns");
        E2EHarness run;
        std::vector<std::string> log;
        run.at(300, [&] { Game::instance()->changeState(std::make_unique<RelayState>(log, how, 0)); });
        run.quitAt(600);
        EXPECT_EQ(0, run.run());

        // The new state is current as soon as it is asked for; the old one
        // completes its update, dies before the new one's first update, and every
        // generation is deleted exactly once.
        const std::vector<std::string> expectedStart = {
            "update 0", "after 0 relay state of generation 0", "gone 0",
            "update 1", "after 1 relay state of generation 1", "gone 1",
            "update 2", "after 2 relay state of generation 2", "gone 2",
            "update 3",
        };
        ASSERT_GE(log.size(), expectedStart.size() + 1);
        EXPECT_EQ(expectedStart, std::vector<std::string>(log.begin(), log.begin() + expectedStart.size()));
        EXPECT_EQ("gone 3", log.back()) << "the last state goes with the game";
    }
}

} // namespace
