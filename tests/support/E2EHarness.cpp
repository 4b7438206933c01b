/*
 * Drives the real game from start to end for tests. A run configures the platform with the virtual
 * clock and the harness's folders, installs a yield hook and a present hook, and calls gameMain.
 * The scheduling methods only store closures in a multimap keyed by virtual millisecond. At each
 * yield the hook runs every action that is due, then the per-yield hooks, and pushes a quit once
 * maxMs has passed. Standard error and standard output go to files in the user folder for the
 * length of the run and are read back afterwards. The static helpers reach the running game
 * through Game::instance or Game::existing.
 */
#include "support/E2EHarness.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/Game.h"
#include "game/GameMain.h"
#include "core/Random.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/s3eTimer.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/GameScreens.h"
#include "screens/IngameState.h"
#include "screens/IntroState.h"
#include "screens/MenuState.h"

namespace fs = std::filesystem;

using testsupport::pushMouse;

E2EHarness::E2EHarness()
{
    // Under TMPDIR, else /tmp; a run never shares its folder.
    std::string pattern = (fs::temp_directory_path() / "quorble-e2e-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it gets the string's writable buffer. It
    // returns null on failure.
    const char* dir = mkdtemp(pattern.data());
    if (!dir)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    userRoot_ = dir;
    dataRoot_ = testsupport::shippedDataRoot();
}

E2EHarness::~E2EHarness()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(userRoot_, ec);
}

void E2EHarness::at(uint64_t ms, std::function<void()> action)
{
    // A multimap keeps entries with equal keys in insertion order, which gives same-time actions
    // their promised order.
    timed_.emplace(ms, std::move(action));
}

void E2EHarness::keyDown(uint64_t ms, int sc) { at(ms, [sc] { testsupport::pushKey(sc, true); }); }
void E2EHarness::keyUp(uint64_t ms, int sc) { at(ms, [sc] { testsupport::pushKey(sc, false); }); }
void E2EHarness::keyTap(uint64_t ms, int sc, uint64_t holdMs)
{
    // A tap is two entries. With the default hold, a tap at 1000 presses at 1000 and releases at
    // 1066.
    keyDown(ms, sc);
    keyUp(ms + holdMs, sc);
}
void E2EHarness::typeText(uint64_t ms, const std::string& text) { at(ms, [text] { testsupport::pushText(text); }); }
void E2EHarness::mouseDown(uint64_t ms, int x, int y) { at(ms, [x, y] { pushMouse(x, y, true); }); }
void E2EHarness::mouseUp(uint64_t ms, int x, int y) { at(ms, [x, y] { pushMouse(x, y, false); }); }
void E2EHarness::mouseMove(uint64_t ms, int x, int y)
{
    at(ms, [x, y] {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    });
}

void E2EHarness::resize(uint64_t ms, int w, int h)
{
    at(ms, [w, h] {
        // Falls back to window id 1 when no GL window is current; when neither exists the action
        // does nothing.
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window)
            window = SDL_GetWindowFromID(1);
        if (window)
            SDL_SetWindowSize(window, w, h);
    });
}

void E2EHarness::quitAt(uint64_t ms)
{
    at(ms, [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    });
}

void E2EHarness::startLevel(uint64_t ms, const std::string& levelPath)
{
    at(ms, [levelPath] {
        Game* game = Game::instance();
        // The level is loaded into the state that changeState returns. The frame timer is reset
        // after the load, so timing restarts from the loaded level.
        auto* state = game->changeState(std::make_unique<IngameState>(screenContext()));
        state->loadLevel(levelPath);
        game->resetFrameTimer();
    });
}

void E2EHarness::startPackLevel(uint64_t ms, int packIndex, int mapIndex)
{
    at(ms, [packIndex, mapIndex] { enterPackLevel(packIndex, mapIndex); });
}

bool E2EHarness::enterPackLevel(int packIndex, int mapIndex)
{
    Game* game = Game::instance();
    auto& packs = game->progress->mapPacks.packs;
    // A bad pack or map index returns false before the game's choices or state change. The map
    // index can only be checked after loadMaps.
    if (packIndex < 0 || static_cast<size_t>(packIndex) >= packs.size())
        return false;
    MapPack* pack = packs[static_cast<size_t>(packIndex)].get();
    auto& maps = pack->loadMaps(false);
    if (mapIndex < 0 || static_cast<size_t>(mapIndex) >= maps.size())
        return false;
    // The pack and map are chosen before the state changes, in the same order the map selection
    // uses.
    game->play.choosePack(pack);
    game->play.chooseMap(mapIndex);
    auto* state = game->changeState(std::make_unique<IngameState>(screenContext()));
    state->loadLevel(maps[static_cast<size_t>(mapIndex)]->levelPath());
    game->resetFrameTimer();
    return true;
}

ScreenContext E2EHarness::screenContext()
{
    Game* game = Game::instance();
    GameState* state = game->currentState();
    // Each known state keeps the context it was handed; any other state falls back to the game's
    // own.
    if (auto* ingame = dynamic_cast<IngameState*>(state))
        return ingame->context;
    if (auto* menu = dynamic_cast<MenuState*>(state))
        return menu->menu.context;
    if (auto* intro = dynamic_cast<IntroState*>(state))
        return intro->context;
    return game->screenContext();
}

ArcadeSession* E2EHarness::arcadeSession()
{
    // Checked with existing, so no context is looked up before the game exists.
    return Game::existing() ? screenContext().arcade : nullptr;
}

void E2EHarness::returningPlayer()
{
    fs::create_directories(userRoot_ + "/xml/persistence");
    std::ofstream(userRoot_ + "/xml/persistence/persistence.xml")
        << "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" "
           "persistence_version=\"1\" /></QuorblePersistence>\n";
}

// Measured from startMs_, which run sets just before gameMain starts.
uint64_t E2EHarness::now() const { return s3eTimerGetMs() - startMs_; }

int E2EHarness::run(int maxMs)
{
    platform::Options options;
    options.dataRoot = dataRoot_;
    options.userRoot = userRoot_;
    options.virtualClock = true;
    options.windowWidth = width_;
    options.windowHeight = height_;
    options.extensionFolder = extensionFolder_;
    options.linkOpener = linkOpener_;
    if (debugOutput_)
        options.debugOutput = true;
    options.windowSystemRefusesFullscreen = refuseFullscreen_;
    options.windowSystemIgnoresFullscreen = ignoreFullscreen_;
    // homeless is declared outside the if, so it lives through the whole gameMain call.
    testsupport::ScopedEnv homeless;
    if (noHomeFolder_) {
        options.userRoot.clear();
        options.passwordHome = std::string();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "QUORBLE_USER_DIR"})
            homeless.unset(name);
    }
    if (smallAssets_ && !noHomeFolder_) {
        // A player's own settings file in the user folder overrides the shipped one
        // (without a user folder the machine's set is used).
        fs::create_directories(userRoot_ + "/xq_persistence/linux");
        std::ofstream(userRoot_ + "/xq_persistence/linux/renderer.xml")
            << "<Persistence pixel4096=\"2147483647\" pixel2048=\"2147483647\" />\n";
    }
    platform::init(options);
    // Pixels are filled only for the frames a test reads; every frame still runs
    // all of the drawing code.
    gfx::setLazyRaster(true);
    // Both random generators start where a fresh game starts them, whatever
    // earlier runs in this process drew.
    seedRandomForTests();
    // The start time is read after platform::init, so scheduled times count from just before
    // gameMain.
    startMs_ = s3eTimerGetMs();
    frames_ = 0;

    bool stopRequested = false;
    platform::setYieldHook([this, maxMs, &stopRequested](uint64_t nowMs) {
        const uint64_t t = nowMs - startMs_;
        // What the turn saved is on the disk (or failed and told) before a test
        // looks: the same run on any machine, however fast its disk.
        if (Game* game = Game::existing(); game && !savesRunFree_)
            game->playerFiles().flush();
        // Each due action is removed before it runs, so an action that calls at() cannot disturb
        // the loop. A new entry that is already due runs in this same pass.
        while (!timed_.empty() && timed_.begin()->first <= t) {
            auto action = std::move(timed_.begin()->second);
            timed_.erase(timed_.begin());
            action();
        }
        for (auto& hook : yieldHooks_)
            hook(t);
        // stopRequested makes sure the quit event is pushed only once.
        if (!stopRequested && t >= static_cast<uint64_t>(maxMs)) {
            stopRequested = true;   // a run that forgets to quit still ends
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
    });
    platform::setPresentHook([this] {
        ++frames_;
        for (auto& hook : frameHooks_)
            hook();
    });

    // Keep the run's standard error (the game's trace) and standard output for the test.
    const std::string tracePath = userRoot_ + "/.trace";
    const std::string outputPath = userRoot_ + "/.output";
    // Buffers are flushed before the descriptors are swapped, so earlier output goes to the real
    // streams and not into the run's files.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedErr = dup(2);
    const int savedOut = dup(1);
    FILE* traceFile = std::fopen(tracePath.c_str(), "w");
    FILE* outputFile = std::fopen(outputPath.c_str(), "w");
    if (traceFile)
        dup2(fileno(traceFile), 2);
    if (outputFile)
        dup2(fileno(outputFile), 1);

    GameScreens screens;
    const int code = gameMain(0, nullptr, screens);

    // Flushed again so everything the game wrote reaches the files before descriptors 1 and 2 are
    // restored.
    std::fflush(stdout);
    std::fflush(stderr);
    if (savedErr >= 0) {
        dup2(savedErr, 2);
        close(savedErr);
    }
    if (savedOut >= 0) {
        dup2(savedOut, 1);
        close(savedOut);
    }
    if (traceFile)
        std::fclose(traceFile);
    if (outputFile)
        std::fclose(outputFile);
    // Read only after the files are closed, so their whole contents are on disk.
    trace_ = testsupport::readFile(tracePath);
    output_ = testsupport::readFile(outputPath);
    std::fputs(trace_.c_str(), stderr);   // still visible when a test fails
    std::fputs(output_.c_str(), stdout);

    // Both hooks capture this and the local stopRequested, so they are removed before run returns.
    platform::setYieldHook(nullptr);
    platform::setPresentHook(nullptr);
    platform::shutdown();
    return code;
}

std::vector<std::string> E2EHarness::traceLines() const
{
    std::vector<std::string> lines;
    std::stringstream in(trace_);
    std::string line;
    // getline splits on newlines, and a trailing newline adds no empty last line.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool E2EHarness::grabFrame(std::vector<uint32_t>& pixels, int& w, int& h)
{
    return platform::readFrame(pixels, w, h);
}

bool E2EHarness::saveFrame(const std::string& path)
{
    return platform::saveFramePng(path);
}

std::vector<E2EHarness::Size> E2EHarness::screenshotSizes()
{
    // sanitized is constexpr, so the build fixes which list is returned.
    if (sanitized())
        return {{480, 320}};
    return {{480, 320}, {1920, 1080}};
}

std::string E2EHarness::screenshotDir()
{
    const std::string dir = testsupport::buildRoot() + "/screenshots";
    std::error_code ec;
    // A failure to create the folder is ignored; the path is returned either way.
    fs::create_directories(dir, ec);
    return dir;
}
