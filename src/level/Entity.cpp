/*
 * Base behaviour for level objects. The constructors give each object a box body the size of its
 * frame, and services() reaches the game through the owning map, or the neutral services outside
 * one. setPosition keeps the body, and for decor the map's kept background, in step with the
 * position. The default switch, touch and forget responses do nothing beyond a debug message.
 */
#include "level/Entity.h"

#include "level/LevelServices.h"
#include "level/Map.h"
#include "platform/s3eDebug.h"

Entity::Entity(const std::string& sheet, const std::string& dir) : Drawable(sheet, dir)
{
    speed = 0.0;
    frameCount = 1;
    position = Vector2(0.0, 0.0);
    setBody(std::make_unique<CollisionBox>(0, 0, 32, 32));
}

Entity::Entity(const std::string& sheet, const std::string& dir, int frames, int sourceX, int sourceY,
               int width, int height, double speed)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, speed)
{
    position = Vector2(0.0, 0.0);
    setBody(std::make_unique<CollisionBox>(0, 0, width, height));
}

Entity::~Entity() = default;

const LevelServices& Entity::services() const { return map_ ? map_->services() : LevelServices::none(); }

void Entity::switchAction(int32_t /*value*/)
{
    s3eDebugOutputString("Switch linked with Object witch have no action implemented");
}

void Entity::touch(Quorble& /*creature*/) {}

void Entity::forget(Entity* /*gone*/) {}

int Entity::touchAreas(Rect (&areas)[2]) const
{
    return fixedBody ? bodyArea(areas) : 0;
}

int Entity::bodyArea(Rect (&areas)[2]) const
{
    // Only a box body can be reported as a rectangle. Any other shape gives 0, so the map then
    // asks the object about every creature.
    if (!body || body->getType() != CollisionBody::BOX) return 0;
    areas[0] = static_cast<const CollisionBox&>(*body).rect;
    return 1;
}

void Entity::setPosition(double x, double y)
{
    position = Vector2(x, y);
    if (body) body->setPosition(x, y);
    // Moving decor marks the map as changed, so that its kept background picture is rebuilt.
    if (map_ && isDecor()) map_->noteChange();
}

void Entity::setSize(int width, int height)
{
    frameSize = Size16{static_cast<int16_t>(width), static_cast<int16_t>(height)};
    drawSize = frameSize;
    if (body) body->setSize(width, height);
}
