/*
 * A trophy pickup. A touch plays a sound and removes the entity, and when there is a record and a
 * map it hands the record to the map. A null record gives an empty image name and a plain drawing.
 */
#include "level/TrophyEntity.h"

#include "core/SoundSlot.h"
#include "core/SpriteBatcher.h"
#include "level/LevelServices.h"
#include "level/Map.h"
#include "platform/Draw2D.h"
#include "progress/Trophies.h"

TrophyEntity::TrophyEntity(int32_t x, int32_t y, Trophy* record)
    : Entity(record ? record->image : std::string(), "world/trophy", 1, 1, 1, kSize, kSize, 0.0), trophy(record)
{
    solid = false;
    fixedBody = true;
    setPosition(x, y);
}

void TrophyEntity::touch(Quorble& creature)
{
    creature.services().playSound(kTrophySound);
    remove = true;
    if (!trophy) return;
    if (Map* level = map()) level->takeTrophy(trophy);
}

void TrophyEntity::draw(const DrawContext& ctx)
{
    const bool foundBefore = trophy && trophy->found;
    if (!foundBefore) {
        Drawable::draw(ctx);
        return;
    }
    // The translucent look of a trophy the player already has: its own batch.
    flushSprites();
    draw2d::setAlphaMode(draw2d::ALPHA_HALF);
    Drawable::draw(ctx);
    flushSprites();
    draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
}

void TrophyEntity::switchAction(int32_t /*value*/)
{
    remove = true;
}
