#pragma once
// The sound slots the game's code plays by name. Every slot holds one effect,
// decoded at start-up from the file the sound manager's slot table names
// (SoundManager.cpp), looked up in the data root under "sfx/"; the shipped
// files are made by the sound generator (tools/sounds). Slots 1 to 33 are the
// creatures' jump, goal and death sounds: their numbers are not named here but
// read from each creature kind's file (the "Sounds" element of
// xml/quorbles/*.xml), so the numbers below must never change either.
//
// A plain enumeration: a slot is an int wherever one is played, for the kinds'
// slots come from files.
enum SoundSlot : int {
    kTrophySound = 35,          // sfx/trophy.ogg: a trophy picked up
    kCollectableSound = 36,     // sfx/collectable.ogg: a key or a bomb picked up
    kPowerUpSound = 37,         // sfx/powerup.ogg: loaded, played by nothing
    kExplosionSound = 39,       // sfx/explosion.ogg: a bomb going off, the blasts over a goal
    kFiretrapSound = 40,        // sfx/firetrap.ogg: a fire trap bursting into flame
    kRocketSound = 41,          // sfx/rocket.ogg: loaded, played by nothing
    kLockSound = 42,            // sfx/lock.ogg: a lock opened with its key
    kPortalSound = 43,          // sfx/portal.ogg: a creature entering a portal
    kSpawnerSound = 44,         // sfx/spawner.ogg: a spawner touched
    kSwitchSound = 45,          // sfx/switch.ogg: a switch turned; a door turned round while it moves
    kTrampolineSound = 46,      // sfx/trampoline.ogg: a creature thrown up by a trampoline
    kLevelCompleteSound = 48,   // sfx/levelcomplete.ogg: a run passed, as its result shows
    kLevelLostSound = 49,       // sfx/levellost.ogg: a run failed, as its result shows
    kButtonSound = 50,          // sfx/button.ogg: a button clicked
};
