#include "platform/Platform.h"

#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/LibraryMessages.h"
#include "platform/PlatformState.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

using detail::state;

namespace {

std::string envOr(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string executableFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec).string() : exe.parent_path().string();
}

// Where an install puts the data relative to the executable's folder (the
// build sets it from its install layout).
#ifndef QUORBLE_INSTALLED_DATA_DIR
#define QUORBLE_INSTALLED_DATA_DIR "../share/quorble"
#endif

// "data" beside the executable, as the build tree has it; else the data an
// install put beside the executable's folder (bin/ and share/quorble/ of one
// prefix), so an installed game runs from wherever the prefix is.
std::string dataFromExecutable()
{
    const std::string folder = executableFolder();
    const std::string beside = folder + "/data";
    std::error_code ec;
    if (fs::is_directory(beside, ec))
        return beside;
    const std::string installed = folder + "/" QUORBLE_INSTALLED_DATA_DIR;
    return fs::is_directory(installed, ec) ? installed : beside;
}

std::string chooseDataRoot(const Options& options)
{
    if (!options.dataRoot.empty())
        return options.dataRoot;
    const std::string env = envOr("QUORBLE_DATA_DIR");
    if (!env.empty())
        return env;
    return dataFromExecutable();
}

// Empty when there is no home folder: then there is no user root either.
std::string chooseUserRoot(const Options& options)
{
    if (!options.userRoot.empty())
        return options.userRoot;
    std::string env = envOr("QUORBLE_USER_DIR");
    if (!env.empty())
        return env;
    env = envOr("XDG_DATA_HOME");
    if (!env.empty() && env[0] == '/')
        return env + "/quorble";
    std::string home = envOr("HOME");
    if (home.empty())
        home = options.passwordHome ? *options.passwordHome : homeFromPasswordDatabase();
    return home.empty() ? std::string() : home + "/.local/share/quorble";
}

std::string absoluteRoot(const std::string& root)
{
    if (root.empty())
        return root;
    std::error_code ec;
    fs::path p = fs::absolute(root, ec).lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// SDL's video drivers that show nothing: without a window of their own
// (offscreen, dummy) or drawing into no display (evdev is the dummy driver
// with the console's input).
bool showsNothing(const char* driver)
{
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, unseen) == 0)
            return true;
    return false;
}

// The state kept over a restart of the layer: a fresh State otherwise.
void resetState(detail::State& st)
{
    const uint32_t generation = st.rendererGeneration;
    void* const alsa = st.alsaLibrary;
    void* const wayland = st.waylandLibrary;
    st = detail::State{};
    st.rendererGeneration = generation;
    st.alsaLibrary = alsa;
    st.waylandLibrary = wayland;
}

// Starts SDL's video on a driver that shows a window. Unless SDL_VIDEODRIVER
// names one, SDL tries only those (where none opens it would fall back to one
// that shows nothing, and the game would run unseen for ever). False, with one
// line on standard error that names the cause, when none opens.
bool startVideo()
{
    const std::string asked = envOr("SDL_VIDEODRIVER");
    if (asked.empty()) {
        std::string shown;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (driver && !showsNothing(driver))
                shown += (shown.empty() ? "" : ",") + std::string(driver);
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, shown.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    const std::string x = envOr("DISPLAY"), wayland = envOr("WAYLAND_DISPLAY");
    if (!asked.empty())
        std::fprintf(stderr, "Quorble: can not open a window with SDL_VIDEODRIVER=%s: %s\n", asked.c_str(),
                     SDL_GetError());
    else if (x.empty() && wayland.empty())
        std::fprintf(stderr, "Quorble: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    else
        std::fprintf(stderr, "Quorble: can not open a window on the display (%s%s%s): %s\n",
                     x.empty() ? "" : ("DISPLAY=" + x).c_str(), !x.empty() && !wayland.empty() ? ", " : "",
                     wayland.empty() ? "" : ("WAYLAND_DISPLAY=" + wayland).c_str(), SDL_GetError());
    return false;
}

} // namespace

std::string homeFromPasswordDatabase()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int result;
    while ((result = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (result != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    // An entry may name a home that is not there ("/nonexistent"): that is none.
    std::error_code ec;
    return fs::is_directory(found->pw_dir, ec) ? std::string(found->pw_dir) : std::string();
}

bool init(const Options& options)
{
    detail::State& st = state();
    if (st.initialised)
        shutdown();
    resetState(st);
    st.options = options;
    st.debugOutput = options.debugOutput.value_or(envOr("QUORBLE_DEBUG") == "1");
    detail::routeLibraryMessages();

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
    if (!startVideo()) {
        SDL_Quit();
        return false;
    }

    st.dataRoot = absoluteRoot(chooseDataRoot(options));
    st.userRoot = absoluteRoot(chooseUserRoot(options));
    std::error_code ec;
    if (st.userRoot.empty())
        std::fprintf(stderr, "No home folder: progress cannot be saved\n");
    else if (fs::create_directories(st.userRoot, ec); ec)
        std::fprintf(stderr, "Can not create user folder %s\n", st.userRoot.c_str());

    st.virtualClock = options.virtualClock;
    st.virtualNow = 0;
    st.realOffset = 0;
    st.initialised = true;
    return true;
}

void shutdown()
{
    detail::State& st = state();
    if (!st.initialised)
        return;
    font::terminate();
    draw2d::terminate();
    gfx::terminate();
    detail::shutdownSound();
    detail::closeControllers();
    detail::unloadExtensions();
    SDL_Quit();
    resetState(st);
}

const std::string& dataRoot()
{
    return state().dataRoot;
}

const std::string& userRoot()
{
    return state().userRoot;
}

std::string resolveRead(const std::string& gamePath)
{
    std::string rel;
    bool romOnly = false;
    const detail::State& st = state();
    if (!st.initialised || !detail::cleanPath(gamePath, rel, romOnly))
        return {};
    const std::string suffix = rel.empty() ? std::string() : "/" + rel;
    if (!romOnly && !st.userRoot.empty()) {
        std::error_code ec;
        const std::string user = st.userRoot + suffix;
        if (fs::exists(user, ec))
            return user;
    }
    return st.dataRoot + suffix;
}

std::string resolveWrite(const std::string& gamePath)
{
    std::string rel;
    bool romOnly = false;
    if (!state().initialised || !detail::cleanPath(gamePath, rel, romOnly) || romOnly
        || state().userRoot.empty())
        return {};
    return rel.empty() ? state().userRoot : state().userRoot + "/" + rel;
}

bool usesVirtualClock()
{
    return state().virtualClock;
}

void setVirtualClock(bool on)
{
    detail::State& st = state();
    if (on == st.virtualClock)
        return;
    const uint64_t now = detail::nowMs();
    st.virtualClock = on;
    if (on)
        st.virtualNow = now;
    else
        st.realOffset = now - SDL_GetTicks64();   // modular: continues from now
}

void advanceVirtualClock(uint64_t ms)
{
    if (state().virtualClock)
        state().virtualNow += ms;
}

void setYieldHook(std::function<void(uint64_t nowMs)> hook)
{
    state().yieldHook = std::move(hook);
}

void setPresentHook(std::function<void()> hook)
{
    state().presentHook = std::move(hook);
}

void setWriteFaultHook(std::function<int(const std::string& realPath)> hook)
{
    state().writeFault = std::move(hook);
}

int detail::injectedWriteFault(const std::string& realPath)
{
    const auto& hook = state().writeFault;
    return hook ? hook(realPath) : 0;
}

bool readFrame(std::vector<uint32_t>& rgba, int& w, int& h)
{
    SDL_Renderer* renderer = state().renderer;
    if (!renderer)
        return false;
    gfx::rasterise();
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) == 0;
}

bool saveFramePng(const std::string& path)
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!readFrame(pixels, w, h))
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace platform
