#include "core/TextureCache.h"

#include <map>

#include "core/ExtDesktopResolution.h"
#include "core/storage/PersistenceStore.h"
#include "core/SpriteBatcher.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "platform/s3eMemory.h"
#include "platform/s3eSurface.h"

std::string assetSetFolder = "1024/";
int32_t assetScale = 1;
int32_t maxTextureSize = 0;

namespace {

// A cached picture and the name it was asked for by, so that it can be loaded
// again from another set.
struct CachedTexture {
    std::string name;
    std::string folder;
    std::unique_ptr<gfx::Texture> texture;
};

std::map<std::string, CachedTexture> textureCache;

const char* const kRendererSection = "renderer";

// Pixel count of the desktop from the desktop-resolution extension, taken as it
// comes; -1 when the extension is not available.
int64_t desktopResolutionPixels()
{
    if (!xq_desktopresolutionAvailable())
        return -1;
    return static_cast<int64_t>(xq_desktopresolutionGetWidth()) * xq_desktopresolutionGetHeight();
}

int32_t heapForScale(int32_t scale)
{
    switch (scale) {
    case 4: return 4;
    case 2: return 3;
    default: return 2;
    }
}

void readThreshold(const char* key, int32_t& threshold)
{
    if (gPersistenceStore && gPersistenceStore->hasKey(kRendererSection, key))
        threshold = gPersistenceStore->getInt(kRendererSection, key);
}

// Points texture at the file of folder + name in the set in use; its pixels are
// decoded when it is first drawn.
void loadInto(gfx::Texture& texture, const std::string& name, const std::string& folder)
{
    s3eMemorySetInt(0, heapForScale(assetScale));
    std::string file = folder + assetSetFolder + name;
    // A downloaded pack brings one picture, in its own folder, for every set.
    const bool downloaded = folder.find("/maps/downloads/") != std::string::npos;
    if (downloaded && !s3eFileCheckExists(file.c_str()))
        file = folder + name;
    texture.loadFromFile(file);
    s3eMemorySetInt(0, 0);
}

// The set for a window of windowPixels, with the thresholds of section
// "renderer" and the machine's texture limit and memory.
AssetSetChoice assetSetFor(int64_t windowPixels)
{
    if (gPersistenceStore)
        gPersistenceStore->loadSection(kRendererSection);
    const AssetSetThresholds thresholds = readAssetSetThresholds();
    if (gPersistenceStore)
        gPersistenceStore->unloadSection(kRendererSection);
    return chooseAssetSet(windowPixels, maxTextureSize, s3eDeviceGetInt(S3E_DEVICE_MEM_TOTAL), thresholds);
}

// The pixels of the window the game shows first.
int64_t shownWindowPixels(bool fullScreenStart)
{
    if (fullScreenStart) {
        if (const int64_t desktop = desktopResolutionPixels(); desktop >= 0)
            return desktop;
    }
    return static_cast<int64_t>(s3eSurfaceGetInt(S3E_SURFACE_WIDTH)) * s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
}

} // namespace

AssetSetThresholds readAssetSetThresholds()
{
    AssetSetThresholds t;
    readThreshold("pixel4096", t.pixel4096);
    readThreshold("maxTextureSize4096", t.maxTextureSize4096);
    readThreshold("ram4096", t.ram4096);
    readThreshold("pixel2048", t.pixel2048);
    readThreshold("maxTextureSize2048", t.maxTextureSize2048);
    readThreshold("ram2048", t.ram2048);
    return t;
}

AssetSetChoice chooseAssetSet(int64_t pixels, int32_t maxTexture, int32_t memory,
                              const AssetSetThresholds& t)
{
    if (pixels >= t.pixel4096 && maxTexture >= t.maxTextureSize4096 && memory >= t.ram4096)
        return AssetSetChoice{"4096/", 4, 4};
    if (pixels >= t.pixel2048 && maxTexture >= t.maxTextureSize2048 && memory >= t.ram2048)
        return AssetSetChoice{"2048/", 2, 3};
    return AssetSetChoice{"1024/", 1, 2};
}

void selectAssetSet(bool fullScreenStart)
{
    maxTextureSize = gfx::maxTextureSize();
    const AssetSetChoice choice = assetSetFor(shownWindowPixels(fullScreenStart));
    assetSetFolder = choice.folder;
    assetScale = choice.scale;
    s3eMemoryHeapCreate(choice.heap);
}

bool growAssetSet(int64_t windowPixels)
{
    const AssetSetChoice choice = assetSetFor(windowPixels);
    if (choice.scale <= assetScale)
        return false;
    // Quads queued with the old set's coordinates go out first.
    flushSprites();
    assetSetFolder = choice.folder;
    assetScale = choice.scale;
    s3eMemoryHeapCreate(choice.heap);
    for (auto& [key, cached] : textureCache)
        loadInto(*cached.texture, cached.name, cached.folder);
    return true;
}

std::unique_ptr<gfx::Texture> loadTexture(const std::string& name, const std::string& folder)
{
    auto texture = std::make_unique<gfx::Texture>();
    loadInto(*texture, name, folder);
    return texture;
}

gfx::Texture* getTexture(const std::string& name, const std::string& folder)
{
    const std::string key = folder + name;
    auto found = textureCache.find(key);
    if (found != textureCache.end())
        return found->second.texture.get();
    CachedTexture& cached = textureCache[key] = CachedTexture{name, folder, loadTexture(name, folder)};
    return cached.texture.get();
}

size_t releaseTexturesUndrawnSince(uint64_t sinceMs)
{
    constexpr size_t kLargeBytes = 1u << 20;
    flushSprites();
    size_t dropped = 0;
    for (auto& [key, cached] : textureCache) {
        gfx::Texture& texture = *cached.texture;
        const size_t bytes = texture.keptBytes();
        if (bytes >= kLargeBytes && texture.lastDrawnMs() < sinceMs) {
            texture.releasePixels();
            dropped += bytes;
        }
    }
    return dropped;
}

void clearTextureCache()
{
    flushSprites();
    textureCache.clear();
}

size_t textureCacheSize()
{
    return textureCache.size();
}
