#include "core/Notification.h"

#include "core/Game.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"

void Notification::tick()
{
    if (counter > 0) --counter;
}

void Notification::draw()
{
    // Screen pixels: the identity transform while the banner draws.
    const draw2d::Matrix saved = draw2d::getTransform();
    draw2d::setTransform(draw2d::Matrix::identity());
    const Game* game = Game::existing();
    if (counter > 0 && text && game) {
        draw2d::setColour(0xAA000000);
        const int32_t width = draw2d::stringWidth(text);
        draw2d::fillRect(static_cast<int16_t>(game->longSide / 2 - width / 2),
                         static_cast<int16_t>(game->shortSide - 55),
                         static_cast<int16_t>(width), 25);
        gfx::flush();
        draw2d::setColour(0xFFFFFFFF);
        font::setColour(0xFFFFFFFF);
        font::drawText(text, 0, game->shortSide - 80, game->longSide, 80, font::ALIGN_CENTRE, font::ALIGN_TOP);
    }
    draw2d::setTransform(saved);
}
