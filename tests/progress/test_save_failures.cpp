// Progress that is never lost silently: a save the disk refuses is told once with
// its reason and written when the disk takes it again; a level end cut off after
// any of its writes leaves files a player can accept; a replay rewrites only what
// it changes, and every rewrite keeps what this version does not know.
//
// The disk is made to refuse writes through the platform's write-fault hook,
// which fails the opening of a file for writing with the errno a full or
// read-only disk gives.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/PlayerFileWriter.h"
#include "game/Game.h"
#include "platform/Platform.h"
#include "platform/s3eFile.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "screens/IngameState.h"
#include "support/LevelGame.h"
#include "support/TempGameRoots.h"

namespace fs = std::filesystem;

namespace {

// Every write is seen by see (with the real path); while fail is set, writes
// fail with errno error.
class FaultyDisk {
public:
    FaultyDisk()
    {
        platform::setWriteFaultHook([this](const std::string& realPath) {
            if (see)
                see(realPath);
            return fail && fail(realPath) ? error : 0;
        });
    }
    ~FaultyDisk() { platform::setWriteFaultHook(nullptr); }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void refuseAll(int errorNumber)
    {
        error = errorNumber;
        fail = [](const std::string&) { return true; };
    }
    void heal() { fail = nullptr; }

    std::function<void(const std::string&)> see;
    std::function<bool(const std::string&)> fail;
    int error = ENOSPC;
};

class Told : public SaveReporter {
public:
    void saveFailed(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(SaveFailures, ToldOnceWithTheReasonKeptAndWrittenWhenTheDiskTakesItAgain)
{
    const struct { int error; const char* told; } cases[] = {
        {ENOSPC, "Progress could not be saved: no space"},
        {EROFS, "Progress could not be saved: read-only"},
        {EACCES, "Progress could not be saved: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        TempGameRoots roots;
        s3eFileMakeDirectory("xml/persistence");
        const std::string a = "xml/persistence/a.xml", b = "xml/persistence/b.xml", more = "xml/persistence/c.xml";
        roots.writeUser(a, "A0");
        FaultyDisk disk;
        Told told;
        {
            PlayerFileWriter files(&told);
            disk.refuseAll(c.error);
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(files.save(a, "A1"));
            EXPECT_FALSE(files.save(b, "B1"));
            EXPECT_FALSE(files.save(a, "A2"));
            const std::string trace = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(told.texts, std::vector<std::string>{c.told}) << "once, not at every save";
            EXPECT_NE(trace.find("Could not save " + a), std::string::npos) << trace;
            EXPECT_EQ(files.pendingFiles(), (std::vector<std::string>{b, a})) << "in the order of the last saves";
            EXPECT_EQ(roots.readUser(a), "A0") << "the old file stays whole";
            EXPECT_FALSE(roots.userFileExists(b));

            disk.heal();
            EXPECT_TRUE(files.save(more, "C1"));
            EXPECT_EQ(roots.readUser(a), "A2") << "the newest content of a waiting file";
            EXPECT_EQ(roots.readUser(b), "B1");
            EXPECT_EQ(roots.readUser(more), "C1");
            EXPECT_TRUE(files.pendingFiles().empty());

            // A new run of failures is told again; what fails last is written at exit.
            disk.refuseAll(c.error);
            EXPECT_FALSE(files.save(b, "B2"));
            EXPECT_EQ(told.texts.size(), 2u);
            disk.heal();
        }
        EXPECT_EQ(roots.readUser(b), "B2") << "written when the writer goes";
        EXPECT_FALSE(roots.userFileExists(b + ".tmp"));
    }
}

// Progress of a map as its file on the disk says.
struct MapFile {
    bool exists = false;
    bool completed = false;
    bool unlocked = false;
};

MapFile readMapFile(const std::string& userRoot, const MapData& map)
{
    MapFile file;
    const std::string text = readFile(userRoot + "/" + map.progressPath());
    file.exists = !text.empty();
    file.completed = text.find("completed=\"1\"") != std::string::npos;
    file.unlocked = text.find("unlocked=\"1\"") != std::string::npos;
    return file;
}

// A level end whose writes stop after any one of them (the disk fills up, the
// game is killed) leaves files a player accepts: the next map is never open, nor
// the won map counted in its pack, while the won map is not completed; and a
// start on those files does not open it either.
TEST(SaveFailures, ALevelEndStoppedAfterAnyWriteNeverOpensTheNextMapAlone)
{
    int writes = 0;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE("writes from the " + std::to_string(stopAt) + "th on fail");
        LevelGame g;
        PlaySession& play = g.game->play;
        const LevelGame::FirstMap first = g.playFirstMap(10);
        MapPack& pack = first.pack;
        auto& maps = first.maps;
        MapData& won = first.map;
        size_t next = 0;
        while (next < maps.size() && maps[next]->unlocked)
            ++next;
        ASSERT_LT(next, maps.size()) << "a locked map for the pass to open";

        FaultyDisk disk;
        int seen = 0;
        disk.see = [&seen](const std::string& path) {
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0)
                ++seen;
        };
        disk.fail = [&seen, stopAt](const std::string&) { return seen >= stopAt; };
        FinishedRun run{50, 9000, g.progress->trophyList.trophies.front().get()};
        play.record(run);
        if (seen < stopAt) {
            writes = stopAt - 1;
            break;
        }

        const MapFile wonFile = readMapFile(g.env.userRoot(), won);
        const MapFile nextFile = readMapFile(g.env.userRoot(), *maps[next]);
        if (nextFile.unlocked) {
            EXPECT_TRUE(wonFile.completed) << "the next map is open, the won map is not completed";
        }
        const std::string packFile = readFile(g.env.userRoot() + "/" + pack.progressFilePath());
        if (packFile.find("finishedMaps=\"1\"") != std::string::npos) {
            EXPECT_TRUE(wonFile.completed) << "the pack counts a map that is not completed";
        }

        // The next start reads these files.
        MapPack again(pack.path);
        auto& reread = again.loadMaps(false);
        ASSERT_EQ(reread.size(), maps.size());
        if (reread[next]->unlocked) {
            EXPECT_TRUE(reread[0]->completed) << "a start opens the next map of a map not completed";
        }
        if (wonFile.completed) {
            EXPECT_TRUE(reread[next]->unlocked) << "the next map of a completed map opens";
        }
    }
    EXPECT_GE(writes, 5) << "map, statistics, achievements, trophies, pack, next map";
}

// The game's own entries of trophies and eggs and what a later version adds.
const char* const kTrophyFile = "xml/persistence/trophies.xml";
const char* const kEggFile = "xml/persistence/eggs.xml";

// A replay, a pass and a move to the next map keep a trophy and an egg this
// version does not define; the replay writes only the statistics and achievements.
TEST(SaveFailures, ReplayPassAndNextKeepWhatThisVersionDoesNotKnow)
{
    LevelGame g;
    const std::string user = g.env.userRoot() + "/";
    fs::create_directories(user + "xml/persistence");
    std::ofstream(user + kTrophyFile) << "<?xml version=\"1.0\" ?>\n<QuorbleTrophies>\n"
                                         "    <Trophy name=\"Future Trophy\" found=\"1\" shine=\"gold\" />\n"
                                         "</QuorbleTrophies>\n";
    std::ofstream(user + kEggFile) << "<?xml version=\"1.0\" ?>\n<QuorbleEggs>\n"
                                      "    <Egg name=\"120\" found=\"1\" />\n</QuorbleEggs>\n";
    std::ofstream(user + PlayerProgress::kStatisticsFile)
        << "<?xml version=\"1.0\" ?>\n<QuorblePersistence>\n"
           "    <General quorbles_saved=\"3\" season=\"7\" />\n    <Future />\n</QuorblePersistence>\n";
    PlaySession& play = g.game->play;
    play.pack = g.progress->mapPacks.packs.front().get();
    play.mapEntry = 0;
    play.pack->loadMaps(false).front()->points_needed = 10;

    const auto kept = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NE(readFile(user + kTrophyFile).find("<Trophy name=\"Future Trophy\" found=\"1\" shine=\"gold\" />"),
                  std::string::npos);
        EXPECT_NE(readFile(user + kEggFile).find("<Egg name=\"120\" found=\"1\" />"), std::string::npos);
        const std::string statistics = readFile(user + PlayerProgress::kStatisticsFile);
        EXPECT_NE(statistics.find("season=\"7\""), std::string::npos) << statistics;
        EXPECT_NE(statistics.find("<Future />"), std::string::npos) << statistics;
    };

    FaultyDisk disk;
    std::set<std::string> written;
    disk.see = [&](const std::string& path) { written.insert(path.substr(user.size())); };
    g.state->restartLevel();
    EXPECT_EQ(written, (std::set<std::string>{std::string(PlayerProgress::kStatisticsFile) + ".tmp",
                                              "xml/persistence/achievements.xml.tmp"}));
    kept("a replay");

    FinishedRun run{50, 9000, g.progress->trophyList.trophies.front().get()};
    play.record(run);
    kept("a pass with a trophy");
    EXPECT_NE(readFile(user + kTrophyFile).find("found=\"1\" />"), std::string::npos);

    IngameState* state = dynamic_cast<IngameState*>(g.game->currentState());
    ASSERT_NE(state, nullptr);
    state->nextLevel();
    kept("a move to the next map");
}

} // namespace
