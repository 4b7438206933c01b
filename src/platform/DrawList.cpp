/*
 * Routes the platform's clear, geometry and copy calls either straight to SDL or into the list
 * that recording() picks, and plays those lists back later. Each Op keeps its kind, the texture's
 * blend and modulation taken when recorded, and offsets into the list's shared vertex, index and
 * custom-draw vectors. Both replay and drop empty the list, and drop then has destroyUnused free
 * graveyard textures that no list reads any more. destroyTexture and texturePixelsChanging keep
 * recorded draws valid: one waits to destroy a texture, the other plays draws that read a texture
 * before its pixels change.
 */
#include "platform/DrawList.h"

#include "platform/PlatformState.h"

#include <algorithm>
#include <utility>

using platform::detail::state;

namespace gfx {

namespace {

// A list that grows past these without a clear (something draws over the last
// frame again and again) is rasterised rather than kept.
constexpr size_t kMaxOps = 8192;
constexpr size_t kMaxVertices = size_t{1} << 20;

} // namespace

// Reads the texture's blend mode, colour mod and alpha mod as they are now, so replay can put back
// what the texture looked like when the draw was recorded.
DrawList::TextureState DrawList::stateOf(SDL_Texture* texture)
{
    TextureState s;
    SDL_GetTextureBlendMode(texture, &s.blend);
    SDL_GetTextureColorMod(texture, &s.r, &s.g, &s.b);
    SDL_GetTextureAlphaMod(texture, &s.a);
    return s;
}

void DrawList::apply(SDL_Texture* texture, const TextureState& s)
{
    SDL_SetTextureBlendMode(texture, s.blend);
    SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(texture, s.a);
}

// Because drop also runs destroyUnused, a clear can free graveyard textures that only the
// discarded draws still read.
void DrawList::addClear(SDL_Color colour)
{
    // Nothing drawn before a clear shows any more.
    drop();
    Op op;
    op.kind = Kind::Clear;
    op.colour = colour;
    ops_.push_back(op);
}

// The caller's vertices and indices are copied into the shared arrays and only offsets are kept in
// the Op, so the caller's buffers need not outlive the call. Without vertices nothing is recorded;
// without indices, indexCount stays 0 and replay passes null.
void DrawList::addGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount)
{
    if (!vertices || vertexCount <= 0)
        return;
    Op op;
    op.kind = Kind::Geometry;
    op.texture = texture;
    // Untextured geometry keeps the default state, which replay never applies because it saves and
    // restores only for a texture.
    if (texture)
        op.state = stateOf(texture);
    op.firstVertex = vertices_.size();
    op.vertexCount = static_cast<size_t>(vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    op.firstIndex = indices_.size();
    if (indices && indexCount > 0) {
        op.indexCount = static_cast<size_t>(indexCount);
        indices_.insert(indices_.end(), indices, indices + indexCount);
    }
    ops_.push_back(op);
}

// A null src or dst leaves wholeSource or wholeTarget true, and replay then passes null to
// SDL_RenderCopy for that side.
void DrawList::addCopy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst)
{
    if (!texture)
        return;
    Op op;
    op.kind = Kind::Copy;
    op.texture = texture;
    op.state = stateOf(texture);
    if (src) {
        op.src = *src;
        op.wholeSource = false;
    }
    if (dst) {
        op.dst = *dst;
        op.wholeTarget = false;
    }
    ops_.push_back(op);
}

void DrawList::addCustom(SDL_Texture* texture, std::function<void()> draw)
{
    Op op;
    op.kind = Kind::Custom;
    op.texture = texture;
    op.custom = customs_.size();
    customs_.push_back(std::move(draw));
    ops_.push_back(op);
}

bool DrawList::uses(const SDL_Texture* texture) const
{
    return texture && std::any_of(ops_.begin(), ops_.end(), [texture](const Op& op) { return op.texture == texture; });
}

void DrawList::replay(SDL_Renderer* r)
{
    for (const Op& op : ops_) {
        // Custom draws set up their texture themselves, so only the other kinds have their texture
        // state swapped in and back out.
        const bool textured = op.texture && op.kind != Kind::Custom;
        TextureState before;
        // The texture's state now is saved and the recorded one applied, then put back after the
        // draw. Replay therefore leaves each texture as the game last set it.
        if (textured) {
            before = stateOf(op.texture);
            apply(op.texture, op.state);
        }
        switch (op.kind) {
        case Kind::Clear:
            SDL_SetRenderDrawColor(r, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
            SDL_RenderClear(r);
            break;
        case Kind::Geometry:
            SDL_RenderGeometry(r, op.texture, vertices_.data() + op.firstVertex, static_cast<int>(op.vertexCount),
                               op.indexCount ? indices_.data() + op.firstIndex : nullptr,
                               static_cast<int>(op.indexCount));
            break;
        case Kind::Copy:
            SDL_RenderCopy(r, op.texture, op.wholeSource ? nullptr : &op.src, op.wholeTarget ? nullptr : &op.dst);
            break;
        case Kind::Custom:
            customs_[op.custom]();
            break;
        }
        if (textured)
            apply(op.texture, before);
    }
    // Emptying after the replay also lets destroyUnused free textures that waited only on these
    // draws.
    drop();
}

void DrawList::drop()
{
    ops_.clear();
    vertices_.clear();
    indices_.clear();
    // A custom draw may hold the last claim on held draws, which then leave the
    // lists while these are cleared.
    std::vector<std::function<void()>> customs;
    // The functions are moved into a local before being destroyed, so customs_ is already empty if
    // their destruction reaches back into this list or the held-draws registry.
    customs.swap(customs_);
    customs.clear();
    // This runs after all four vectors are empty, so this list no longer counts as reading any
    // texture.
    detail::destroyUnused();
}

namespace detail {

HeldDraws::HeldDraws()
{
    // Registering here lets usedByAnyList, texturePixelsChanging and dropPending find every
    // holder; the destructor unregisters before dropping, so destroyUnused no longer counts this
    // list.
    state().heldDraws.push_back(this);
}

HeldDraws::~HeldDraws()
{
    auto& held = state().heldDraws;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    draws.drop();
}

// Recording targets nest: each RecordInto saves the one before it, so they must end in the reverse
// order they began.
RecordInto::RecordInto(DrawList& list) : previous_(state().recordingInto)
{
    state().recordingInto = &list;
}

RecordInto::~RecordInto()
{
    state().recordingInto = previous_;
}

bool recording()
{
    const auto& st = state();
    // Draws are held back only with lazy raster on, no list playing, a renderer present and the
    // window (no render target) as the target.
    return st.lazyRaster && !st.replayingDraws && st.renderer && !SDL_GetRenderTarget(st.renderer);
}

namespace {

// Where recording() puts a draw.
DrawList& recordingList()
{
    auto& st = state();
    return st.recordingInto ? *st.recordingInto : st.drawList;
}

// The window's list, grown past its bounds, is drawn now (draws held elsewhere
// are as many as one picture has).
void keepBounded()
{
    auto& st = state();
    const DrawList& list = st.drawList;
    // Only the window's list is bounded, and only while no RecordInto is active; with 8193 ops or
    // more than 1,048,576 vertices it is rasterised at once.
    if (!st.recordingInto && (list.size() > kMaxOps || list.vertexCount() > kMaxVertices))
        rasterisePending();
}

bool usedByAnyList(const SDL_Texture* texture)
{
    const auto& st = state();
    return st.drawList.uses(texture) ||
           std::any_of(st.heldDraws.begin(), st.heldDraws.end(),
                       [texture](const HeldDraws* held) { return held->draws.uses(texture); });
}

} // namespace

void destroyUnused()
{
    auto& graveyard = state().textureGraveyard;
    // Without a renderer nothing is destroyed here.
    if (graveyard.empty() || !state().renderer)
        return;
    // partition moves textures still read by some list to the front; the rest are copied out,
    // removed from the graveyard and then destroyed. With graveyard {A, B} and only A in use, A
    // stays and B is destroyed.
    const auto unused = std::partition(graveyard.begin(), graveyard.end(), usedByAnyList);
    std::vector<SDL_Texture*> gone(unused, graveyard.end());
    graveyard.erase(unused, graveyard.end());
    for (SDL_Texture* texture : gone)
        SDL_DestroyTexture(texture);
}

void renderClear(SDL_Renderer* r, SDL_Color colour)
{
    if (recording()) {
        recordingList().addClear(colour);
        return;
    }
    SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(r);
}

void renderGeometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount)
{
    if (recording()) {
        recordingList().addGeometry(texture, vertices, vertexCount, indices, indexCount);
        keepBounded();
        return;
    }
    SDL_RenderGeometry(r, texture, vertices, vertexCount, indices, indexCount);
}

void renderCopy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst)
{
    if (recording()) {
        recordingList().addCopy(texture, src, dst);
        keepBounded();
        return;
    }
    SDL_RenderCopy(r, texture, src, dst);
}

void recordCustom(SDL_Texture* texture, std::function<void()> draw)
{
    // Unlike the other draw calls this does not check recording(); it always records into the
    // current list.
    recordingList().addCustom(texture, std::move(draw));
    keepBounded();
}

void texturePixelsChanging(SDL_Texture* texture)
{
    auto& st = state();
    // Any read of the texture in the window's list rasterises that whole list.
    if (st.drawList.uses(texture))
        rasterisePending();
    // Held draws that read it (not those being recorded now) play first; a copy
    // of the list, as playing ends held draws.
    const std::vector<HeldDraws*> held = st.heldDraws;
    for (HeldDraws* h : held)
        if (&h->draws != st.recordingInto &&
            std::find(st.heldDraws.begin(), st.heldDraws.end(), h) != st.heldDraws.end() && h->draws.uses(texture))
            h->play();
}

void destroyTexture(SDL_Texture* texture)
{
    if (!texture)
        return;
    auto& graveyard = state().textureGraveyard;
    // A texture no list reads is destroyed now; otherwise it is added to the graveyard once, even
    // when destroyed twice.
    if (!usedByAnyList(texture))
        SDL_DestroyTexture(texture);
    else if (std::find(graveyard.begin(), graveyard.end(), texture) == graveyard.end())
        graveyard.push_back(texture);
}

void rasterisePending()
{
    auto& st = state();
    // The replayingDraws check stops a draw made during replay from starting a second replay of
    // the same list.
    if (st.drawList.empty() || st.replayingDraws)
        return;
    SDL_Renderer* r = st.renderer;
    if (!r) {
        // Without a renderer the list cannot be drawn, so it and the graveyard are only forgotten.
        dropPending(false);
        return;
    }
    // The list holds draws on the window: a texture being drawn into now waits.
    SDL_Texture* target = SDL_GetRenderTarget(r);
    // The list's draws belong on the window, so the target is set to null for the replay and
    // restored after.
    if (target)
        SDL_SetRenderTarget(r, nullptr);
    // With replayingDraws set, recording() is false and the replayed calls go to SDL rather than
    // back into a list.
    st.replayingDraws = true;
    st.drawList.replay(r);
    st.replayingDraws = false;
    if (target)
        SDL_SetRenderTarget(r, target);
}

void dropPending(bool rendererAlive)
{
    auto& st = state();
    // With no renderer, graveyard textures are forgotten without SDL_DestroyTexture.
    if (!rendererAlive)
        st.textureGraveyard.clear();
    st.drawList.drop();
    const std::vector<HeldDraws*> held = st.heldDraws;
    for (HeldDraws* h : held)
        if (std::find(st.heldDraws.begin(), st.heldDraws.end(), h) != st.heldDraws.end())
            h->draws.drop();
}

} // namespace detail

} // namespace gfx
