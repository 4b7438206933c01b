#include "screens/Intro.h"

#include <algorithm>
#include <string>

#include "core/Button.h"
#include "core/Collision.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"
#include "core/DrawScale.h"
#include "core/Engine.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/s3eDevice.h"
#include "platform/s3eSurface.h"
#include "screens/MenuState.h"

namespace {
const char* const kStory = "Dederidezi, a long time ago...";
const char* const kLoading = "Loading...";
constexpr int kSlideWidth = 480;
constexpr int kSlideHeight = 320;
constexpr double kFrontZoomStep = 0.001;
constexpr double kNextZoomStep = 0.0008;
}

Intro::Intro(const ScreenContext& handed) : context(handed), game(handed.game)
{
    scale = game.scale() > 0.0 ? game.scale() : 1.0;
    clearTextureCache();
    game.setClearColour(kShowClearColour);
    fade = 0;
    for (int i = 1; i <= kSlideCount; ++i) {
        const std::string sheet = std::string(i < 10 ? "0" : "") + std::to_string(i);
        // Any tap on a picture brings up the skip button; the pictures make no click sound.
        slides.push_back(std::make_unique<Button>(sheet, "intro", 1, 0, 0, kSlideWidth, kSlideHeight, 0.0,
                                                  [this] { showSkipButton(); }, true));
    }
    coverWindow();
    showStoryText();
    timer = kFirstZoomTimer;
    game.resetFrameTimer();
}

Intro::~Intro()
{
    skipButton.reset();
    storyText.reset();
    game.setClearColour(kNormalClearColour);
    slides.clear();
}

void Intro::coverWindow()
{
    // The pictures cover the whole window, so a tap anywhere on it is a tap on
    // the front picture; their tap areas are the window in interface units.
    for (auto& slide : slides) {
        slide->body->setPosition(0, 0);
        slide->body->setSize(game.longSide() / scale, game.shortSide() / scale);
    }
}

double Intro::pictureScale() const
{
    if (game.longSide() <= 0)
        return scale;
    return std::max(game.longSide() / static_cast<double>(kSlideWidth),
                    game.shortSide() / static_cast<double>(kSlideHeight));
}

void Intro::showStoryText()
{
    const double y = truncateToInt(game.shortSide() / scale - 45);
    storyText = std::make_unique<DrawableText>(30, y, kStory, 1.0);
}

void Intro::showSkipButton()
{
    if (!skipButton)
        skipButton = std::make_unique<Button>("skip", "intro", 1, 0, 0, 73, 42, 0.0, [this] { skip(); }, false);
    skipButton->setPosition(370, game.shortSide() / scale - 62);
}

void Intro::layOutAgain()
{
    scale = game.scale() > 0.0 ? game.scale() : 1.0;
    coverWindow();
    if (storyText)
        showStoryText();
    if (skipButton)
        showSkipButton();
}

void Intro::skip()
{
    game.showLoadingScreen(kLoading);
    clearSlides();
}

void Intro::clearSlides()
{
    // The skip button may be the one being pressed: Button::press touches
    // nothing of it after calling this.
    skipButton.reset();
    slides.clear();
}

uint8_t Intro::fadeAlpha(int32_t fadeStep)
{
    return static_cast<uint8_t>(static_cast<int32_t>((100 - fadeStep) * 2.55));
}

void Intro::update()
{
    InputManager& input = game.inputManager();
    tapPoint = input.tap();
    const bool tapped = tapPoint.x != 0.0 || tapPoint.y != 0.0;

    if (tapped) {
        coverWindow();
        for (auto& slide : slides) {
            if (slide->hitTest(tapPoint.x, tapPoint.y)) {
                // A picture is no focusable button: left selected it would draw
                // the focus pointer at its top edge and draw itself twice, which
                // would thicken its fade.
                slide->setSelected(false);
                slide->press();
                break;
            }
        }
    }

    if (skipButton) {
        const bool confirm = input.confirmPressed() && (tapped || !input.confirmHeld());
        // The skip button stands on the centred stage.
        if (confirm || (tapped && skipButton->hitTest(tapPoint.x - drawscale::stageOffsetX(), tapPoint.y)))
            skipButton->press();
    }

    if (!input.confirmHeld() && input.confirmPressed())
        showSkipButton();

    if (slides.empty()) {
        handOverToMenu();
        return;   // this intro is gone
    }
    if (timer > kZoomEnd) {
        advance();
        return;   // advance may have ended the intro
    }
    Button& front = *slides.front();
    front.setScale(front.getScale() + kFrontZoomStep);
    ++timer;
}

void Intro::advance()
{
    if (slides.size() == 3 && storyText)
        storyText.reset();

    Button& front = *slides.front();
    front.setPosition(slides.size() == 2 ? -fade : 0, 0);
    front.setScale(front.getScale() + kFrontZoomStep);
    if (slides.size() >= 2) {
        Button& next = **std::next(slides.begin());
        next.setScale(next.getScale() + kNextZoomStep);
    }

    if (fade >= kFadeEnd) {
        slides.pop_front();
        fade = 0;
        timer = kNextZoomTimer;
        s3eDeviceBacklightOn();
        if (slides.empty()) {
            handOverToMenu();
            return;   // this intro is gone
        }
    }
    ++fade;
}

void Intro::render(const DrawContext& ctx)
{
    scale = game.scale() > 0.0 ? game.scale() : 1.0;
    coverWindow();
    {
        // The pictures at the scale that covers the whole window.
        const double cover = pictureScale();
        DrawScaleScope pictures(ctx, cover, draw2d::Matrix::scaled(cover));
        // Pictures behind one that hides them are left out: each is as large as
        // the window, so drawing them all would cost eight full screens a frame.
        auto deepest = slides.end();
        for (auto it = slides.begin(); it != slides.end(); ++it) {
            deepest = it;
            if (it != slides.begin() && hidesEverythingBehind(**it))
                break;
        }
        const auto firstDrawn = std::make_reverse_iterator(deepest == slides.end() ? deepest : std::next(deepest));
        for (auto it = firstDrawn; it != slides.rend(); ++it) {
            if (std::next(it) == slides.rend()) {
                draw2d::setColour(static_cast<uint32_t>(fadeAlpha(fade)) << 24 | 0x00FFFFFFu);
                (*it)->draw(pictures.context());
                draw2d::setColour(0xFFFFFFFF);
            } else {
                (*it)->draw(pictures.context());
            }
        }
        flushSprites();
    }
    DrawScaleScope stage(ctx, DrawScaleScope::Stage);

    if (storyText)
        storyText->draw(stage.context());
    if (skipButton)
        skipButton->draw(stage.context());
    draw2d::setColour(0xFFFFFFFF);
}

bool Intro::hidesEverythingBehind(const Button& slide)
{
    // Drawn in full colour under the normal blend, every pixel opaque, and over
    // the whole window.
    if (slide.hidden || !slide.texture || !slide.texture->isOpaque() || draw2d::getAlphaMode() != 0 ||
        draw2d::getColour() != 0xFFFFFFFFu)
        return false;
    SpriteQuadState state;
    state.transform = draw2d::getTransform();
    const Point16 at = slide.position.toPoint();
    const SpriteQuad quad = computeSpriteQuad(state, at, slide.nextDrawSize(), Point16{}, Size16{});
    int16_t left = quad.xy[0], right = quad.xy[0], top = quad.xy[1], bottom = quad.xy[1];
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, quad.xy[i * 2]);
        right = std::max(right, quad.xy[i * 2]);
        top = std::min(top, quad.xy[i * 2 + 1]);
        bottom = std::max(bottom, quad.xy[i * 2 + 1]);
    }
    return left <= 0 && top <= 0 && right >= s3eSurfaceGetInt(S3E_SURFACE_WIDTH) &&
           bottom >= s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
}

void Intro::handOverToMenu()
{
    game.showLoadingScreen(kLoading);
    skipButton.reset();
    storyText.reset();
    clearTextureCache();
    game.changeState(std::make_unique<MenuState>(context));
}
