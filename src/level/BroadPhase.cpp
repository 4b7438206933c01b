/*
 * Builds and answers the broad phase declared in BroadPhase.h. build records every level object by
 * ordinal and sorts each bounded touch area into a counted grid, where cellStart_ holds offsets
 * into cellItems_. Objects with no bounds, oversized areas or a later join go on the loose list
 * instead. Items carried at build time stay out of the fixed grid; place keeps them in per-cell
 * linked mover lists, and followCarrier calls it after each move. gather merges the fixed entries,
 * the mover lists and the matching loose entries, then sorts and removes duplicates. build must
 * run before the other calls; erase only nulls a pointer, so ordinals stay stable.
 */
#include "level/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "core/Collision.h"
#include "level/Collectable.h"
#include "level/Entity.h"
#include "level/Quorble.h"

namespace {

constexpr double kCellSize = 64.0;   // about a creature's height
// The cell size doubles until the longest extent spans fewer than this many cells, so floor(width
// / size) + 1 never exceeds 256 columns or rows.
constexpr int32_t kMaxColumns = 256;   // per axis; larger levels get larger cells
constexpr double kReach = 4096.0;      // the grid covers at most this far from the origin (the world ends at 3500)
// A block of 8 by 8 cells (64) still goes in the grid; 9 by 8 (72) goes loose.
constexpr int64_t kMaxCellsPerObject = 64;   // larger objects go on the loose list

struct Bounds {
    double left, top, right, bottom;
};

// The smallest block holding the box, edges included, whatever the signs of its
// width and height: the box test counts a creature as touching only where it
// overlaps that block.
Bounds boundsOf(const Rect& r)
{
    const double right = r.x + static_cast<double>(r.width);
    const double bottom = r.y + static_cast<double>(r.height);
    return {std::min(r.x, right), std::min(r.y, bottom), std::max(r.x, right), std::max(r.y, bottom)};
}

bool finite(const Bounds& b)
{
    return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom);
}

// Only a fixed object with a box body sets plain and copies its edges. Every other object keeps
// the zeroed edges from the value initialisation and is tested by its own collision code.
BroadPhase::Body bodyOf(const Entity& entity)
{
    BroadPhase::Body cache{};
    cache.plain = entity.fixedBody && entity.body && entity.body->getType() == CollisionBody::BOX;
    if (cache.plain) {
        const Rect& r = static_cast<const CollisionBox&>(*entity.body).rect;
        cache.left = r.x;
        cache.top = r.y;
        cache.right = r.x + r.width;
        cache.bottom = r.y + r.height;
    }
    return cache;
}

// Rises with value, so a box and a creature that touch share a cell.
int32_t cellIndex(double value, double origin, double size, int32_t count)
{
    // Example: origin 100, size 64 and value 230 give cell 2.03, so index 2. A value left of the
    // origin, or NaN, fails cell > 0 and lands in index 0. Anything past the last cell is held at
    // count - 1.
    const double cell = (value - origin) / size;
    if (!(cell > 0.0)) return 0;
    if (cell >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<int32_t>(cell);   // truncation is the floor here
}

// Inclusive block intersection. A block with all set meets every block, which is how unbounded
// loose entries match any creature.
bool overlap(const BroadPhase::Cells& a, const BroadPhase::Cells& b)
{
    if (a.all || b.all) return true;
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

} // namespace

// With no grid yet (columns_ is 0 after clear, and stays 0 when disabled), every box gets the
// default Cells with all set.
inline BroadPhase::Cells BroadPhase::cellsOfBox(double left, double top, double right, double bottom) const
{
    const Bounds b{left, top, right, bottom};
    if (columns_ <= 0 || !finite(b)) return Cells{};
    Cells cells;
    cells.all = false;
    cells.x0 = cellIndex(left, originX_, cellSize_, columns_);
    cells.x1 = cellIndex(right, originX_, cellSize_, columns_);
    cells.y0 = cellIndex(top, originY_, cellSize_, rows_);
    cells.y1 = cellIndex(bottom, originY_, cellSize_, rows_);
    return cells;
}

// Leaves enabled, cellSize_ and the origins untouched. build overwrites them before any grid
// lookup uses them.
void BroadPhase::clear()
{
    objects_.clear();
    bodies_.clear();
    inGrid_.clear();
    moverSlot_.clear();
    loose_.clear();
    movers_.clear();
    moverHead_.clear();
    moverNodes_.clear();
    carried_.clear();
    cellStart_.clear();
    cellItems_.clear();
    columns_ = rows_ = 0;
    listed_ = 0;
}

void BroadPhase::build(const std::vector<std::unique_ptr<Entity>>& entities,
                       const std::vector<std::unique_ptr<Quorble>>& creatures)
{
    clear();
    // Collects the addresses of items held by creatures, with UINT32_MAX as the ordinal until the
    // item turns up in the entity list below. Sorting by address allows the binary searches here
    // and in followCarrier.
    for (const auto& creature : creatures) {
        if (creature->carried) carried_.emplace_back(static_cast<const Entity*>(creature->carried), UINT32_MAX);
    }
    std::sort(carried_.begin(), carried_.end());

    const size_t count = entities.size();
    objects_.reserve(count);
    bodies_.reserve(count);
    inGrid_.reserve(count);
    moverSlot_.reserve(count);
    // listed_ counts every entity even when disabled, so admitAppended joins only the entities
    // past this count.
    listed_ = count;

    // Every object's areas, and the extent of the bounded ones.
    struct Area {
        uint32_t ordinal;
        Bounds bounds;
    };
    std::vector<Area> areas;
    areas.reserve(count);
    std::vector<uint32_t> carriedOrdinals;
    // The extent starts inverted, so the first bounded area replaces it. With no bounded areas it
    // stays inverted and is collapsed below.
    Bounds extent{kReach, kReach, -kReach, -kReach};
    for (size_t i = 0; i < count; ++i) {
        Entity& entity = *entities[i];
        const auto ordinal = static_cast<uint32_t>(i);
        objects_.push_back(&entity);
        bodies_.push_back(bodyOf(entity));
        inGrid_.push_back(0);
        moverSlot_.push_back(-1);
        // When disabled, objects are recorded by ordinal but nothing else is gathered, since
        // gather then scans every object.
        if (!enabled) continue;

        if (!carried_.empty()) {
            // The key's 0 sorts at or before any stored ordinal for the same address. lower_bound
            // therefore lands on this address's entry if there is one. A carried item skips the
            // grid and is placed as a mover once the grid exists.
            const std::pair<const Entity*, uint32_t> key{&entity, 0};
            auto it = std::lower_bound(carried_.begin(), carried_.end(), key);
            if (it != carried_.end() && it->first == &entity) {
                it->second = ordinal;
                carriedOrdinals.push_back(ordinal);
                continue;
            }
        }
        Rect boxes[2];
        const int n = entity.touchAreas(boxes);
        // An object that reports no area goes on the loose list with the all block, so every
        // creature gathers it.
        if (n <= 0) {
            addLoose(ordinal, Cells{});
            continue;
        }
        // At most two areas are read. Each finite area is entered on its own, so two distant areas
        // don't cover the cells between them. A non-finite area sends the object loose while its
        // other area can still enter the grid; gather removes the duplicate.
        for (int k = 0; k < n && k < 2; ++k) {
            const Bounds b = boundsOf(boxes[k]);
            if (!finite(b)) {
                addLoose(ordinal, Cells{});
                continue;
            }
            areas.push_back({ordinal, b});
            extent.left = std::min(extent.left, b.left);
            extent.top = std::min(extent.top, b.top);
            extent.right = std::max(extent.right, b.right);
            extent.bottom = std::max(extent.bottom, b.bottom);
        }
    }
    if (!enabled) return;

    // The grid over the bounded areas, within reach of the world.
    extent.left = std::max(extent.left, -kReach);
    extent.top = std::max(extent.top, -kReach);
    extent.right = std::min(extent.right, kReach);
    extent.bottom = std::min(extent.bottom, kReach);
    // An inverted extent means there were no bounded areas, which gives a one-cell grid at the
    // origin.
    if (extent.right < extent.left) extent.left = extent.right = 0.0;
    if (extent.bottom < extent.top) extent.top = extent.bottom = 0.0;
    cellSize_ = kCellSize;
    const double longest = std::max(extent.right - extent.left, extent.bottom - extent.top);
    while (longest / cellSize_ >= kMaxColumns) cellSize_ *= 2.0;
    originX_ = extent.left;
    originY_ = extent.top;
    // The +1 leaves room for the far edge itself. Example: width 5000 at size 64 gives floor(78.1)
    // + 1 = 79 columns.
    columns_ = static_cast<int32_t>((extent.right - extent.left) / cellSize_) + 1;
    rows_ = static_cast<int32_t>((extent.bottom - extent.top) / cellSize_) + 1;

    // Each area into its cells, in ordinal order, so every cell lists its objects in list order.
    const size_t cellCount = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cellStart_.assign(cellCount + 1, 0);
    // -1 is the empty mover list of a cell.
    moverHead_.assign(cellCount, -1);
    std::vector<Cells> covered;
    covered.reserve(areas.size());
    for (const Area& area : areas) {
        const Cells cells = cellsOfBox(area.bounds.left, area.bounds.top, area.bounds.right, area.bounds.bottom);
        // An area covering more than kMaxCellsPerObject cells goes loose with its block. The all
        // entry in covered keeps covered aligned with areas, so the fill pass skips that area.
        if (!small(cells)) {
            addLoose(area.ordinal, cells);
            covered.push_back(Cells{});   // marks "not in the grid"
            continue;
        }
        covered.push_back(cells);
        // inGrid_ says the object's fixed entries are current. place clears it, which makes gather
        // ignore those entries once the object moves.
        inGrid_[area.ordinal] = 1;
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            for (int32_t x = cells.x0; x <= cells.x1; ++x) ++cellStart_[static_cast<size_t>(y) * columns_ + x + 1];
        }
    }
    for (size_t i = 1; i <= cellCount; ++i) cellStart_[i] += cellStart_[i - 1];
    cellItems_.resize(cellStart_[cellCount]);
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t a = 0; a < areas.size(); ++a) {
        const Cells& cells = covered[a];
        if (cells.all) continue;
        for (int32_t y = cells.y0; y <= cells.y1; ++y) {
            for (int32_t x = cells.x0; x <= cells.x1; ++x) {
                cellItems_[fill[static_cast<size_t>(y) * columns_ + x]++] = areas[a].ordinal;
            }
        }
    }

    // Carried items are where they are until their carriers move them.
    for (const uint32_t ordinal : carriedOrdinals) place(ordinal);
}

bool BroadPhase::small(const Cells& cells) const
{
    // The cell count is widened to 64 bits before the comparison.
    return !cells.all && int64_t{cells.x1 - cells.x0 + 1} * (cells.y1 - cells.y0 + 1) <= kMaxCellsPerObject;
}

void BroadPhase::place(uint32_t ordinal)
{
    // On first use the Mover gets an empty non-all block (x1 < x0), so the removal below walks no
    // cells.
    if (moverSlot_[ordinal] < 0) {
        moverSlot_[ordinal] = static_cast<int32_t>(movers_.size());
        Cells nowhere;
        nowhere.all = false;
        movers_.push_back(Mover{ordinal, nowhere, -1});
    }
    Mover& mover = movers_[static_cast<size_t>(moverSlot_[ordinal])];
    inGrid_[ordinal] = 0;

    // Out of where it was.
    if (mover.loose >= 0) {
        Cells nowhere;
        nowhere.all = false;
        loose_[static_cast<size_t>(mover.loose)].cells = nowhere;
        mover.loose = -1;
    } else if (!mover.cells.all) {
        for (int32_t y = mover.cells.y0; y <= mover.cells.y1; ++y) {
            for (int32_t x = mover.cells.x0; x <= mover.cells.x1; ++x) {
                int32_t* link = &moverHead_[static_cast<size_t>(y) * columns_ + x];
                // Unlinks every node with this ordinal by advancing a pointer to the link.
                // Unlinked nodes stay in moverNodes_, which only grows until clear.
                while (*link >= 0) {
                    MoverNode& node = moverNodes_[static_cast<size_t>(*link)];
                    if (node.ordinal == ordinal) *link = node.next;
                    else link = &node.next;
                }
            }
        }
    }

    // Into where it is.
    mover.cells = cellsOfAreas(*objects_[ordinal]);
    if (!small(mover.cells)) {
        // The mover keeps the loose index so its next move can empty this entry.
        addLoose(ordinal, mover.cells);
        mover.loose = static_cast<int32_t>(loose_.size() - 1);
        return;
    }
    for (int32_t y = mover.cells.y0; y <= mover.cells.y1; ++y) {
        for (int32_t x = mover.cells.x0; x <= mover.cells.x1; ++x) {
            int32_t& head = moverHead_[static_cast<size_t>(y) * columns_ + x];
            // Each covered cell gets a new node at the front of its list.
            moverNodes_.push_back(MoverNode{ordinal, head});
            head = static_cast<int32_t>(moverNodes_.size() - 1);
        }
    }
}

uint32_t BroadPhase::join(Entity& entity)
{
    const auto ordinal = static_cast<uint32_t>(objects_.size());
    objects_.push_back(&entity);
    bodies_.push_back(bodyOf(entity));
    inGrid_.push_back(0);
    moverSlot_.push_back(-1);
    ++listed_;
    // An appended object always goes loose with its merged block, even when small, since the fixed
    // grid can't take new entries.
    if (enabled) addLoose(ordinal, cellsOfAreas(entity));
    return ordinal;
}

bool BroadPhase::admitAppended(const std::vector<std::unique_ptr<Entity>>& entities)
{
    // erase lowers listed_, so listed_ matches the list's length as long as each deletion from the
    // list is matched by erase. Entities past it are the appended ones.
    if (listed_ >= entities.size()) return false;
    while (listed_ < entities.size()) join(*entities[listed_]);
    return true;
}

void BroadPhase::followCarrier(const Quorble& creature)
{
    if (!enabled || !creature.carried) return;
    const Entity* item = static_cast<const Entity*>(creature.carried);
    uint32_t ordinal = UINT32_MAX;
    // Items carried at build time are found by binary search over carried_. An item picked up
    // later is found by a linear scan of objects_.
    auto it = std::lower_bound(carried_.begin(), carried_.end(), std::make_pair(item, uint32_t{0}));
    if (it != carried_.end() && it->first == item) {
        ordinal = it->second;
    } else {
        // Not carried when the walk started: look it up once.
        auto found = std::find(objects_.begin(), objects_.end(), item);
        if (found == objects_.end()) return;
        ordinal = static_cast<uint32_t>(found - objects_.begin());
    }
    // An item in carried_ that never appeared in the entity list still holds UINT32_MAX and stops
    // here; so does an erased one.
    if (ordinal >= objects_.size() || !objects_[ordinal]) return;

    // The item has moved, so its cached body is taken again.
    bodies_[ordinal] = bodyOf(*objects_[ordinal]);
    place(ordinal);
}

void BroadPhase::erase(uint32_t ordinal)
{
    // Only the pointer is nulled; grid, mover and loose entries stay, and gather skips null
    // objects. Ordinals are never reused.
    if (ordinal >= objects_.size() || !objects_[ordinal]) return;
    objects_[ordinal] = nullptr;
    --listed_;
}

size_t BroadPhase::indexOf(uint32_t ordinal, const std::vector<std::unique_ptr<Entity>>& entities) const
{
    // The list only loses objects before this one, so its index is at most its ordinal; the search
    // starts there and walks back. Example: ordinal 7 with two earlier objects deleted is found at
    // 5 after checking 7, 6 and 5. The result is entities.size() when the object isn't found.
    const Entity* wanted = objects_[ordinal];
    size_t i = std::min<size_t>(size_t{ordinal} + 1, entities.size());
    while (i > 0) {
        --i;
        if (entities[i].get() == wanted) return i;
    }
    return entities.size();
}

void BroadPhase::addLoose(uint32_t ordinal, const Cells& cells)
{
    loose_.push_back(Loose{ordinal, cells});
}

BroadPhase::Cells BroadPhase::cellsOfAreas(const Entity& entity) const
{
    Rect boxes[2];
    const int n = entity.touchAreas(boxes);
    // No area gives the all block.
    if (n <= 0) return Cells{};
    Bounds all = boundsOf(boxes[0]);
    for (int k = 1; k < n && k < 2; ++k) {
        const Bounds b = boundsOf(boxes[k]);
        all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
               std::max(all.bottom, b.bottom)};
    }
    return cellsOfBox(all.left, all.top, all.right, all.bottom);
}

BroadPhase::Cells BroadPhase::cellsOf(const Quorble& creature) const
{
    // When disabled, or for a creature without a box body, the all block comes back, and gather
    // answers it with every live object.
    if (!enabled || !creature.body || creature.body->getType() != CollisionBody::BOX) return Cells{};
    const Bounds b = boundsOf(static_cast<const CollisionBox&>(*creature.body).rect);
    return cellsOfBox(b.left, b.top, b.right, b.bottom);
}

void BroadPhase::gather(const Cells& cells, uint32_t from, std::vector<uint32_t>& out) const
{
    // An ordinal can come up several times: from several cells, from two areas, or from both the
    // grid and a loose entry. The sort and unique at the end remove the repeats.
    out.clear();
    const auto count = static_cast<uint32_t>(objects_.size());
    // Scanning by ordinal already yields list order with no repeats.
    if (!enabled || cells.all) {
        for (uint32_t k = from; k < count; ++k) {
            if (objects_[k]) out.push_back(k);
        }
        return;
    }
    for (int32_t y = cells.y0; y <= cells.y1; ++y) {
        for (int32_t x = cells.x0; x <= cells.x1; ++x) {
            const size_t cell = static_cast<size_t>(y) * columns_ + x;
            const uint32_t* first = cellItems_.data() + cellStart_[cell];
            const uint32_t* last = cellItems_.data() + cellStart_[cell + 1];
            // Cell runs are sorted by ordinal, so lower_bound skips those below from.
            for (const uint32_t* item = std::lower_bound(first, last, from); item != last; ++item) {
                if (objects_[*item] && inGrid_[*item]) out.push_back(*item);
            }
            for (int32_t n = moverHead_[cell]; n >= 0; n = moverNodes_[static_cast<size_t>(n)].next) {
                const uint32_t ordinal = moverNodes_[static_cast<size_t>(n)].ordinal;
                if (ordinal >= from && objects_[ordinal]) out.push_back(ordinal);
            }
        }
    }
    // Every loose entry is tested on each call.
    for (const Loose& entry : loose_) {
        if (entry.ordinal >= from && objects_[entry.ordinal] && overlap(entry.cells, cells))
            out.push_back(entry.ordinal);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
