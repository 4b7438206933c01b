/*
 * Keeps the one shared ticker and draws it: the text gets four black shadow copies under the
 * white, then y eases a tenth of the way to target, rises once frames run out and restarts above
 * the top with the next line.
 */
#include "screens/MenuTicker.h"

#include "core/SpriteBatcher.h"
#include "platform/Font.h"

MenuTicker& menuTicker()
{
    static MenuTicker ticker;
    return ticker;
}

void MenuTicker::draw(const std::string& text, int32_t longSide)
{
    flushSprites();
    font::setScale(4096);
    font::setAlignment(font::ALIGN_CENTRE, font::ALIGN_TOP);
    if (!text.empty()) {
        static constexpr int kShadow[4][2] = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2}};
        font::setColour(0xFF000000);
        for (const auto& d : kShadow) {
            font::setRect(d[0], y + d[1], longSide, 100);
            font::drawText(text.c_str());
        }
        font::setColour(0xFFFFFFFF);
        font::setRect(0, y, longSide, 100);
        font::drawText(text.c_str());
    }
    // From -100 toward 50 the first step is 15.
    y += (target - y) / 10;
    frames -= 1;
    if (frames <= 0)
        target = -200;
    if (y < -101) {
        line = line % 9 + 1;
        y = -100;
        target = 50;
        frames = 200;
    }
}
