#pragma once
// The services a running level is handed by the in-game state: the game's
// sounds, loop step, creature kinds, the player's counters, options and trophies.
#include "level/LevelServices.h"
#include "screens/ScreenContext.h"

class PlayerProgress;

class IngameServices final : public LevelServices {
public:
    explicit IngameServices(const ScreenContext& context) : context_(context) {}

    void playSound(int slot) const override;
    void countKilled() const override;
    void countSaved() const override;
    void countLevelStarted() const override;
    void countBombExploded() const override;
    void countBurgerEaten() const override;
    void addTimePlayed(int32_t seconds) const override;
    void checkAchievements(uint32_t mask) const override;
    int64_t stepMs() const override;
    bool arcadeMode() const override;
    QuorbleType* kind(const std::string& key) const override;
    bool vibrationEnabled() const override;
    Trophy* trophyNamed(const std::string& name) const override;

private:
    PlayerProgress* progress() const;

    ScreenContext context_;
};
