/*
 * Builds a throwaway data root for start-up tests: the constructor writes solid PNG splash images
 * for three asset scales and, when asked, a pack list with its pack files. barWidth then measures
 * the drawn bar from a grabbed frame.
 */
#include "support/SplashData.h"

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/E2EHarness.h"

namespace fs = std::filesystem;

namespace {
// The surface is freed right after saving; the PNG on disk is all that stays.
void writeSolid(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}
}

SplashData::SplashData(int packCount)
{
    root_ = dir_.path();
    // Whichever asset set the machine selects, the splash is there.
    for (int scale : {1, 2, 4}) {
        // Scale 2, for example, gives "gfx/2048/" with 960 by 640 images.
        const std::string sets = root_ + "/gfx/" + std::to_string(1024 * scale) + "/";
        fs::create_directories(sets);
        writeSolid(sets + "splash_bg.png", 480 * scale, 320 * scale, 0, 0, 255);
        writeSolid(sets + "splash_fg.png", 480 * scale, 320 * scale, 255, 0, 0);
    }
    // With zero packs no list file is written at all.
    if (packCount > 0) {
        std::string list = "<Mappacks>";
        for (int i = 0; i < packCount; ++i) {
            const std::string path = "./maps/pack" + std::to_string(i) + "/";
            list += "<Mappack path=\"" + path + "\"/>";
            // Pack 1, for example, gets "xml/./maps/pack1/mappack.xml" naming it "P1".
            write("xml/" + path + "mappack.xml", "<Mappack name=\"P" + std::to_string(i) + "\"/>");
        }
        write("xml/maps/mappacks_korvane.xml", list + "</Mappacks>");
    }
}

SplashData::~SplashData() = default;

void SplashData::write(const std::string& gamePath, const std::string& text) const
{
    testsupport::writeFile((fs::path(root_) / gamePath).string(), text);
}

int SplashData::barWidth()
{
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    // -1 means no frame could be read, which sets it apart from a bar of width 0.
    if (!E2EHarness::grabFrame(px, w, h))
        return -1;
    int x = 0;
    for (; x < w; ++x) {
        // The pixel at column x of row h/2. With w 960 and h 640 that is index 320*960 + x. A
        // pixel with its low byte at 200 or below, or bits 16 to 23 at 60 or above, ends the run,
        // so a row that matches throughout returns w.
        const uint32_t p = px[static_cast<size_t>(h / 2 * w + x)];
        if (!((p & 0xff) > 200 && ((p >> 16) & 0xff) < 60))
            break;
    }
    return x;
}
