/*
 * Draws and animates the parallax scenery behind a level. The constructor places the sky strip,
 * corner image and four landscape layers, and scatters the five clouds at random. update and reset
 * derive the cloud offset from the camera, and update also drifts the clouds. forEachPiece writes
 * every piece's position for the current camera and walks the pieces in drawing order. Drawing,
 * keying and layer covers all go through that one walk, so they agree on placement. draw keys the
 * scene into a list of integers and shows the kept picture while that key is unchanged; otherwise
 * it draws the pieces with the rows that opaque layers hide left out.
 */
#include "level/Background.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/ScreenMetrics.h"

#include "core/DrawScale.h"
#include "core/Collision.h"
#include "core/Random.h"
#include "core/SpriteBatcher.h"
#include "level/Camera.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"

namespace {

struct SourceRect {
    int x, y, w, h;
};

// The x, y, width and height of each cloud shape in the clouds sheet; the constructor picks one at
// random for each cloud.
constexpr SourceRect kCloudKinds[4] = {
    {0, 0, 168, 82},
    {0, 82, 165, 92},
    {0, 171, 165, 82},
    {171, 0, 83, 73},
};

// The view bottom at which the scenery's rise is zero: the layers and clouds move up by fractions
// of how far the view's bottom lies above it.
constexpr double kWorldBottom = 3500.0;

double gameLongSide()
{
    return screenMetrics().longSide;
}

double gameShortSide()
{
    return screenMetrics().shortSide;
}

// The parallax scene is a backdrop: like the menu's scene it is drawn at the
// scale at which its 480 x 320 units cover the whole window.
double gameScale()
{
    // A window with a non-positive side falls back to the metrics' own scale. Otherwise the larger
    // ratio wins, so both axes are filled: for 1024 x 768, 1024/480 = 2.13 and 768/320 = 2.4, so
    // the scale is 2.4 and the 480 units span 1152 px, overflowing the width.
    const ScreenMetrics m = screenMetrics();
    if (m.longSide <= 0 || m.shortSide <= 0)
        return m.scale;
    return std::max(m.longSide / 480.0, m.shortSide / 320.0);
}

// Where Drawable::draw puts piece handed ctx.
Point16 placeOf(const DrawContext& ctx, const Drawable& piece)
{
    return Vector2(piece.position.x + ctx.scroll.x, piece.position.y + ctx.scroll.y).toPoint();
}

// Truncated remainder with the sign of the dividend; 0 for a zero divisor.
int32_t truncatedRemainder(int32_t value, int32_t divisor)
{
    // The division is done in 64 bits so INT32_MIN % -1 cannot overflow; a negative value gives a
    // negative remainder, as in -7 % 5 = -2.
    if (divisor == 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(value) % divisor);
}

} // namespace

Background::Background(const Camera& camera)
    : midLayer("environment", "world", 1, 513, 687, 510, 191, 0.0),
      backLayer("environment", "world", 1, 1, 725, 510, 299, 0.0),
      frontLayer("environment", "world", 1, 513, 879, 510, 145, 0.0),
      farLayer("environment", "world", 1, 2, 478, 332, 245, 0.0),
      cornerImage("environment", "world", 1, 424, 476, 197, 194, 0.0),
      skyStrip("environment", "world", 1, 340, 480, 70, 230, 0.0),
      camera_(camera)
{
    // The window's short side in scene units: the layers are bottom-aligned to it, and the middle
    // layer sits 30 units higher.
    const double shortSide = gameShortSide() / gameScale();
    skyStrip.position = Vector2(0.0, 0.0);
    cornerImage.position = Vector2(0.0, 0.0);
    backLayer.position = Vector2(0.0, shortSide - backLayer.frameSize.h);
    midLayer.position = Vector2(0.0, shortSide - midLayer.frameSize.h - 30.0);
    frontLayer.position = Vector2(0.0, shortSide - frontLayer.frameSize.h);
    farLayer.position = Vector2(0.0, shortSide - farLayer.frameSize.h);

    const int32_t longSide = static_cast<int32_t>(gameLongSide());
    for (Drawable& cloud : clouds) {
        // Each cloud gets a random shape, an x from -150 to longSide - 51, a y from -250 to -101,
        // a drift of 0 to 0.1225 per step and a scale from 0.5 to 0.995. For example, a 168 x 82
        // shape at scale 0.75 is drawn 126 x 61, truncated.
        const SourceRect& kind = kCloudKinds[crtRand() % 4];
        cloud = Drawable("clouds", "world", 1, kind.x, kind.y, kind.w, kind.h, 0.0);
        const int32_t x = crtRand() % (longSide + 100) - 150;
        const int32_t y = crtRand() % 150 - 250;
        cloud.position = Vector2(x, y);
        cloud.speed = (crtRand() % 50) / 400.0;
        const double s = (crtRand() % 100) / 200.0 + 0.5;
        cloud.drawSize = Size16{static_cast<int16_t>(truncateToInt(cloud.frameSize.w * s)),
                                static_cast<int16_t>(truncateToInt(cloud.frameSize.h * s))};
    }
}

Background::~Background() = default;

void Background::updateCloudOffset()
{
    const Vector2 centre = camera_.viewCentre();
    const double bottom = camera_.viewBottomRight().y;
    // Example: a view bottom of 3300 gives a rise of 200, so the clouds move up 40 on top of the
    // middle layer's base height. A view centre x of 1234 shifts them left by 123.
    cloudOffset.y = (kWorldBottom - bottom) / 5.0 + (gameShortSide() / gameScale() - midLayer.frameSize.h);
    cloudOffset.x = truncateToInt(centre.x / -10.0);
}

void Background::reset()
{
    // Only the offset is recomputed; the clouds do not drift.
    updateCloudOffset();
}

void Background::update()
{
    updateCloudOffset();
    const double longSide = gameLongSide();
    for (Drawable& cloud : clouds) {
        cloud.position.x += cloud.speed;
        // A cloud whose drawn x passes 50 beyond the long side is put back just off the left edge,
        // behind the current offset.
        if (cloud.position.x + cloudOffset.x > longSide + 50.0) {
            cloud.position.x = -cloudOffset.x - cloud.frameSize.w - 50.0;
        }
    }
}

// Positions are written into the members themselves, so whoever reads them after a walk sees the
// last placement. The sky strip's x is put back to 0 at the end.
template <class Visit>
void Background::forEachPiece(Visit&& visit)
{
    const double scale = gameScale();
    // A zero or negative scale is treated as 1, so the divisions below cannot be by zero.
    const double safeScale = scale > 0.0 ? scale : 1.0;
    const double W = gameLongSide() / safeScale;
    const double H = gameShortSide() / safeScale;
    const double longSide = gameLongSide();

    const Vector2 centre = camera_.viewCentre();
    const double bottom = camera_.viewBottomRight().y;
    const double rise = kWorldBottom - bottom;

    // Sky strip, tiles overlapping by one unit.
    const int skyStep = skyStrip.frameSize.w - 1;
    // Tiles step by width - 1 so neighbours overlap by one unit. The break stops the loop when the
    // step is not positive, because x would never grow.
    for (double x = 0.0; x < W; x += skyStep) {
        skyStrip.position.x = x;
        visit(skyStrip, Vector2());
        if (skyStep <= 0) break;
    }
    skyStrip.position.x = 0.0;

    visit(cornerImage, Vector2());
    visit(clouds[0], cloudOffset);
    visit(clouds[1], cloudOffset);

    // The far layer scrolls at 1/7 of the view centre and wraps over its width plus the long side.
    // For example, centre x 3500 gives 500, which is below 332 + 1024, so the layer sits at x =
    // -500.
    farLayer.position.x = -truncatedRemainder(truncateToInt(centre.x / 7.0), farLayer.frameSize.w + static_cast<int32_t>(longSide));
    farLayer.position.y = rise / 5.0 + (H - farLayer.frameSize.h) - 80.0;
    visit(farLayer, Vector2());

    visit(clouds[2], cloudOffset);
    visit(clouds[3], cloudOffset);
    visit(clouds[4], cloudOffset);

    // Repeats a layer rightwards from startX until the scene width is covered; a non-positive
    // width draws one tile and stops.
    auto tile = [W, &visit](Drawable& layer, double startX, double y) {
        const int width = layer.frameSize.w;
        layer.position.y = y;
        for (double x = startX; x < W; x += width) {
            layer.position.x = x;
            visit(layer, Vector2());
            if (width <= 0) break;
        }
    };

    // Nearer layers scroll faster and rise more: back at 1/6 and rise/4.5, middle at 1/5 and
    // rise/4, front at 1/4 and rise/3.5. Starting at -W less the wrapped scroll keeps the left
    // edge covered whichever way the camera moves.
    tile(backLayer, -W - truncatedRemainder(truncateToInt(centre.x / 6.0), backLayer.frameSize.w),
         rise / 4.5 + (H - backLayer.frameSize.h));
    tile(midLayer, -W - truncatedRemainder(truncateToInt(centre.x / 5.0), midLayer.frameSize.w),
         rise / 4.0 + (H - midLayer.frameSize.h));
    tile(frontLayer, truncatedRemainder(truncateToInt(centre.x * -0.25), frontLayer.frameSize.w) - W,
         rise / 3.5 + (H - frontLayer.frameSize.h));
}

// Each cover is INT_MAX (nothing left out) when leaving out is off, when an image transform is
// set, or when any piece is flipped. A flip set by one piece would change how the pieces after it
// are drawn, so the computed rows could not be trusted.
std::array<int, 3> Background::layerCovers(const DrawContext& ctx)
{
    constexpr int kNone = std::numeric_limits<int>::max();
    std::array<int, 3> covers{kNone, kNone, kNone};
    // A mirror set by a piece would stay set for the pieces after it.
    if (!leavesCoveredOut || draw2d::getImageTransform() != 0)
        return covers;
    const std::array<Drawable*, 3> layers{&backLayer, &midLayer, &frontLayer};
    // Only the contents are cleared; the storage is reused from frame to frame.
    for (LayerQuads& quads : layerQuads_) {
        quads.xy.clear();
        quads.uv.clear();
        quads.colours.clear();
    }
    bool mirrored = false;
    forEachPiece([&](Drawable& piece, Vector2 offset) {
        // This is set by any flipped piece, clouds and sky included, not only by the three layers.
        mirrored = mirrored || piece.flipX || piece.flipY;
        const auto layer = std::find(layers.begin(), layers.end(), &piece);
        const DrawContext moved = ctx.scrolled(offset);
        const Point16 at = placeOf(moved, piece);
        // Drawable::draw draws nothing of these.
        if (layer == layers.end() || piece.hidden || !piece.texture || piece.frameCount <= 0 ||
            !piece.isOnScreen(moved, at, piece.drawSize))
            return;
        const SpriteQuad quad =
            placedSpriteQuad(*piece.texture, at, piece.drawSize, piece.currentFrameSource(), piece.frameSize);
        // The layer's place in layers (back 0, middle 1, front 2) picks the quad list its tiles go
        // to.
        LayerQuads& quads = layerQuads_[static_cast<size_t>(layer - layers.begin())];
        quads.xy.insert(quads.xy.end(), std::begin(quad.xy), std::end(quad.xy));
        quads.uv.insert(quads.uv.end(), std::begin(quad.uv), std::end(quad.uv));
        quads.colours.insert(quads.colours.end(), std::begin(quad.colours), std::end(quad.colours));
    });
    if (mirrored)
        return covers;
    for (size_t i = 0; i < layers.size(); ++i) {
        const LayerQuads& quads = layerQuads_[i];
        // A layer with no on-screen tile keeps INT_MAX. Each quad carries four colours, so the
        // quad count is the number of colours divided by 4.
        if (!quads.colours.empty())
            covers[i] = gfx::opaqueCoverFrom(*layers[i]->texture, quads.xy.data(), quads.uv.data(),
                                             quads.colours.data(), static_cast<int>(quads.colours.size() / 4));
    }
    return covers;
}

void Background::drawPieces(const DrawContext& ctx)
{
    // Each layer leaves out what the layers in front of it cover; the pieces
    // before the back layer, what any of the three covers.
    const std::array<int, 3> covers = layerCovers(ctx);
    // A stage leaves out the topmost row covered by any layer drawn after it. For example, covers
    // {300, 250, 400} give {250, 250, 400, none}: the sky and far pieces and the back layer lose
    // rows from 250, the middle layer from 400, and the front layer nothing.
    const std::array<int, 4> leftOut{std::min({covers[0], covers[1], covers[2]}), std::min(covers[1], covers[2]),
                                     covers[2], std::numeric_limits<int>::max()};
    leftOutFrom_ = leftOut[0];
    size_t stage = 0;   // before the back layer, then in the back, middle, front layer
    gfx::leaveOutRowsFrom(leftOut[stage]);
    forEachPiece([&](Drawable& piece, Vector2 offset) {
        // The stage changes only at a landscape layer, so all of a layer's tiles share one stage,
        // and the pieces before the back layer stay in stage 0.
        const size_t now = &piece == &backLayer ? 1 : &piece == &midLayer ? 2 : &piece == &frontLayer ? 3 : stage;
        if (now != stage) {
            flushSprites();   // what was queued before is drawn with its rows left out
            stage = now;
            gfx::leaveOutRowsFrom(leftOut[stage]);
        }
        piece.draw(ctx.scrolled(offset));
    });
    // The last queued sprites are drawn under the front layer's setting, then leaving out is
    // switched off for whatever is drawn next.
    flushSprites();
    gfx::leaveOutRowsFrom(std::numeric_limits<int>::max());
}

void Background::appendPlaced(const DrawContext& ctx, std::vector<int64_t>& key, const Drawable& piece)
{
    // Where Drawable::draw puts it, and whether it draws at all.
    const Point16 at = placeOf(ctx, piece);
    // A piece that draws nothing still adds 12 zeros, so every piece takes the same 12 slots and
    // two keys compare piece by piece.
    if (piece.hidden || !piece.texture || !piece.isOnScreen(ctx, at, piece.drawSize)) {
        key.insert(key.end(), 12, 0);
        return;
    }
    const Point16 source = piece.currentFrameSource();
    key.insert(key.end(), {static_cast<int64_t>(reinterpret_cast<uintptr_t>(piece.texture->handle())),
                           piece.texture->reduction(), at.x, at.y, piece.drawSize.w, piece.drawSize.h, source.x,
                           source.y, piece.frameSize.w, piece.frameSize.h, piece.flipX, piece.flipY});
}

void Background::keyAll(const DrawContext& ctx, std::vector<int64_t>& key, const Over* over)
{
    // The colour and alpha mode lead the key, since they change how every piece looks.
    key.clear();
    key.push_back(draw2d::getColour());
    key.push_back(draw2d::getAlphaMode());
    {
        const double scale = gameScale();
        // Keying uses the same scale scope as drawing, so the placements match what drawPieces
        // puts on the screen.
        DrawScaleScope backdrop(ctx, scale, draw2d::Matrix::scaled(scale));
        forEachPiece([&key, &backdrop](Drawable& piece, Vector2 offset) {
            appendPlaced(backdrop.context().scrolled(offset), key, piece);
        });
    }
    if (over && over->key)
        over->key(key);
}

void Background::draw(const DrawContext& ctx, const Over* over)
{
    // The pieces are drawn scaled, and over is drawn afterwards with the caller's unscaled
    // context.
    const auto drawAll = [this, over, &ctx] {
        {
            const double scale = gameScale();
            DrawScaleScope backdrop(ctx, scale, draw2d::Matrix::scaled(scale));
            drawPieces(backdrop.context());
        }
        if (over && over->draw)
            over->draw(ctx);
    };
    flushSprites();   // what was queued before lies below
    if (keepsPicture) {
        // This frame's key goes into placed_. The swap below makes it previous_ and hands the old
        // buffer back for reuse.
        keyAll(ctx, placed_, over);
        // A scene that changed after a kept frame (a cloud's step) is taken
        // again at once; one that changed frame after frame (the camera
        // moving) only once it stood still for a frame: taking it every frame
        // would cost more than it saves.
        const bool kept = picture_.isCurrent() && placed_ == pictured_;
        const bool worthTaking = keptLastFrame_ || placed_ == previous_;
        std::swap(previous_, placed_);
        keptLastFrame_ = kept;
        // A capture that fails, or a picture that cannot be shown, falls through to drawing the
        // pieces directly.
        if (kept || (worthTaking && picture_.capture(drawAll))) {
            if (!kept) {
                // Drawing it may have uploaded a sheet's pixels only now.
                keyAll(ctx, pictured_, over);
                previous_ = pictured_;
            }
            if (picture_.beginFrame()) {
                picture_.drawFrame();
                return;
            }
        }
    }
    drawAll();
}
