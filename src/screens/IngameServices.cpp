/*
 * Hands a running level the game's services through its copy of the screen context. Sounds go to
 * the game's sound manager, and counters and trophy lookups go to the player's progress. The loop
 * step, arcade mode, vibration option and creature kinds are read from the game and the context.
 * Sounds and counters are dropped when their target is missing.
 */
#include "screens/IngameServices.h"

#include "core/Engine.h"
#include "core/SoundManager.h"
#include "level/QuorbleType.h"
#include "progress/Achievements.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"

PlayerProgress* IngameServices::progress() const { return context_.progress; }

void IngameServices::playSound(int slot) const
{
    // Without a sound manager the sound is skipped rather than failing.
    if (SoundManager* sound = context_.game.soundManager())
        sound->playSound(slot);
}

void IngameServices::countKilled() const
{
    if (PlayerProgress* p = progress()) p->countQuorbleKilled();
}

void IngameServices::countSaved() const
{
    if (PlayerProgress* p = progress()) p->countQuorbleSaved();
}

void IngameServices::countLevelStarted() const
{
    if (PlayerProgress* p = progress()) p->countLevelStarted();
}

void IngameServices::countBombExploded() const
{
    if (PlayerProgress* p = progress()) p->countBombExploded();
}

void IngameServices::countBurgerEaten() const
{
    if (PlayerProgress* p = progress()) p->countBurgerEaten();
}

void IngameServices::addTimePlayed(int32_t seconds) const
{
    if (PlayerProgress* p = progress()) p->addTimePlayed(seconds);
}

void IngameServices::checkAchievements(uint32_t mask) const { ::checkAchievements(progress(), mask); }

int64_t IngameServices::stepMs() const { return static_cast<int64_t>(context_.game.stepMs()); }

bool IngameServices::arcadeMode() const { return context_.game.arcadeMode(); }

QuorbleType* IngameServices::kind(const std::string& key) const { return &context_.creatureKinds[key]; }

bool IngameServices::vibrationEnabled() const { return context_.game.settings().vibrationEnabled(); }

Trophy* IngameServices::trophyNamed(const std::string& name) const
{
    PlayerProgress* p = progress();
    // No player progress means no trophy, so callers get null.
    return p ? p->trophyList.find(name) : nullptr;
}
