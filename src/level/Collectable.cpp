#include "level/Collectable.h"

#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "level/Quorble.h"

// Never used as the Entity's constructor: a Collectable is always a base of the
// class that builds the Entity.
Collectable::Collectable() : Entity(std::string(), std::string()) {}

Collectable::~Collectable()
{
    // An item deleted while carried clears its carrier's link.
    if (carrier && carrier->carried == this) carrier->carried = nullptr;
}

bool Collectable::pickUp(Quorble& creature)
{
    if (carried || creature.carried || creature.remove) return false;
    creature.services().playSound(kCollectableSound);
    carried = true;
    carrier = &creature;
    creature.carried = this;
    return true;
}

void Collectable::drop(Quorble& creature)
{
    carried = false;
    carrier = nullptr;
    creature.carried = nullptr;
}

void Collectable::release()
{
    carrier = nullptr;
}

int Collectable::touchAreas(Rect (&areas)[2]) const
{
    return bodyArea(areas);
}

void Collectable::forget(Entity* gone)
{
    if (gone && gone == static_cast<Entity*>(carrier)) release();
}
