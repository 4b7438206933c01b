#pragma once
// A game for level tests: the platform on the virtual clock over the shipped data
// root and a temporary user root, the settings store, input core, player progress
// and the Game, with an in-game state whose map the tests drive step by step.
#include <memory>
#include <string>
#include <vector>

#include "support/platform_env.h"

class Game;
class InputCore;
class IngameState;
class Map;
class MapData;
class MapPack;
class PersistenceStore;
class PlayerProgress;

class LevelGame {
public:
    explicit LevelGame(bool graphics = false, int width = 480, int height = 320);
    ~LevelGame();
    LevelGame(const LevelGame&) = delete;
    LevelGame& operator=(const LevelGame&) = delete;

    Map& map();
    // Writes a level file into the user root under gamePath.
    void writeFile(const std::string& gamePath, const std::string& text) const;
    // Writes the text as "levels/test.xml" and loads it into the map.
    void loadText(const std::string& xml);
    void load(const std::string& gamePath);

    // Keys as the player presses them (SDL scancodes); seen from the next step on.
    void key(int scancode, bool down);
    // One update step as the main loop runs it for the level: the platform yields
    // (pumping events), the input manager updates, the map steps; then the
    // player-file writer has written what the step saved.
    void step();
    void steps(int count);

    // The first map of the first built-in pack made the one being played (the
    // pack's maps loaded), needing pointsNeeded points.
    struct FirstMap {
        MapPack& pack;
        std::vector<std::unique_ptr<MapData>>& maps;
        MapData& map;
    };
    FirstMap playFirstMap(int pointsNeeded);

    testsupport::PlatformEnv env;
    std::unique_ptr<PersistenceStore> store;
    std::unique_ptr<InputCore> inputCore;
    std::unique_ptr<PlayerProgress> progress;
    Game* game = nullptr;
    IngameState* state = nullptr;
};

// A minimal level document: the given entity elements inside one Entities group.
std::string levelWith(const std::string& entities);
