#pragma once
// The level file reader: the groups of a level document, the entity factory with
// one loader per element name (creatures, level objects, the switch with its
// linked children, the water with its levels, images and the hint box) and the
// decoration images. Every attribute of every level element is read here, one
// way (xmlread's I, A, D and S readings). What the loaders make goes into the map,
// which owns it and runs it.
class Entity;
class Map;
class TiXmlDocument;
class TiXmlElement;

namespace levelobjects {

// Reads the first "Map" element of the document: its "Quorbles" and "Entities"
// groups through the factory, its "Images" groups as decorations, in document
// order. Other groups, and a document without a "Map", add nothing.
void readLevel(Map& map, const TiXmlDocument& document);

// The entity factory: builds the object of element into the map. Returns the
// creature, the entity or the water it made, or null when the element makes
// nothing (an image, a hint box, a trophy without a record) or names nothing.
Entity* create(Map& map, const TiXmlElement& element);

} // namespace levelobjects
