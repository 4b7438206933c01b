#pragma once
// An item a creature can carry on its head (keys and bombs). A creature carries at
// most one; the item stays in the map's entity list while it is carried.
#include "level/Entity.h"

class Quorble;

class Collectable : public virtual Entity {
public:
    ~Collectable() override;

    // Takes the item up: refused when it is carried already, when the creature
    // carries something, or when the creature is leaving the level.
    bool pickUp(Quorble& creature);
    // Puts the item down where it is (the carrier died).
    void drop(Quorble& creature);
    // The carrier is being deleted and takes the item with it: forgets the carrier
    // without touching it. The item stays carried, so nobody picks it up again
    // before the map deletes it.
    void release();

    void forget(Entity* gone) override;
    // The body: it moves only with the carrier. A bomb that goes off while the map
    // walks its creatures ignores touches from then on, so its blast needs no area.
    int touchAreas(Rect (&areas)[2]) const override;

    bool carried = false;
    Quorble* carrier = nullptr;   // the creature carrying the item, null when free

protected:
    // The most derived class constructs the Entity.
    Collectable();
};
