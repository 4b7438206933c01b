#pragma once
// Runs the real game (gameMain and its main loop) on the virtual clock with a
// temporary user folder, input injected as SDL events on given ticks, and the
// frames readable as pixels.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screens/ScreenContext.h"

class Game;

class E2EHarness {
public:
    E2EHarness();
    ~E2EHarness();
    E2EHarness(const E2EHarness&) = delete;
    E2EHarness& operator=(const E2EHarness&) = delete;

    const std::string& userRoot() const { return userRoot_; }
    const std::string& dataRoot() const { return dataRoot_; }
    // Overrides the data root (before run).
    void setDataRoot(const std::string& root) { dataRoot_ = root; }
    void setWindowSize(int w, int h) { width_ = w; height_ = h; }
    // Lets the machine choose the asset set as a player's would; by default a run
    // uses the "1024/" set, which decodes fastest.
    void useMachineAssetSet() { smallAssets_ = false; }
    // The user folder of a player who has started the game before (a statistics
    // file that is not a first start), so the run opens in the menu, not the intro.
    void returningPlayer();
    // Debug output as a player's game has it (only with QUORBLE_DEBUG=1); by
    // default a run writes its debug lines, which tests read in trace().
    void debugFromEnvironment() { debugOutput_ = false; }
    // Runs as a user without a home folder: HOME, XDG_DATA_HOME and
    // QUORBLE_USER_DIR unset and no entry in the password database, so the game
    // has no user folder (the harness's own folder only keeps the run's output).
    void withoutHomeFolder() { noHomeFolder_ = true; }
    // Looks for the extension libraries in this folder instead of the game library's.
    void setExtensionFolder(const std::string& folder) { extensionFolder_ = folder; }
    // The program that opens web addresses instead of xdg-open (the platform's test hook).
    void setLinkOpener(const std::string& program) { linkOpener_ = program; }
    // The window system takes no full-screen switch and moves or sizes the
    // window for no one (the platform's test hook).
    void refuseFullscreen() { refuseFullscreen_ = true; }
    // The window system reports a full-screen switch done and does nothing; it
    // moves and sizes the window when asked (the platform's test hook).
    void ignoreFullscreen() { ignoreFullscreen_ = true; }
    // Every yield waits until the player-file writer has written what was saved
    // (so tests read the files and see the banner at a fixed turn); after this
    // call the writer runs beside the game as it does for a player (benchmarks).
    void letSavesRunFree() { savesRunFree_ = true; }

    // Runs action at the first yield at or after virtual time ms (counted from
    // the start of the run). Actions at the same time run in the order added.
    void at(uint64_t ms, std::function<void()> action);
    // Runs fn at every yield with the current virtual time (after timed actions).
    void everyYield(std::function<void(uint64_t)> fn) { yieldHooks_.push_back(std::move(fn)); }
    // Runs fn after every presented frame.
    void everyFrame(std::function<void()> fn) { frameHooks_.push_back(std::move(fn)); }

    // Input, as a player gives it: SDL events pushed at the given time.
    void keyDown(uint64_t ms, int sdlScancode);
    void keyUp(uint64_t ms, int sdlScancode);
    void keyTap(uint64_t ms, int sdlScancode, uint64_t holdMs = 66);
    // Types UTF-8 text (SDL text input events) at ms.
    void typeText(uint64_t ms, const std::string& text);
    void mouseDown(uint64_t ms, int x, int y);
    void mouseUp(uint64_t ms, int x, int y);
    void mouseMove(uint64_t ms, int x, int y);
    void resize(uint64_t ms, int w, int h);
    // Closes the window at ms (the device exit event).
    void quitAt(uint64_t ms);

    // Makes an in-game state with the level at path (a data-root game path) at ms.
    void startLevel(uint64_t ms, const std::string& levelPath);
    // Starts map mapIndex of built-in pack packIndex at ms, as the map selection
    // does: the pack and map become the game's current ones, then the level loads.
    void startPackLevel(uint64_t ms, int packIndex, int mapIndex);
    // The same at once, from inside a running game; false when there is no such map.
    static bool enterPackLevel(int packIndex, int mapIndex);
    // What the running game's current state was handed (the game and, in arcade
    // mode, the arcade session); states a test starts get the same. Only while
    // the game exists.
    static ScreenContext screenContext();
    // The running game's arcade session, or null outside arcade mode or before
    // the game exists.
    static ArcadeSession* arcadeSession();

    // Runs gameMain to its end, from the random state a fresh game starts with;
    // returns its exit code. The standard error
    // output of the run is kept in trace(), its standard output in output().
    int run(int maxMs = 600000);

    // Frames and trace of the last run.
    int framesPresented() const { return frames_; }
    const std::string& trace() const { return trace_; }
    const std::string& output() const { return output_; }
    std::vector<std::string> traceLines() const;
    // Current time of the virtual clock relative to the run's start.
    uint64_t now() const;

    // The current frame as 0xAABBGGRR pixels; saves it as PNG when path is given.
    static bool grabFrame(std::vector<uint32_t>& pixels, int& w, int& h);
    static bool saveFrame(const std::string& path);
    // Folder where tests leave screenshots for people to look at.
    static std::string screenshotDir();

    struct Size {
        int w, h;
    };
    // The smallest and largest window sizes screenshots are taken at. Under the
    // sanitizers only the smallest: full-HD software drawing is many times slower
    // there, and the pictures are for people.
    static std::vector<Size> screenshotSizes();
    // Whether this build runs under the address sanitizer.
    static constexpr bool sanitized()
    {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }

private:
    std::string userRoot_;
    bool noHomeFolder_ = false;
    std::string dataRoot_;
    int width_ = 960, height_ = 640;
    bool smallAssets_ = true;
    std::string extensionFolder_;
    std::string linkOpener_;
    bool debugOutput_ = true;
    bool refuseFullscreen_ = false;
    bool ignoreFullscreen_ = false;
    bool savesRunFree_ = false;
    uint64_t startMs_ = 0;
    int frames_ = 0;
    std::string trace_;
    std::string output_;
    std::multimap<uint64_t, std::function<void()>> timed_;
    std::vector<std::function<void(uint64_t)>> yieldHooks_;
    std::vector<std::function<void()>> frameHooks_;
};
