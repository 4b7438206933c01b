/*
 * On its first touch a spawner marks itself for removal and adds count creatures of the toucher's
 * kind at the toucher's position, each with a random velocity around the toucher's own horizontal
 * speed.
 */
#include "level/Spawner.h"

#include "core/Random.h"
#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"

Spawner::Spawner(int32_t x, int32_t y) : Entity("environment", "world", 1, 647, 1, kSize, kSize, 0.0)
{
    solid = false;
    fixedBody = true;
    setPosition(x, y);
}

void Spawner::touch(Quorble& creature)
{
    creature.services().playSound(kSpawnerSound);
    remove = true;
    const Vector2 world = creature.worldVelocity();
    Map* level = map();
    if (!level) return;
    // The kind is looked up by the toucher's kind name (which may differ from its key).
    const std::string kindName = creature.type->name;
    const int32_t x = truncateToInt(creature.position.x);
    const int32_t y = truncateToInt(creature.position.y);
    for (int32_t i = 0; i < count; ++i) {
        Quorble* newcomer = level->addQuorble(kindName, x, y);
        const int32_t r1 = kitRand();
        const int32_t r2 = kitRand();
        // With non-negative draws, r2 % 100 - 50 spans -50..49, giving -5.0..4.9 added to the
        // world x speed, and the upward speed runs from 0 to -24.5; for example r2 = 137 and r1 =
        // 73 give -1.3 + world.x and -11.5.
        newcomer->setVelocity((r2 % 100 - 50) * 0.1 + world.x, -(r1 % 50) * 0.5);
    }
}

void Spawner::draw(const DrawContext& ctx)
{
    Drawable::draw(ctx);
    draw2d::setImageTransform(0);
}

void Spawner::switchAction(int32_t /*value*/)
{
    count = 0;
}
