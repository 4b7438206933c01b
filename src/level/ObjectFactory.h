#pragma once
// The level-file loaders of the level objects: each element name of the entity
// factory that the map does not build itself, the switch with its linked
// children, and the water with its levels.
class Entity;
class Map;
class TiXmlElement;

namespace levelobjects {

// Builds the object of element and appends it to the map's entities (the water
// becomes the map's water instead). Returns it, or null when the element makes
// nothing or its name is not one of these objects.
Entity* create(Map& map, const TiXmlElement& element);

// The switch: its children go through the map's factory first and every object
// they make is linked; the switch follows them in the entities.
Entity* loadSwitch(Map& map, const TiXmlElement& element);

// The water: replaces the map's water; its layers go to the map's image lists.
Entity* loadWater(Map& map, const TiXmlElement& element);

} // namespace levelobjects
