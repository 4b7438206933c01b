#pragma once
// Plays levels of the built-in packs through the real game loop on the virtual
// clock with a scripted player: keys held from one level tick to another. The
// script is the proof that the level can be passed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

class E2EHarness;
class Game;
class Map;

namespace playthrough {

constexpr uint64_t kStepMs = 33;
constexpr uint64_t kLevelStartMs = 500;

constexpr int kRight = SDL_SCANCODE_RIGHT;
constexpr int kLeft = SDL_SCANCODE_LEFT;
constexpr int kJump = SDL_SCANCODE_SPACE;
constexpr int kConfirm = SDL_SCANCODE_RETURN;

// A key held from one level tick to another (ticks counted from the level's start).
struct KeyHold {
    int scancode;
    int fromTick;
    int toTick;
};

struct Level {
    std::string file;          // in the pack's folder
    std::vector<KeyHold> script;
    int maxTicks;              // the level must end before this
    int pack = 0;              // place of the pack in the built-in list
    int saved = -1;            // creatures the script brings home, where a test checks it
};

struct Outcome {
    bool ended = false;
    int32_t score = -1;
    int32_t pointsNeeded = -1;
    int32_t saved = 0;
    int32_t killed = 0;
    uint64_t timeMs = 0;
    std::string trophy;        // the trophy picked up in the level, if any
};

// Plays the level: its pack entry becomes the current map (so its points needed
// apply), the level starts, the script runs, and the run stops once the level has
// ended. watch runs at every yield while the level's map exists; atEnd once, with
// the map, when the level ends.
Outcome play(const Level& level, E2EHarness& harness, const std::function<void(Map&, uint64_t)>& watch = {},
             const std::function<void(Map&)>& atEnd = {});

// Plays the levels one after another in one run of the game, each started as the
// map selection starts it. A level's hints are read first (confirm pressed once a
// tick apart); its script's ticks count the level's own update steps after that.
// A level that has not ended after maxTicks is left as it stands: its outcome
// holds the score reached, with ended false.
// watch runs at every yield of a level in play with the level's place in levels.
std::vector<Outcome> playInTurn(const std::vector<Level>& levels, E2EHarness& harness,
                                const std::function<void(Map&, size_t)>& watch = {});

// One level as playInTurn plays it. watch sees the map at every yield until the
// level has ended, the last time with the map as it ended.
Outcome playLevel(const Level& level, E2EHarness& harness, const std::function<void(Map&)>& watch = {});

// A frame to keep for people to look at: the level played by its script as
// playInTurn plays it, saved as `file` in the screenshot folder once `tick` level
// ticks have passed.
struct Shot {
    Level level;
    int tick;
    std::string file;
};
// Plays the shots' levels in turn in one run at the given window size; whether
// each shot's frame was saved, in order.
std::vector<bool> saveShotsInPlay(const std::vector<Shot>& shots, int width, int height);

// The level ended with at least its points needed, on the virtual clock.
void expectPassed(const Outcome& outcome, const Level& level);

// The level's place in the pack's map list, or -1.
int mapIndexOf(const std::string& file);

} // namespace playthrough
