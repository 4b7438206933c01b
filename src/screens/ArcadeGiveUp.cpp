/*
 * Reads the player's answer to the arcade give-up prompt and draws its picture in stage
 * coordinates.
 */
#include "screens/ArcadeGiveUp.h"

#include "core/DrawScale.h"
#include "core/InputCore.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"

ArcadeGiveUp::Choice ArcadeGiveUp::update(const InputCore& input) const
{
    // Confirm is checked first, so pressing both confirm and give-up on the same tick continues.
    if (input.pressed(InputActionConfirm))
        return Choice::Continue;
    if (input.pressed(InputActionGiveUpHold) || input.pressed(InputActionGiveUpPress))
        return Choice::GiveUp;
    return Choice::None;
}

void ArcadeGiveUp::draw(const DrawContext& ctx, int32_t shortSide, double scale) const
{
    DrawScaleScope stage(ctx, DrawScaleScope::Stage);
    draw2d::setColour(0xFFFFFFFF);
    const int32_t half = shortSide / 2;
    // Half the short side in stage units, less half the 270-unit picture height: shortSide 320 at
    // scale 1 gives y = 25.
    const auto y = static_cast<int16_t>(static_cast<int32_t>(half / scale - 135));
    drawImageRegion(getTexture("menu/arcade_give_up.png", "gfx/"), {0, y}, {480, 270}, {0, 0}, {480, 270});
    flushSprites();
}
