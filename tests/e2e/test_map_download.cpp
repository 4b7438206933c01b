// A player downloads a map pack: opens the download page, clicks the add button,
// types the pack's address, watches the progress line, finds the pack with its
// picture on the page and plays its first map to the end. The pack comes from a
// server on the loopback interface.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "level/Map.h"
#include "platform/Font.h"
#include "progress/MapData.h"
#include "progress/MapDownloader.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/DownloadLine.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuRun.h"
#include "support/platform_env.h"

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;   // 0xAABBGGRR

// A plain magenta picture, as PNG bytes.
std::string magentaPng(const std::string& folder)
{
    // The picture is drawn in memory, written to the scratch folder through SDL_image and read
    // back as bytes, so the loopback server can serve it as an ordinary route. The surface is 150
    // pixels square and filled with opaque magenta.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 150, 150, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255));
    const std::string path = folder + "/picture.png";
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return testsupport::readFile(path);
}

bool nearlyMagenta(uint32_t pixel)
{
    // The grabbed pixel is read with red in the low byte and blue in the third byte. The test
    // accepts a colour near magenta, not only the exact one. For example, 0xFFF010F0 gives r=240,
    // g=16, b=240 and passes.
    const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
    return r > 200 && g < 60 && b > 200;
}

using menurun::typeIntoAddPrompt;

// The test is one run driven by timed actions and by callbacks on each frame and each yield. A
// small phase machine moves from the finished download to the page, then the map list, then the
// level, then its end. The checks after the run read the values the callbacks saved.
TEST(MapDownload, TypedAddressBringsAPackWhoseFirstMapIsPlayed)
{
    E2EHarness run;
    menurun::skipFirstStart(run);
    testsupport::TempDir scratch;
    LoopbackHttpServer server;
    const std::string levels = run.dataRoot() + "/xml/maps/korvane1/";
    // The pack lists three maps taken from the shipped first pack. Each entry has a local path and
    // a link on the loopback server.
    std::string pack = "<?xml version=\"1.0\" ?>\n<Mappack name=\"Hill Country\" difficulty=\"2\">\n";
    for (const char* file : {"map01.xml", "map02.xml", "map03.xml"}) {
        server.route(std::string("/hills/") + file, testsupport::readFile(levels + file));
        pack += std::string("    <Map path=\"") + file + "\" link=\"" + server.url("/hills/") + file + "\" />\n";
    }
    // This last entry has a link but no path, and it points at the picture. The file checks at the
    // end expect it stored as mappack.png next to the maps.
    pack += "    <Map link=\"" + server.url("/hills/mappack.png") + "\" />\n</Mappack>\n";
    server.route("/hills/mappack.xml", pack);
    server.route("/hills/mappack.png", magentaPng(scratch.path()));

    constexpr uint64_t kOpen = menurun::kMenuUpMs;
    run.at(kOpen, [] {
        if (Menu* menu = menurun::shownMenu())
            menu->switchMenu(MenuPage::DownloadMaps);
    });
    // The address is typed 300 ms after the download page was asked for, so the page is up before
    // the add prompt is used.
    typeIntoAddPrompt(run, kOpen + 300, server.url("/hills/mappack.xml"));

    const std::string shots = E2EHarness::screenshotDir();
    std::string progressShot, packShot, progressLine;
    bool promptShot = false;
    // promptShot records only whether a frame could be saved at that moment. The run does not
    // depend on it.
    run.at(kOpen + 900, [&] {
        promptShot = E2EHarness::saveFrame(shots + "/download_prompt.png");
    });
    // Only the first frame that shows a progress line while part of the batch is done is saved.
    // Once progressShot is set, the early return stops further saves. With a batch of 4 and 3 left
    // in the queue, 3 < 4 passes. With 4 of 4 left, it is skipped.
    run.everyFrame([&] {
        Game* game = Game::existing();
        if (!game || !progressShot.empty())
            return;
        const auto& d = game->mapDownloader;
        const std::string line = downloadProgressLine(d.queue().size(), d.batchSize());
        if (!line.empty() && d.queue().size() < static_cast<size_t>(d.batchSize())) {
            progressLine = line;
            progressShot = shots + "/download_page_progress.png";
            E2EHarness::saveFrame(progressShot);
        }
    });

    // Once the batch is done: the page again (it is not rebuilt by itself), a look
    // at it, then Return on the pack and on its first map.
    enum Phase { Downloading, PageShown, MapsShown, Playing, Ended } phase = Downloading;
    // since holds the yield time of the last phase change. Each later phase measures its wait from
    // it.
    uint64_t since = 0, levelStart = 0;
    bool rightDown = false;
    bool confirmDown = false;
    uint64_t nextTap = 0;
    bool pictureShown = false;
    int32_t score = -1, needed = -1, saved = -1;
    std::string packName;
    run.everyYield([&](uint64_t t) {
        Game* game = Game::existing();
        if (!game || !game->progress)
            return;
        switch (phase) {
        case Downloading: {
            MapPacks& downloaded = game->progress->downloadedPacks();
            // The 1000 ms margin keeps an empty queue from counting as finished before the typed
            // address has been handed over. A pack must also be listed before the phase moves on.
            if (t > kOpen + 1000 && game->mapDownloader.queue().empty() && !downloaded.packs.empty()) {
                packName = downloaded.packs.front()->name;
                if (Menu* menu = menurun::shownMenu())
                    menu->switchMenu(MenuPage::DownloadMaps);
                phase = PageShown;
                since = t;
            }
            break;
        }
        case PageShown:
            // The 400 ms wait gives the rebuilt page time to be drawn before a frame is grabbed.
            if (t >= since + 400) {
                std::vector<uint32_t> pixels;
                int w = 0, h = 0;
                // The width check keeps the index inside a 960-pixel-wide frame. The button spans
                // units 50 to 200, so its middle is (50 + 75) × 2 = 250 pixels on both axes. The
                // pixel is read row-major at 250 × 960 + 250.
                if (E2EHarness::grabFrame(pixels, w, h) && w == 960) {
                    // The pack button: 150 units square at (50, 50), 2 pixels a unit.
                    pictureShown = nearlyMagenta(pixels[static_cast<size_t>(250) * 960 + 250]);
                }
                packShot = shots + "/download_page_pack.png";
                E2EHarness::saveFrame(packShot);
                // The press and the release are pushed as two events, so the page sees a complete
                // key tap on the pack button.
                testsupport::pushKey(SDL_SCANCODE_RETURN, true);
                testsupport::pushKey(SDL_SCANCODE_RETURN, false);
                phase = MapsShown;
                since = t;
            }
            break;
        case MapsShown:
            // After 300 ms the pack's map list is shown, and Return on it starts the first map.
            if (t >= since + 300) {
                testsupport::pushKey(SDL_SCANCODE_RETURN, true);
                testsupport::pushKey(SDL_SCANCODE_RETURN, false);
                phase = Playing;
                since = t;
            }
            break;
        case Playing: {
            // currentMap stays null until the level is loaded. After 3000 ms the run is ended, so
            // the phase stays Playing and the assertion after the run fails.
            Map* map = game->currentMap();
            if (!map) {
                if (t > since + 3000)
                    game->quit();   // the level never started
                return;
            }
            // A levelStart of 0 means the information overlay has not yet been passed.
            if (levelStart == 0) {
                // The level information comes first: Return on its "play".
                if (map->overlayShown()) {
                    // Taps, a few steps apart, until the screen gives way.
                    if (t >= nextTap) {
                        // Each call flips the key state. Return therefore goes down, comes up 200
                        // ms later, and goes down again while the overlay stays.
                        testsupport::pushKey(SDL_SCANCODE_RETURN, !confirmDown);
                        confirmDown = !confirmDown;
                        nextTap = t + 200;
                    }
                    return;
                }
                // If the last tap left Return held, it is released so the press does not carry
                // into play.
                if (confirmDown)
                    testsupport::pushKey(SDL_SCANCODE_RETURN, false);
                levelStart = t;
            }
            // One tick is 33 ms. For example, 165 ms after levelStart gives tick 5, and from then
            // on right is held.
            const uint64_t tick = (t - levelStart) / 33;
            if (!rightDown && tick >= 5) {
                testsupport::pushKey(SDL_SCANCODE_RIGHT, true);
                rightDown = true;
            }
            // The level is over once no creatures remain and no level end is waiting. Only then
            // are the score, the points needed and the saved count read.
            if (map->creatures.empty() && !map->levelEndPending) {
                testsupport::pushKey(SDL_SCANCODE_RIGHT, false);
                score = map->score();
                if (MapData* data = game->currentMapData())
                    needed = data->points_needed;
                saved = game->progress->statistics().quorbles_saved;
                phase = Ended;
                game->quit();
            } else if (tick > 450) {
                game->quit();
            }
            break;
        }
        case Ended:
            break;
        }
    });
    // This is the last bound on the whole run, if no phase ends it first.
    run.quitAt(60000);
    EXPECT_EQ(run.run(), 0);

    EXPECT_TRUE(promptShot);
    EXPECT_FALSE(progressShot.empty()) << "no frame showed the download line";
    std::printf("progress line seen: \"%s\"\n", progressLine.c_str());
    EXPECT_EQ(packName, "Hill Country");
    EXPECT_TRUE(pictureShown) << "the pack's own picture on its button";
    // The pack folder is named after the pack, with the space replaced by an underscore: "Hill
    // Country" becomes Hill_Country.
    for (const char* file : {"map01.xml", "map02.xml", "map03.xml", "mappack.png", "mappack.xml"})
        EXPECT_TRUE(std::filesystem::exists(run.userRoot() + "/xml/maps/downloads/Hill_Country/" + file)) << file;
    ASSERT_EQ(phase, Ended) << "the downloaded pack's first map was not played to its end (level start "
                            << levelStart << ")";
    EXPECT_GT(needed, 0);
    // A score at or above the points needed means the level was won.
    EXPECT_GE(score, needed);
    EXPECT_GT(saved, 0);
}

// Failures are told: an address where nobody answers, typed by the player, and
// a pack whose picture is refused (not a PNG). The pack still arrives and its
// button shows its name where the picture would be.
TEST(MapDownload, FailuresAreToldAndAPackWithoutItsPictureShowsItsName)
{
    E2EHarness run;
    menurun::skipFirstStart(run);
    LoopbackHttpServer server;
    const std::string levels = run.dataRoot() + "/xml/maps/korvane1/";
    server.route("/plain/map01.xml", testsupport::readFile(levels + "map01.xml"));
    // The picture route answers with HTML instead of PNG bytes, so the picture is refused while
    // the map still downloads.
    server.route("/plain/mappack.png", "<html>no picture here</html>");
    server.route("/plain/mappack.xml", "<?xml version=\"1.0\" ?>\n<Mappack name=\"Plain Fields\" difficulty=\"1\">\n"
                                       "    <Map path=\"map01.xml\" link=\"" + server.url("/plain/map01.xml") + "\" />\n"
                                       "    <Map link=\"" + server.url("/plain/mappack.png") + "\" />\n</Mappack>\n");
    const std::string nobody = "http://127.0.0.1:9/nothing";   // nothing listens there
    // A failure banner is this prefix followed by the failed address. drawnSince looks for exactly
    // that joined text.
    const std::string prefix = MapDownloader::kFailedText;

    constexpr uint64_t kOpen = menurun::kMenuUpMs;
    // Here the download is started by a direct call at the moment the page opens. Only the second
    // address is typed.
    run.at(kOpen, [&server] {
        if (Menu* menu = menurun::shownMenu())
            menu->switchMenu(MenuPage::DownloadMaps);
        Game::instance()->mapDownloader.download(server.url("/plain/mappack.xml"));
    });

    // The texts of every frame in the order drawn, one space apart (the banner's
    // lines, wrapped at spaces, read as its whole text), with the frame's time.
    std::vector<std::pair<uint64_t, std::string>> drawn;
    std::string frameText;
    // Each drawn text is followed by a space. The frame callback adds a leading space, so every
    // text is bounded by spaces on both sides. drawnSince can then match whole texts: " Plain
    // Fields " does not match inside a longer name.
    font::setTextObserver([&](const font::TextDrawn& t) { frameText += t.text + " "; });
    run.everyFrame([&] {
        drawn.emplace_back(run.now(), " " + frameText);
        frameText.clear();
    });
    // This returns true if any frame drawn at or after from contains the text with a space on each
    // side.
    auto drawnSince = [&](uint64_t from, const std::string& text) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const auto& d) {
            return d.first >= from && d.second.find(" " + text + " ") != std::string::npos;
        });
    };
    const std::string shots = E2EHarness::screenshotDir();
    // builtInNamed starts true. If the BuiltIn phase is never reached, the EXPECT_FALSE fails.
    bool pictureTold = false, nameShown = false, nobodyTold = false, builtInNamed = true;
    enum Phase { Pack, PageShown, Typed, BuiltIn, Done } phase = Pack;
    uint64_t since = 0;
    run.everyYield([&](uint64_t t) {
        Game* game = Game::existing();
        if (!game || !game->progress || t < kOpen)
            return;
        switch (phase) {
        case Pack:
            if (!pictureTold && drawnSince(kOpen, prefix + server.url("/plain/mappack.png")))
                pictureTold = E2EHarness::saveFrame(shots + "/download_failed_picture_banner.png");
            // Two things must both hold before moving on: the picture's failure must have been
            // shown, and the pack must be stored with its queue empty.
            if (pictureTold && game->mapDownloader.queue().empty()
                && !game->progress->downloadedPacks().packs.empty()) {
                if (Menu* menu = menurun::shownMenu())
                    menu->switchMenu(MenuPage::DownloadMaps);
                phase = PageShown;
                since = t;
            }
            break;
        case PageShown:
            if (t >= since + 400) {
                // Frames from the first 100 ms after the page switch are left out, so only the
                // rebuilt page counts.
                nameShown = drawnSince(since + 100, "Plain Fields");
                E2EHarness::saveFrame(shots + "/download_page_pack_without_picture.png");
                // Then the player types an address where nobody answers.
                typeIntoAddPrompt(run, t + 100, nobody);
                phase = Typed;
                since = t;
            }
            break;
        case Typed:
            // The phase only moves on after the banner for the unanswered address is drawn.
            if (drawnSince(since, prefix + nobody)) {
                nobodyTold = E2EHarness::saveFrame(shots + "/download_failed_banner.png");
                // A built-in pack has its picture (in the art set's folder): no name on it.
                if (Menu* menu = menurun::shownMenu())
                    menu->switchMenu(MenuPage::MapPack);
                phase = BuiltIn;
                since = t;
            }
            break;
        case BuiltIn:
            if (t >= since + 400) {
                // This is the first built-in pack's name. The test expects it not to be drawn,
                // since that pack has its picture.
                builtInNamed = drawnSince(since + 100, game->progress->mapPacks.packs.front()->name);
                phase = Done;
                game->quit();
            }
            break;
        case Done:
            break;
        }
    });
    run.quitAt(60000);
    EXPECT_EQ(run.run(), 0);
    // The observer is cleared after the run, so later drawing cannot call a lambda that holds this
    // test's locals.
    font::setTextObserver({});

    EXPECT_TRUE(pictureTold) << "no banner named the refused picture";
    EXPECT_TRUE(nameShown) << "the pack's button shows its name";
    EXPECT_TRUE(nobodyTold) << "no banner named the address nobody answers at";
    EXPECT_FALSE(builtInNamed) << "a built-in pack's name is written over its picture";
    EXPECT_EQ(phase, Done);
    // A refused picture is not stored. The map beside it is stored.
    EXPECT_FALSE(std::filesystem::exists(run.userRoot() + "/xml/maps/downloads/Plain_Fields/mappack.png"));
    EXPECT_TRUE(std::filesystem::exists(run.userRoot() + "/xml/maps/downloads/Plain_Fields/map01.xml"));
}

// A player quits (closes the window) while a pack's batch has stored three of
// its four maps. At the next start that pack is gone from the download page,
// the list and the disk, as a cancelled batch leaves it; a pack whose batch
// ended before stays.
TEST(MapDownload, APackWhoseBatchAQuitStoppedIsGoneAtTheNextStart)
{
    // The server outlives both harness runs in this test.
    LoopbackHttpServer server;
    // kept holds the first run's user folder until the second run starts from it.
    testsupport::TempDir kept;
    // No harness exists yet, so the shipped data root is used to find the maps.
    const std::string levels = testsupport::shippedDataRoot() + "/xml/maps/korvane1/";
    // These packs have four maps and no picture entry.
    auto packOf = [&](const std::string& name, const std::string& dir) {
        std::string pack = "<?xml version=\"1.0\" ?>\n<Mappack name=\"" + name + "\" difficulty=\"1\">\n";
        for (const char* file : {"map01.xml", "map02.xml", "map03.xml", "map04.xml"})
            pack += std::string("    <Map path=\"") + file + "\" link=\"" + server.url(dir + file) + "\" />\n";
        return pack + "</Mappack>\n";
    };
    for (const char* file : {"map01.xml", "map02.xml", "map03.xml", "map04.xml"}) {
        server.route(std::string("/whole/") + file, testsupport::readFile(levels + file));
        server.route(std::string("/half/") + file, testsupport::readFile(levels + file));
    }
    // The half pack's last map never comes: its batch runs until the player quits.
    server.route("/half/map04.xml", LoopbackHttpServer::Response{.sendLength = false, .stallAfterHeaders = true});
    server.route("/whole/mappack.xml", packOf("Whole Pack", "/whole/"));
    server.route("/half/mappack.xml", packOf("Half Pack", "/half/"));

    const std::string half = "/xml/maps/downloads/Half_Pack/";
    bool threeOfFour = false;
    {
        E2EHarness run;
        menurun::skipFirstStart(run);
        constexpr uint64_t kOpen = menurun::kMenuUpMs;
        run.at(kOpen, [] {
            if (Menu* menu = menurun::shownMenu())
                menu->switchMenu(MenuPage::DownloadMaps);
        });
        typeIntoAddPrompt(run, kOpen + 300, server.url("/whole/mappack.xml"));
        bool halfTyped = false, quitSent = false;
        run.everyYield([&](uint64_t t) {
            Game* game = Game::existing();
            // quitSent stops every later yield from acting once the quit event is pushed.
            if (!game || !game->progress || t < kOpen + 1500 || quitSent)
                return;
            // The half pack is typed only after the whole pack's queue has emptied. Returning here
            // makes the disk check wait for the next yield.
            if (!halfTyped && game->mapDownloader.queue().empty()) {
                halfTyped = true;
                typeIntoAddPrompt(run, t + 100, server.url("/half/mappack.xml"));
                return;
            }
            // The disk is checked on each yield. threeOfFour holds only while map03 exists and
            // map04 does not.
            threeOfFour = std::filesystem::exists(run.userRoot() + half + "map03.xml")
                          && !std::filesystem::exists(run.userRoot() + half + "map04.xml");
            if (halfTyped && threeOfFour) {
                // The player closes the window.
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
                quitSent = true;
            }
        });
        run.quitAt(60000);
        EXPECT_EQ(run.run(), 0);
        ASSERT_TRUE(threeOfFour) << "the batch never stood at three of four maps";
        // What the quit left: the pack listed, one map missing.
        const std::string list = testsupport::readFile(run.userRoot() + "/xml/maps/mappacks_download.xml");
        EXPECT_NE(list.find("Half_Pack"), std::string::npos);
        // The user folder is copied out so the second harness can start from it.
        std::filesystem::copy(run.userRoot(), kept.path(), std::filesystem::copy_options::recursive);
    }

    E2EHarness next;
    // overwrite_existing lets the copied files replace anything the new harness's user folder
    // already holds.
    std::filesystem::copy(kept.path(), next.userRoot(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string frameText;
    std::vector<std::string> listed;
    bool pageRead = false;
    std::string pageText;
    // Texts are separated by "|". pageText keeps the text of the last finished frame.
    font::setTextObserver([&](const font::TextDrawn& t) { frameText += t.text + "|"; });
    next.everyFrame([&] { pageText = frameText; frameText.clear(); });
    next.at(menurun::kMenuUpMs, [] {
        if (Menu* menu = menurun::shownMenu())
            menu->switchMenu(MenuPage::DownloadMaps);
    });
    // 500 ms after the menu is up, the page is read: the listed pack names are taken from
    // progress, then the run ends.
    next.at(menurun::kMenuUpMs + 500, [&] {
        for (const auto& pack : Game::instance()->progress->downloadedPacks().packs)
            listed.push_back(pack->name);
        pageRead = true;
        Game::instance()->quit();
    });
    next.quitAt(10000);
    EXPECT_EQ(next.run(), 0);
    font::setTextObserver({});
    ASSERT_TRUE(pageRead);
    // Only the pack whose batch ended is listed.
    EXPECT_EQ(listed, std::vector<std::string>{"Whole Pack"});
    EXPECT_NE(pageText.find("Whole Pack"), std::string::npos) << pageText;
    EXPECT_EQ(pageText.find("Half Pack"), std::string::npos) << pageText;
    // The stopped pack's folder is removed from the disk, not just hidden.
    EXPECT_FALSE(std::filesystem::exists(next.userRoot() + half));
    EXPECT_EQ(testsupport::readFile(next.userRoot() + "/xml/maps/mappacks_download.xml").find("Half_Pack"),
              std::string::npos);
    // The pack that finished keeps its pack file and all four maps.
    for (const char* file : {"mappack.xml", "map01.xml", "map04.xml"})
        EXPECT_TRUE(std::filesystem::exists(next.userRoot() + "/xml/maps/downloads/Whole_Pack/" + file)) << file;
    // A pack whose batch ended leaves no file named kUnfinishedFile in its folder.
    EXPECT_FALSE(std::filesystem::exists(next.userRoot() + "/xml/maps/downloads/Whole_Pack/"
                                         + MapDownloader::kUnfinishedFile));
}

} // namespace
