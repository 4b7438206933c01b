#pragma once
// Test helpers for the platform layer: temporary roots and a platform brought up
// over them with the virtual clock.
#include <set>
#include <string>

namespace testsupport {

// A fresh folder under the temporary folder (TMPDIR, else /tmp), removed with
// everything in it. Throws when none can be made.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
private:
    std::string path_;
};

// platform::init over a temporary user root (and a temporary data root unless one
// is given) with the virtual clock; optionally opens the window (gfx, 2D, font).
// platform::shutdown on destruction.
class PlatformEnv {
public:
    explicit PlatformEnv(bool withGraphics = false, const std::string& dataRoot = "", int width = 320,
                         int height = 200);
    ~PlatformEnv();
    PlatformEnv(const PlatformEnv&) = delete;
    PlatformEnv& operator=(const PlatformEnv&) = delete;
    const std::string& dataRoot() const { return dataRoot_; }
    const std::string& userRoot() const { return user_.path(); }
private:
    TempDir data_, user_;
    std::string dataRoot_;
};

// Where tests and benchmarks find their files, run by ctest or by hand (no
// environment needed):
// The data root the build assembles (build/data), found as the game finds its own
// from its location: "data" beside the executable, or beside the folder it is in
// (tests and benchmarks live in build/tests/). QUORBLE_DATA_DIR overrides it.
std::string shippedDataRoot();
// The build folder: the one holding that data root. QUORBLE_BUILD_DIR overrides it.
std::string buildRoot();
// The test fixtures of the source tree (tests/data). QUORBLE_TEST_DATA overrides it.
std::string testDataRoot();

// Writes a file (creating its folders) at a real path.
void writeFile(const std::string& realPath, const std::string& content);
// Reads a whole file at a real path; empty when missing.
std::string readFile(const std::string& realPath);

// Pushes an SDL key event for a scancode; it reaches the game at the next yield.
// modifiers: SDL key modifiers held with the key (KMOD_LALT, ...).
void pushKey(int sdlScancode, bool down, int modifiers = 0);
// A left mouse button pressed or let go at (x, y) in window pixels.
void pushMouse(int x, int y, bool down);
// Pushes SDL text input events for UTF-8 text, as typing gives them (a few bytes each).
void pushText(const std::string& text);

// The keys a scripted player holds down: an event is pushed only when a key's
// state changes, and whatever is still down can be let go at once.
class HeldKeys {
public:
    void set(int sdlScancode, bool down);
    bool held(int sdlScancode) const { return held_.count(sdlScancode) > 0; }
    void releaseAll();

private:
    std::set<int> held_;
};

} // namespace testsupport
