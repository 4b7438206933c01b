#pragma once
// What a level asks of the game that runs it: sounds, the loop's step, creature
// kinds, the player's counters, the achievement check, the arcade flag, the
// vibration option and trophies. The in-game state hands its map an
// implementation; level objects reach it through their map (Entity::services()),
// as they reach the player's input. This base is the neutral answer used while
// nothing was handed (a level driven on its own, in tools and tests): it plays
// nothing, counts nothing and answers the defaults.
#include <cstdint>
#include <string>

struct QuorbleType;
struct Trophy;

class LevelServices {
public:
    virtual ~LevelServices() = default;

    virtual void playSound(int /*slot*/) const {}

    // The player's statistics.
    virtual void countKilled() const {}
    virtual void countSaved() const {}
    virtual void countLevelStarted() const {}
    virtual void countBombExploded() const {}
    virtual void countBurgerEaten() const {}
    virtual void addTimePlayed(int32_t /*seconds*/) const {}
    // The achievement event check (1: a creature died).
    virtual void checkAchievements(uint32_t /*mask*/) const {}

    // The main loop's step in milliseconds.
    virtual int64_t stepMs() const { return 33; }
    virtual bool arcadeMode() const { return false; }
    // The kind stored under key (a default kind is added for an unknown key); the
    // neutral answer is the default prototype.
    virtual QuorbleType* kind(const std::string& key) const;
    // The player's vibration option.
    virtual bool vibrationEnabled() const { return false; }
    // The trophy record of that name in the player's list, or null.
    virtual Trophy* trophyNamed(const std::string& /*name*/) const { return nullptr; }

    // The neutral services (stateless, shared).
    static const LevelServices& none();
};
