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
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/storage/PlayerFileWriter.h"
#include "game/Game.h"
#include "platform/Platform.h"
#include "platform/s3eFile.h"
#include "progress/HighscoreTable.h"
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
            // Each save tried on its own, as at saves far apart.
            const std::pair<std::string, std::string> saves[] = {{a, "A1"}, {b, "B1"}, {a, "A2"}};
            for (const auto& [path, text] : saves) {
                files.save(path, text);
                files.flush();
            }
            const std::string trace = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(told.texts, std::vector<std::string>{c.told}) << "once, not at every save";
            EXPECT_NE(trace.find("Could not save " + a), std::string::npos) << trace;
            EXPECT_EQ(files.pendingFiles(), (std::vector<std::string>{b, a})) << "in the order of the last saves";
            EXPECT_EQ(roots.readUser(a), "A0") << "the old file stays whole";
            EXPECT_FALSE(roots.userFileExists(b));

            disk.heal();
            files.save(more, "C1");
            files.flush();
            EXPECT_EQ(roots.readUser(a), "A2") << "the newest content of a waiting file";
            EXPECT_EQ(roots.readUser(b), "B1");
            EXPECT_EQ(roots.readUser(more), "C1");
            EXPECT_TRUE(files.pendingFiles().empty());

            // A new run of failures is told again; what fails last is written at exit.
            disk.refuseAll(c.error);
            files.save(b, "B2");
            files.flush();
            EXPECT_EQ(told.texts.size(), 2u);
            EXPECT_EQ(files.pendingFiles(), std::vector<std::string>{b});
            disk.heal();
        }
        EXPECT_EQ(roots.readUser(b), "B2") << "written when the writer goes";
        EXPECT_FALSE(roots.userFileExists(b + ".tmp"));
    }
}

// When only the first of several saves fails for lack of space, the later ones
// are not written ahead of it: they wait behind it in order, the failed file
// keeps its old text, and the next save writes all of them in that order.
TEST(SaveFailures, AFileTheDiskRefusesHoldsBackTheSavesAfterIt)
{
    TempGameRoots roots;
    s3eFileMakeDirectory("xml/persistence");
    const std::string a = "xml/persistence/a.xml", b = "xml/persistence/b.xml", c = "xml/persistence/c.xml";
    for (const auto& path : {a, b, c})
        roots.writeUser(path, "old");
    FaultyDisk disk;
    std::vector<std::string> written;   // temporary files opened, in order
    disk.see = [&](const std::string& realPath) { written.push_back(realPath.substr(realPath.rfind('/') + 1)); };
    bool full = true;
    disk.fail = [&](const std::string& realPath) { return full && realPath.ends_with("/a.xml.tmp"); };
    Told told;
    PlayerFileWriter files(&told);
    files.save(a, "A1");
    files.save(b, "B1");
    files.save(c, "C1");
    files.flush();
    EXPECT_EQ(told.texts, std::vector<std::string>{"Progress could not be saved: no space"});
    EXPECT_EQ(files.pendingFiles(), (std::vector<std::string>{a, b, c}));
    for (const auto& path : {a, b, c})
        EXPECT_EQ(roots.readUser(path), "old") << path;

    full = false;
    written.clear();
    files.save(b, "B2");   // its newest save: now the last in line
    files.flush();
    EXPECT_EQ(written, (std::vector<std::string>{"a.xml.tmp", "c.xml.tmp", "b.xml.tmp"}));
    EXPECT_EQ(roots.readUser(a), "A1");
    EXPECT_EQ(roots.readUser(b), "B2");
    EXPECT_EQ(roots.readUser(c), "C1");
    EXPECT_TRUE(files.pendingFiles().empty());
}

// A save never waits for the disk: while the writer's thread is held inside a
// write, the game saves a level end's files and goes on; they are written, in
// order, once the disk answers.
TEST(SaveFailures, ASaveReturnsWhileTheDiskIsBusy)
{
    TempGameRoots roots;
    s3eFileMakeDirectory("xml/persistence");
    FaultyDisk disk;
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false, released = false;
    std::vector<std::string> written;
    disk.see = [&](const std::string& realPath) {
        std::unique_lock<std::mutex> lock(mutex);
        written.push_back(realPath.substr(realPath.rfind('/') + 1));
        if (written.size() == 1) {
            inside = true;
            changed.notify_all();
            // Bounded only so that a writer that blocks its caller fails instead of hanging.
            changed.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
        }
    };
    PlayerFileWriter files;
    files.save("xml/persistence/first.xml", "1");
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return inside; });
    }
    for (const char* name : {"map", "statistics", "achievements", "trophies", "pack", "next"})
        files.save(std::string("xml/persistence/") + name + ".xml", name);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(written.size(), 1u) << "a save waited for the disk";
        released = true;
    }
    changed.notify_all();
    files.flush();
    EXPECT_EQ(written, (std::vector<std::string>{"first.xml.tmp", "map.xml.tmp", "statistics.xml.tmp",
                                                 "achievements.xml.tmp", "trophies.xml.tmp", "pack.xml.tmp",
                                                 "next.xml.tmp"}));
    EXPECT_EQ(roots.readUser("xml/persistence/trophies.xml"), "trophies");
}

// The arcade table is saved like every player file: on a full disk its save is
// told once, kept, and written when the disk takes it again, after the saves
// before it.
TEST(SaveFailures, TheArcadeTableIsToldKeptAndWrittenLater)
{
    TempGameRoots roots;
    roots.writeUser("arcade.highscore", "<Highscore>\n    <Score name=\"OLD\" totalPoints=\"7\" />\n</Highscore>\n");
    const std::string before = roots.readUser("arcade.highscore");
    FaultyDisk disk;
    Told told;
    PlayerFileWriter files(&told);
    {
        HighscoreTable table(&files);
        disk.refuseAll(ENOSPC);
        table.add(HighscoreEntry{"BZD", {}, 4200});
        files.flush();
        EXPECT_EQ(told.texts, std::vector<std::string>{"Progress could not be saved: no space"});
        EXPECT_EQ(files.pendingFiles(), std::vector<std::string>{"arcade.highscore"});
        EXPECT_EQ(roots.readUser("arcade.highscore"), before) << "the old table stays whole";
        table.add(HighscoreEntry{"QQ", {}, 10});
    }   // the session ends: the table saves itself once more
    files.flush();
    EXPECT_EQ(told.texts.size(), 1u) << "told once";
    disk.heal();
    files.save("xml/persistence/other.xml", "x");
    files.flush();
    EXPECT_TRUE(files.pendingFiles().empty());
    EXPECT_EQ(roots.readUser("arcade.highscore"),
              "<Highscore>\n    <Score name=\"BZD\" totalPoints=\"4200\" />\n"
              "    <Score name=\"QQ\" totalPoints=\"10\" />\n    <Score name=\"OLD\" totalPoints=\"7\" />\n"
              "</Highscore>\n");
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
        g.game->playerFiles().flush();   // the set-up's saves are not the level end's

        FaultyDisk disk;
        int seen = 0;
        disk.see = [&seen](const std::string& path) {
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0)
                ++seen;
        };
        disk.fail = [&seen, stopAt](const std::string&) { return seen >= stopAt; };
        FinishedRun run{50, 9000, g.progress->trophyList.trophies.front().get()};
        play.record(run);
        g.game->playerFiles().flush();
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
    play.choosePack(g.progress->mapPacks.packs.front().get());
    play.chooseMap(0);
    play.pack()->loadMaps(false).front()->points_needed = 10;

    const auto kept = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NE(readFile(user + kTrophyFile).find("<Trophy name=\"Future Trophy\" found=\"1\" shine=\"gold\" />"),
                  std::string::npos);
        EXPECT_NE(readFile(user + kEggFile).find("<Egg name=\"120\" found=\"1\" />"), std::string::npos);
        const std::string statistics = readFile(user + PlayerProgress::kStatisticsFile);
        EXPECT_NE(statistics.find("season=\"7\""), std::string::npos) << statistics;
        EXPECT_NE(statistics.find("<Future />"), std::string::npos) << statistics;
    };

    g.game->playerFiles().flush();   // the set-up's saves are not the replay's
    FaultyDisk disk;
    std::set<std::string> written;
    disk.see = [&](const std::string& path) { written.insert(path.substr(user.size())); };
    g.state->restartLevel();
    g.game->playerFiles().flush();
    EXPECT_EQ(written, (std::set<std::string>{std::string(PlayerProgress::kStatisticsFile) + ".tmp",
                                              "xml/persistence/achievements.xml.tmp"}));
    kept("a replay");

    FinishedRun run{50, 9000, g.progress->trophyList.trophies.front().get()};
    play.record(run);
    g.game->playerFiles().flush();
    kept("a pass with a trophy");
    EXPECT_NE(readFile(user + kTrophyFile).find("found=\"1\" />"), std::string::npos);

    IngameState* state = dynamic_cast<IngameState*>(g.game->currentState());
    ASSERT_NE(state, nullptr);
    state->nextLevel();
    g.game->playerFiles().flush();
    kept("a move to the next map");
}

} // namespace
