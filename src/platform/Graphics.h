#pragma once
// Graphics layer: the window's renderer, textures and vertex submission.
#include <cstdint>
#include <string>

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;

namespace gfx {

// Opens the window and renderer (SDL_VIDEODRIVER=dummy renders into a software surface).
bool init();
void terminate();
bool isInitialised();
SDL_Renderer* renderer();
SDL_Window* window();

int32_t maxTextureSize();               // GL_MAX_TEXTURE_SIZE equivalent
void setClearColour(uint32_t abgr);     // 0xAABBGGRR
uint32_t clearColour();
void clear();                           // clears the frame with the clear colour
void flush();                           // submits pending fills (no-op when nothing pending)
void swapBuffers();                     // presents the frame

// A texture loaded from a PNG (or JPEG). A file that cannot be read gives an empty
// texture (width and height 0) that draws nothing.
class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    bool loadFromFile(const std::string& path);   // path as the file layer names it
    uint16_t getWidth() const { return width_; }
    uint16_t getHeight() const { return height_; }
    SDL_Texture* handle() const { return texture_; }
    // The renderer the texture belongs to is still the current one.
    bool isUsable() const;
private:
    SDL_Texture* texture_ = nullptr;
    uint16_t width_ = 0, height_ = 0;
    uint32_t generation_ = 0;   // renderer generation the texture was made for
    void release();
};

// One textured, vertex-coloured quad list: 4 vertices per quad in the order
// (uL,vT) (uL,vB) (uR,vB) (uR,vT); texture coordinates with 4096 = full size.
// Straight alpha blending, linear filtering; one SDL_RenderGeometry call.
void drawQuads(const Texture& texture, const int16_t* xy, const int16_t* uv, const uint32_t* colours, int quadCount);

// Number of drawQuads submissions (SDL_RenderGeometry calls with a texture) since
// start; fills are not counted (for tests and benchmarks).
uint64_t submissionCount();

} // namespace gfx
