#include "level/ObjectFactory.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "level/Bomb.h"
#include "level/BombDoor.h"
#include "level/Conveyor.h"
#include "level/Door.h"
#include "level/Enemy.h"
#include "level/Firetrap.h"
#include "level/GreenSlime.h"
#include "level/KeyLock.h"
#include "level/Map.h"
#include "level/MovingBox.h"
#include "level/NoJump.h"
#include "level/GameLinks.h"
#include "level/Portal.h"
#include "level/PowerUp.h"
#include "level/Spawner.h"
#include "level/Spike.h"
#include "level/Switch.h"
#include "level/Trampoline.h"
#include "level/TrophyEntity.h"
#include "level/Water.h"
#include "level/XmlReading.h"

namespace levelobjects {

namespace {

bool named(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

// An element's attributes, read the game's ways. Every attribute of the name is
// taken in document order, as the loaders walk them.
class Attributes {
public:
    explicit Attributes(const TiXmlElement& element) : element_(element) {}

    // I: "%d"; an unreadable value keeps what was there.
    int32_t i(const char* name, int32_t fallback = 0) const
    {
        int32_t value = fallback;
        for (const TiXmlAttribute* a = element_.FirstAttribute(); a; a = a->Next()) {
            if (named(a->Name(), name)) value = xmlread::readInt(a->Value(), value);
        }
        return value;
    }
    // A: the leading number, 0 when there is none.
    int32_t a(const char* name, int32_t fallback = 0) const
    {
        int32_t value = fallback;
        for (const TiXmlAttribute* a = element_.FirstAttribute(); a; a = a->Next()) {
            if (named(a->Name(), name)) value = xmlread::readInteger(a->Value());
        }
        return value;
    }
    // D: "%lf"; an unreadable value keeps what was there.
    double d(const char* name, double fallback) const
    {
        double value = fallback;
        for (const TiXmlAttribute* a = element_.FirstAttribute(); a; a = a->Next()) {
            if (named(a->Name(), name)) value = xmlread::readDouble(a->Value(), value);
        }
        return value;
    }

private:
    const TiXmlElement& element_;
};

template <class T>
T* add(Map& map, std::unique_ptr<T> object)
{
    T* raw = object.get();
    map.addEntity(std::move(object));
    return raw;
}

Entity* loadSpikes(Map& map, const Attributes& at)
{
    auto spike = std::make_unique<Spike>(at.i("x"), at.i("y"), at.i("width", 64));
    if (at.a("mirror_v") != 0) spike->flipY = true;
    return add(map, std::move(spike));
}

Entity* loadTrophy(Map& map, const TiXmlElement& element)
{
    Trophy* chosen = gamelinks::trophyNamed("Error Trophy");
    int32_t x = 0;
    int32_t y = 0;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        if (named(a->Name(), "x")) x = xmlread::readInt(a->Value(), x);
        else if (named(a->Name(), "y")) y = xmlread::readInt(a->Value(), y);
        else if (named(a->Name(), "name")) {
            if (Trophy* match = gamelinks::trophyNamed(a->Value())) chosen = match;
        }
    }
    if (!chosen) return nullptr;
    return add(map, std::make_unique<TrophyEntity>(x, y, chosen));
}

Entity* loadMovingBox(Map& map, const TiXmlElement& element, const Attributes& at)
{
    auto box = std::make_unique<MovingBox>(at.i("x"), at.i("y"), at.i("width"), at.i("height"), at.d("speed", 1.0));
    for (const TiXmlElement* point = element.FirstChildElement(); point; point = point->NextSiblingElement()) {
        const Attributes p(*point);
        box->addWaypoint(static_cast<int16_t>(p.a("x")), static_cast<int16_t>(p.a("y")));
    }
    return add(map, std::move(box));
}

Entity* loadBomb(Map& map, const Attributes& at)
{
    auto bomb = std::make_unique<Bomb>();
    bomb->radius = at.a("radius", bomb->radius);
    bomb->timer = at.a("timer", bomb->timer);
    bomb->setPosition(at.i("x"), at.i("y"));
    return add(map, std::move(bomb));
}

Entity* loadDoor(Map& map, const Attributes& at)
{
    auto door = std::make_unique<Door>(at.i("x"), at.i("y"));
    if (at.a("is_open") != 0) {
        door->open = true;
        door->moving = true;
    }
    return add(map, std::move(door));
}

} // namespace

Entity* create(Map& map, const TiXmlElement& element)
{
    const char* name = element.Value();
    const Attributes at(element);

    if (named(name, "Water")) return loadWater(map, element);
    if (named(name, "Spikes")) return loadSpikes(map, at);
    if (named(name, "Spawner")) return add(map, std::make_unique<Spawner>(at.i("x"), at.i("y")));
    if (named(name, "Firetrap")) return add(map, std::make_unique<Firetrap>(at.i("x"), at.i("y")));
    if (named(name, "Portal")) {
        return add(map, std::make_unique<Portal>(at.i("x1"), at.i("y1"), at.i("x2"), at.i("y2")));
    }
    if (named(name, "BanBan")) return add(map, std::make_unique<BanBan>(at.i("x"), at.i("y"), at.i("range", -1)));
    if (named(name, "Shark")) return add(map, std::make_unique<Shark>(at.i("x"), at.i("y"), at.i("range", -1)));
    if (named(name, "HerpDerp")) {
        return add(map, std::make_unique<HerpDerp>(at.i("x"), at.i("y"), at.i("range", -1)));
    }
    if (named(name, "Trophy")) return loadTrophy(map, element);
    if (named(name, "Key")) return add(map, std::make_unique<Key>(at.i("x"), at.i("y"), at.i("color")));
    if (named(name, "MovingBox")) return loadMovingBox(map, element, at);
    if (named(name, "Lock")) return add(map, std::make_unique<Lock>(at.i("x"), at.i("y"), at.i("color")));
    if (named(name, "NoJump")) {
        return add(map, std::make_unique<NoJump>(at.i("x"), at.i("y"), at.i("width", 32), at.i("height", 32)));
    }
    if (named(name, "Bomb")) return loadBomb(map, at);
    if (named(name, "AirTank")) return add(map, std::make_unique<AirTank>(at.i("x"), at.i("y")));
    if (named(name, "Alcohol")) return add(map, std::make_unique<Alcohol>(at.i("x"), at.i("y")));
    if (named(name, "Burger")) return add(map, std::make_unique<Burger>(at.i("x"), at.i("y")));
    if (named(name, "ClubMate")) return add(map, std::make_unique<ClubMate>(at.i("x"), at.i("y")));
    if (named(name, "Pogostick")) return add(map, std::make_unique<PogoStick>(at.i("x"), at.i("y")));
    if (named(name, "Salad")) return add(map, std::make_unique<Salad>(at.i("x"), at.i("y")));
    if (named(name, "SexUp")) return add(map, std::make_unique<SexUp>(at.i("x"), at.i("y")));
    if (named(name, "Switch")) return loadSwitch(map, element);
    if (named(name, "GreenSlime")) {
        return add(map, std::make_unique<GreenSlime>(at.i("x"), at.i("y"), at.i("width", 32), at.i("height", 32)));
    }
    if (named(name, "Door")) return loadDoor(map, at);
    if (named(name, "Accelerator")) {
        return add(map, std::make_unique<Accelerator>(at.i("x"), at.i("y"), at.i("width", 32), at.i("height", 32),
                                                      at.d("speed", 0.5)));
    }
    if (named(name, "Trampoline")) {
        return add(map, std::make_unique<Trampoline>(at.i("x"), at.i("y"), at.d("speed", 2.0)));
    }
    if (named(name, "BombDoor")) {
        return add(map, std::make_unique<BombDoor>(at.i("x"), at.i("y"), at.i("width", 32), at.i("height", 32)));
    }
    return nullptr;
}

Entity* loadSwitch(Map& map, const TiXmlElement& element)
{
    const Attributes at(element);

    // The children first, in file order. A water child may be replaced by a later
    // water before the switch exists: only the map's water at the end is linked.
    struct Child {
        Entity* object;
        bool water;
    };
    std::vector<Child> children;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        Entity* made = map.createEntity(*child);
        if (made) children.push_back(Child{made, made == map.water.get()});
    }

    auto lever = std::make_unique<Switch>(at.i("x"), at.i("y"), at.i("dir"), at.i("value"), at.i("value2"));
    lever->onetime = at.a("onetime") != 0;
    for (const Child& child : children) {
        if (child.water && child.object != map.water.get()) continue;
        lever->link(child.object);
    }
    return add(map, std::move(lever));
}

Entity* loadWater(Map& map, const TiXmlElement& element)
{
    const Attributes at(element);
    auto water = std::make_unique<Water>(at.i("y"));
    bool first = true;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (first || named(child->Value(), "waterlevel")) water->addLevel(Attributes(*child).a("y"));
        first = false;
    }
    std::unique_ptr<WaterForeground> front = water->takeForeground();
    std::unique_ptr<WaterBackground> back = water->takeBackground();
    Entity* made = map.replaceWater(std::move(water));
    map.foregroundImages.push_back(std::move(front));
    map.backgroundImages.push_back(std::move(back));
    return made;
}

} // namespace levelobjects
