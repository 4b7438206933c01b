#pragma once
// Start-up of the platform layer and the hooks tests use. The game never calls
// anything here except through the app start-up.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Options {
    // empty: QUORBLE_DATA_DIR, else "data" beside the executable, else the
    // installed data beside its folder (share/quorble/ beside bin/)
    std::string dataRoot;
    // empty: QUORBLE_USER_DIR, else $XDG_DATA_HOME/quorble, else
    // <home>/.local/share/quorble, the home being HOME when set and not empty,
    // else the one the password database gives the user. With no home at all
    // there is no user root: nothing can be written, and the game says so.
    std::string userRoot;
    bool virtualClock = false;
    // Absolute folder of the extension libraries; empty: the game library's own folder.
    std::string extensionFolder;
    int windowWidth = 960, windowHeight = 640;
    // Debug lines on standard error; empty: only when QUORBLE_DEBUG=1.
    std::optional<bool> debugOutput;
    // Test hook: the window system takes no full-screen switch and moves or
    // sizes the window for no one: it stays as it is, while the event that
    // follows a switch claims the desktop's size.
    bool windowSystemRefusesFullscreen = false;
    // Test hook: the window system reports a full-screen switch done and does
    // nothing (X without a window manager): the window stays as it is, the
    // event that follows claims the desktop's size; moves and sizes are carried out.
    bool windowSystemIgnoresFullscreen = false;
    // Test hook: the program that opens web addresses (a path); empty: xdg-open
    // from the PATH.
    std::string linkOpener;
    // Test hook: the home folder the password database gives the user (empty:
    // none); unset: the real database's answer.
    std::optional<std::string> passwordHome;
};

// SDL core, video, roots, clock; safe to call again after shutdown. False when
// no video driver that shows a window opens (one line on standard error says
// why): the game must not run unseen. SDL's offscreen and dummy drivers open
// only when SDL_VIDEODRIVER names them.
bool init(const Options& options);
void shutdown();

const std::string& dataRoot();
// Empty when there is no home folder (see Options::userRoot).
const std::string& userRoot();
// The home folder the password database gives the user running the game; empty
// when it has no entry or its folder does not exist.
std::string homeFromPasswordDatabase();
// Maps a game path to a real file path for reading (user root first, then data root),
// or for writing (user root). Empty when the path is unsafe, and for writing when
// there is no user root.
std::string resolveRead(const std::string& gamePath);
std::string resolveWrite(const std::string& gamePath);

// Virtual clock: time advances only when the game yields (by the yield's ms, at
// least 1 ms), so a whole run is deterministic.
bool usesVirtualClock();
void setVirtualClock(bool on);
void advanceVirtualClock(uint64_t ms);

// Called at every s3eDeviceYield before events are pumped, with the clock's value:
// tests inject SDL events and read frames here.
void setYieldHook(std::function<void(uint64_t nowMs)> hook);
// Called after every buffer swap (frame presented).
void setPresentHook(std::function<void()> hook);
// Called with the real path of every file about to be opened for writing (and of
// the secure storage before it is written): a non-zero answer makes that write
// fail with that errno, as a full or read-only disk would. An empty hook: none.
void setWriteFaultHook(std::function<int(const std::string& realPath)> hook);

// Reads the renderer's current target after submitting pending fills: w x h
// pixels, row by row from the top, each a uint32_t 0xAABBGGRR (red in the low
// byte, the same form as our colours). False without a renderer. With the
// software renderer (SDL_VIDEODRIVER=dummy) the frame stays readable in the
// present hook.
bool readFrame(std::vector<uint32_t>& rgba, int& w, int& h);
// Saves the current frame as a PNG at a real file-system path (not a game path).
bool saveFramePng(const std::string& path);

} // namespace platform
