#pragma once
// Every object that lives in a level: a sprite with a collision shape, the flags
// through which the map and the objects deal with each other, and the two
// operations by which objects act (a switch's value, a creature's touch).
#include <cstdint>
#include <string>

#include "core/Collision.h"
#include "core/Drawable.h"

class LevelServices;
class Map;
class Quorble;

class Entity : public Drawable, public Collidable {
public:
    // One still frame of 32 by 32 from (0, 0); body 32 by 32 at (0, 0).
    Entity(const std::string& sheet, const std::string& dir);
    // The given frames; body of the frame size at (0, 0).
    Entity(const std::string& sheet, const std::string& dir, int frames, int sourceX, int sourceY,
           int width, int height, double speed);
    ~Entity() override;

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // A switch linked to this object passes its value.
    virtual void switchAction(int32_t value);
    // A creature touches this object (called by the map's passes).
    virtual void touch(Quorble& creature);
    // The map is about to delete gone: drop every pointer to it. Objects that keep
    // links to others (switches, carried items) override this.
    virtual void forget(Entity* gone);
    // Where collidesWith can answer true for a creature, so that the map asks the
    // object only about creatures near it: writes up to two boxes and returns how
    // many, or 0 when the object cannot say (it is then asked about every
    // creature). The boxes must stay put while the map walks its creatures; only a
    // carried item moves, with its carrier, and the map follows it. By default the
    // body of an object with a fixed body.
    virtual int touchAreas(Rect (&areas)[2]) const;

    // The level this object lives in: set when the map takes it in, null before.
    Map* map() const { return map_; }
    // The game's services through the map; the neutral ones outside a map.
    const LevelServices& services() const;

    // Whether the object is decor: drawn the same every frame until the map
    // changes (no motion or animation of its own), so the map may keep it in the
    // background's kept picture. Only plain blocks are.
    virtual bool isDecor() const { return false; }

    // Position, and the body moved to it (plus the body's offset). Moving decor
    // is a change of the map.
    void setPosition(double x, double y);
    // Frame size, drawn size and body size.
    void setSize(int width, int height);
    // The body's box as the one touch area: 1, or 0 when the body is no box.
    int bodyArea(Rect (&areas)[2]) const;

    bool remove = false;                 // finished: the map deletes it at its next check
    bool solid = true;                   // creatures land on, bump into and turn at it
    bool destroyedByExplosion = false;
    std::string tag = "notSet";

    // True for objects whose collision is the plain body test and whose body never
    // changes while the map walks its creatures (it may move in the object's own
    // update). The map then tests such bodies without a virtual call.
    bool fixedBody = false;

private:
    friend class Map;
    Map* map_ = nullptr;
};
