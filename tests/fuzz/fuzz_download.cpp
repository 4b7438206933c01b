// What a server sends the map-pack downloader. The first byte chooses the name the
// body arrived under (a map or pack file, or a picture), the rest is the body: it
// is classified as the downloader does and, when it is a pack, read (its folder
// made, its map links queued). The same bytes as an address must give a file name
// that stays one plain name.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/Platform.h"
#include "progress/MapDownloader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startPlatform();
    if (size == 0)
        return 0;
    const std::string path = std::string("xml/maps/downloads/temp/") + (data[0] % 2 ? "fuzz.png" : "fuzz.xml");
    fuzz::writeUserFile(path, data + 1, size - 1);

    MapDownloader downloader;
    if (downloader.classify(path) == MapDownloader::KindPack) {
        const std::string folder = downloader.readPack(path);
        if (static_cast<int32_t>(downloader.queue().size()) > MapDownloader::kMaxMapsPerPack)
            std::abort();
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(platform::resolveWrite("xml/maps/downloads/" + folder), ec);
        }
    }

    const std::string name = download::safeName(download::fileNameOf(std::string(data + 1, data + size)));
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        std::abort();
    return 0;
}
