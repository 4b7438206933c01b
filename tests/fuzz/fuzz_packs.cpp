// Map-pack lists and pack files, with the root attributes of each listed level:
// a list file names one pack whose pack file is the fuzzer's input.
#include <string>

#include "FuzzSupport.h"
#include "progress/MapPacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    // The first half is the list file, the second the pack file.
    const size_t half = size / 2;
    fuzz::writeUserFile("xml/maps/fuzzlist.xml", data, half);
    fuzz::writeUserFile("xml/maps/fuzz/mappack.xml", data + half, size - half);
    fuzz::writeUserFile("xml/maps/fuzz/a.xml", std::string("<Map name=\"a\" difficulty=\"13\"/>"));
    MapPacks list("xml/maps/fuzzlist.xml");
    for (auto& pack : list.packs)
        pack->loadMaps(false);
    MapPack direct("./maps/fuzz/");
    direct.loadMaps(false);
    direct.percentComplete();
    return 0;
}
