#include "core/Notification.h"

#include "core/Game.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"

#include <algorithm>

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
        // The text sits on its veil, a little wider and at least as high as the
        // text, so that it reads against any screen behind it.
        const font::Font* face = font::currentFont();
        const int32_t width = draw2d::stringWidth(text) + 16;
        const int32_t height = std::max(25, (face ? face->pointSize() : 0) + 8);
        const int32_t top = game->shortSide - 55;
        draw2d::setColour(0xAA000000);
        draw2d::fillRect(static_cast<int16_t>(game->longSide / 2 - width / 2), static_cast<int16_t>(top),
                         static_cast<int16_t>(width), static_cast<int16_t>(height));
        gfx::flush();
        draw2d::setColour(0xFFFFFFFF);
        font::setColour(0xFFFFFFFF);
        font::drawText(text, 0, top, game->longSide, height, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    }
    draw2d::setTransform(saved);
}
