#pragma once
// Small helpers for the level object tests: finding objects in a loaded level,
// bodies as rectangles, creatures of a given kind.
#include <memory>
#include <string>

#include "core/Collision.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"

namespace objecttest {

inline const Rect& rectOf(const Entity& entity) { return static_cast<const CollisionBox&>(*entity.body).rect; }

// The n-th entity of type T in the map's list, or null.
template <class T>
T* find(Map& map, int n = 0)
{
    for (auto& entity : map.entities) {
        if (auto* object = dynamic_cast<T*>(entity.get())) {
            if (n-- == 0) return object;
        }
    }
    return nullptr;
}

// Adds object to the map's entities and answers it as what it is.
template <class T>
T* addTo(Map& map, std::unique_ptr<T> object)
{
    T* raw = object.get();
    map.addEntity(std::move(object));
    return raw;
}

template <class T>
int countOf(const Map& map)
{
    int n = 0;
    for (const auto& entity : map.entities) n += dynamic_cast<const T*>(entity.get()) != nullptr;
    return n;
}

// A kind record with the given name and water mode, otherwise the defaults.
inline QuorbleType kindNamed(const std::string& name, int waterMode = QuorbleType::WaterSinks)
{
    QuorbleType kind;
    kind.name = name;
    kind.waterCollision = waterMode;
    return kind;
}

// A free-standing creature of kind at (x, y).
inline std::unique_ptr<Quorble> creatureOf(QuorbleType& kind, double x, double y)
{
    auto creature = std::make_unique<Quorble>();
    creature->setType(&kind);
    creature->setPosition(x, y);
    return creature;
}

} // namespace objecttest
