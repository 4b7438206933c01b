// The arcade edition end to end, through keys and clicks only: the first map
// passed and its part counted up in the banner, the second given up with the
// give-up keys, the prompt answered with them again, "BZD" entered, the run in
// the table file and in the menu's ticker, the receipt's voucher taken. Once
// more with a private print scheduler as the default printer: the receipt is
// one real print job.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/DrawScale.h"
#include "game/Game.h"
#include "core/GameState.h"
#include "core/LinkSettings.h"
#include "level/Map.h"
#include "platform/s3eTimer.h"
#include "progress/MapData.h"
#include "screens/ArcadeSession.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "screens/Receipt.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/platform_env.h"
#include "support/PrivateScheduler.h"
#include "support/ScopedEnv.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

using testsupport::pushMouse;

namespace {

IngameState* ingame(Game& game)
{
    return dynamic_cast<IngameState*>(game.currentState());
}


std::string shot(const std::string& name)
{
    return E2EHarness::screenshotDir() + "/" + name + ".png";
}

// Light pixels in the bottom fifth of the frame, where the counter's banner sits.
int bannerPixels()
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!E2EHarness::grabFrame(pixels, w, h))
        return -1;
    int count = 0;
    for (int y = h - h / 5; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            count += (p & 0xFF) > 245 && ((p >> 8) & 0xFF) > 245 && ((p >> 16) & 0xFF) > 245;
        }
    return count;
}

// The keys of one scripted arcade run, given at yields as the game reaches each
// screen. Keys are pressed for two steps and let go for two, so each is a press.
class ArcadePlayer {
public:
    ArcadePlayer(E2EHarness& harness, std::string size) : harness_(harness), size_(std::move(size))
    {
        menurun::skipFirstStart(harness_);
        for (int page = 0; page < 3; ++page)   // start, the pack, the first map
            harness_.keyTap(menurun::kMenuUpMs + 400 * static_cast<uint64_t>(page), SDL_SCANCODE_RETURN);
        harness_.everyYield([this](uint64_t) { onYield(); });
        harness_.everyFrame([this] { onFrame(); });
    }

    int32_t firstScore = -1;
    int32_t firstPart = -1;
    int32_t firstNeeded = -1;
    int countedPixels = -1;     // banner pixels while the part counts in
    int goneBannerPixels = -1;  // after the banner is gone
    std::vector<int32_t> shownSeen;
    bool promptSeen = false;
    bool entrySeen = false;
    std::string nameBeforeClose;
    std::string redeemAddress;   // the receipt's, as the running game has it
    bool inMenuAfterGiveUp = false;
    std::string tickerLine;
    bool done = false;

private:
    enum class Stage { Info1, Play1, Counting, Info2, Play2, Prompt, Name, Ticker, Done };

    void press(int scancode, bool down)
    {
        testsupport::pushKey(scancode, down);
    }

    // Queues a key tap for the coming yields.
    void tap(int scancode) { queue_.push_back(scancode); }

    bool runQueue(const Game& game)
    {
        if (queue_.empty())
            return true;
        if (game.lastStepMs() < nextKeyStep_)
            return false;
        const int scancode = queue_.front();
        if (!keyDown_) {
            press(scancode, true);
            keyDown_ = true;
        } else {
            press(scancode, false);
            keyDown_ = false;
            queue_.erase(queue_.begin());
        }
        nextKeyStep_ = game.lastStepMs() + 2 * 33;
        return false;
    }

    static std::pair<int, int> playPoint(const Game& game)
    {
        const int c = IngameOverlay::centreLine(game);
        // The screen stands on the centred stage.
        return {static_cast<int>((290 + 32) * game.scale()) + drawscale::stageOffsetX(),
                static_cast<int>((c + 60 + 32) * game.scale())};
    }

    bool tapPlay(Game& game, IngameState* state)
    {
        if (!state || !state->overlay.isShown() || state->overlay.kind != overlaykind::LevelInfo)
            return false;
        if (tapStep_ == 0) {
            pushMouse(playPoint(game).first, playPoint(game).second, true);
            tapStep_ = game.lastStepMs();
            return false;
        }
        if (game.lastStepMs() <= tapStep_)
            return false;
        pushMouse(playPoint(game).first, playPoint(game).second, false);
        tapStep_ = 0;
        return true;
    }

    void onYield()
    {
        Game* game = Game::existing();
        if (!game || stage_ == Stage::Done)
            return;
        IngameState* state = ingame(*game);
        ArcadeSession* arcade = E2EHarness::arcadeSession();
        if (!arcade)
            return;
        if (!runQueue(*game))
            return;
        switch (stage_) {
        case Stage::Info1:
            if (tapPlay(*game, state)) {
                stage_ = Stage::Play1;
                base_ = 0;
            }
            return;
        case Stage::Play1: {
            if (!state)
                return;
            if (base_ == 0) {
                if (state->overlay.isShown())
                    return;
                base_ = game->lastStepMs();
            }
            if (state->overlay.isShown() && state->overlay.kind == overlaykind::LevelEnd) {
                for (int scancode : held_)
                    press(scancode, false);
                held_.clear();
                firstScore = state->map.score();
                firstNeeded = game->currentMapData() ? game->currentMapData()->points_needed : -1;
                stage_ = Stage::Counting;
                countingFrom_ = game->lastStepMs();
                return;
            }
            const int tick = static_cast<int>((game->lastStepMs() - base_) / 33) + 1;
            const Level& level = shippedScripts(0).at(0);
            std::set<int> want;
            for (const KeyHold& k : level.script)
                if (tick >= k.fromTick && tick < k.toTick)
                    want.insert(k.scancode);
            for (int scancode : std::set<int>(held_))
                if (!want.count(scancode)) {
                    press(scancode, false);
                    held_.erase(scancode);
                }
            for (int scancode : want)
                if (held_.insert(scancode).second)
                    press(scancode, true);
            if (tick > level.maxTicks + 100) {
                ADD_FAILURE() << "the first map did not end";
                stage_ = Stage::Done;
                game->quit();
            }
            return;
        }
        case Stage::Counting:
            if (arcade->counter.entry.parts.empty())
                return;   // the follow-up runs on the update after the level end
            firstPart = arcade->counter.entry.parts.front();
            // The part waits under the next level's information and counts in
            // once the level runs.
            stage_ = Stage::Info2;
            return;
        case Stage::Info2:
            if (game->play.mapEntry() != 1)
                return;
            if (tapPlay(*game, state)) {
                stage_ = Stage::Play2;
                base_ = game->lastStepMs();
            }
            return;
        case Stage::Play2:
            if (!state || state->overlay.isShown() || game->lastStepMs() < base_ + 40 * 33)
                return;
            // A part counts in and is let go within a few hundred steps.
            if (game->lastStepMs() > countingFrom_ + kCountingStepLimit * 33) {
                ADD_FAILURE() << "the score counter did not finish in " << kCountingStepLimit << " steps";
                stage_ = Stage::Done;
                game->quit();
                return;
            }
            if (arcade->counter.hold > 0 || arcade->counter.remaining > 0 || goneBannerPixels < 0)
                return;
            // Hold the first give-up key and press the second.
            press(SDL_SCANCODE_F9, true);
            tap(SDL_SCANCODE_F12);
            stage_ = Stage::Prompt;
            return;
        case Stage::Prompt:
            if (!arcade->promptPending())
                return;
            if (!promptSeen) {
                promptSeen = true;
                press(SDL_SCANCODE_F9, false);
                promptShotPending_ = true;
                return;
            }
            if (promptShotPending_)
                return;
            tap(SDL_SCANCODE_F12);   // give up
            stage_ = Stage::Name;
            return;
        case Stage::Name:
            if (!arcade->nameEntryOpen())
                return;
            if (!entrySeen) {
                entrySeen = true;
                inMenuAfterGiveUp = game->currentState() && game->currentState()->type == GameState::MENU;
                redeemAddress = linkSetting("redeem");
                // B, Z, D: one, twenty-five and three turns up, a confirm after each.
                for (int turns : {1, 25, 3}) {
                    for (int i = 0; i < turns; ++i)
                        tap(SDL_SCANCODE_UP);
                    if (turns != 3)
                        tap(SDL_SCANCODE_RETURN);
                }
                return;
            }
            if (nameBeforeClose.empty()) {
                nameBeforeClose = arcade->nameEntry->name();
                entryShotPending_ = true;
                return;
            }
            if (entryShotPending_)
                return;
            if (arcade->nameEntryOpen() && queue_.empty()) {
                tap(SDL_SCANCODE_RETURN);
                stage_ = Stage::Ticker;
            }
            return;
        case Stage::Ticker:
            if (arcade->nameEntryOpen())
                return;
            tickerLine = arcade->table.line(2);   // what the menu's ticker shows as its second line
            done = true;
            stage_ = Stage::Done;
            game->quit();
            return;
        case Stage::Done:
            return;
        }
    }

    void onFrame()
    {
        ArcadeSession* arcade = E2EHarness::arcadeSession();
        if (!arcade)
            return;
        if (stage_ == Stage::Play2 && arcade->counter.delay == 0 && arcade->counter.remaining > 0) {
            if (shownSeen.empty() || shownSeen.back() != arcade->counter.shown)
                shownSeen.push_back(arcade->counter.shown);
            if (countedPixels < 0) {
                countedPixels = bannerPixels();
                harness_.saveFrame(shot("arcade_counter_" + size_));
            }
        }
        if (stage_ == Stage::Play2 && countedPixels >= 0 && goneBannerPixels < 0 && arcade->counter.hold == 0
            && arcade->counter.remaining == 0)
            goneBannerPixels = bannerPixels();
        if (promptShotPending_) {
            harness_.saveFrame(shot("arcade_give_up_" + size_));
            promptShotPending_ = false;
        }
        if (entryShotPending_) {
            harness_.saveFrame(shot("arcade_name_entry_" + size_));
            entryShotPending_ = false;
        }
    }

    static constexpr uint64_t kCountingStepLimit = 3000;

    E2EHarness& harness_;
    std::string size_;
    Stage stage_ = Stage::Info1;
    uint64_t countingFrom_ = 0;
    uint64_t base_ = 0;
    uint64_t tapStep_ = 0;
    std::set<int> held_;
    std::vector<int> queue_;
    bool keyDown_ = false;
    uint64_t nextKeyStep_ = 0;
    bool promptShotPending_ = false;
    bool entryShotPending_ = false;
};

// An arcade player's user folder: arcade mode on, a table whose top run this one
// stays below, and the voucher file.
void prepareUserFolder(const E2EHarness& harness, const std::string& vouchers)
{
    testsupport::writeFile(harness.userRoot() + "/xq_persistence/game.xml",
                           "<?xml version=\"1.0\" ?>\n<Persistence arcade_enabled=\"1\" />\n");
    testsupport::writeFile(harness.userRoot() + "/arcade.highscore",
                           "<Highscore><Score name=\"TOP\" totalPoints=\"999999\" /></Highscore>");
    testsupport::writeFile(harness.userRoot() + "/promocodes.txt", vouchers);
}

// What a printed text shows: each line without its trailing blanks, no empty
// lines before or after, and the indent all lines share (a page margin) taken off.
std::string visibleText(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    size_t indent = std::string::npos;
    while (std::getline(in, line)) {
        const size_t end = line.find_last_not_of(" \t\r\f");
        line.resize(end == std::string::npos ? 0 : end + 1);
        if (!line.empty())
            indent = std::min(indent, line.find_first_not_of(' '));
        if (!line.empty() || !lines.empty())
            lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string shown;
    for (const std::string& l : lines)
        shown += (l.empty() ? l : l.substr(indent)) + "\n";
    return shown;
}

} // namespace

class Arcade : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Arcade, ARunPassedGivenUpNamedAndFiled)
{
    const auto [w, h] = GetParam();
    if (E2EHarness::sanitized() && w > 480)
        GTEST_SKIP() << "the full-HD run is left to the normal build: software drawing under the sanitizers is slow";
    E2EHarness harness;
    harness.setWindowSize(w, h);
    prepareUserFolder(harness, "FIRST-CODE\r\nLAST-CODE");
    // The receipt goes to a scheduler that is not there, never to the machine's printer.
    testsupport::TempDir home;
    testsupport::ScopedEnv env;
    env.set("CUPS_SERVER", home.path() + "/no-scheduler.sock");
    env.set("HOME", home.path());
    ArcadePlayer player(harness, std::to_string(w) + "x" + std::to_string(h));
    EXPECT_EQ(harness.run(), 0);
    ASSERT_TRUE(player.done) << "the run did not reach its end";

    // The first map passed: its points per second in hundredths were counted up.
    ASSERT_GE(player.firstScore, player.firstNeeded);
    EXPECT_GT(player.firstPart, 0);
    EXPECT_GT(player.shownSeen.size(), 2u) << "the total counts up over several frames";
    EXPECT_GT(player.countedPixels, player.goneBannerPixels) << "the banner is drawn while counting";

    EXPECT_TRUE(player.promptSeen);
    EXPECT_TRUE(player.inMenuAfterGiveUp);
    EXPECT_EQ(player.nameBeforeClose, "BZD");
    // Below the shipped top run: second place.
    const std::string table = testsupport::readFile(harness.userRoot() + "/arcade.highscore");
    const std::string expected = "<Score name=\"BZD\" totalPoints=\"" + std::to_string(player.firstPart) + "\" />";
    EXPECT_NE(table.find(expected), std::string::npos) << table;
    EXPECT_LT(table.find("TOP"), table.find("BZD"));
    // The receipt printed when the name entry opened took the last voucher code.
    EXPECT_EQ(testsupport::readFile(harness.userRoot() + "/promocodes.txt"), "FIRST-CODE");
    EXPECT_EQ(player.tickerLine, "*** #2 | BZD | " + std::to_string(player.firstPart) + " ***");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Arcade, ::testing::Values(std::make_pair(480, 320), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The same run with a private print scheduler as the default printer: the game's
// worker thread sends one job, whose document is the receipt the game built
// with the rank, the score and the voucher taken, and the voucher file lost that
// line and not a byte more.
TEST(ArcadeRealPrint, TheReceiptIsOneJobAndItsVoucherLeavesTheFile)
{
    using testsupport::PrivateScheduler;
    if (!PrivateScheduler::installed())
        GTEST_SKIP() << "cupsd and lpadmin are not installed (install-deps.sh installs them)";
    PrivateScheduler scheduler;
    ASSERT_TRUE(scheduler.ready()) << scheduler.log();
    testsupport::TempDir home;
    testsupport::ScopedEnv env;
    scheduler.becomeDefault(env, home.path());

    E2EHarness harness;
    harness.setWindowSize(480, 320);
    // LF line ends, with one CR LF among them that must survive.
    prepareUserFolder(harness, "AAAA-1111\r\nBBBB-2222\nCCCC-3333");
    ArcadePlayer player(harness, "480x320_printed");
    EXPECT_EQ(harness.run(), 0);   // the loop's end waits a bounded time for the print job
    ASSERT_TRUE(player.done) << "the run did not reach its end";
    EXPECT_EQ(player.nameBeforeClose, "BZD");

    EXPECT_EQ(testsupport::readFile(harness.userRoot() + "/promocodes.txt"), "AAAA-1111\r\nBBBB-2222");
    const std::vector<PrivateScheduler::Job> jobs = scheduler.finishedJobs(1, std::chrono::seconds(30));
    ASSERT_EQ(jobs.size(), 1u) << scheduler.log();
    EXPECT_EQ(jobs[0].title, "xq_printer");
    EXPECT_TRUE(jobs[0].completed()) << "job state " << jobs[0].state << "\n" << scheduler.log();

    // Second below the shipped top run, with the points counted for the one map passed.
    const std::string receipt = receiptText(2, player.firstPart, "CCCC-3333", player.redeemAddress);
    const std::string printed = testsupport::pdfGridText(scheduler.documentPath(jobs[0].id));
    ASSERT_FALSE(printed.empty()) << "no document text: " << scheduler.documentPath(jobs[0].id);
    EXPECT_EQ(visibleText(printed), visibleText(receipt));
}
