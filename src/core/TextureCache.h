#pragma once
// Asset sets and the texture cache. Every image exists in three resolutions
// ("1024/", "2048/", "4096/"); one set is chosen at start-up for the window the
// game shows, a larger one when the window grows, and every sprite is described
// in "1024/" coordinates, scaled by assetScale when sampled.
// An image is named by a folder and a name: its file is folder + assetSetFolder +
// name, its cache key folder + name.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Graphics.h"

extern std::string assetSetFolder;   // "1024/" until selectAssetSet chooses
extern int32_t assetScale;           // 1, 2 or 4
extern int32_t maxTextureSize;       // the driver's limit, read by selectAssetSet

// Thresholds of the two larger sets; section "renderer" may replace each one.
struct AssetSetThresholds {
    int32_t pixel4096 = 2073600;
    int32_t maxTextureSize4096 = 4096;
    int32_t ram4096 = 1048576;
    int32_t pixel2048 = 384000;
    int32_t maxTextureSize2048 = 2048;
    int32_t ram2048 = 524288;
};

struct AssetSetChoice {
    const char* folder;
    int32_t scale;
    int32_t heap;   // the texture heap of the set
};

// The thresholds of the loaded section "renderer" of gPersistenceStore; a key
// that is present replaces its own threshold only.
AssetSetThresholds readAssetSetThresholds();
// The largest set whose three conditions all hold; "1024/" otherwise.
AssetSetChoice chooseAssetSet(int64_t pixels, int32_t maxTexture, int32_t memory,
                              const AssetSetThresholds& thresholds);

// Chooses the set by the pixels of the window the game shows first (the window's
// own, or the desktop's from the desktop-resolution extension for a game that
// starts in full screen), the texture limit and memory, and creates the texture
// heap. Called once, before any texture is loaded.
void selectAssetSet(bool fullScreenStart);

// Takes the set for a window of windowPixels when it is larger than the one in
// use: every cached texture is loaded again in place from the new set (so
// every pointer to one stays valid) and decoded when next drawn. A smaller
// window keeps the set: loading again would cost more than the memory it saves.
// Textures made by loadTexture keep the set they were loaded from. True when
// the set changed.
bool growAssetSet(int64_t windowPixels);

// The cached texture for folder + name, loaded on first use. Never null: an image
// that cannot be read gives an empty texture (width and height 0) that draws nothing.
gfx::Texture* getTexture(const std::string& name, const std::string& folder);

// A new texture from the file folder + assetSetFolder + name, owned by the caller.
std::unique_ptr<gfx::Texture> loadTexture(const std::string& name, const std::string& folder);

// Drops the decoded pixels of the cached pictures of a megabyte or more that
// were not drawn since sinceMs (s3eTimerGetMs), so that what a scene no longer
// shows does not stay resident: each is decoded again when next drawn, and
// every pointer to it stays valid. Smaller pictures stay: decoding them again
// would cost more than they hold. Flushes the sprite batch first. Returns the
// bytes dropped.
size_t releaseTexturesUndrawnSince(uint64_t sinceMs);

// Flushes the sprite batch, then deletes every cached texture. Texture pointers
// held elsewhere are invalid afterwards.
void clearTextureCache();

// Number of cached textures (for tests).
size_t textureCacheSize();
