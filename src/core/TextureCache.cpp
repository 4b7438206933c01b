#include "core/TextureCache.h"

#include <map>

#include "core/ExtDesktopResolution.h"
#include "core/PersistenceStore.h"
#include "core/SpriteBatcher.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "platform/s3eMemory.h"
#include "platform/s3eSurface.h"

std::string assetSetFolder = "1024/";
int32_t assetScale = 1;
int32_t maxTextureSize = 0;

namespace {

std::map<std::string, std::unique_ptr<gfx::Texture>> textureCache;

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

void selectAssetSet()
{
    if (gPersistenceStore)
        gPersistenceStore->loadSection(kRendererSection);
    const int32_t memory = s3eDeviceGetInt(S3E_DEVICE_MEM_TOTAL);
    int64_t pixels = static_cast<int64_t>(s3eSurfaceGetInt(S3E_SURFACE_DEVICE_HEIGHT))
                   * s3eSurfaceGetInt(S3E_SURFACE_DEVICE_WIDTH);
    if (const int64_t desktop = desktopResolutionPixels(); desktop >= 0)
        pixels = desktop;
    maxTextureSize = gfx::maxTextureSize();

    const AssetSetChoice choice = chooseAssetSet(pixels, maxTextureSize, memory, readAssetSetThresholds());
    assetSetFolder = choice.folder;
    assetScale = choice.scale;
    s3eMemoryHeapCreate(choice.heap);
    if (gPersistenceStore)
        gPersistenceStore->unloadSection(kRendererSection);
}

std::unique_ptr<gfx::Texture> loadTexture(const std::string& name, const std::string& folder)
{
    s3eMemorySetInt(0, heapForScale(assetScale));
    auto texture = std::make_unique<gfx::Texture>();
    std::string file = folder + assetSetFolder + name;
    // A downloaded pack brings one picture, in its own folder, for every set.
    const bool downloaded = folder.find("/maps/downloads/") != std::string::npos;
    if (downloaded && !s3eFileCheckExists(file.c_str()))
        file = folder + name;
    texture->loadFromFile(file);
    s3eMemorySetInt(0, 0);
    return texture;
}

gfx::Texture* getTexture(const std::string& name, const std::string& folder)
{
    const std::string key = folder + name;
    auto found = textureCache.find(key);
    if (found != textureCache.end())
        return found->second.get();
    gfx::Texture* texture = (textureCache[key] = loadTexture(name, folder)).get();
    return texture;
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
