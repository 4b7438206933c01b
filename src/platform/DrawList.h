#pragma once
// The window's draws held back instead of rasterised. A test that runs a game
// for thousands of frames reads the pixels of a handful; with lazy raster on,
// every draw the platform makes on the window goes into a DrawList (with a copy
// of its vertices and the state of its texture), and the list is played into the
// renderer only when something reads the window's pixels. All of the game's
// drawing code still runs for every frame; only the filling of pixels waits.
//
// The functions below the class are the one way the platform draws on the
// renderer: they draw at once, or record while lazy raster holds the window's
// draws back. A list can also wait elsewhere (detail::HeldDraws: a screen
// layer's picture drawn only when something reads it).
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace gfx {

class DrawList {
public:
    DrawList() = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;
    DrawList(DrawList&&) = default;
    DrawList& operator=(DrawList&&) = default;

    void addClear(SDL_Color colour);
    void addGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount);
    // src or dst null: the whole texture, the whole target.
    void addCopy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
    // A draw the platform makes itself from texture (which must stay as it is
    // until then): replay calls draw again.
    void addCustom(SDL_Texture* texture, std::function<void()> draw);

    // A recorded draw reads this texture.
    bool uses(const SDL_Texture* texture) const;
    bool empty() const { return ops_.empty(); }
    size_t size() const { return ops_.size(); }
    size_t vertexCount() const { return vertices_.size(); }

    // Plays every draw into r's current target, then empties the list.
    void replay(SDL_Renderer* r);
    // Empties the list without drawing; textures whose destruction waited on it
    // and on no other list are destroyed.
    void drop();

private:
    enum class Kind { Clear, Geometry, Copy, Custom };
    // A texture as the renderer blends it, taken when the draw is recorded: the
    // game changes a texture's modulation and blend mode from draw to draw.
    struct TextureState {
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        Uint8 r = 255, g = 255, b = 255, a = 255;
    };
    struct Op {
        Kind kind = Kind::Clear;
        SDL_Texture* texture = nullptr;
        TextureState state;
        SDL_Color colour{};
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        SDL_Rect src{}, dst{};
        bool wholeSource = true, wholeTarget = true;
        size_t custom = 0;
    };
    static TextureState stateOf(SDL_Texture* texture);
    static void apply(SDL_Texture* texture, const TextureState& s);

    std::vector<Op> ops_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::function<void()>> customs_;
};

namespace detail {

// Draws held back somewhere besides the window's list, to be played later where
// they belong. While they wait, a texture they use is destroyed only after
// them, and one whose pixels are about to change has them played first.
class HeldDraws {
public:
    HeldDraws();
    virtual ~HeldDraws();
    HeldDraws(const HeldDraws&) = delete;
    HeldDraws& operator=(const HeldDraws&) = delete;

    // Plays draws where they belong, which empties them.
    virtual void play() = 0;

    DrawList draws;
};

// While one lives, what recording() holds back goes into list instead of the
// window's list (a picture's draws into its HeldDraws).
class RecordInto {
public:
    explicit RecordInto(DrawList& list);
    ~RecordInto();
    RecordInto(const RecordInto&) = delete;
    RecordInto& operator=(const RecordInto&) = delete;

private:
    DrawList* previous_;
};

// Lazy raster holds back the draws on the window now (not those into a target
// texture, and not while a list plays).
bool recording();

// The platform's draw calls on r's current target.
void renderClear(SDL_Renderer* r, SDL_Color colour);
void renderGeometry(SDL_Renderer* r, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                    const int* indices, int indexCount);
void renderCopy(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst);
// Only while recording(): a draw replayed by calling draw again.
void recordCustom(SDL_Texture* texture, std::function<void()> draw);

// Before a texture's pixels are written: draws still reading its old pixels
// are rasterised first.
void texturePixelsChanging(SDL_Texture* texture);
// Destroys a texture, or keeps it until the draws recorded with it are done.
void destroyTexture(SDL_Texture* texture);
// Rasterises every held-back draw into the window.
void rasterisePending();
// Destroys the textures that waited on lists which no longer use them.
void destroyUnused();
// Forgets every held-back draw, the window's and those held elsewhere (the
// renderer is going away; without one, it took its textures along).
void dropPending(bool rendererAlive);

} // namespace detail

} // namespace gfx
