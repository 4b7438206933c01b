/*
 * Shared test helpers: temporary folders removed on destruction, a platform environment over given
 * roots, lookup of the shipped data, build and test data roots with environment overrides,
 * whole-file read and write, and injection of SDL key, mouse and text events. HeldKeys tracks
 * which keys it has pressed, so key-up events go only for keys that are down.
 */
#include "support/platform_env.h"

#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir()
{
    // Under TMPDIR, else /tmp. Without one no test may run: an empty root would
    // send its files to the player's own folder.
    std::string pattern = (fs::temp_directory_path() / "quorble-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder, so pattern then holds the real
    // path.
    char* made = mkdtemp(pattern.data());
    if (!made)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = made;
}

TempDir::~TempDir()
{
    // The error_code form keeps the destructor from throwing when removal fails.
    std::error_code ec;
    if (!path_.empty())
        fs::remove_all(path_, ec);
}

PlatformEnv::PlatformEnv(bool withGraphics, const std::string& dataRoot, int width, int height)
    : dataRoot_(dataRoot.empty() ? data_.path() : dataRoot)
{
    platform::Options options;
    options.dataRoot = dataRoot_;
    options.userRoot = user_.path();
    options.virtualClock = true;
    options.debugOutput = true;   // tests read the trace
    options.windowWidth = width;
    options.windowHeight = height;
    platform::init(options);
    // Without graphics only the platform runs, so tests that draw nothing need no window layers.
    if (withGraphics) {
        gfx::init();
        draw2d::init();
        font::init();
    }
}

PlatformEnv::~PlatformEnv()
{
    platform::shutdown();
}

namespace {

std::string fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? std::string(value) : std::string();
}

fs::path executableFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the current folder stands in for the executable's.
    return ec ? fs::current_path(ec) : exe.parent_path();
}

} // namespace

std::string shippedDataRoot()
{
    const std::string overridden = fromEnvironment("QUORBLE_DATA_DIR");
    if (!overridden.empty())
        return overridden;
    const fs::path here = executableFolder();
    std::error_code ec;
    // For an executable in build/tests this tries build/tests/data, then build/data.
    for (const fs::path& candidate : {here / "data", here.parent_path() / "data"}) {
        if (fs::is_directory(candidate, ec))
            return candidate.string();
    }
    // When neither exists the first candidate is returned anyway, so callers get a path, not an
    // error.
    return (here / "data").string();
}

std::string buildRoot()
{
    const std::string overridden = fromEnvironment("QUORBLE_BUILD_DIR");
    // Without an override the build root is the folder that holds the data root.
    return overridden.empty() ? fs::path(shippedDataRoot()).parent_path().string() : overridden;
}

std::string testDataRoot()
{
    const std::string overridden = fromEnvironment("QUORBLE_TEST_DATA");
    // QUORBLE_SOURCE_TEST_DATA is a build-time macro.
    return overridden.empty() ? std::string(QUORBLE_SOURCE_TEST_DATA) : overridden;
}

void writeFile(const std::string& realPath, const std::string& content)
{
    std::error_code ec;
    // Folder errors are ignored; a failed open just writes nothing.
    fs::create_directories(fs::path(realPath).parent_path(), ec);
    std::ofstream(realPath, std::ios::binary) << content;
}

std::string readFile(const std::string& realPath)
{
    std::ifstream in(realPath, std::ios::binary);
    std::ostringstream out;
    // A missing file leaves the stream empty, so the result is "".
    out << in.rdbuf();
    return out.str();
}

void pushKey(int sdlScancode, bool down, int modifiers)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
    e.key.keysym.mod = static_cast<Uint16>(modifiers);
    SDL_PushEvent(&e);
}

void pushMouse(int x, int y, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void HeldKeys::set(int sdlScancode, bool down)
{
    // Setting a key to the state it already has sends no event, so no key-up comes without a
    // key-down.
    if (down == held(sdlScancode))
        return;
    pushKey(sdlScancode, down);
    if (down)
        held_.insert(sdlScancode);
    else
        held_.erase(sdlScancode);
}

void HeldKeys::releaseAll()
{
    // Iterates a copy because set erases from held_.
    for (int scancode : std::set<int>(held_)) set(scancode, false);
}

void pushText(const std::string& text)
{
    // One event per character, as a keyboard types them.
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. For "é", bytes C3 A9, A9 & C0 is 80, so
        // n becomes 2 and both bytes go in one event.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // At most the buffer size minus one bytes are copied, and the zeroed event supplies the
        // terminator.
        text.copy(e.text.text, std::min(n, sizeof e.text.text - 1), i);
        SDL_PushEvent(&e);
        i += n;
    }
}

} // namespace testsupport
