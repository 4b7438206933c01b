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

void DrawList::addClear(SDL_Color colour)
{
    // Nothing drawn before a clear shows any more.
    drop();
    Op op;
    op.kind = Kind::Clear;
    op.colour = colour;
    ops_.push_back(op);
}

void DrawList::addGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount)
{
    if (!vertices || vertexCount <= 0)
        return;
    Op op;
    op.kind = Kind::Geometry;
    op.texture = texture;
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

void DrawList::destroyLater(SDL_Texture* texture)
{
    if (texture && std::find(graveyard_.begin(), graveyard_.end(), texture) == graveyard_.end())
        graveyard_.push_back(texture);
}

void DrawList::replay(SDL_Renderer* r)
{
    for (const Op& op : ops_) {
        const bool textured = op.texture && op.kind != Kind::Custom;
        TextureState before;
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
    drop();
}

void DrawList::drop(bool rendererAlive)
{
    ops_.clear();
    vertices_.clear();
    indices_.clear();
    customs_.clear();
    if (rendererAlive)
        for (SDL_Texture* texture : graveyard_)
            SDL_DestroyTexture(texture);
    graveyard_.clear();
}

namespace detail {

bool recording()
{
    const auto& st = state();
    return st.lazyRaster && !st.replayingDraws && st.renderer && !SDL_GetRenderTarget(st.renderer);
}

namespace {

// A list that outgrew its bounds is drawn now.
void keepBounded()
{
    const DrawList& list = state().drawList;
    if (list.size() > kMaxOps || list.vertexCount() > kMaxVertices)
        rasterisePending();
}

} // namespace

void renderClear(SDL_Renderer* r, SDL_Color colour)
{
    if (recording()) {
        state().drawList.addClear(colour);
        return;
    }
    SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(r);
}

void renderGeometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount)
{
    if (recording()) {
        state().drawList.addGeometry(texture, vertices, vertexCount, indices, indexCount);
        keepBounded();
        return;
    }
    SDL_RenderGeometry(r, texture, vertices, vertexCount, indices, indexCount);
}

void renderCopy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst)
{
    if (recording()) {
        state().drawList.addCopy(texture, src, dst);
        keepBounded();
        return;
    }
    SDL_RenderCopy(r, texture, src, dst);
}

void recordCustom(SDL_Texture* texture, std::function<void()> draw)
{
    state().drawList.addCustom(texture, std::move(draw));
    keepBounded();
}

void texturePixelsChanging(SDL_Texture* texture)
{
    if (state().drawList.uses(texture))
        rasterisePending();
}

void destroyTexture(SDL_Texture* texture)
{
    if (!texture)
        return;
    if (state().drawList.uses(texture))
        state().drawList.destroyLater(texture);
    else
        SDL_DestroyTexture(texture);
}

void rasterisePending()
{
    auto& st = state();
    if (st.drawList.empty() || st.replayingDraws)
        return;
    SDL_Renderer* r = st.renderer;
    if (!r) {
        st.drawList.drop(false);
        return;
    }
    // The list holds draws on the window: a texture being drawn into now waits.
    SDL_Texture* target = SDL_GetRenderTarget(r);
    if (target)
        SDL_SetRenderTarget(r, nullptr);
    st.replayingDraws = true;
    st.drawList.replay(r);
    st.replayingDraws = false;
    if (target)
        SDL_SetRenderTarget(r, target);
}

void dropPending(bool rendererAlive)
{
    state().drawList.drop(rendererAlive);
}

} // namespace detail

} // namespace gfx
