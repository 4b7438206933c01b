/*
 * Brings the platform up once per fuzz process on a virtual clock, with a fresh temporary user
 * root that is removed at exit. It also writes fuzzer bytes as files under that root.
 * startPlatform must run before writeUserFile, because the write path is built from the user root
 * it sets.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Empty until startPlatform makes the folder. removeUserRoot skips the delete while it is empty.
std::string gUserRoot;

void removeUserRoot()
{
    std::error_code ec;
    if (!gUserRoot.empty())
        fs::remove_all(gUserRoot, ec);
}

} // namespace

void startPlatform(bool graphics)
{
    // Later calls return at once, even if they ask for graphics after a first call without it.
    static bool started = false;
    if (started)
        return;
    started = true;
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Every input is written as a file, under TMPDIR (else /tmp): point TMPDIR at a
    // memory-backed folder to keep that cheap.
    std::string pattern = (fs::temp_directory_path() / "quorble-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, which is why it takes pattern.data(). When
    // it fails it returns null, gUserRoot stays empty, and the process aborts.
    if (const char* made = mkdtemp(pattern.data()))
        gUserRoot = made;
    if (gUserRoot.empty()) {
        std::fprintf(stderr, "cannot make a temporary folder %s\n", pattern.c_str());
        std::abort();
    }
    // Registered only after the folder exists, so the clean-up has a path to remove.
    std::atexit(removeUserRoot);
    const char* data = std::getenv("QUORBLE_DATA_DIR");
    platform::Options options;
    // An unset or empty QUORBLE_DATA_DIR falls back to the built-in source data folder.
    options.dataRoot = data && *data ? data : QUORBLE_SOURCE_DATA_DIR;
    options.userRoot = gUserRoot;
    options.virtualClock = true;
    options.windowWidth = 480;
    options.windowHeight = 320;
    platform::init(options);
    if (graphics) {
        gfx::init();
        draw2d::init();
    }
}

void writeUserFile(const std::string& gamePath, const uint8_t* data, size_t size)
{
    // Errors from making the folders go into ec and are ignored. If the open then fails, the write
    // does nothing.
    const fs::path path = fs::path(gUserRoot) / gamePath;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void writeUserFile(const std::string& gamePath, const std::string& text)
{
    writeUserFile(gamePath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace fuzz
