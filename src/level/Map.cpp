/*
 * Runs one level. Loading clears the map and fills it from a level document. Each update advances
 * the clock, answers a head-up tap, moves every creature through three touch passes against the
 * level objects found by the broad phase, then updates those objects. Rendering draws the
 * backdrop, the objects, the creatures, the foreground and the head-up layer, in that order. An
 * object deleted during play is first forgotten by every other object, creature and the water. The
 * generation counter, raised by every change to the object list, the water or the decor, is part
 * of the key of the background's kept picture.
 */
#include "level/Map.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

#include "core/Button.h"
#include "core/DrawScale.h"
#include "core/InputManager.h"
#include "core/SpriteBatcher.h"
#include "core/storage/XmlDocument.h"
#include "level/LevelOverlay.h"
#include "level/LevelServices.h"
#include "level/ObjectFactory.h"
#include "level/TutorialBox.h"
#include "level/XmlReading.h"
#include "platform/Graphics.h"
#include "platform/s3eDebug.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlaySession.h"

namespace {

// Extra room around the fitted level, in world pixels: half of it on each side, all of it above,
// none below.
constexpr int32_t kBoundsGrowth = 512;

// Keeps an int64 edge or size within int32 before it becomes a collision box: 3000000000 becomes
// INT32_MAX.
int32_t clampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Called between drawing layers, so that both the graphics queue and the sprite batch are sent out
// before the next layer starts.
void flushLayer()
{
    gfx::flush();
    flushSprites();
}

} // namespace

Map::Map()
    : background(camera),
      timeText(15, 30, std::string("  0.00"), 1.0),
      scoreText(370, 30, std::string(), 1.0)
{
    // Bounds used until fitLevel replaces them: a 7000 by 7000 box centred on the origin.
    setBody(std::make_unique<CollisionBox>(-3500, 3500, 7000, 7000));
    camera.setTarget(&creatures);
}

Map::~Map()
{
    water.reset();
    tutorialBox.reset();
    foregroundImages.clear();
    backgroundImages.clear();
    creatures.clear();
    entities.clear();
    hudImages.clear();
    hudButtons.clear();
    // The clock is converted to whole seconds, capped at INT32_MAX: 65432 ms adds 65 seconds. This
    // needs the services to still be alive.
    services().addTimePlayed(static_cast<int32_t>(std::min<uint64_t>(timeMs_ / 1000, INT32_MAX)));
}

// Without services handed, the shared neutral instance answers, so callers never test for null.
const LevelServices& Map::services() const { return services_ ? *services_ : LevelServices::none(); }

bool Map::overlayShown() const { return levelOverlay_ && levelOverlay_->overlayShown(); }

CollisionBox& Map::bounds() { return static_cast<CollisionBox&>(*body); }
const CollisionBox& Map::bounds() const { return static_cast<const CollisionBox&>(*body); }

// ---------------------------------------------------------------------------
// Life cycle

void Map::clear()
{
    services().countLevelStarted();
    // The water is forgotten by everything still linked to it before it is deleted.
    if (water) forgetEverywhere(water.get());
    water.reset();
    foundTrophy_ = nullptr;
    creatures.clear();
    entities.clear();
    // The emptied lists are a change, so a kept picture of the old decor is not reused.
    noteChange();
    broadPhase_.clear();
    hudImages.clear();
    hudButtons.clear();
    backgroundImages.clear();
    foregroundImages.clear();
    score_ = 0;
}

void Map::load(const std::string& path)
{
    clear();
    TiXmlDocument document;
    // On a file that cannot be read, only a debug line is printed, and the map stays cleared.
    if (!xmlread::loadDocument(path, document)) {
        s3eDebugOutputString(unreadableXmlLine().c_str());
        return;
    }
    parse(document);
}

Entity* Map::addEntity(std::unique_ptr<Entity> entity)
{
    // A null object is ignored and gives null back.
    if (!entity) return nullptr;
    // The back link lets the object reach the map's services and input. The returned pointer stays
    // valid until the object is deleted, because only the owning pointer moves within the vector.
    entity->map_ = this;
    entities.push_back(std::move(entity));
    noteChange();
    return entities.back().get();
}

Entity* Map::replaceWater(std::unique_ptr<Entity> newWater)
{
    // The old water is forgotten everywhere first; the assignment then deletes it. A null newWater
    // leaves the level without water.
    if (water) forgetEverywhere(water.get());
    water = std::move(newWater);
    if (water) water->map_ = this;
    noteChange();
    return water.get();
}

double Map::steering() const
{
    return input_ ? input_->steering() : 0.0;
}

int32_t Map::pointsNeeded() const
{
    // Computed once, from a default-constructed map entry.
    static const int32_t kDefault = MapData().points_needed;
    const MapData* data = play_ ? play_->currentMapData() : nullptr;
    return data ? data->points_needed : kDefault;
}

std::string Map::packPath() const
{
    return play_ && play_->pack() ? play_->pack()->path : std::string();
}

// Creatures are kept apart from the entities and are not counted by noteChange, because they are
// never part of the kept picture.
Quorble* Map::addQuorble(const std::string& kindKey, int32_t x, int32_t y)
{
    auto creature = std::make_unique<Quorble>();
    // The services resolve the key; by their contract, an unknown key gets a default kind.
    creature->setType(services().kind(kindKey));
    creature->setPosition(x, y);
    creature->map_ = this;
    creatures.push_back(std::move(creature));
    return creatures.back().get();
}

// ---------------------------------------------------------------------------
// One step

std::string Map::formatTime(uint64_t ms)
{
    // ms 12345 gives "12.34", padded to "  12.34". The cap 9999999 gives "9999.99", which fills
    // all 7 places.
    char digits[32];
    std::snprintf(digits, sizeof(digits), "%llu.%02llu", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>((ms / 10) % 100));
    char padded[40];
    std::snprintf(padded, sizeof(padded), "%7s", digits);
    return padded;
}

void Map::update()
{
    // The clock advances first, so a step that ends in a button press still counts.
    timeMs_ += static_cast<uint64_t>(services().stepMs());

    if (input_) {
        const Vector2 tap = input_->tap();
        // A tap at exactly (0, 0) reads as no tap. Only the first button hit is pressed.
        if (tap.x != 0.0 || tap.y != 0.0) {
            for (auto& button : hudButtons) {
                if (button->hitTest(tap.x, tap.y)) {
                    // The callback may change the game's state: nothing of this step runs after it.
                    button->press();
                    return;
                }
            }
        }
    }

    background.update();

    // Without creatures only the backdrop moves. The level-end screen is asked for once, because
    // the pending flag is cleared before the call.
    if (creatures.empty()) {
        if (levelEndPending) {
            levelEndPending = false;
            if (levelOverlay_) levelOverlay_->showLevelEnd();
        }
        return;
    }

    // The camera follows the creatures with the player's steering.
    camera.update(steering());
    if (water) water->update();

    // Creatures move before the objects update, and the texts show the final clock and score.
    stepCreatures();
    stepEntities();
    updateTexts();
}

bool Map::touches(Entity& entity, uint32_t ordinal, const Quorble& creature) const
{
    const BroadPhase::Body& cache = broadPhase_.body(ordinal);
    // A plain object's box is kept in the broad phase, so it is tested here without a call. The
    // comparisons are strict, so shared edges count as touching: a creature whose bottom is at 10
    // touches an object whose top is 10.
    if (cache.plain && creature.body && creature.body->getType() == CollisionBody::BOX) {
        // The box test of the object's body with the creature's, edges touching.
        const Rect& r = static_cast<const CollisionBox&>(*creature.body).rect;
        const double bottom = r.y + r.height;
        const double right = r.x + r.width;
        return !(r.y > cache.bottom || cache.top > bottom || r.x > cache.right || cache.left > right);
    }
    // Any other object applies its own shape test.
    return entity.collidesWith(creature);
}

void Map::touchPass(Quorble& creature, Pass pass)
{
    // Objects are visited by ordinal, which is list order. Touches move the
    // creature and may append objects: either makes the pass look again, from the
    // first object it has not visited.
    uint32_t next = 0;
    // Example: a touch at ordinal 4 pushes the creature into new cells. The pass gathers again
    // from ordinal 5, so objects 0 to 4 are not touched twice in this pass.
    bool again = true;
    while (again) {
        again = false;
        // Objects appended since the last gather, for example by a spawner, join the broad phase
        // before the creature's cells are looked up.
        broadPhase_.admitAppended(entities);
        const BroadPhase::Cells cells = broadPhase_.cellsOf(creature);
        broadPhase_.gather(cells, next, candidates_);
        for (const uint32_t ordinal : candidates_) {
            Entity* entity = broadPhase_.object(ordinal);
            if (!entity) continue;
            next = ordinal + 1;
            if (!touches(*entity, ordinal, creature)) continue;
            // Pass A only touches. Pass B first resolves the side contact and pass C the vertical
            // contact, then the object reacts.
            if (pass == Pass::B) creature.collideSide(*entity);
            else if (pass == Pass::C) creature.collideVertical(*entity);
            entity->touch(creature);
            // The object is deleted both from the list and from the broad phase. The ordinal is
            // mapped to the object's current index, because earlier deletions shift the list.
            if (entity->remove) {
                const size_t index = broadPhase_.indexOf(ordinal, entities);
                if (index < entities.size()) deleteEntityAt(index);
                broadPhase_.erase(ordinal);
            }
            // The candidate list belongs to the old cells, or misses new objects, so the loop
            // stops and gathers again.
            if (broadPhase_.admitAppended(entities) || !(broadPhase_.cellsOf(creature) == cells)) {
                again = true;
                break;
            }
        }
    }
}

void Map::stepCreatures()
{
    // Built once per step from the objects and creatures, and cleared at the end, so no cache
    // outlives the step.
    broadPhase_.build(entities, creatures);
    const CollisionBox& limits = bounds();
    // The sum is taken in int64 so that a bottom near INT32_MAX cannot overflow.
    const int64_t boundsBottom = int64_t{limits.getY()} + limits.rect.height;

    for (size_t index = 0; index < creatures.size();) {
        Quorble& creature = *creatures[index];

        // A creature below the bounds is marked lost before its own update sees it.
        if (creature.body && creature.body->getY() > boundsBottom) creature.lost = true;

        creature.update();
        broadPhase_.followCarrier(creature);
        if (creature.isDeathFinished()) {
            // The next creature slides into this index, so the index does not advance.
            deleteCreatureAt(index);
            continue;
        }
        // The index advances before the removal checks, so each continue below moves on to the
        // next creature.
        ++index;
        if (creature.remove) continue;

        if (water && water->collidesWith(creature)) water->touch(creature);

        touchPass(creature, Pass::A);
        if (creature.remove) continue;

        // Order of the step: carry by platforms, then horizontal move and side pass, then vertical
        // move and vertical pass. A creature flagged for removal skips the rest.
        creature.applyCarry();
        creature.moveHorizontal(steering());
        touchPass(creature, Pass::B);
        if (creature.remove) continue;

        creature.moveVertical();
        touchPass(creature, Pass::C);
        if (creature.remove) continue;

        // The jump request is read last, after all contacts of the step are settled.
        creature.endFrame(input_ && input_->jumpRequested());
    }
    broadPhase_.clear();
}

void Map::stepEntities()
{
    for (size_t i = 0; i < entities.size();) {
        // A flagged object is deleted before it can update again.
        if (entities[i]->remove) {
            deleteEntityAt(i);
            continue;
        }
        entities[i]->update();
        ++i;
    }
}

void Map::forgetEverywhere(Entity* gone)
{
    for (auto& entity : entities) {
        // The deleted object itself is skipped; every other holder drops its links to it.
        if (entity.get() != gone) entity->forget(gone);
    }
    for (auto& creature : creatures) {
        if (creature.get() != gone) creature->forget(gone);
    }
    if (water && water.get() != gone) water->forget(gone);
}

void Map::deleteEntityAt(size_t index)
{
    // The object is moved out first, so it is still alive while the others forget it. It is
    // destroyed when this function returns.
    std::unique_ptr<Entity> gone = std::move(entities[index]);
    entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index));
    noteChange();
    forgetEverywhere(gone.get());
}

void Map::deleteCreatureAt(size_t index)
{
    std::unique_ptr<Quorble> gone = std::move(creatures[index]);
    creatures.erase(creatures.begin() + static_cast<std::ptrdiff_t>(index));
    // No noteChange here, because creatures are not in the kept picture.
    forgetEverywhere(gone.get());
}

void Map::updateTexts()
{
    if (timeMs_ > kMaxTimeMs) timeMs_ = kMaxTimeMs;
    timeText.text = formatTime(timeMs_);
    // Example: 3 points of 10 needed shows "3/10".
    scoreText.text = std::to_string(score_) + "/" + std::to_string(pointsNeeded());
}

// ---------------------------------------------------------------------------
// Drawing

void Map::render(const DrawContext& ctx)
{
    // The background and the head-up layer on the interface layer, the level
    // between them at the camera's zoom.
    DrawScaleScope interfaceLayer(ctx, DrawScaleScope::Interface);
    const DrawContext& hud = interfaceLayer.context();
    const double zoom = camera.getZoom();

    const Vector2 topLeft = camera.viewTopLeft();
    // The world transform is 4.12 fixed point: zoom 0.5 gives m = 2048. A view corner at screen x
    // 100 gives tx = (-100 * 2048) >> 12 = -50.
    const int32_t m = truncateToInt(zoom * 4096.0);
    worldTransform = draw2d::Matrix::identity();
    worldTransform.m00 = m;
    worldTransform.m11 = m;
    worldTransform.tx = static_cast<int32_t>((-int64_t{toScreenCoordinate(topLeft.x)} * m) >> 12);
    worldTransform.ty = static_cast<int32_t>((-int64_t{toScreenCoordinate(topLeft.y)} * m) >> 12);

    // The decoration and the plain blocks the level starts with never move on
    // their own: while the camera rests they stay in the background's kept
    // picture. A mirrored image leaves its mirror to what is drawn after it,
    // which a kept picture would not: with one, all is drawn every frame.
    const bool imagesKept = std::none_of(backgroundImages.begin(), backgroundImages.end(),
                                         [](const auto& image) { return image->flipX || image->flipY; });
    // Only the leading run of decor objects is kept: the count stops at the first object that is
    // not decor, so file order decides what is cached.
    size_t stillBlocks = 0;
    while (imagesKept && stillBlocks < entities.size() && entities[stillBlocks]->isDecor())
        ++stillBlocks;
    const Background::Over still{
        [this, stillBlocks, zoom, &hud](std::vector<int64_t>& key) {
            DrawScaleScope worldLayer(hud, zoom, worldTransform);
            const draw2d::Matrix& t = worldTransform;
            key.insert(key.end(), {t.m00, t.m01, t.m10, t.m11, t.tx, t.ty});
            // Decor looks the same until the map changes.
            key.push_back(static_cast<int64_t>(generation_));
            for (const auto& image : backgroundImages)
                Background::appendPlaced(worldLayer.context(), key, *image);
            for (size_t i = 0; i < stillBlocks; ++i) {
                // What else a block's drawing depends on: its place and size
                // and the sheet.
                const Entity& block = *entities[i];
                const Vector2 size = block.body ? block.body->getSize() : Vector2();
                const gfx::Texture* sheet = block.texture;
                key.insert(key.end(), {block.body != nullptr, truncateToInt(block.position.x),
                                       truncateToInt(block.position.y), truncateToInt(size.x), truncateToInt(size.y),
                                       static_cast<int64_t>(reinterpret_cast<uintptr_t>(sheet ? sheet->handle() : nullptr)),
                                       sheet ? sheet->reduction() : 0, block.hidden, block.flipX, block.flipY});
            }
        },
        [this, stillBlocks, zoom](const DrawContext& under) {
            // Draws the kept layer, images first, then the leading blocks, each group flushed.
            DrawScaleScope worldLayer(under, zoom, worldTransform);
            const DrawContext& world = worldLayer.context();
            for (auto& image : backgroundImages) image->draw(world);
            flushLayer();
            for (size_t i = 0; i < stillBlocks; ++i) entities[i]->draw(world);
            flushLayer();
        }};
    // With a mirrored image, no kept layer is passed and the images are drawn in the world pass
    // below.
    background.draw(hud, imagesKept ? &still : nullptr);

    {
        DrawScaleScope worldLayer(hud, zoom, worldTransform);
        const DrawContext& world = worldLayer.context();
        if (!imagesKept) {
            for (auto& image : backgroundImages) image->draw(world);
            flushLayer();
        }
        // The objects after the kept run, then the creatures, then the foreground, each layer
        // flushed before the next.
        for (size_t i = stillBlocks; i < entities.size(); ++i) entities[i]->draw(world);
        flushLayer();
        for (auto& creature : creatures) creature->draw(world);
        flushLayer();
        for (auto& image : foregroundImages) image->draw(world);
        flushLayer();
    }

    // The head-up layer is hidden while a screen covers the level.
    if (!overlayShown()) {
        for (auto& image : hudImages) image->draw(hud);
        timeText.draw(hud);
        scoreText.draw(hud);
        // Texts and images are flushed so the buttons are drawn over them.
        gfx::flush();
        for (auto& button : hudButtons) button->draw(hud);
    }
}

// ---------------------------------------------------------------------------
// Level file

void Map::parse(const TiXmlDocument& document)
{
    levelobjects::readLevel(*this, document);
    buildHud();
    // A level without objects keeps its bounds, camera view and background as they were.
    if (entities.empty()) return;
    fitLevel();
    background.reset();
}

void Map::fitLevel()
{
    // Reads an object's body as position and truncated size; an object without a body is skipped.
    auto bodyOf = [](const Entity& entity, int64_t& x, int64_t& y, int64_t& w, int64_t& h) {
        if (!entity.body) return false;
        const Vector2 size = entity.body->getSize();
        x = entity.body->getX();
        y = entity.body->getY();
        w = truncateToInt(size.x);
        h = truncateToInt(size.y);
        return true;
    };

    int64_t bx = 0, by = 0, bw = 0, bh = 0;
    bool started = false;
    for (const auto& entity : entities) {
        int64_t ex, ey, ew, eh;
        if (!bodyOf(*entity, ex, ey, ew, eh)) continue;
        // The first body starts the box. Later bodies grow it: example, a box at x 0 width 100 and
        // a body at x 150 width 50 give width 200.
        if (!started) {
            bx = ex;
            by = ey;
            bw = ew;
            bh = eh;
            started = true;
        }
        if (ex < bx) {
            bw += bx - ex;
            bx = ex;
        } else if (ex + ew > bx + bw) {
            bw = ex + ew - bx;
        }
        if (ey < by) {
            bh += by - ey;
            by = ey;
        } else if (ey + eh > by + bh) {
            bh = ey + eh - by;
        }
    }
    if (!started) return;

    // The fitted box is set as the bounds before the camera frames the whole level.
    setBody(std::make_unique<CollisionBox>(clampToInt32(bx), clampToInt32(by), clampToInt32(bw), clampToInt32(bh)));

    camera.showWholeLevel(bx, by, bw, bh);

    // Example: content at (0, 0) of size 1000 by 600 gives bounds at (-256, -512) of size 1512 by
    // 1112. The bottom stays at 600, so a creature falling below the content is lost.
    setBody(std::make_unique<CollisionBox>(clampToInt32(bx - kBoundsGrowth / 2), clampToInt32(by - kBoundsGrowth),
                                           clampToInt32(bw + kBoundsGrowth), clampToInt32(bh + kBoundsGrowth)));
}
