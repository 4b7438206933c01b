#include "level/Hud.h"

#include "core/ScreenMetrics.h"
#include <memory>

#include "core/Button.h"
#include "core/Collision.h"
#include "core/InputManager.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"

namespace {
constexpr double kScoreFromRight = 110.0;   // the count's left edge, from the right edge
constexpr double kStripGap = 8.0;           // between a steering strip and its arrow button
}

std::vector<HudElement> hudLayout(int32_t inputMethod, double W, double H)
{
    auto at = [](double v) { return truncateToInt(v); };
    const double halfW = static_cast<double>(truncateToInt(W / 2.0));
    std::vector<HudElement> elements;
    switch (inputMethod) {
    case InputMethodTouch: {
        // The steering strips stand above the round arrow buttons, a gap apart.
        const double buttonTop = H - H / 10.0 - 64.0;
        const double stripTop = buttonTop - kStripGap - 128.0;
        elements.push_back({false, "left", 64, 64, at(W / 10.0), at(buttonTop)});
        elements.push_back({false, "right", 64, 64, at(W - W / 10.0 - 64.0), at(buttonTop)});
        elements.push_back({false, "up", 64, 64, at(halfW - 32.0), 10});
        elements.push_back({false, "arrowleft", 32, 128, at(W / 10.0), at(stripTop)});
        elements.push_back({false, "arrowright", 32, 128, at(W - W / 10.0 - 32.0), at(stripTop)});
        elements.push_back({true, "menubutton", 32, 32, at(halfW - 14.0), at(H - 32.0)});
        break;
    }
    case InputMethodFinger:
        elements.push_back({false, "finger", 64, 64, at(H / 2.0 - 16.0), at(H - 32.0)});
        elements.push_back({true, "menubutton", 32, 32, at(halfW - 14.0), 0});
        break;
    case InputMethodAccelerometer:
        elements.push_back({true, "menubutton", 32, 32, at(halfW - 14.0), at(H - 32.0)});
        break;
    case InputMethodGamePad:
        elements.push_back({false, "play_leftright", 128, 64, 36, at(H - H / 10.0 - 64.0)});
        elements.push_back({false, "play_jump", 48, 49, at(W - W / 10.0 - 32.0), at(H - H / 10.0 - 64.0)});
        elements.push_back({true, "menubutton", 32, 32, at(halfW - 14.0), at(H - 32.0)});
        break;
    default:
        break;   // keyboard: nothing is shown
    }
    return elements;
}

void Map::buildHud()
{
    hudImages.clear();
    hudButtons.clear();
    const ScreenMetrics screen = screenMetrics();
    // The count keeps its distance from the right edge (where it sits on a
    // 480-unit screen): on a wide window it would reach the jump button in the
    // middle.
    scoreText.position.x = screen.layoutWidth() - kScoreFromRight;
    if (!input_) return;
    for (const HudElement& e : hudLayout(input_->method, screen.layoutWidth(), screen.layoutHeight())) {
        if (e.button) {
            hudButtons.push_back(std::make_unique<Button>(e.sheet, "menu", 1, 0, 0, e.width, e.height, 0.0,
                                                          [this] { onMenuButton(); }, e.x, e.y, 1.0, false));
        } else {
            hudImages.push_back(
                std::make_unique<Drawable>(e.sheet, "overlay", 1, 0, 0, e.width, e.height, 0.0, e.x, e.y, 1.0));
        }
    }
}

void Map::onMenuButton()
{
    if (levelOverlay_) levelOverlay_->showPauseMenu();
}
