#include "platform/s3eExt.h"
#include "platform/TextPrompt.h"

#include "platform/PlatformState.h"
#include "platform/WindowGeometry.h"

#include <SDL.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The extension libraries we know; nothing else is ever loaded.
const char* const kKnownExtensions[] = {"xq_printer", "xq_xinput", "xq_desktopresolution"};

struct Registered {
    std::vector<unsigned char> table;
    s3eEdkTerminateFn terminate = nullptr;
    bool ready = false;
};

std::map<uint32_t, Registered> gRegistry;
std::vector<void*> gLibraries;
std::vector<uint32_t> gTriedLoading;
uint32_t gGeneration = 0;   // kept across platform restarts

std::string gameLibraryFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&s3eExtGetHash), &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return {};
    std::string path(resolved);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const s3eEdkApi kApi{1, s3eEdkRegister, s3eEdkThreadRunOnOS};

void loadKnownLibrary(uint32_t hash)
{
    const char* name = nullptr;
    for (const char* known : kKnownExtensions)
        if (s3eExtHash(known) == hash)
            name = known;
    if (!name)
        return;
    for (uint32_t tried : gTriedLoading)
        if (tried == hash)
            return;
    gTriedLoading.push_back(hash);

    const std::string& chosen = platform::detail::state().options.extensionFolder;
    const std::string folder = chosen.empty() ? gameLibraryFolder() : chosen;
    if (folder.empty() || folder[0] != '/')
        return;
    const std::string path = folder + "/lib" + name + ".so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    auto entry = reinterpret_cast<s3eRegisterExtFn>(dlsym(library, "RegisterExt"));
    if (!entry) {
        dlclose(library);
        return;
    }
    gLibraries.push_back(library);
    entry(&kApi);
}

bool isWebAddress(const char* url)
{
    if (!url)
        return false;
    const bool http = strncasecmp(url, "http://", 7) == 0;
    const bool https = strncasecmp(url, "https://", 8) == 0;
    if (!http && !https)
        return false;
    for (const char* p = url; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f)
            return false;
    // No user information ("user@host"): the browser would go to the host
    // after the "@", whatever the part before it pretends.
    const char* host = url + (http ? 7 : 8);
    const size_t authority = std::strcspn(host, "/?#");
    return std::memchr(host, '@', authority) == nullptr;
}

// Openers not reaped yet, with the platform clock at their start. Kept across
// platform restarts, so that every one is reaped and none is left a zombie.
struct Opener {
    pid_t pid;
    uint64_t startedMs;
};
std::vector<Opener> gRunningOpeners;

// "rom://" names a file of the data root, and a "file://" address must name one:
// the one kind of local address the opener hands on, as a file address of the
// real file. Anything that leaves the data root or does not exist is refused.
std::string dataFileAddress(const char* url)
{
    std::string path;
    if (strncasecmp(url, "rom://", 6) == 0)
        path = platform::detail::state().dataRoot + "/" + (url + 6);
    else if (strncasecmp(url, "file://", 7) == 0)
        path = url + 7;
    else
        return std::string();
    for (const char* p = url; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f)
            return std::string();
    char resolved[PATH_MAX];
    char root[PATH_MAX];
    if (!realpath(path.c_str(), resolved) || !realpath(platform::detail::state().dataRoot.c_str(), root))
        return std::string();
    const std::string file(resolved);
    const std::string base = std::string(root) + "/";
    if (file.compare(0, base.size(), base) != 0)
        return std::string();
    return "file://" + file;
}

bool realWindow()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return platform::detail::state().window && driver && std::strcmp(driver, "dummy") != 0;
}

int displayIndex()
{
    SDL_Window* window = platform::detail::state().window;
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return index < 0 ? 0 : index;
}

} // namespace

uint32_t s3eExtHash(const char* name)
{
    uint32_t hash = 5381;
    for (const char* p = name; p && *p; ++p)
        hash = hash * 33 + static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(*p)));
    return hash;
}

s3eResult s3eEdkRegister(const char* name, const void* table, int32_t tableBytes, const int32_t*,
                         s3eEdkInitFn init, s3eEdkTerminateFn terminate, int32_t)
{
    if (!name || (!table && tableBytes > 0) || tableBytes < 0)
        return S3E_RESULT_ERROR;
    Registered& r = gRegistry[s3eExtHash(name)];
    const auto* bytes = static_cast<const unsigned char*>(table);
    r.table.assign(bytes, bytes + tableBytes);
    r.terminate = terminate;
    r.ready = !init || init() == 0;
    return r.ready ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}

intptr_t s3eEdkThreadRunOnOS(s3eEdkOSCallFn fn, void* argument)
{
    return fn ? fn(argument) : 0;
}

s3eResult s3eExtGetHash(uint32_t hash, void* table, int32_t bytes)
{
    if (!gRegistry.count(hash))
        loadKnownLibrary(hash);
    const auto it = gRegistry.find(hash);
    if (it == gRegistry.end() || !it->second.ready)
        return S3E_RESULT_ERROR;
    const size_t n = std::min(it->second.table.size(), static_cast<size_t>(bytes > 0 ? bytes : 0));
    if (n > 0 && table)
        std::memcpy(table, it->second.table.data(), n);
    return S3E_RESULT_SUCCESS;
}

void platform::detail::unloadExtensions()
{
    for (auto& [hash, r] : gRegistry)
        if (r.ready && r.terminate)
            r.terminate();
    gRegistry.clear();
    for (void* library : gLibraries)
        dlclose(library);
    gLibraries.clear();
    gTriedLoading.clear();
    ++gGeneration;
}

uint32_t s3eExtGeneration()
{
    return gGeneration;
}

bool s3eOSExecAvailable()
{
    return true;
}

s3eResult s3eOSExecExecute(const char* url, bool exitApp)
{
    if (!url)
        return S3E_RESULT_ERROR;
    std::string address = dataFileAddress(url);
    if (address.empty()) {
        if (!isWebAddress(url))
            return S3E_RESULT_ERROR;
        address = url;
    }
    // An argument vector, no shell. The opener runs in a session of its own, and
    // what it writes goes nowhere unless the debug output is on.
    const std::string& chosen = platform::detail::state().options.linkOpener;
    std::string program = chosen.empty() ? std::string("xdg-open") : chosen;
    char* argv[] = {program.data(), address.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!platform::detail::state().debugOutput) {
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    }
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return S3E_RESULT_ERROR;
    gRunningOpeners.push_back(Opener{child, platform::detail::nowMs()});
    if (exitApp)
        platform::detail::requestExit();
    return S3E_RESULT_SUCCESS;
}

void s3eOSExecSetFailureHandler(std::function<void()> handler)
{
    platform::detail::state().openerFailed = std::move(handler);
}

int32_t s3eOSExecRunningOpeners()
{
    return static_cast<int32_t>(gRunningOpeners.size());
}

void platform::detail::pollOpeners()
{
    if (gRunningOpeners.empty())
        return;
    const uint64_t now = nowMs();
    int failures = 0;
    std::erase_if(gRunningOpeners, [&](const Opener& opener) {
        int status = 0;
        const pid_t ended = waitpid(opener.pid, &status, WNOHANG);
        if (ended == 0)
            return false;
        // Reaped elsewhere (ended < 0): nothing is known, nothing is told.
        const bool failed = ended > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
        // Measured on the platform clock: after a restart of the platform it may
        // have started again below the opener's start, which counts as too late.
        if (failed && now >= opener.startedMs && now - opener.startedMs <= kOpenerWatchMs)
            ++failures;
        return true;
    });
    const auto handler = state().openerFailed;   // the handler may replace itself
    for (int i = 0; i < failures && handler; ++i)
        handler();
}

bool s3eOSReadStringAvailable()
{
    return platform::detail::textPromptAvailable();
}

const char* s3eOSReadStringUTF8(const char* prompt, int32_t)
{
    return platform::detail::runTextPrompt(prompt ? prompt : "");
}

bool s3eWebViewAvailable()
{
    return false;
}

bool s3eWindowAvailable()
{
    return realWindow();
}

bool s3eWindowIsFullscreen()
{
    return platform::detail::windowIsFullscreen();
}

bool platform::detail::windowIsFullscreen()
{
    const State& st = state();
    return st.window && (st.coveringDisplay || (SDL_GetWindowFlags(st.window) & SDL_WINDOW_FULLSCREEN) != 0);
}

namespace {

using platform::detail::State;

// Tells the window system about the switch. False when it refuses at once.
bool askForFullscreen(State& st, bool fullscreen)
{
    const bool refuses = st.options.windowSystemRefusesFullscreen;
    if (fullscreen && (refuses || st.options.windowSystemIgnoresFullscreen)) {
        // As X without a window manager has it: the window stays as it is, and
        // the event that follows claims the desktop's size.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(displayIndex(), &desktop) == 0) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            e.window.windowID = SDL_GetWindowID(st.window);
            e.window.data1 = desktop.w;
            e.window.data2 = desktop.h;
            SDL_PushEvent(&e);
        }
        return !refuses;
    }
    return SDL_SetWindowFullscreen(st.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

// The window as it was before it went full screen: its frame, size and place.
void putWindowBack(State& st)
{
    if (st.options.windowSystemRefusesFullscreen)
        return;
    SDL_SetWindowBordered(st.window, SDL_TRUE);
    if (st.windowedWidth > 0 && st.windowedHeight > 0)
        SDL_SetWindowSize(st.window, st.windowedWidth, st.windowedHeight);
    if (st.windowedPlaced)
        SDL_SetWindowPosition(st.window, st.windowedX, st.windowedY);
}

// Full screen made by hand where no one acts on the request: a borderless
// window over the whole display.
bool coverDisplay(State& st)
{
    platform::detail::ScreenRect display;
    if (!platform::detail::displayRect(st.window, display))
        return false;
    if (!st.options.windowSystemRefusesFullscreen) {
        SDL_SetWindowBordered(st.window, SDL_FALSE);
        SDL_SetWindowPosition(st.window, display.x, display.y);
        SDL_SetWindowSize(st.window, display.w, display.h);
    }
    st.coveringDisplay = platform::detail::windowCoversDisplay(st.window);
    return st.coveringDisplay;
}

} // namespace

bool platform::detail::setDesktopFullscreen(bool fullscreen)
{
    State& st = state();
    if (!st.window)
        return false;
    if (!fullscreen && st.coveringDisplay) {
        st.coveringDisplay = false;
        putWindowBack(st);
        return true;
    }
    if (fullscreen && windowIsFullscreen())
        return true;
    if (fullscreen) {
        SDL_GetWindowSize(st.window, &st.windowedWidth, &st.windowedHeight);
        SDL_GetWindowPosition(st.window, &st.windowedX, &st.windowedY);
        st.windowedPlaced = true;
        // The window manager's state as SDL reports it; on X, where SDL reports
        // what was asked for, the window must be seen covering the display.
        if (askForFullscreen(st, true) && windowIsFullscreen() &&
            (!readsServerGeometry() || windowCoversDisplay(st.window)))
            return true;
        if (SDL_GetWindowFlags(st.window) & SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(st.window, 0);
        if (coverDisplay(st))
            return true;
        putWindowBack(st);
        return false;
    }
    if (!askForFullscreen(st, false))
        return false;
    // Back in a window: the size it had before, where the window system does
    // not put it back by itself.
    int w = 0, h = 0;
    SDL_GetWindowSize(st.window, &w, &h);
    if (st.windowedWidth > 0 && (w != st.windowedWidth || h != st.windowedHeight))
        SDL_SetWindowSize(st.window, st.windowedWidth, st.windowedHeight);
    return true;
}

int32_t s3eWindowGetDisplayModes(s3eWindowDisplayMode* modes, int32_t count)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return 0;
    const int display = displayIndex();
    const int total = SDL_GetNumDisplayModes(display);
    if (total <= 0)
        return 0;
    if (!modes)
        return total;
    int32_t filled = 0;
    for (int i = 0; i < total && filled < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0)
            continue;
        modes[filled++] = s3eWindowDisplayMode{m.w, m.h, static_cast<int32_t>(SDL_BITSPERPIXEL(m.format)),
                                               m.refresh_rate, 0};
    }
    return filled;
}

s3eResult s3eWindowSetFullscreen(bool fullscreen, const s3eWindowDisplayMode* mode)
{
    SDL_Window* window = platform::detail::state().window;
    if (!window)
        return S3E_RESULT_ERROR;
    if (!fullscreen || !mode || mode->width <= 0 || mode->height <= 0)
        return platform::detail::setDesktopFullscreen(fullscreen) ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
    SDL_DisplayMode wanted{0, mode->width, mode->height, mode->refreshRate, nullptr};
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(displayIndex(), &wanted, &closest) == nullptr)
        return S3E_RESULT_ERROR;
    if (SDL_SetWindowDisplayMode(window, &closest) != 0)
        return S3E_RESULT_ERROR;
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0 ? S3E_RESULT_SUCCESS : S3E_RESULT_ERROR;
}
