// PNG images, loaded into textures the way the texture cache loads sprite sheets.
#include "FuzzSupport.h"
#include "core/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform(true);
    fuzz::writeUserFile("gfx/fuzz/1024/sheet.png", data, size);   // folder + asset set + name
    loadTexture("sheet.png", "gfx/fuzz/")->upload();   // the pixels are decoded on first use
    return 0;
}
