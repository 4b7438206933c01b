/*
 * Implements the pressable button. Each constructor sets the picture's frames and fills one of
 * three action slots, then setUp gives the button a collision box of the frame's size, scale 1 and
 * a start position. The owner calls hitTest with a tap, which selects the button and gives
 * feedback through the widget host, and then calls press, which vibrates and runs the action. draw
 * pulses the picture's size with phase, reports the boxes of the button and its marker in window
 * pixels to a layout probe when one is set, and draws the focus marker beside a selected button
 * while the pointer is visible.
 */
#include "core/DrawScale.h"
#include "core/Button.h"

#include <cmath>
#include <utility>

#include "core/InputManager.h"
#include "core/LayoutProbe.h"
#include "core/Random.h"
#include "core/WidgetHost.h"
#include "platform/Draw2D.h"
#include "platform/s3eDevice.h"
#include "platform/s3eSurface.h"
#include "platform/s3eVibra.h"

namespace {

// press skips the vibration when the device's OS query returns this value.
constexpr int kOsIos = 14;
// Side of the focus marker in interface units, the same as its 64 x 64 frame.
constexpr double kPointerSize = 64.0;

// Truncates toward zero through int32, then narrows to 16 bits; used for draw sizes.
int16_t truncated(double value)
{
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

// A box in interface units as window pixels under the transform in force.
LayoutProbe::Box onWindow(double x, double y, double w, double h)
{
    // Left and top round down and right and bottom round up, so the box covers every pixel it
    // touches. For example, x 10 and w 5 at scale 1.5 give left 15 and right ceil(22.5) = 23. Only
    // the transform's translation is added, because the scale is already applied.
    const double s = drawscale::interfaceScale();
    const draw2d::Matrix& m = draw2d::getTransform();
    LayoutProbe::Box box;
    box.left = static_cast<int>(std::floor(x * s)) + m.tx;
    box.top = static_cast<int>(std::floor(y * s)) + m.ty;
    box.right = static_cast<int>(std::ceil((x + w) * s)) + m.tx;
    box.bottom = static_cast<int>(std::ceil((y + h) * s)) + m.ty;
    return box;
}

} // namespace

Button::Button(const std::string& sheet, const std::string& dir,
               int frames, int sourceX, int sourceY, int width, int height, double speed,
               IntCallback intCallbackFn, int32_t intArgValue, bool silentHit)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, speed),
      pointerImage("selected", "menu", 1, 0, 0, 64, 64, 0.0)
{
    intCallback = std::move(intCallbackFn);
    intArg = intArgValue;
    silent = silentHit;
    setUp(0, 0);
}

Button::Button(const std::string& sheet, const std::string& dir,
               int frames, int sourceX, int sourceY, int width, int height, double speed,
               Callback callbackFn, int x, int y, double buttonScale, bool silentHit)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, speed),
      pointerImage("selected", "menu", 1, 0, 0, 64, 64, 0.0)
{
    callback = std::move(callbackFn);
    silent = silentHit;
    setUp(x, y);
    // setUp resets the scale to 1, so buttonScale is applied after it; that is what sizes both the
    // picture and the box.
    setScale(buttonScale);
}

Button::Button(const std::string& sheet, const std::string& dir,
               int frames, int sourceX, int sourceY, int width, int height, double speed,
               Callback callbackFn, int x, int y, bool silentHit)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, speed),
      pointerImage("selected", "menu", 1, 0, 0, 64, 64, 0.0)
{
    callback = std::move(callbackFn);
    silent = silentHit;
    setUp(x, y);
}

Button::Button(const std::string& sheet, const std::string& dir,
               int frames, int sourceX, int sourceY, int width, int height, double speed,
               Callback callbackFn, bool silentHit)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, speed),
      pointerImage("selected", "menu", 1, 0, 0, 64, 64, 0.0)
{
    callback = std::move(callbackFn);
    silent = silentHit;
    setUp(0, 0);
}

Button::Button(const std::string& path,
               int frames, int sourceX, int sourceY, int width, int height, double speed,
               IntCallback intCallbackFn, int32_t intArgValue, bool silentHit)
    : Drawable(path, frames, sourceX, sourceY, width, height, speed),
      pointerImage("selected", "menu", 1, 0, 0, 64, 64, 0.0)
{
    // This form fills the second int slot, and press reaches that slot only when callback and
    // intCallback are empty, as they are here.
    intCallback2 = std::move(intCallbackFn);
    intArg2 = intArgValue;
    silent = silentHit;
    setUp(0, 0);
}

Button::~Button() = default;

void Button::setUp(int x, int y)
{
    selected = false;
    // setScale and setPosition change nothing without a box, so the body has to be set before them
    // for the box to get its size and place.
    setBody(new CollisionBox(0, 0, frameSize.w, frameSize.h));
    Button::setScale(1.0);
    // Animated buttons start at a random frame so that they do not all show the same one.
    frame = speed != 0.0 ? static_cast<double>(kitRand()) : 0.0;
    Button::setPosition(x, y);
    // nextDrawSize reads phase, so the first pulse starts from sin(1 + speed).
    phase = 1.0;
}

void Button::setPosition(double x, double y)
{
    position = Vector2(x, y);
    // The box follows the position without any scroll; syncBody adds the scroll for scrolled
    // lists.
    if (body) body->setPosition(x, y);
}

void Button::setScale(double newScale)
{
    scale = newScale;
    // CollisionBox truncates the size: a 64-wide frame at scale 1.5 gives a 96-wide box, and at
    // 1.01 it gives 64.
    if (body) body->setSize(frameSize.w * newScale, frameSize.h * newScale);
}

void Button::syncBody(Vector2 scroll)
{
    if (body) body->setPosition(position.x + scroll.x, position.y + scroll.y);
}

bool Button::hitTest(double x, double y)
{
    // Controls live on the interface layer: the tap is measured at its scale, even
    // in an update that follows a world drawing or runs without a frame.
    const double scale = drawscale::interfaceScale();
    // Window pixels become units by dividing by the interface scale: at scale 2, a tap at (200,
    // 100) is tested at (100, 50).
    if (!body || !body->contains(x / scale, y / scale)) return false;
    selected = true;
    WidgetHost& host = widgetHost();
    host.countClick();
    if (!silent) host.playButtonSound();
    return true;
}

void Button::press()
{
    // The vibration comes first because nothing of the button may be used once the action has run.
    if (s3eDeviceGetInt(S3E_DEVICE_OS) != kOsIos) s3eVibraVibrate(255, 10);
    // The action may delete this button (closing its box, changing the state):
    // call a copy and touch no member afterwards.
    if (callback) {
        const Callback action = callback;
        action();
    } else if (intCallback) {
        const IntCallback action = intCallback;
        action(intArg);
    } else if (intCallback2) {
        const IntCallback action = intCallback2;
        action(intArg2);
    }
}

Size16 Button::nextDrawSize() const
{
    // The factor swings between 0.9 and 1.1 as phase advances by speed on each draw. A 64-wide
    // frame at scale 1 and speed 0 stays at 1 + 0.1 sin(1), about 1.084, which gives 69.
    const double k = 1.0 + 0.1 * std::sin(phase + speed);
    return Size16{truncated(frameSize.w * k * scale), truncated(frameSize.h * k * scale)};
}

void Button::draw(const DrawContext& ctx)
{
    // The size is taken before phase moves, so it matches what nextDrawSize gave just before this
    // draw.
    drawSize = nextDrawSize();
    phase += speed;
    Drawable::draw(ctx);

    LayoutProbe* probe = ctx.probe;
    // Only a shown button that has a box is reported. The box is in units without scroll, so
    // onWindow only scales it and adds the translation.
    if (probe && body && !hidden) {
        const Vector2 at = body->getPosition();
        const Vector2 size = body->getSize();
        probe->buttons.push_back({this, onWindow(at.x, at.y, size.x, size.y)});
    }
    const InputManager* input = widgetHost().inputManager();
    // Without an input manager, and unless the button is selected, focus is allowed and the
    // pointer is visible, nothing more is drawn.
    if (!selected || !ctx.showFocus || !input || !input->pointerVisible()) return;
    Drawable::draw(ctx);
    // The marker sits up and to the right of the frame. For example, a 100-wide frame at x 50 puts
    // the marker's left edge at about 126.9 and its top about 49.2 units above the button's top.
    pointerImage.position = Vector2(position.x + frameSize.w / 1.3, position.y - kPointerSize / 1.3);
    // Near the window's right edge the marker points from the upper left instead,
    // mirrored, so that it stays inside the window.
    const draw2d::Matrix& m = draw2d::getTransform();
    // The marker's right edge in window pixels: its units including scroll, times the context's
    // scale, plus the transform's x.
    const double markerRight = m.tx + (pointerImage.position.x + ctx.scroll.x + kPointerSize) * ctx.scale;
    pointerImage.flipX = markerRight > s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    if (pointerImage.flipX)
        pointerImage.position.x = position.x + frameSize.w - frameSize.w / 1.3 - kPointerSize;
    pointerImage.draw(ctx);
    // Drawable::draw leaves its mirror set, so the mirror is cleared here for whatever draws next.
    draw2d::setImageTransform(0);
    // The marker's position holds no scroll, so the scroll is added here, as it is when the marker
    // is drawn.
    if (probe && !hidden)
        probe->markers.push_back({this, onWindow(pointerImage.position.x + ctx.scroll.x,
                                                 pointerImage.position.y + ctx.scroll.y, kPointerSize, kPointerSize)});
}

OptionsButton::OptionsButton(const std::string& sheet, const std::string& dir,
                             int frames, int sourceX, int sourceY, int width, int height, double speed,
                             Callback callbackFn)
    : Button(sheet, dir, frames, sourceX, sourceY, width, height, speed, std::move(callbackFn), false),
      checkImage("optionbuttons", "menu", 1, 192, 0, 64, 64, speed)
{
}

OptionsButton::~OptionsButton() = default;

void OptionsButton::setPosition(double x, double y)
{
    Button::setPosition(x, y);
    // The check mark shares the button's top-left corner.
    checkImage.position = Vector2(x, y);
}

void OptionsButton::draw(const DrawContext& ctx)
{
    Button::draw(ctx);
    if (!checked) return;
    // The mark takes the pulsed size Button::draw has just set, so it swells together with the
    // button.
    checkImage.drawSize = drawSize;
    checkImage.draw(ctx);
}
