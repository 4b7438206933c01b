/*
 * Builds a level from a document: readLevel finds the Map element and hands each element of its
 * Images, Quorbles and Entities groups on, decorations to loadDecoration and everything else to
 * create. create picks a loader by element name, reads the attributes and appends the object to
 * the map, in file order. The made object is returned, or null for images, hints and unknown
 * names. Switches call create on their children, so what a switch controls is made before it.
 */
#include "level/ObjectFactory.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DrawableImage.h"
#include "core/storage/XmlAttributes.h"
#include "level/Bomb.h"
#include "level/BombDoor.h"
#include "level/Box.h"
#include "level/Conveyor.h"
#include "level/Door.h"
#include "level/Enemy.h"
#include "level/Firetrap.h"
#include "level/GreenSlime.h"
#include "level/Home.h"
#include "level/KeyLock.h"
#include "level/Map.h"
#include "level/MovingBox.h"
#include "level/NoJump.h"
#include "level/LevelServices.h"
#include "level/Portal.h"
#include "level/PowerUp.h"
#include "level/Spawner.h"
#include "level/Spike.h"
#include "level/Switch.h"
#include "level/Trampoline.h"
#include "level/TrophyEntity.h"
#include "level/TutorialBox.h"
#include "level/Water.h"
#include "platform/s3eDebug.h"

namespace levelobjects {

namespace {

// A null name matches nothing.
bool named(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

template <class T>
T* add(Map& map, std::unique_ptr<T> object)
{
    // The raw pointer is taken before the move empties the owning pointer.
    T* raw = object.get();
    map.addEntity(std::move(object));
    return raw;
}

Entity* loadSpikes(Map& map, const Attributes& at)
{
    // Spikes are 64 wide unless the file gives a width.
    auto spike = std::make_unique<Spike>(at.i("x"), at.i("y"), at.i("width", 64));
    if (at.a("mirror_v") != 0) spike->flipY = true;
    return add(map, std::move(spike));
}

// The "Error Trophy" stands in for a name that matches no record; without it
// such a trophy makes nothing.
Entity* loadTrophy(Map& map, const Attributes& at)
{
    Trophy* chosen = map.services().trophyNamed("Error Trophy");
    if (at.has("name")) {
        // A matching name overrides the fallback; with neither record, no trophy is made.
        if (Trophy* match = map.services().trophyNamed(at.s("name"))) chosen = match;
    }
    if (!chosen) return nullptr;
    return add(map, std::make_unique<TrophyEntity>(at.i("x"), at.i("y"), chosen));
}

Entity* loadMovingBox(Map& map, const TiXmlElement& element, const Attributes& at)
{
    auto box = std::make_unique<MovingBox>(at.i("x"), at.i("y"), at.i("width"), at.i("height"), at.d("speed", 1.0));
    // Every child element, whatever its name, is a waypoint, in file order; its coordinates are
    // narrowed to 16 bits.
    for (const TiXmlElement* point = element.FirstChildElement(); point; point = point->NextSiblingElement()) {
        const Attributes p(*point);
        box->addWaypoint(static_cast<int16_t>(p.a("x")), static_cast<int16_t>(p.a("y")));
    }
    return add(map, std::move(box));
}

Entity* loadBomb(Map& map, const Attributes& at)
{
    auto bomb = std::make_unique<Bomb>();
    // A missing radius or timer keeps the bomb's own default.
    bomb->radius = at.a("radius", bomb->radius);
    bomb->timer = at.a("timer", bomb->timer);
    bomb->setPosition(at.i("x"), at.i("y"));
    return add(map, std::move(bomb));
}

Entity* loadDoor(Map& map, const Attributes& at)
{
    auto door = std::make_unique<Door>(at.i("x"), at.i("y"));
    if (at.a("is_open") != 0) {
        // A door that starts open is also marked moving.
        door->open = true;
        door->moving = true;
    }
    return add(map, std::move(door));
}

// The switch: its children go through the factory first, in file order, and
// every object they make is linked; the switch follows them in the entities.
Entity* loadSwitch(Map& map, const TiXmlElement& element, const Attributes& at)
{
    // A water child may be replaced by a later water before the switch exists:
    // only the map's water at the end is linked.
    struct Child {
        Entity* object;
        bool water;
    };
    std::vector<Child> children;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Nested children go through the full factory, so a switch may hold any object, even
        // another switch.
        Entity* made = create(map, *child);
        // Whether the child became the map's water is recorded when it is made. Example: two water
        // children. The second replaces the first, so only the second is linked.
        if (made) children.push_back(Child{made, made == map.water.get()});
    }

    auto lever = std::make_unique<Switch>(at.i("x"), at.i("y"), at.i("dir"), at.i("value"), at.i("value2"));
    lever->onetime = at.a("onetime") != 0;
    for (const Child& child : children) {
        // Water not still held by the map is not linked.
        if (child.water && child.object != map.water.get()) continue;
        lever->link(child.object);
    }
    // Added after its children, so the switch follows them in the entity list.
    return add(map, std::move(lever));
}

// The water: replaces the map's water; its first child and every "waterlevel"
// after it add a level; its layers go to the map's image lists.
Entity* loadWater(Map& map, const TiXmlElement& element, const Attributes& at)
{
    auto water = std::make_unique<Water>(at.i("y"));
    bool first = true;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Example: children [a, waterlevel, b]. a and waterlevel add levels; b adds nothing.
        if (first || named(child->Value(), "waterlevel")) water->addLevel(Attributes(*child).a("y"));
        first = false;
    }
    // The layers are taken before the water is handed to the map, and go to the image lists, so
    // they draw with the backdrop and the foreground.
    std::unique_ptr<WaterForeground> front = water->takeForeground();
    std::unique_ptr<WaterBackground> back = water->takeBackground();
    Entity* made = map.replaceWater(std::move(water));
    map.foregroundImages.push_back(std::move(front));
    map.backgroundImages.push_back(std::move(back));
    return made;
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A creature of the lower-cased kind key at (x, y).
Entity* loadQuorble(Map& map, const Attributes& at)
{
    // Example: type "Fast" becomes the key "fast". The creature goes to the creatures list, not
    // the entities.
    return map.addQuorble(lowerCase(at.s("type")), at.i("x"), at.i("y"));
}

Entity* loadBox(Map& map, const Attributes& at)
{
    auto box = std::make_unique<Box>(at.i("x"), at.i("y"), at.i("width"), at.i("height"));
    // An invisible box keeps its body but is marked hidden.
    if (at.a("invisible") != 0) box->hidden = true;
    return add(map, std::move(box));
}

Entity* loadGoal(Map& map, const Attributes& at)
{
    // Home is given the map's level-end flag, the one update reads when no creature is left.
    return add(map, std::make_unique<Home>(at.i("x"), at.i("y"), &map.levelEndPending));
}

// The image loader: a file image of the current pack's folder and an arrow sign,
// either or both. Without noList they go to the image list that background
// chooses and the result is null; with noList the first one made is handed back.
std::unique_ptr<DrawableImage> loadDrawableImage(Map& map, const Attributes& at, bool noList)
{
    const int32_t x = at.i("x");
    const int32_t y = at.i("y");
    const std::string imageName = at.s("image_name");
    const std::string fileName = at.s("file_name");
    // backwards_animation is a known attribute without effect.
    auto& list = at.a("background", 1) != 0 ? map.backgroundImages : map.foregroundImages;
    if (!fileName.empty()) {
        // Example: pack folder "p" and file "a.png" give "/xml/p/a.png"; with no pack,
        // "/xml//a.png".
        const std::string path = "/xml/" + map.packPath() + "/" + fileName;
        s3eDebugTracePrintf("%s", path.c_str());
        auto image = std::make_unique<DrawableImage>(path, at.i("frames", 1), at.i("x_offset"), at.i("y_offset"),
                                                     at.i("width"), at.i("height"), at.d("animation_speed", 1.0));
        image->position = Vector2(x, y);
        // With noList and both images given, the file image is returned and no arrow is made.
        if (noList) return image;
        list.push_back(std::move(image));
    }
    // Only these two names make an arrow; any other name makes none.
    if (imageName == "right" || imageName == "left") {
        auto arrow = std::make_unique<DrawableImage>(imageName, x, y);
        if (noList) return arrow;
        list.push_back(std::move(arrow));
    }
    return nullptr;
}

// The hint box, outside arcade mode: the element's own image as its sample, one
// line per "text" attribute of its children, in order.
void loadTutorial(Map& map, const TiXmlElement& element, const Attributes& at)
{
    // In arcade mode no hint box is made, and the map's box is left as it was.
    if (map.services().arcadeMode()) return;
    map.tutorialBox = std::make_unique<TutorialBox>();
    // The sample may be null when the element names no image.
    map.tutorialBox->setSample(loadDrawableImage(map, at, true));
    map.tutorialBox->activate();
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const Attributes line(*child);
        // Children without a text attribute add no line.
        if (line.has("text")) map.tutorialBox->addLine(line.s("text"));
    }
}

// Source rectangles of the decorations on the "environment" sheet, in pixels of
// the 1024 asset set.
struct DecorationSource {
    const char* name;
    int x, y, w, h;
};

constexpr DecorationSource kDecorations[] = {
    {"tree", 265, 234, 55, 96},       {"flower", 216, 8, 84, 78},      {"arrow_diag", 352, 352, 128, 126},
    {"flowers", 419, 81, 77, 52},     {"arrow_right", 128, 250, 128, 102}, {"mushroom", 344, 83, 64, 74},
    {"arrow_down", 0, 224, 128, 128}, {"mushrooms", 261, 379, 64, 61}, {"skull", 128, 352, 128, 128},
    {"nuclear", 116, 114, 94, 69},    {"dont", 0, 352, 128, 128},      {"rock", 507, 226, 64, 47},
    {"danger", 480, 352, 128, 128},   {"root", 425, 203, 77, 71},      {"bone", 126, 193, 74, 55},
    {"skull2", 226, 108, 96, 79},     {"dino", 746, 483, 275, 145},    {"firtree", 329, 240, 85, 94},
    {"dirt", 626, 362, 128, 112},     {"owl", 351, 171, 63, 62},       {"wall", 20, 21, 64, 64},
};

// One decoration, chosen by the element's name; an unknown name shows nothing.
void loadDecoration(Map& map, const TiXmlElement& element)
{
    const Attributes at(element);
    // An unknown name keeps this empty source rectangle.
    DecorationSource source{"", 0, 0, 0, 0};
    for (const DecorationSource& candidate : kDecorations) {
        if (named(element.Value(), candidate.name)) {
            source = candidate;
            break;
        }
    }
    auto image = std::make_unique<DrawableImage>("environment", "world", 1, source.x, source.y, source.w, source.h,
                                                 1.0, at.i("x"), at.i("y"), false);
    // Width and height are narrowed to 16 bits.
    image->drawSize = Size16{static_cast<int16_t>(at.i("width")), static_cast<int16_t>(at.i("height"))};
    image->mirrorX = at.i("mirrored_h") != 0;
    image->mirrorY = at.i("mirrored_v") != 0;
    (at.a("background", 1) != 0 ? map.backgroundImages : map.foregroundImages).push_back(std::move(image));
}

} // namespace

void readLevel(Map& map, const TiXmlDocument& document)
{
    // The first top-level element named Map is the level; without one, nothing is read.
    const TiXmlElement* root = nullptr;
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        const TiXmlElement* element = node->ToElement();
        if (element && named(element->Value(), "Map")) {
            root = element;
            break;
        }
    }
    if (!root) return;
    for (const TiXmlElement* group = root->FirstChildElement(); group; group = group->NextSiblingElement()) {
        const char* name = group->Value();
        const bool images = named(name, "Images");
        // Other groups are skipped whole.
        if (!images && !named(name, "Quorbles") && !named(name, "Entities")) continue;
        for (const TiXmlElement* element = group->FirstChildElement(); element;
             element = element->NextSiblingElement()) {
            // Elements are read in file order, which sets the entity order the touch passes and
            // the kept decor run depend on.
            if (images) loadDecoration(map, *element);
            else create(map, *element);
        }
    }
}

Entity* create(Map& map, const TiXmlElement& element)
{
    const char* name = element.Value();
    const Attributes at(element);

    if (named(name, "Quorble")) return loadQuorble(map, at);
    if (named(name, "DrawableImage")) {
        loadDrawableImage(map, at, false);
        return nullptr;
    }
    if (named(name, "Box")) return loadBox(map, at);
    if (named(name, "Water")) return loadWater(map, element, at);
    if (named(name, "Goal")) return loadGoal(map, at);
    if (named(name, "Spikes")) return loadSpikes(map, at);
    if (named(name, "Spawner")) return add(map, std::make_unique<Spawner>(at.i("x"), at.i("y")));
    if (named(name, "Firetrap")) return add(map, std::make_unique<Firetrap>(at.i("x"), at.i("y")));
    if (named(name, "Portal")) {
        return add(map, std::make_unique<Portal>(at.i("x1"), at.i("y1"), at.i("x2"), at.i("y2")));
    }
    // A missing range gives -1 to the enemy.
    if (named(name, "BanBan")) return add(map, std::make_unique<BanBan>(at.i("x"), at.i("y"), at.i("range", -1)));
    if (named(name, "Shark")) return add(map, std::make_unique<Shark>(at.i("x"), at.i("y"), at.i("range", -1)));
    if (named(name, "HerpDerp")) {
        return add(map, std::make_unique<HerpDerp>(at.i("x"), at.i("y"), at.i("range", -1)));
    }
    if (named(name, "Trophy")) return loadTrophy(map, at);
    if (named(name, "Key")) return add(map, std::make_unique<Key>(at.i("x"), at.i("y"), at.i("color")));
    if (named(name, "MovingBox")) return loadMovingBox(map, element, at);
    if (named(name, "Lock")) return add(map, std::make_unique<Lock>(at.i("x"), at.i("y"), at.i("color")));
    if (named(name, "NoJump")) {
        // Zones default to 32 by 32 when the file gives no size.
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
    if (named(name, "Switch")) return loadSwitch(map, element, at);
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
    // The hint box is made here, but no object is returned, and an unknown name also gives null.
    if (named(name, "Tutorial")) loadTutorial(map, element, at);
    return nullptr;
}

} // namespace levelobjects
