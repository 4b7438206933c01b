// Jump taps as a level ends do not skip its result: a confirm acts on the
// level-end screen and the level-info box only when pressed after the box has
// been shown whole for a while; a click acts at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/Button.h"
#include "core/DrawScale.h"
#include "game/Game.h"
#include "level/Map.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"

namespace {

using menurun::kMenuUpMs;

// Where the player is: which map of the first pack and what is shown over it.
struct Place {
    int map = -1;
    int screen = -1;   // an overlay kind, or -1 while the level runs
    bool operator==(const Place& o) const { return map == o.map && screen == o.screen; }
};

Place placeNow()
{
    Place p;
    Game* game = Game::existing();
    auto* state = game ? dynamic_cast<IngameState*>(game->currentState()) : nullptr;
    if (!state)
        return p;
    p.map = game->play.mapEntry();
    p.screen = state->overlay.isShown() ? state->overlay.kind : -1;
    return p;
}

std::string describe(const Place& p)
{
    const char* screen = p.screen == overlaykind::LevelInfo ? "info"
                         : p.screen == overlaykind::LevelEnd ? "result"
                         : p.screen == overlaykind::Pause    ? "pause"
                                                            : "play";
    return p.map < 0 ? std::string("menu") : "map " + std::to_string(p.map + 1) + " " + screen;
}

// Every change of place with the time it happened.
struct PlaceLog {
    std::vector<std::pair<uint64_t, Place>> changes;

    void watch(E2EHarness& run)
    {
        run.everyYield([this](uint64_t t) {
            const Place now = placeNow();
            if (changes.empty() || !(changes.back().second == now))
                changes.emplace_back(t, now);
        });
    }
    std::string text() const
    {
        std::string out;
        for (const auto& [t, p] : changes)
            out += std::to_string(t) + " ms: " + describe(p) + "\n";
        return out;
    }
};

// How long each place lasted, in the order they came.
struct Stay {
    Place place;
    uint64_t from, ms;
};

std::vector<Stay> stays(const PlaceLog& log, uint64_t end)
{
    std::vector<Stay> out;
    for (size_t i = 0; i < log.changes.size(); ++i) {
        const uint64_t from = log.changes[i].first;
        const uint64_t until = i + 1 < log.changes.size() ? log.changes[i + 1].first : end;
        out.push_back({log.changes[i].second, from, until - from});
    }
    return out;
}

const Stay* find(const std::vector<Stay>& all, int map, int screen)
{
    for (const Stay& s : all)
        if (s.place == Place{map, screen})
            return &s;
    return nullptr;
}

// The centre of a button on the screen, in window pixels (the stage fills a 3:2 window).
SDL_Point centreOf(const Button& button)
{
    const double scale = drawscale::interfaceScale();
    const Vector2 at = button.body->getPosition();
    const Vector2 size = button.body->getSize();
    return SDL_Point{static_cast<int>((at.x + size.x / 2) * scale), static_cast<int>((at.y + size.y / 2) * scale)};
}

// Holding Right and tapping Space every 0.4 s from the first map's start on: the
// first map is won, and its result stays up until every line has been shown and
// read for a moment; the next tap then goes on, and the second map's level info
// also waits before a tap closes it.
TEST(ResultStaysUp, JumpTapsThroughALevelEndLeaveTheResultUpAndAPressAfterTheGuardGoesOn)
{
    E2EHarness run;
    menurun::skipFirstStart(run);
    PlaceLog log;
    log.watch(run);
    const uint64_t end = kMenuUpMs + 14000;
    run.at(kMenuUpMs, [] { E2EHarness::enterPackLevel(0, 0); });
    run.keyDown(kMenuUpMs + 100, SDL_SCANCODE_RIGHT);
    for (uint64_t t = kMenuUpMs + 200; t < end; t += 400)
        run.keyTap(t, SDL_SCANCODE_SPACE);
    run.quitAt(end);
    ASSERT_EQ(0, run.run());
    SCOPED_TRACE(log.text());

    const std::vector<Stay> all = stays(log, end);
    const Stay* result = find(all, 0, overlaykind::LevelEnd);
    const Stay* info = find(all, 1, overlaykind::LevelInfo);
    ASSERT_NE(result, nullptr) << "the taps win the first map";
    // Every line of the result is shown, then the guard runs; frames are 33 ms apart.
    const uint64_t whole = IngameOverlay::kTextStepMs * 4;
    EXPECT_GE(result->ms, whole + IngameOverlay::kConfirmGuardMs) << "the result stays up to be read";
    EXPECT_LE(result->ms, whole + IngameOverlay::kConfirmGuardMs + 400 + 100) << "the first tap after the guard goes on";
    ASSERT_NE(info, nullptr) << "the tap after the guard pressed \"next\"";
    EXPECT_GE(info->ms, IngameOverlay::kConfirmGuardMs) << "the level info stays up a moment too";
    EXPECT_LE(info->ms, IngameOverlay::kConfirmGuardMs + 400 + 100);
    EXPECT_NE(find(all, 1, -1), nullptr) << "a tap after the guard closed the level info";
}

// The mouse is not held back: a click on "next" as soon as the result's buttons
// show goes on, and a click on "play" as soon as the level info shows starts the level.
TEST(ResultStaysUp, AClickActsAtOnceOnTheResultAndTheLevelInfo)
{
    E2EHarness run;
    menurun::skipFirstStart(run);
    PlaceLog log;
    log.watch(run);
    const uint64_t end = kMenuUpMs + 9000;
    run.at(kMenuUpMs, [] { E2EHarness::enterPackLevel(0, 0); });
    run.keyDown(kMenuUpMs + 100, SDL_SCANCODE_RIGHT);
    for (uint64_t t = kMenuUpMs + 200; t < kMenuUpMs + 3000; t += 400)
        run.keyTap(t, SDL_SCANCODE_SPACE);   // through the first map's hint box
    run.keyUp(kMenuUpMs + 3000, SDL_SCANCODE_RIGHT);
    const IngameOverlay* clicked = nullptr;
    run.everyYield([&](uint64_t t) {
        Game* game = Game::existing();
        auto* state = game ? dynamic_cast<IngameState*>(game->currentState()) : nullptr;
        if (!state || !state->overlay.isShown() || &state->overlay == clicked || state->overlay.buttons.empty())
            return;
        clicked = &state->overlay;
        const SDL_Point at = centreOf(*state->overlay.buttons.front());   // "next", "play"
        run.mouseDown(t + 100, at.x, at.y);
        run.mouseUp(t + 150, at.x, at.y);
    });
    run.quitAt(end);
    ASSERT_EQ(0, run.run());
    SCOPED_TRACE(log.text());

    const std::vector<Stay> all = stays(log, end);
    const Stay* result = find(all, 0, overlaykind::LevelEnd);
    const Stay* info = find(all, 1, overlaykind::LevelInfo);
    ASSERT_NE(result, nullptr);
    EXPECT_LE(result->ms, 300u) << "the click on \"next\" went on at once";
    ASSERT_NE(info, nullptr);
    EXPECT_LE(info->ms, 300u) << "the click on \"play\" started the level at once";
    EXPECT_NE(find(all, 1, -1), nullptr);
}

} // namespace
