// What a player sees of a download that cannot succeed, typed into the download
// page's prompt: when the banner tells of it, and when the download line goes.
// The servers are on the loopback interface; the times are the game's clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Font.h"
#include "progress/MapDownloader.h"
#include "screens/Menu.h"
#include "screens/MenuPage.h"
#include "support/E2EHarness.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuRun.h"

namespace {

using Response = LoopbackHttpServer::Response;

struct Probe {
    uint64_t told = 0;       // the banner first named the address (0: never)
    uint64_t lineEnd = 0;    // the line was last drawn (0: never drawn)
    bool waitingShown = false;
    int requests = 0;
};

// Types address into the download page's prompt at kOpen and watches until the
// line has been gone for a few seconds (at most maxMs of the game's clock).
Probe probe(LoopbackHttpServer& server, const std::string& address, const std::string& path, uint64_t maxMs)
{
    E2EHarness run;
    menurun::skipFirstStart(run);
    constexpr uint64_t kOpen = menurun::kMenuUpMs;
    constexpr uint64_t kTyped = kOpen + 1000;   // Return in the prompt
    run.at(kOpen, [] { menurun::openPage(MenuPage::DownloadMaps); });
    menurun::typeIntoAddPrompt(run, kOpen + 300, address);

    Probe seen;
    std::string frameText;
    const std::string told = " " + std::string(MapDownloader::kFailedText) + address + " ";
    font::setTextObserver([&](const font::TextDrawn& t) { frameText += t.text + " "; });
    run.everyFrame([&] {
        const uint64_t t = run.now();
        const std::string text = " " + frameText;
        frameText.clear();
        if (t < kTyped)
            return;
        if (seen.told == 0 && text.find(told) != std::string::npos)
            seen.told = t - kTyped;
        const bool waiting = text.find(" Waiting to retry ") != std::string::npos;
        seen.waitingShown = seen.waitingShown || waiting;
        if (waiting || text.find(" Downloading ") != std::string::npos)
            seen.lineEnd = t - kTyped;
        if (t > kTyped + 3000 && t > kTyped + seen.lineEnd + 3000 && seen.told != 0)
            if (Game* game = Game::existing())
                game->quit();
    });
    run.quitAt(kTyped + maxMs);
    EXPECT_EQ(run.run(static_cast<int>(kTyped + maxMs + 1000)), 0);
    font::setTextObserver({});
    seen.requests = path.empty() ? 0 : server.requests(path);
    std::printf("probe %s: told after %.1f s, line ended after %.1f s (%s), %d requests\n", address.c_str(),
                seen.told / 1000.0, seen.lineEnd / 1000.0, seen.waitingShown ? "said it waits" : "never said it waits",
                seen.requests);
    return seen;
}

// Failures that a retry would meet again are told at once and end their line;
// an address where nobody answers is told at once, and its line says it waits
// between attempts.
TEST(DownloadProbes, HopelessDownloadsAreToldAtOnceAndTheirLineEnds)
{
    LoopbackHttpServer server;
    server.route("/over.xml", Response{.body = "<Map/>", .claimedLength = 2 << 20});
    server.route("/page.xml", "<html><body>Sorry, nothing here<br></body>");
    const Probe over = probe(server, server.url("/over.xml"), "/over.xml", 600000);
    const Probe page = probe(server, server.url("/page.xml"), "/page.xml", 600000);
    const Probe nobody = probe(server, "http://127.0.0.1:9/nothing", "", 600000);
    for (const Probe* p : {&over, &page}) {
        EXPECT_GT(p->told, 0u);
        EXPECT_LE(p->told, 2000u);
        EXPECT_LE(p->lineEnd, 2000u);
        EXPECT_EQ(p->requests, 1);
    }
    EXPECT_GT(nobody.told, 0u);
    EXPECT_LE(nobody.told, 2000u);
    EXPECT_TRUE(nobody.waitingShown);
    EXPECT_LE(nobody.lineEnd, MapDownloader::kMaxBatchMs);
}

} // namespace
