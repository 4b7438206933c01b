#pragma once
// A game for widget tests: fresh roots (960 by 640, UI scale 2), the settings
// store, an input core fed by the keyboard and a fake game pad, the Game itself
// and, on request, the player's progress and a sound manager.
#include <cstdint>
#include <map>
#include <memory>

#include "core/InputCore.h"
#include "support/TempGameRoots.h"

namespace font { class Font; }

class Game;
class PersistenceStore;
class PlayerProgress;
class SoundManager;

// Game pad 0, always connected; inputs are whatever the test puts in values.
class ScriptedPad : public PadSource {
public:
    bool available() override { return true; }
    void update() override {}
    bool isConnected(int32_t pad) override { return pad == 0; }
    double input(int32_t pad, int32_t code) override;
    std::map<int32_t, double> values;
};

class WidgetGame {
public:
    // Key map: Enter confirms, Esc is back, the arrows and the left stick steer.
    WidgetGame();
    ~WidgetGame();
    WidgetGame(const WidgetGame&) = delete;
    WidgetGame& operator=(const WidgetGame&) = delete;

    void addProgress();
    // A sound manager over whatever "sfx/" holds under the data root.
    void addSoundManager();
    // One input tick: the platform yields (delivering pushed SDL events), then the
    // input manager updates.
    void tick();
    // Opens the window and the graphics, 2D and font layers: identity transform,
    // interface scale 1, the "1024/" set, and the game font of the build's data root at
    // 24 points. Pixels can then be read back (support/DrawingSetup.h).
    void startGraphics();
    // Clears the frame to one colour (0xAABBGGRR).
    void clearScreen(uint32_t colour) const;

    TempGameRoots roots;
    std::unique_ptr<PersistenceStore> store;
    ScriptedPad pad;
    std::unique_ptr<InputCore> core;
    Game* game = nullptr;
    std::unique_ptr<PlayerProgress> progress;
    std::unique_ptr<SoundManager> sound;
    std::unique_ptr<font::Font> gameFont;
};
