// The player progress passes the services it was handed on to everything it
// reads: the start-up splash advances per built-in pack, a pack's maps and the
// downloaded list are read behind the loading screen, and the play session asks
// its services for the arcade flag and the player progress.
#include <string>
#include <vector>

#include "core/EventLog.h"
#include "progress/MapPacks.h"
#include "progress/PlaySession.h"
#include "progress/PlayerProgress.h"
#include "progress/ProgressServices.h"
#include "ProgressFixture.h"

namespace {

const char* const kBuiltIn = "xml/maps/mappacks_korvane.xml";

// Records what the progress classes ask.
class RecordingServices : public ProgressServices {
public:
    void showLoadingScreen(const std::string& text) override { loading.push_back(text); }
    void resetFrameTimer() override { ++timerResets; }
    bool arcadeMode() const override { return arcade; }
    void drawSplash(int percent) override { splash.push_back(percent); }
    PlayerProgress* playerProgress() const override { return player; }

    std::vector<std::string> loading;
    std::vector<int> splash;
    int timerResets = 0;
    bool arcade = false;
    PlayerProgress* player = nullptr;
};

using ProgressServicesTest = ProgressTest;

TEST_F(ProgressServicesTest, WhatTheProgressReadsGoesThroughTheServicesItWasHanded)
{
    writeList(kBuiltIn, {writePack("a", {"m1.xml"}), writePack("b", {"m1.xml", "m2.xml"})});
    writeList(PlayerProgress::kDownloadList, {writePack("downloads/x", {"m1.xml"})});
    RecordingServices services;
    PlayerProgress progress(nullptr, services);
    EXPECT_EQ(services.splash, (std::vector<int>{30, 34, 38})) << "the splash steps once per built-in pack";

    struct Case {
        const char* what;
        MapPack* pack;
    };
    const Case cases[] = {
        {"a built-in pack", progress.mapPacks.packs.at(1).get()},
        {"a downloaded pack", progress.downloadedPacks().packs.at(0).get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.loading.clear();
        services.timerResets = 0;
        ASSERT_FALSE(c.pack->loadMaps(true).empty());
        EXPECT_EQ(services.loading, std::vector<std::string>{"Loading..."});
        EXPECT_EQ(services.timerResets, 1);
    }

    services.arcade = true;
    EXPECT_EQ(progress.randomStatLine(), "Quorble Arcade Edition");
}

TEST_F(ProgressServicesTest, ThePlaySessionRecordsIntoThePlayerProgressOfItsServices)
{
    writeList(kBuiltIn, {writePack("a", {"m1.xml", "m2.xml"})});
    RecordingServices services;
    PlayerProgress progress(nullptr, services);
    EventLog events;
    PlaySession play(events, services);
    play.choosePack(progress.mapPacks.packs.at(0).get());
    play.pack()->loadMaps(false);
    play.chooseMap(0);

    FinishedRun run{50, 1000, nullptr};
    EXPECT_EQ(progress.statistics().points_collected, 0);
    ASSERT_EQ(play.record(run), 1);
    EXPECT_EQ(progress.statistics().points_collected, 0) << "no player progress handed: nothing counted";

    services.player = &progress;
    FinishedRun again{70, 1000, nullptr};
    ASSERT_EQ(play.record(again), 1);
    EXPECT_EQ(progress.statistics().points_collected, 70);
    EXPECT_EQ(progress.statistics().highest_score, 70);

    // The last map of a pack leads on only in the arcade.
    play.chooseMap(1);
    EXPECT_EQ(play.advance(), nullptr);
    services.arcade = true;
    EXPECT_NE(play.advance(), nullptr);
    EXPECT_EQ(play.mapEntry(), 0);
}

} // namespace
