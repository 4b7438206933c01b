#pragma once
// The map's broad phase for its creature passes: which level objects may touch a
// creature, in list order, without asking every object about every creature.
//
// It is built from the level objects when the map starts walking its creatures.
// Every object that bounds where it can touch (Entity::touchAreas) goes into the
// cells of a uniform grid over the level. Carried items move with their carriers
// during the walk, so each cell also keeps a list of the items in it, which the
// map updates after each carrier's step. Objects whose areas are too large for
// the grid and objects appended during the walk sit on a short loose list with
// the cells they cover; an object that cannot bound its touches is on it for
// every cell. A creature asks for the objects in the cells its box covers.
//
// Objects are known by their ordinal: their place in the list when the walk
// started, appended ones taking the next ordinals. The map deletes objects during
// the walk and appends new ones at the end, so the order of the ordinals is the
// order of the list, and candidates visited by ordinal are visited in list order.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Geometry.h"

class Entity;
class Quorble;

class BroadPhase {
public:
    // A block of grid cells, both ends included; everything when all is set.
    struct Cells {
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool all = true;
        bool operator==(const Cells&) const = default;
    };
    // The body of an object as the passes test it, taken when the object joined.
    struct Body {
        double left, top, right, bottom;
        bool plain;   // a fixed box tested here; otherwise the object's collidesWith answers
    };

    // Off: every creature is asked about every object, as without a broad phase
    // (tests compare both ways).
    bool enabled = true;

    // Takes in the level objects and the creatures' carried items at the start of a walk.
    void build(const std::vector<std::unique_ptr<Entity>>& entities,
               const std::vector<std::unique_ptr<Quorble>>& creatures);
    // Ends the walk and lets go of every object.
    void clear();

    // Objects appended to the list since the last look join the walk; true when there were any.
    bool admitAppended(const std::vector<std::unique_ptr<Entity>>& entities);
    // The creature has just stepped and moved the item it carries: the item follows it.
    void followCarrier(const Quorble& creature);
    // The map deleted the object.
    void erase(uint32_t ordinal);

    // The cells a creature's box covers (all of them when it has no usable box).
    Cells cellsOf(const Quorble& creature) const;
    // The objects of those cells from ordinal from on, in list order, each once.
    void gather(const Cells& cells, uint32_t from, std::vector<uint32_t>& out) const;

    Entity* object(uint32_t ordinal) const { return objects_[ordinal]; }
    const Body& body(uint32_t ordinal) const { return bodies_[ordinal]; }
    // The object's place in the list now (the list has only lost objects before it).
    size_t indexOf(uint32_t ordinal, const std::vector<std::unique_ptr<Entity>>& entities) const;

private:
    struct Loose {
        uint32_t ordinal;
        Cells cells;
    };
    // A carried item: where it is now, in the cells' mover lists or on the loose list.
    struct Mover {
        uint32_t ordinal;
        Cells cells;
        int32_t loose;   // its loose entry, or -1 when it is in the cells
    };
    struct MoverNode {
        uint32_t ordinal;
        int32_t next;   // the next node of the cell, or -1
    };

    uint32_t join(Entity& entity);
    // The cells of a box, edges included; all of them when it has no finite bounds.
    Cells cellsOfBox(double left, double top, double right, double bottom) const;
    // The cells of every area where the object may touch, as one block.
    Cells cellsOfAreas(const Entity& entity) const;
    void addLoose(uint32_t ordinal, const Cells& cells);
    // Puts a carried item where its areas are now.
    void place(uint32_t ordinal);
    bool small(const Cells& cells) const;

    // By ordinal:
    std::vector<Entity*> objects_;     // null once deleted
    std::vector<Body> bodies_;
    std::vector<uint8_t> inGrid_;      // its grid entries count (not once it moves)
    std::vector<int32_t> moverSlot_;   // its place in movers_, or -1

    std::vector<Loose> loose_;
    std::vector<Mover> movers_;
    size_t listed_ = 0;   // objects of the list that the walk knows of

    // The grid: cell (x, y) holds cellItems_[cellStart_[i] .. cellStart_[i + 1]),
    // i = y * columns_ + x, in ordinal order, and the carried items of the list
    // starting at moverHead_[i].
    double originX_ = 0.0, originY_ = 0.0, cellSize_ = 1.0;
    int32_t columns_ = 0, rows_ = 0;
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellItems_;
    std::vector<int32_t> moverHead_;
    std::vector<MoverNode> moverNodes_;

    // Items carried when the walk started, by address, with their ordinals.
    std::vector<std::pair<const Entity*, uint32_t>> carried_;
};
