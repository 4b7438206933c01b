// The trophy, egg and achievement pages of the menu, reached and used through
// clicks and keys in the real main loop, read back from the frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "game/Game.h"
#include "core/GameState.h"
#include "platform/s3eTimer.h"
#include "progress/PlayerProgress.h"
#include "screens/EggPage.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "screens/MenuPage.h"
#include "screens/MenuState.h"
#include "support/MenuRun.h"
#include "support/Pixels.h"
#include "support/E2EHarness.h"
#include "support/platform_env.h"
#include "support/ShippedScripts.h"

namespace fs = std::filesystem;

namespace {

// The shipped trophies, in the order of their definitions, by picture.
const std::vector<std::string> kTrophyImages = {"error_trophy",  "golden_acorn", "crystal_mushroom",
                                                "silver_feather", "ancient_bone", "lucky_clover",
                                                "rubber_duck",   "starry_pebble"};

using testsupport::Pixels;

Pixels loadPicture(const std::string& path)
{
    Pixels image = testsupport::loadPng(path);
    EXPECT_FALSE(image.empty()) << path;
    return image;
}

Pixels grab()
{
    Pixels frame;
    EXPECT_TRUE(testsupport::grabFrame(frame));
    return frame;
}

// How well the frame at a button drawn at (x, y) units (64 units, drawn 69 wide
// at a scale of 1) shows a trophy picture: the share of the picture's opaque
// pixels that the frame shows in nearly their colour. The top rows are left
// out: a selected button's focus pointer hangs over them.
double match(const Pixels& frame, int x, int y, const Pixels& picture)
{
    int close = 0, n = 0;
    for (int fy = y + 26; fy < y + 69 && fy < frame.h; ++fy)
        for (int fx = x; fx < x + 69 && fx < frame.w; ++fx) {
            const int u = static_cast<int>((fx - x + 0.5) * 64 / 69), v = static_cast<int>((fy - y + 0.5) * 64 / 69);
            if (u >= picture.w || v >= picture.h)
                continue;
            const uint32_t p = picture.at(u, v);
            if ((p >> 24) != 0xFF)
                continue;
            const uint32_t f = frame.at(fx, fy);
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((f >> shift) & 0xFF)));
            close += worst < 48;
            ++n;
        }
    return n ? static_cast<double>(close) / n : 0.0;
}

// Which trophy's picture the frame shows at (x, y), or -1 for none.
int trophyShownAt(const Pixels& frame, int x, int y, const std::vector<Pixels>& pictures)
{
    int best = -1;
    double bestScore = 0.6;   // a picture drawn there matches most of its pixels; the scene behind does not
    for (size_t k = 0; k < pictures.size(); ++k) {
        const double score = match(frame, x, y, pictures[k]);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(k);
        }
    }
    return best;
}

Menu* menuNow() { return menurun::shownMenu(); }

std::string dataRoot()
{
    return testsupport::shippedDataRoot();
}

void click(E2EHarness& run, uint64_t ms, int x, int y)
{
    run.mouseDown(ms, x, y);
    run.mouseUp(ms + 40, x, y);
}

// Positions in the 480 x 320 window (one pixel per unit): the middle of each button.
constexpr int kWidth = 480, kHeight = 320;
constexpr int kTrophiesButtonX = 40 + 17, kTrophiesButtonY = kHeight - 100 + 17;
constexpr int kDetailBackX = 37, kDetailBackY = kHeight - 42 + 21;
constexpr int kShareX = 410 + 14, kShareY = kHeight - 60 + 14;

// A stand-in for the desktop's address opener: a script named xdg-open early on
// the PATH that appends its argument to a file.
class FakeOpener {
public:
    FakeOpener()
    {
        dir_ = fs::temp_directory_path() / ("quorble-opener-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        log_ = (dir_ / "opened.txt").string();
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_ << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
    }
    ~FakeOpener()
    {
        setenv("PATH", savedPath_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The addresses opened; the opener runs detached, so its line may come a moment later.
    std::vector<std::string> opened(size_t expected) const
    {
        std::vector<std::string> lines;
        for (int attempt = 0; attempt < 100; ++attempt) {
            lines.clear();
            std::ifstream in(log_);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (lines.size() >= expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return lines;
    }

private:
    fs::path dir_;
    std::string log_;
    std::string savedPath_;
};

} // namespace

TEST(ProgressPages, TrophyFoundShowsOnTheTrophyPageAndTheOthersAreMissing)
{
    std::vector<Pixels> pictures;
    for (const std::string& image : kTrophyImages)
        pictures.push_back(loadPicture(dataRoot() + "/gfx/1024/world/trophy/" + image + ".png"));

    // Found trophies by index, and what the page's grid must show at each place.
    const struct {
        const char* name;
        std::vector<int> found;
    } cases[] = {
        {"none", {}},
        {"the third", {2}},
        {"first and third: numbered by their place in the whole list", {0, 2}},
        {"all eight: four columns", {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        E2EHarness run;
        run.returningPlayer();
        run.setWindowSize(kWidth, kHeight);
        // The level end records a found trophy through the progress code.
        run.at(300, [&] {
            PlayerProgress* progress = Game::instance()->progress;
            for (int index : c.found)
                progress->trophyList[static_cast<size_t>(index)].found = true;
            progress->trophyList.save();
        });
        click(run, 600, kTrophiesButtonX, kTrophiesButtonY);
        Pixels page;
        std::vector<std::string> texts;
        int pageId = -1;
        run.at(1200, [&] {
            page = grab();
            Menu* menu = menuNow();
            ASSERT_NE(nullptr, menu);
            pageId = menu->pageId();
            for (const auto& text : menu->texts())
                texts.push_back(text->text);
        });
        run.quitAt(1300);
        EXPECT_EQ(0, run.run()) << c.name;

        EXPECT_EQ(MenuPage::Trophy, pageId) << c.name << ": the trophies button leads to the trophy page";
        // Every grid place, read from the frame: the k-th found trophy at place k, nothing after.
        for (int k = 0; k < 8; ++k) {
            const int x = 50 + 100 * (k / 2), y = 50 + 100 * (k % 2);
            if (x + 69 > kWidth || y + 69 > kHeight)
                continue;
            const int expected = k < static_cast<int>(c.found.size()) ? c.found[static_cast<size_t>(k)] : -1;
            EXPECT_EQ(expected, trophyShownAt(page, x, y, pictures)) << c.name << ", place " << k;
        }
        if (c.found.empty())
            EXPECT_EQ(std::vector<std::string>{"No Trophies found."}, texts);
        else
            EXPECT_TRUE(texts.empty()) << c.name;
    }
}

namespace {

// A player who has passed the first three maps of the first pack: the fourth,
// with the golden acorn on its rock, is the map page's preselection.
void writeFirstMapsPassed(const E2EHarness& run)
{
    for (int map = 1; map <= 4; ++map)
        testsupport::writeFile(run.userRoot() + "/xml/persistence/./maps/korvane1/map0" + std::to_string(map) + ".xml",
                               std::string("<?xml version=\"1.0\" ?>\n<HighScores />\n<MapData completed=\"")
                                   + (map < 4 ? "1" : "0") + "\" visible=\"1\" unlocked=\"1\" />\n");
}

// Plays the level that the menu started by its script: a tap on "play", the
// keys held on their level ticks, and at the level end a tap on "exit", which
// leads back to the menu.
class ScriptedLevel {
public:
    ScriptedLevel(E2EHarness& run, const playthrough::Level& level) : level_(level)
    {
        run.everyYield([this](uint64_t) { onYield(); });
    }

    bool ended = false;
    std::string trophy;     // picked up in the level
    bool backInMenu = false;

private:
    enum class Stage { Info, Play, End, Done };

    void onYield()
    {
        Game* game = Game::existing();
        if (!game || stage_ == Stage::Done)
            return;
        auto* state = dynamic_cast<IngameState*>(game->currentState());
        const int c = IngameOverlay::centreLine(*game);
        switch (stage_) {
        case Stage::Info:
            if (!state || !state->overlay.isShown() || state->overlay.kind != overlaykind::LevelInfo)
                return;
            tap(game, 290 + 32, c + 60 + 32);   // "play"
            stage_ = Stage::Play;
            base_ = 0;
            return;
        case Stage::Play: {
            if (!state)
                return;
            if (pressedAt_ != 0 && game->lastStepMs() > pressedAt_)
                release(game);
            if (base_ == 0) {
                if (state->overlay.isShown())
                    return;
                base_ = game->lastStepMs();
            }
            if (state->overlay.isShown() && state->overlay.kind == overlaykind::LevelEnd) {
                keys_.releaseAll();
                ended = true;
                if (state->map.foundTrophy())
                    trophy = state->map.foundTrophy()->name;
                endShownAt_ = state->overlay.shownAt;
                stage_ = Stage::End;
                return;
            }
            if (game->lastStepMs() > base_) {
                ticks_ += static_cast<int>((game->lastStepMs() - base_) / playthrough::kStepMs);
                base_ = game->lastStepMs();
            }
            // A key is held on the ticks some hold of it covers (a script's first
            // hold may start on tick 0, and two steps may pass in one yield).
            std::map<int, bool> wanted;
            for (const playthrough::KeyHold& k : level_.script) {
                const int tick = ticks_ + 1;
                wanted[k.scancode] = wanted[k.scancode] || (k.fromTick <= tick && tick < k.toTick);
            }
            for (const auto& [scancode, down] : wanted)
                keys_.set(scancode, down);
            return;
        }
        case Stage::End:
            if (pressedAt_ != 0 && game->lastStepMs() > pressedAt_)
                release(game);
            if (state && s3eTimerGetMs() > endShownAt_ + 2100 && pressedAt_ == 0 && !exitTapped_) {
                tap(game, 120 + 32, c + 60 + 32);   // "exit"
                exitTapped_ = true;
            }
            if (!state && game->currentState() && game->currentState()->type == GameState::MENU) {
                if (pressedAt_ != 0)
                    release(game);
                backInMenu = true;
                stage_ = Stage::Done;
            }
            return;
        case Stage::Done:
            return;
        }
    }

    void tap(Game* game, int x, int y)
    {
        point_ = {x, y};
        testsupport::pushMouse(x, y, true);
        pressedAt_ = game->lastStepMs();
    }
    void release(Game*)
    {
        testsupport::pushMouse(point_.first, point_.second, false);
        pressedAt_ = 0;
    }
    const playthrough::Level& level_;
    Stage stage_ = Stage::Info;
    uint64_t base_ = 0;
    int ticks_ = 0;
    uint64_t pressedAt_ = 0;
    uint64_t endShownAt_ = 0;
    bool exitTapped_ = false;
    std::pair<int, int> point_;
    testsupport::HeldKeys keys_;
};

} // namespace

TEST(ProgressPages, ATrophyFoundInALevelShowsOnTheTrophyPage)
{
    const playthrough::Level* level = nullptr;
    for (const playthrough::Level& l : playthrough::shippedScripts(0))
        if (l.file == "map04.xml")
            level = &l;
    ASSERT_NE(nullptr, level);
    std::vector<Pixels> pictures;
    for (const std::string& image : kTrophyImages)
        pictures.push_back(loadPicture(dataRoot() + "/gfx/1024/world/trophy/" + image + ".png"));

    E2EHarness run;
    run.returningPlayer();
    run.setWindowSize(kWidth, kHeight);
    writeFirstMapsPassed(run);
    // Start, the pack, the preselected fourth map: Enter on each.
    for (int page = 0; page < 3; ++page)
        run.keyTap(600 + 400 * static_cast<uint64_t>(page), SDL_SCANCODE_RETURN);
    ScriptedLevel player(run, *level);
    // Back in the menu (the map-pack page): the back button, then the trophies button.
    bool clicked = false;
    uint64_t pageShotAt = 0;
    Pixels page;
    int pageId = -1;
    run.everyYield([&](uint64_t now) {
        if (player.backInMenu && !clicked) {
            clicked = true;
            run.mouseDown(now + 300, 40 + 37, kHeight - 62 + 21);
            run.mouseUp(now + 340, 40 + 37, kHeight - 62 + 21);
            run.mouseDown(now + 700, kTrophiesButtonX, kTrophiesButtonY);
            run.mouseUp(now + 740, kTrophiesButtonX, kTrophiesButtonY);
            pageShotAt = now + 1100;
        }
        if (pageShotAt != 0 && now >= pageShotAt && pageId < 0) {
            page = grab();
            E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/progress_trophy_after_level_480x320.png");
            Menu* menu = menuNow();
            pageId = menu ? menu->pageId() : -2;
            Game::instance()->quit();
        }
    });
    EXPECT_EQ(0, run.run(60000));

    EXPECT_TRUE(player.ended) << "the level ends";
    EXPECT_EQ("Golden Acorn", player.trophy);
    ASSERT_TRUE(player.backInMenu) << "exit leads to the menu";
    EXPECT_EQ(MenuPage::Trophy, pageId);
    // Read from the frame: the golden acorn (the second trophy) at the first place, no other trophy.
    for (int k = 0; k < 8; ++k) {
        const int x = 50 + 100 * (k / 2), y = 50 + 100 * (k % 2);
        if (x + 69 > kWidth || y + 69 > kHeight)
            continue;
        EXPECT_EQ(k == 0 ? 1 : -1, trophyShownAt(page, x, y, pictures)) << "place " << k;
    }
}

TEST(ProgressPages, TrophyDetailShowsTheTrophyAndItsBackButtonReturnsToThePage)
{
    E2EHarness run;
    run.returningPlayer();
    run.setWindowSize(kWidth, kHeight);
    run.at(300, [] {
        PlayerProgress* progress = Game::instance()->progress;
        progress->trophyList[0].found = true;
        progress->trophyList[2].found = true;
    });
    click(run, 600, kTrophiesButtonX, kTrophiesButtonY);
    click(run, 1000, 50 + 34, 150 + 34);   // the second button: the third trophy
    std::vector<std::string> detailTexts;
    Pixels detail;
    run.at(1400, [&] {
        detail = grab();
        for (const auto& text : menuNow()->texts())
            detailTexts.push_back(text->text);
    });
    click(run, 1500, kDetailBackX, kDetailBackY);
    int afterBackButton = -1;
    size_t buttonsAfterBack = 0;
    run.at(1900, [&] {
        afterBackButton = menuNow()->pageId();
        buttonsAfterBack = menuNow()->page()->buttons.size();
    });
    click(run, 2000, 50 + 34, 50 + 34);     // the first trophy's detail again
    run.keyTap(2400, SDL_SCANCODE_ESCAPE, 33);   // the back key leads to the main page
    int afterBackKey = -1;
    run.at(2800, [&] { afterBackKey = menuNow()->pageId(); });
    run.quitAt(2900);
    EXPECT_EQ(0, run.run());

    EXPECT_EQ((std::vector<std::string>{"Crystal Mushroom",
                                        "It glows in the dark and hums a little tune when nobody listens."}),
              detailTexts);
    const Pixels mushroom = loadPicture(dataRoot() + "/gfx/1024/world/trophy/crystal_mushroom.png");
    EXPECT_GT(match(detail, 330, 55, mushroom), 0.6) << "the trophy's picture beside its texts";
    EXPECT_EQ(MenuPage::Trophy, afterBackButton);
    EXPECT_EQ(3u, buttonsAfterBack) << "the two trophies found and the way to the eggs";
    EXPECT_EQ(MenuPage::Main, afterBackKey);
}

// The share buttons (the bird picture) of the shown menu page.
int shareButtons()
{
    const gfx::Texture* bird = Drawable::loadImage("twitter", "menu");
    int count = 0;
    for (const auto& button : menuNow()->page()->buttons)
        count += button->texture == bird;
    return count;
}

// The egg page shares the count where the main page shares: with the setting on
// (a player's own menu settings), a click on its button opens the share address;
// with the game's Linux settings (sharing off) neither page offers it.
TEST(ProgressPages, EggPageCountsTheEggsAndSharesTheCount)
{
    for (const bool sharing : {true, false}) {
        SCOPED_TRACE(sharing ? "sharing on" : "the shipped Linux setting");
        FakeOpener opener;
        E2EHarness run;
        run.returningPlayer();
        run.setWindowSize(kWidth, kHeight);
        if (sharing)
            testsupport::writeFile(run.userRoot() + "/xq_persistence/linux/menu.xml",
                                   "<?xml version=\"1.0\" ?>\n<Persistence enable_twitter=\"1\" />\n");
        // Eggs come only from the egg file.
        fs::create_directories(run.userRoot() + "/xml/persistence");
        std::ofstream(run.userRoot() + "/xml/persistence/eggs.xml")
            << "<?xml version=\"1.0\" ?>\n<QuorbleEggs><Egg name=\"3\" found=\"1\"/><Egg name=\"42\" found=\"1\"/>"
               "<Egg name=\"101\" found=\"1\"/><Egg name=\"99\" found=\"1\"/></QuorbleEggs>\n";
        // Nothing in the menu leads to the egg page; the menu builds it when asked.
        std::string text;
        std::vector<Vector2> start;
        int onMain = -1, onEggs = -1;
        run.at(400, [&] {
            onMain = shareButtons();
            menuNow()->switchMenu(MenuPage::Egg);
            onEggs = shareButtons();
            text = menuNow()->texts().front()->text;
            for (const auto& egg : menuNow()->page()->decorations)
                start.push_back(egg->position);
        });
        if (sharing)
            click(run, 3000, kShareX, kShareY);
        run.quitAt(3400);
        EXPECT_EQ(0, run.run());

        EXPECT_EQ("Balls found: 3/100", text);
        ASSERT_EQ(3u, start.size());
        for (const Vector2& p : start) {
            EXPECT_EQ(30.0, p.x);
            EXPECT_EQ(70.0, p.y);
        }
        EXPECT_EQ(onMain, sharing ? 1 : 0);
        EXPECT_EQ(onEggs, onMain) << "the egg page shares where the main page does";
        if (!sharing)
            continue;
        const std::vector<std::string> opened = opener.opened(1);
        ASSERT_EQ(1u, opened.size());
        EXPECT_EQ("https://share.example.org/intent?text=I%20found%203%20eggs%20in%20Quorble%21"
                  "%20https%3A%2F%2Fquorble.example.org",
                  opened.front());
    }
}

TEST(ProgressPages, EggMarchTakesTheSamePathOnScreenAtEverySize)
{
    // Sixteen eggs: the line reaches the turn on the right and comes back down.
    std::string eggs;
    for (int n = 1; n <= 16; ++n)
        eggs += "<Egg name=\"" + std::to_string(n) + "\" found=\"1\"/>";
    const int ticks[] = {100, 300, 520};
    std::vector<std::vector<Vector2>> paths[2];
    const struct {
        int w, h;
    } sizes[] = {{480, 320}, {600, 400}};
    for (int s = 0; s < 2; ++s) {
        E2EHarness run;
        run.returningPlayer();
        run.setWindowSize(sizes[s].w, sizes[s].h);
        fs::create_directories(run.userRoot() + "/xml/persistence");
        std::ofstream(run.userRoot() + "/xml/persistence/eggs.xml")
            << "<?xml version=\"1.0\" ?>\n<QuorbleEggs>" << eggs << "</QuorbleEggs>\n";
        run.at(400, [] { menuNow()->switchMenu(MenuPage::Egg); });
        run.everyYield([&](uint64_t) {
            Menu* menu = menuNow();
            if (!menu || menu->pageId() != MenuPage::Egg)
                return;
            auto* eggPage = dynamic_cast<EggPage*>(menu->page());
            ASSERT_NE(eggPage, nullptr);
            const int tick = eggPage->march.tick;
            if (std::find(std::begin(ticks), std::end(ticks), tick) == std::end(ticks)
                || paths[s].size() > static_cast<size_t>(std::find(std::begin(ticks), std::end(ticks), tick) - std::begin(ticks)))
                return;
            std::vector<Vector2> at;
            for (const auto& egg : menu->page()->decorations)
                at.push_back(egg->position);
            paths[s].push_back(at);
        });
        run.quitAt(400 + 34 * 530);
        EXPECT_EQ(0, run.run());
        ASSERT_EQ(3u, paths[s].size()) << sizes[s].w;
        for (const auto& at : paths[s])
            for (const Vector2& p : at) {
                EXPECT_GE(p.x, 0.0);
                EXPECT_LE(p.x, 480.0 - 32);
                EXPECT_GE(p.y, 0.0);
                EXPECT_LE(p.y, 320.0 - 32);
            }
    }
    for (size_t i = 0; i < 3; ++i)
        for (size_t k = 0; k < 16; ++k) {
            EXPECT_NEAR(paths[0][i][k].x, paths[1][i][k].x, 1e-9) << "tick " << ticks[i] << ", egg " << k + 1;
            EXPECT_NEAR(paths[0][i][k].y, paths[1][i][k].y, 1e-9) << "tick " << ticks[i] << ", egg " << k + 1;
        }
    // The line turned down at the right and the first eggs came back along it.
    EXPECT_GT(paths[0][2].back().y, 70.0);
}

TEST(ProgressPages, AchievementPageHoldsOnlyItsBackButton)
{
    E2EHarness run;
    run.returningPlayer();
    run.setWindowSize(kWidth, kHeight);
    run.at(400, [] { menuNow()->switchMenu(MenuPage::Achievement); });
    size_t buttons = 99, texts = 99;
    bool back = false;
    run.at(500, [&] {
        buttons = menuNow()->page()->buttons.size();
        texts = menuNow()->texts().size();
        back = menuNow()->backButton() != nullptr;
    });
    click(run, 600, 40 + 37, kHeight - 62 + 21);   // the general back button
    int after = -1;
    run.at(1000, [&] { after = menuNow()->pageId(); });
    run.quitAt(1100);
    EXPECT_EQ(0, run.run());
    EXPECT_EQ(0u, buttons);
    EXPECT_EQ(0u, texts);
    EXPECT_TRUE(back);
    EXPECT_EQ(MenuPage::Main, after);
}

TEST(ProgressPages, PagesAreSavedForPeopleToLookAt)
{
    for (const E2EHarness::Size& size : E2EHarness::screenshotSizes()) {
        E2EHarness run;
        run.returningPlayer();
        run.setWindowSize(size.w, size.h);
        if (size.w > 480)
            run.useMachineAssetSet();
        const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
        fs::create_directories(run.userRoot() + "/xml/persistence");
        std::ofstream(run.userRoot() + "/xml/persistence/eggs.xml")
            << "<?xml version=\"1.0\" ?>\n<QuorbleEggs><Egg name=\"1\" found=\"1\"/><Egg name=\"2\" found=\"1\"/>"
               "<Egg name=\"3\" found=\"1\"/><Egg name=\"4\" found=\"1\"/><Egg name=\"5\" found=\"1\"/></QuorbleEggs>\n";
        const std::string dir = E2EHarness::screenshotDir() + "/";
        int saved = 0;
        auto shoot = [&](const std::string& name) { saved += E2EHarness::saveFrame(dir + name + "_" + tag + ".png"); };
        run.at(300, [] {
            PlayerProgress* progress = Game::instance()->progress;
            for (size_t i : {0u, 2u, 3u, 6u})
                progress->trophyList[i].found = true;
        });
        run.at(400, [] { menurun::openPage(MenuPage::Trophy); });
        run.at(700, [&] { shoot("progress_trophies"); });
        run.at(750, [] { menuNow()->page()->buttons[1]->press(); });
        run.at(1000, [&] { shoot("progress_trophy_detail"); });
        run.at(1050, [] {
            for (size_t i = 0; i < 8; ++i)
                Game::instance()->progress->trophyList[i].found = false;
            menurun::openPage(MenuPage::Trophy);
        });
        run.at(1300, [&] { shoot("progress_no_trophies"); });
        run.at(1350, [] { menuNow()->switchMenu(MenuPage::Achievement); });
        run.at(1600, [&] { shoot("progress_achievements"); });
        run.at(1650, [] { menuNow()->switchMenu(MenuPage::Egg); });
        run.at(1750, [&] { shoot("progress_eggs_start"); });
        run.at(5500, [&] { shoot("progress_eggs_marched"); });   // two eggs have stopped, three walk on together
        run.quitAt(5600);
        EXPECT_EQ(0, run.run()) << tag;
        EXPECT_EQ(6, saved) << tag;
    }
}
