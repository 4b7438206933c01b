#pragma once
// What the game's states and their screens are handed of the running game: the
// engine (the loop, input, settings, sound, the banner), the player's progress,
// the play session, the map downloader, the creature kinds and, in the arcade
// edition, the arcade session (null otherwise). The game's root makes it; a
// state hands the same context on to the states it starts. Everything in it
// lives as long as the main loop runs; after that no state is updated or drawn.
#include <map>
#include <string>

#include "level/QuorbleType.h"
#include "progress/PlaySession.h"

class ArcadeSession;
class Engine;
class MapDownloader;
class PlayerProgress;

struct ScreenContext {
    Engine& game;
    PlayerProgress* progress;   // read before the first state starts; null in some tests
    PlaySession& play;
    MapDownloader& mapDownloader;
    std::map<std::string, QuorbleType>& creatureKinds;
    ArcadeSession* arcade = nullptr;
};
