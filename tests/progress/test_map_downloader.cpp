#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/storage/PersistenceStore.h"
#include "platform/CIwHTTP.h"
#include "platform/s3eDevice.h"
#include "platform/s3eTimer.h"
#include "progress/MapDownloader.h"
#include "progress/MapPacks.h"
#include "support/LoopbackHttpServer.h"
#include "ProgressFixture.h"

namespace fs = std::filesystem;

namespace {

using Response = LoopbackHttpServer::Response;

const char* const kList = "xml/maps/mappacks_download.xml";
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "not really pixels";

std::string level(const std::string& name)
{
    return "<?xml version=\"1.0\" ?>\n<Map name=\"" + name + "\">\n    <Quorbles />\n</Map>\n";
}

// A pack file whose maps are (path, link) pairs.
std::string packFile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& maps)
{
    std::string xml = "<?xml version=\"1.0\" ?>\n<Mappack name=\"" + name + "\" selection_margin=\"-1\">\n";
    for (const auto& [path, link] : maps)
        xml += "    <Map path=\"" + path + "\" link=\"" + link + "\" />\n";
    return xml + "</Mappack>\n";
}

// Every file under a real folder (links are listed, never followed) with a hash of
// its bytes.
std::map<std::string, size_t> snapshot(const std::string& root)
{
    std::map<std::string, size_t> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            files[rel] = std::hash<std::string>{}("link to " + fs::read_symlink(it->path()).string());
        else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[rel] = std::hash<std::string>{}(bytes.str());
        }
    }
    return files;
}

class DownloaderTest : public ProgressTest {
protected:
    DownloaderTest()
    {
        roots.writeData("xq_persistence/links.xml",
                        "<?xml version=\"1.0\" ?>\n<Persistence short_link_base=\"" + server.url("/p/") + "\" />\n");
        store = std::make_unique<PersistenceStore>();
        gPersistenceStore = store.get();
        packs = std::make_unique<MapPacks>(kList);
    }
    ~DownloaderTest() override { gPersistenceStore = nullptr; }

    // Steps as the game does (a yield, then the downloader's step) until the queue
    // is empty; false when it never emptied. Errors counted meanwhile add up in
    // counted (the batch's cancellation sets the downloader's count back to 0).
    bool runUntilEmpty(int maxSteps = 4000, const std::function<void()>& eachStep = {})
    {
        for (int i = 0; i < maxSteps; ++i) {
            const int32_t before = d.errors();
            s3eDeviceYield(33);
            d.update();
            counted += std::max(0, d.errors() - before);
            if (eachStep)
                eachStep();
            if (d.queue().empty() && d.state() == MapDownloader::Idle)
                return true;
        }
        return false;
    }

    std::string downloadsFile(const std::string& rel) const { return roots.readUser("xml/maps/downloads/" + rel); }

    LoopbackHttpServer server;
    std::unique_ptr<PersistenceStore> store;
    std::unique_ptr<MapPacks> packs;
    MapDownloader d{[this] { return packs.get(); }, [this](const std::string& line) { told.push_back(line); }};
    int32_t counted = 0;
    std::vector<std::string> told;   // what the player was told
};

TEST_F(DownloaderTest, APackWithItsMapsAndPictureArrivesAndShowsAtOnce)
{
    server.route("/k/mappack.xml", packFile("Korvane Hills", {{"one.xml", server.url("/k/one.xml")},
                                                              {"two.xml", server.url("/k/two.xml?v=3")},
                                                              {"", server.url("/k/mappack.png")}}));
    server.route("/k/one.xml", level("One"));
    // No length announced: the body ends with the connection.
    server.route("/k/two.xml", Response{.body = level("Two"), .sendLength = false});
    server.route("/k/mappack.png", kPng);

    ASSERT_TRUE(d.download(server.url("/k/mappack.xml")));
    EXPECT_EQ(d.batchSize(), 1);
    bool packShownBeforeItsMaps = false;
    ASSERT_TRUE(runUntilEmpty(4000, [&] {
        if (!packs->packs.empty() && d.queue().size() == 3)
            packShownBeforeItsMaps = packs->packs[0]->name == "Korvane Hills";
    }));
    EXPECT_TRUE(packShownBeforeItsMaps);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(d.batchSize(), 4);   // the pack's three links joined the batch

    EXPECT_EQ(downloadsFile("Korvane_Hills/one.xml"), level("One"));
    EXPECT_EQ(downloadsFile("Korvane_Hills/two.xml"), level("Two"));
    EXPECT_EQ(downloadsFile("Korvane_Hills/mappack.png"), kPng);
    ASSERT_EQ(packs->packs.size(), 1u);
    MapPack& pack = *packs->packs[0];
    EXPECT_EQ(pack.path, "./maps/downloads/Korvane_Hills/");
    ASSERT_EQ(pack.loadMaps(false).size(), 2u);
    EXPECT_EQ(pack.maps[1]->name, "Two");
    EXPECT_TRUE(fs::is_empty(roots.userRoot + "/xml/maps/downloads/temp"));
}

TEST_F(DownloaderTest, QueueingTextsAndFileNames)
{
    struct Case {
        std::string typed;
        bool queued;
        std::string url;
    };
    const std::string base = server.url("/p/");
    const std::vector<Case> cases = {
        {"abc123", true, base + "abc123"},
        {"", true, base},
        {"korvane-2_x", true, base + "korvane-2_x"},
        {"server/x/mappack.xml", true, "server/x/mappack.xml"},   // an address, even without a scheme
        {"http://h/x/mappack.xml", true, "http://h/x/mappack.xml"},
        {"a b", false, ""},
        {"..", false, ""},               // no "/": a code, and not a clean one
        {"x/y", false, ""},
        {"ab%2e", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        MapDownloader fresh;
        EXPECT_EQ(fresh.download(c.typed), c.queued);
        ASSERT_EQ(fresh.queue().size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(fresh.queue().front().url, c.url);
            EXPECT_EQ(fresh.queue().front().folder, "misc");
        }
    }

    const std::vector<std::pair<std::string, std::string>> names = {
        {"http://h/x/mappack.xml?v=2&y=z", "mappack.xml"},
        {"http://h/x/mappack.xml?y=/z", "z"},   // the last separator counts, even in the query
        {"http://h/x/a?b?c", "a?b"},
        {"http://h/x\\maps\\one.xml", "one.xml"},
        {"noslash", "noslash"},
        {"http://h/x/", ""},
    };
    for (const auto& [url, name] : names)
        EXPECT_EQ(download::fileNameOf(url), name) << url;

    const std::vector<std::pair<std::string, std::string>> safe = {
        {"one.xml", "one.xml"}, {"..", ""}, {".", ""}, {"", ""}, {"../x", ".._x"},
        {"/etc/passwd", "_etc_passwd"}, {"a b\xc3\xa9.png", "a_b__.png"}, {std::string(300, 'a'), std::string(100, 'a')},
    };
    for (const auto& [name, expected] : safe)
        EXPECT_EQ(download::safeName(name), expected) << name;
}

TEST_F(DownloaderTest, StepsOfTheQueueAsTheyCome)
{
    // While a transfer runs the step does nothing, even with the headers in.
    server.route("/slow.xml", Response{.sendLength = false, .stallAfterHeaders = true});
    d.download(server.url("/slow.xml"));
    d.update();
    EXPECT_EQ(d.state(), MapDownloader::Running);
    for (int i = 0; i < 200; ++i) {
        s3eDeviceYield(33);
        d.update();
    }
    EXPECT_EQ(d.state(), MapDownloader::Running);
    EXPECT_EQ(d.queue().size(), 1u);
    EXPECT_EQ(d.errors(), 0);
    EXPECT_EQ(server.requests("/slow.xml"), 1);
}

TEST_F(DownloaderTest, ARedirectPageQueuesItsAddressAtTheEnd)
{
    server.route("/p/abc", Response{.status = 301, .body = "<html><a HREF=\"" + server.url("/x/mappack.xml")
                                                        + "\">moved</a></html>"});
    server.route("/x/mappack.xml", packFile("Coded", {{"m.xml", server.url("/x/m.xml")}}));
    server.route("/x/m.xml", level("M"));
    server.route("/later.xml", level("Later"));
    d.download("abc");
    d.download(server.url("/later.xml"));
    for (int i = 0; i < 3000 && d.queue().front().url == server.url("/p/abc"); ++i) {
        s3eDeviceYield(33);
        d.update();
    }
    ASSERT_EQ(d.queue().size(), 2u);
    EXPECT_EQ(d.queue()[0].url, server.url("/later.xml"));
    EXPECT_EQ(d.queue()[1].url, server.url("/x/mappack.xml"));
    EXPECT_EQ(d.queue()[1].folder, "misc");

    ASSERT_TRUE(runUntilEmpty());
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(downloadsFile("misc/later.xml"), level("Later"));
    EXPECT_EQ(downloadsFile("Coded/m.xml"), level("M"));
    ASSERT_EQ(packs->packs.size(), 1u);
    EXPECT_EQ(packs->packs[0]->name, "Coded");
}

TEST_F(DownloaderTest, APackNameTakenGoesToTheNextFreeFolder)
{
    s3eFileMakeDirectory("xml/maps/downloads/N");
    s3eFileMakeDirectory("xml/maps/downloads/N1");
    server.route("/n/mappack.xml", packFile("N", {{"a.xml", server.url("/n/a.xml")}, {"b.xml", server.url("/n/b.xml")}}));
    server.route("/n/a.xml", level("A"));
    server.route("/n/b.xml", level("B"));
    d.download(server.url("/n/mappack.xml"));
    bool mapsQueuedThere = 0;
    ASSERT_TRUE(runUntilEmpty(4000, [&] {
        if (d.queue().size() == 2)
            mapsQueuedThere = d.queue()[0].folder == "N2" && d.queue()[1].folder == "N2";
    }));
    EXPECT_TRUE(mapsQueuedThere);
    ASSERT_EQ(packs->packs.size(), 1u);
    EXPECT_EQ(packs->packs[0]->path, "./maps/downloads/N2/");
    EXPECT_EQ(downloadsFile("N2/b.xml"), level("B"));
}

TEST_F(DownloaderTest, ElevenFailuresOfOneHeadCancelTheBatch)
{
    server.route("/odd.xml", "<?xml version=\"1.0\" ?>\n<Other />\n");
    d.download(server.url("/odd.xml"));
    int failures = 0;
    while (!d.queue().empty() && failures < 20) {
        const int32_t before = d.errors();
        s3eDeviceYield(33);
        d.update();
        if (d.errors() > before)
            ++failures;
        if (failures == 11 && d.errors() == 11)
            break;
    }
    EXPECT_EQ(failures, 11);
    EXPECT_EQ(d.queue().size(), 1u);
    d.update();   // "Cancel All!!!"
    EXPECT_TRUE(d.queue().empty());
    EXPECT_EQ(d.errors(), 0);
    EXPECT_EQ(d.state(), MapDownloader::Idle);
    d.update();   // nothing left to do
    EXPECT_EQ(d.state(), MapDownloader::Idle);
    EXPECT_EQ(server.requests("/odd.xml"), 11);
}

// A failure the same request would meet again drops its file after one try; one
// that may pass later is fetched again until the batch gives up.
TEST_F(DownloaderTest, OnlyFailuresThatMayPassLaterAreRetried)
{
    const struct { int status; int requests; } cases[] = {
        {404, 1}, {403, 1}, {410, 1}, {400, 1}, {500, 11}, {503, 11}, {408, 11}, {429, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/status" + std::to_string(c.status) + ".xml";
        server.route(path, Response{.status = c.status, .body = level("Late")});
        MapDownloader fresh;
        ASSERT_TRUE(fresh.download(server.url(path)));
        int32_t failures = 0;
        for (int i = 0; i < 8000 && !fresh.queue().empty(); ++i) {
            const int32_t before = fresh.errors();
            s3eDeviceYield(33);
            fresh.update();
            failures += std::max(0, fresh.errors() - before);
        }
        EXPECT_TRUE(fresh.queue().empty());
        EXPECT_EQ(server.requests(path), c.requests);
        EXPECT_EQ(failures, c.requests);
        EXPECT_EQ(fresh.errors(), c.requests == 1 ? 1 : 0);   // one failure counted, or the batch cancelled
    }
}

// A picture that declares more than 4096 pixels a side is a failed file: never
// stored, not fetched again, and the rest of its pack arrives.
TEST_F(DownloaderTest, APictureDeclaringMoreThan4096ASideIsAFailedFile)
{
    const std::string bomb30000 = readTestData("images/bomb_30000.png");
    const std::string bomb15000 = readTestData("images/bomb_15000.png");
    ASSERT_FALSE(bomb30000.empty());
    ASSERT_FALSE(bomb15000.empty());
    server.route("/b/mappack.xml", packFile("Bombed", {{"one.xml", server.url("/b/one.xml")},
                                                       {"", server.url("/b/mappack.png")},
                                                       {"", server.url("/b/wide.png")}}));
    server.route("/b/one.xml", level("One"));
    server.route("/b/mappack.png", bomb30000);
    server.route("/b/wide.png", bomb15000);
    ASSERT_TRUE(d.download(server.url("/b/mappack.xml")));
    ASSERT_TRUE(runUntilEmpty());
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(server.requests("/b/mappack.png"), 1);
    EXPECT_EQ(server.requests("/b/wide.png"), 1);
    EXPECT_FALSE(roots.userFileExists("xml/maps/downloads/Bombed/mappack.png"));
    EXPECT_FALSE(roots.userFileExists("xml/maps/downloads/Bombed/wide.png"));
    EXPECT_EQ(downloadsFile("Bombed/one.xml"), level("One"));
    ASSERT_EQ(packs->packs.size(), 1u);
    EXPECT_EQ(packs->packs[0]->name, "Bombed");
    EXPECT_TRUE(fs::is_empty(roots.userRoot + "/xml/maps/downloads/temp"));
}

// Pack and level files with an element of thousands of attributes are failed
// files: refused before the parser spends time on them, never stored or listed.
TEST_F(DownloaderTest, FilesWithAnAttributeBombAreFailedFiles)
{
    std::string many;
    for (int i = 0; i < 4000; ++i)
        many += " a" + std::to_string(i) + "=\"1\"";
    server.route("/m/mappack.xml", packFile("Maps", {{"one.xml", server.url("/m/one.xml")}}));
    server.route("/m/one.xml", "<?xml version=\"1.0\" ?>\n<Map name=\"One\"" + many + ">\n</Map>\n");
    server.route("/p/mappack.xml", "<Mappack name=\"A\"" + many + "/>");
    for (const char* address : {"/m/mappack.xml", "/p/mappack.xml"}) {
        SCOPED_TRACE(address);
        counted = 0;
        ASSERT_TRUE(d.download(server.url(address)));
        ASSERT_TRUE(runUntilEmpty(20000));
        EXPECT_GE(counted, 1);
    }
    EXPECT_FALSE(roots.userFileExists("xml/maps/downloads/Maps/one.xml"));
    EXPECT_FALSE(roots.userFileExists("xml/maps/downloads/A"));
    for (const auto& pack : packs->packs)
        EXPECT_NE(pack->name, "A") << "the refused pack is not listed";
    const std::string temp = roots.userRoot + "/xml/maps/downloads/temp";
    EXPECT_TRUE(!fs::exists(temp) || fs::is_empty(temp));
}

// A pack name as long as a name may be takes the next free name too: the number
// replaces its last characters.
TEST_F(DownloaderTest, APackNameOfTheLongestLengthTakesTheNextFreeNameToo)
{
    const std::string name(100, 'L');
    const struct { std::vector<std::string> taken; std::string folder; } cases[] = {
        {{name}, name.substr(0, 99) + "1"},
        {{name, name.substr(0, 99) + "1"}, name.substr(0, 99) + "2"},
        {{name, name.substr(0, 99) + "1", name.substr(0, 99) + "2", name.substr(0, 99) + "3", name.substr(0, 99) + "4",
          name.substr(0, 99) + "5", name.substr(0, 99) + "6", name.substr(0, 99) + "7", name.substr(0, 99) + "8",
          name.substr(0, 99) + "9"},
         name.substr(0, 98) + "10"},
    };
    server.route("/long/mappack.xml", packFile(name, {{"a.xml", server.url("/long/a.xml")}}));
    server.route("/long/a.xml", level("A"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::remove_all(roots.userRoot + "/xml/maps/downloads");
        roots.writeUser(kList, "<?xml version=\"1.0\" ?>\n<Mappacks />\n");
        packs = std::make_unique<MapPacks>(kList);
        for (const auto& taken : c.taken)
            roots.writeUser("xml/maps/downloads/" + taken + "/mappack.xml", packFile("Earlier", {}));
        counted = 0;
        ASSERT_TRUE(d.download(server.url("/long/mappack.xml")));
        ASSERT_TRUE(runUntilEmpty());
        EXPECT_EQ(counted, 0);
        EXPECT_EQ(downloadsFile(c.folder + "/a.xml"), level("A"));
        ASSERT_EQ(packs->packs.size(), 1u);
        EXPECT_EQ(packs->packs[0]->path, "./maps/downloads/" + c.folder + "/");
        size_t folders = 0;
        for (const auto& entry : fs::directory_iterator(roots.userRoot + "/xml/maps/downloads"))
            folders += entry.is_directory() ? 1 : 0;
        EXPECT_EQ(folders, c.taken.size() + 3);   // the new one, "temp" and "misc"
    }
}

// Every folder below the user root, links listed, never followed.
std::set<std::string> folders(const std::string& root)
{
    std::set<std::string> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_directory())
            found.insert(fs::relative(it->path(), root).string());
    return found;
}

// A cancelled batch removes the folders it made and left empty; folders that were
// there before, and those holding a file, stay.
TEST_F(DownloaderTest, ACancelledBatchRemovesTheFoldersItMadeAndLeftEmpty)
{
    server.route("/odd.xml", "<?xml version=\"1.0\" ?>\n<Other />\n");
    server.route("/p/mappack.xml", packFile("Partial", {{"gone.xml", server.url("/p/gone.xml")}}));
    server.route("/p/gone.xml", Response{.status = 500});
    const struct { const char* name; std::vector<std::string> before; std::string typed; std::set<std::string> added; } cases[] = {
        {"first download of all", {}, "/odd.xml", {}},
        {"folders there before", {"xml/maps/downloads/misc", "xml/maps/downloads/temp"}, "/odd.xml", {}},
        // The pack is taken off the list: its folder goes with its pack file
        // ("xml/maps" holds the list).
        {"a pack folder holding its pack file", {}, "/p/mappack.xml", {"xml/maps"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(roots.userRoot + "/xml/maps");
        for (const auto& folder : c.before)
            fs::create_directories(roots.userRoot + "/" + folder);
        const auto before = folders(roots.userRoot);
        MapDownloader fresh{[this] { return packs.get(); }};
        ASSERT_TRUE(fresh.download(server.url(c.typed)));
        bool cancelled = false;
        for (int i = 0; i < 8000 && !cancelled; ++i) {
            s3eDeviceYield(33);
            cancelled = fresh.errors() > 10;
            fresh.update();
        }
        ASSERT_TRUE(cancelled);
        ASSERT_TRUE(fresh.queue().empty());
        std::set<std::string> expected = before;
        expected.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(folders(roots.userRoot), expected);
    }
}

// A failure that may pass later is fetched again only after a wait, longer after
// every failure, up to 30 s; the batch still ends after its eleventh failure.
TEST_F(DownloaderTest, RetriesWaitLongerEachTimeAndTheBatchStillEnds)
{
    server.route("/busy.xml", Response{.status = 500});
    ASSERT_TRUE(d.download(server.url("/busy.xml")));
    std::vector<uint64_t> starts;   // the game clock at each start of a transfer
    int32_t last = MapDownloader::Idle;
    ASSERT_TRUE(runUntilEmpty(20000, [&] {
        if (d.state() == MapDownloader::Running && last != MapDownloader::Running)
            starts.push_back(s3eTimerGetMs());
        last = d.state();
    }));
    EXPECT_EQ(server.requests("/busy.xml"), 11);
    ASSERT_EQ(starts.size(), 11u);
    for (size_t k = 1; k < starts.size(); ++k) {
        const uint64_t wait = std::min<uint64_t>(1000u << std::min<size_t>(k - 1, 5), 30000);
        EXPECT_GE(starts[k] - starts[k - 1], wait) << "retry " << k;
    }
}

// The player is told what failed: a file dropped once, a file that fails once
// (and is fetched again), and a batch that gave up, each naming the address.
TEST_F(DownloaderTest, FailuresAreToldWithTheirAddress)
{
    server.route("/fake.png", level("not a picture"));
    const std::string prefix = MapDownloader::kFailedText;
    const std::string nothing = "http://127.0.0.1:9/nothing";   // nothing listens there
    const struct {
        const char* name;
        std::string typed;
        std::vector<std::string> told;
    } cases[] = {
        {"not found: dropped", server.url("/none.xml"), {prefix + server.url("/none.xml")}},
        {"a picture refused", server.url("/fake.png"), {prefix + server.url("/fake.png")}},
        {"nobody answers: told at once, and when the batch gives up",
         nothing,
         {prefix + nothing, prefix + "too many errors (" + nothing + ")"}},
        {"a long address is cut",
         "http://127.0.0.1:9/" + std::string(100, 'a'),
         {prefix + "http://127.0.0.1:9/" + std::string(41, 'a') + "...",
          prefix + "too many errors (http://127.0.0.1:9/" + std::string(41, 'a') + "...)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        ASSERT_TRUE(d.download(c.typed));
        // The first line comes with the first failure, long before the batch ends.
        for (int i = 0; i < 3000 && told.empty(); ++i) {
            s3eDeviceYield(33);
            d.update();
        }
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front(), c.told.front());
        ASSERT_TRUE(runUntilEmpty(20000));
        EXPECT_EQ(told, c.told);
    }
}

// A failure the same request would meet again ends its file at once: one
// request, told once, the line gone within a step or two. A refused pack code
// is told like a refused address.
TEST_F(DownloaderTest, FailuresThatCannotPassLaterEndTheirFileAtOnce)
{
    const std::string prefix = MapDownloader::kFailedText;
    server.route("/over.xml", Response{.body = level("Over"), .claimedLength = 2 << 20});
    server.route("/endless.xml", Response{.body = "<Map>", .sendLength = false, .endlessBytes = 2 << 20});
    server.route("/page.xml", "<html><body>Sorry, nothing here<br></body>");
    server.route("/gone.xml", Response{.status = 410, .body = level("Gone")});
    const struct {
        const char* name;
        std::string typed;
        const char* path;   // its requests, or null when none may reach the server
    } cases[] = {
        {"a length over the limit", server.url("/over.xml"), "/over.xml"},
        {"a body past the limit", server.url("/endless.xml"), "/endless.xml"},
        {"a body that is not XML", server.url("/page.xml"), "/page.xml"},
        {"a client error", server.url("/gone.xml"), "/gone.xml"},
        {"an address the HTTP library cannot parse", "http://127.0.0.1:99999/x.xml", nullptr},
        {"an address that is not http", "ftp://127.0.0.1/x.xml", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        ASSERT_TRUE(d.download(c.typed));
        const uint64_t start = s3eTimerGetMs();
        ASSERT_TRUE(runUntilEmpty(200));
        EXPECT_LT(s3eTimerGetMs() - start, 2000u) << "ended only after a retry";
        if (c.path) {
            EXPECT_EQ(server.requests(c.path), 1);
        }
        EXPECT_EQ(told, std::vector<std::string>{prefix + c.typed});
        EXPECT_TRUE(packs->packs.empty());
    }

    told.clear();
    EXPECT_FALSE(d.download("a b!"));
    EXPECT_TRUE(d.queue().empty());
    EXPECT_EQ(told, std::vector<std::string>{prefix + "a b!"});
}

// An address where nobody answers, typed before a pack: the pack arrives
// while the address waits for its retries, and the address's batch, when it
// gives up, takes nothing of the pack with it. While only the failing address
// is left, every file waits: the line says so.
TEST_F(DownloaderTest, AFailingAddressHoldsUpNothingTypedAfterIt)
{
    const std::string nobody = "http://127.0.0.1:9/nothing.xml";
    server.route("/later/mappack.xml", packFile("Later", {{"a.xml", server.url("/later/a.xml")},
                                                          {"b.xml", server.url("/later/b.xml")}}));
    server.route("/later/a.xml", level("A"));
    server.route("/later/b.xml", level("B"));
    ASSERT_TRUE(d.download(nobody));
    ASSERT_TRUE(d.download(server.url("/later/mappack.xml")));
    uint64_t packDone = 0, waitingSeen = 0;
    const uint64_t start = s3eTimerGetMs();
    ASSERT_TRUE(runUntilEmpty(20000, [&] {
        const bool onlyNobody = d.queue().size() == 1 && d.queue().front().url == nobody;
        if (packDone == 0 && onlyNobody)
            packDone = s3eTimerGetMs() - start;
        if (waitingSeen == 0 && d.waiting()) {
            EXPECT_TRUE(onlyNobody) << "waiting while a file that does not wait is queued";
            waitingSeen = s3eTimerGetMs() - start;
        }
    }));
    EXPECT_GT(packDone, 0u);
    EXPECT_LT(packDone, 5000u) << "the pack waited behind the failing address";
    EXPECT_GT(waitingSeen, 0u);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::string(MapDownloader::kFailedText) + "too many errors (" + nobody + ")");
    ASSERT_EQ(packs->packs.size(), 1u);
    EXPECT_EQ(packs->packs[0]->name, "Later");
    EXPECT_EQ(downloadsFile("Later/a.xml"), level("A"));
    EXPECT_EQ(downloadsFile("Later/b.xml"), level("B"));
    EXPECT_FALSE(roots.userFileExists(std::string("xml/maps/downloads/Later/") + MapDownloader::kUnfinishedFile));
}

// A server slow enough to run every attempt to the transfer's deadline, yet
// fast enough for the rate check: the batch ends at its bound in time, told,
// long before its failures would end it. Each step is a second of the game's
// clock, so ten minutes pass in a few seconds.
TEST_F(DownloaderTest, ASlowServerEndsItsBatchAtItsBoundInTime)
{
    server.route("/slow.xml", Response{.body = "<Map>", .trickleBytes = 900u << 10, .tricklePiece = 1024,
                                       .trickleGapMs = 10});
    ASSERT_TRUE(d.download(server.url("/slow.xml")));
    uint64_t firstRequest = 0;
    int32_t failures = 0;
    for (int i = 0; i < 2000 && !d.queue().empty(); ++i) {
        const int32_t before = d.errors();
        s3eDeviceYield(1000);
        d.update();
        failures += std::max(0, d.errors() - before);
        if (firstRequest == 0 && d.state() == MapDownloader::Running)
            firstRequest = s3eTimerGetMs();
    }
    const uint64_t ended = s3eTimerGetMs();
    EXPECT_TRUE(d.queue().empty());
    EXPECT_GE(ended - firstRequest, MapDownloader::kMaxBatchMs - 1000);
    EXPECT_LE(ended - firstRequest, MapDownloader::kMaxBatchMs + 2000);
    EXPECT_GE(server.requests("/slow.xml"), 2);
    EXPECT_LE(failures, MapDownloader::kMaxBatchErrors);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::string(MapDownloader::kFailedText) + "it took too long (" + server.url("/slow.xml") + ")");
}

// A body that comes quickly and then stops fails within the rate window of the
// game's clock (no bytes for 10 s after a window that had some), long before
// the read time-out (30 s) or the transfer's deadline (120 s).
TEST_F(DownloaderTest, ABodyThatStallsAfterAQuickStartFailsWithinTheRateWindow)
{
    server.route("/stalls.xml", Response{.body = "<Map>" + std::string(200 << 10, ' '), .claimedLength = 400 << 10,
                                         .stallAfterBody = true});
    ASSERT_TRUE(d.download(server.url("/stalls.xml")));
    d.update();
    ASSERT_EQ(d.state(), MapDownloader::Running);
    const uint64_t start = s3eTimerGetMs();
    // Quarter-second steps: the clock's 30 s of waiting pass in few real ones.
    for (int i = 0; i < 1000 && d.errors() == 0; ++i) {
        s3eDeviceYield(250);
        d.update();
    }
    ASSERT_EQ(d.errors(), 1);
    const uint64_t failedAfter = s3eTimerGetMs() - start;
    EXPECT_GE(failedAfter, 10000u);
    EXPECT_LE(failedAfter, 2 * CIwHTTP::kRateWindowMs + 1000) << "failed only at a later deadline";
}

// What a hostile or broken server sends ends as counted errors or is kept inside
// the pack's folder; no file of the player outside "xml/maps/downloads/" changes.
TEST_F(DownloaderTest, HostileServersChangeNothingOutsideTheDownloads)
{
    const std::string outside = roots.base + "/outside";
    fs::create_directories(outside);
    testsupport::writeFile(outside + "/victim.xml", "mine");
    roots.writeUser("xml/persistence/persistence.xml", "<?xml version=\"1.0\" ?>\n<Persistence timePlayed=\"5\" />\n");
    roots.writeUser("xml/maps/downloads/Earlier/mappack.xml", packFile("Earlier", {}));

    struct Case {
        const char* name;
        std::function<std::string()> setUp;   // routes; returns what the player types
        int errors;   // 0: a confined success, 1: counted errors, 2: the batch cancelled (retried until then)
        // 1 for what cannot pass later (a body over the limit, one that is not XML): never fetched again.
        std::function<void()> check = {};
        std::function<void()> afterFirstError = {};
    };
    const std::string base = server.url("");
    std::vector<Case> cases = {
        {"404", [&] { return base + "/none.xml"; }, 1, [&] { EXPECT_EQ(server.requests("/none.xml"), 1); }},
        {"500", [&] { server.route("/e.xml", Response{.status = 500, .body = "<Map/>"}); return base + "/e.xml"; }, 2},
        {"redirect loop",
         [&] {
             server.route("/loop", Response{.status = 301, .body = "<a HREF=\"" + base + "/loop\">"});
             return base + "/loop";
         },
         1, [&] { EXPECT_EQ(server.requests("/loop"), 1 + 5); }},
        {"redirect to a file address",
         [&] {
             server.route("/tofile", Response{.status = 301, .body = "<a HREF=\"file:///etc/passwd\">"});
             return base + "/tofile";
         },
         1, [&] { EXPECT_EQ(server.requests("/tofile"), 1); }},
        {"redirect without an address",
         [&] { server.route("/bare", Response{.status = 301, .body = "<a HREF=\"x"}); return base + "/bare"; }, 1,
         [&] { EXPECT_EQ(server.requests("/bare"), 1); }},
        {"announced body too large",
         [&] {
             server.route("/big.xml", Response{.body = "<Map/>", .claimedLength = 2 << 20});
             return base + "/big.xml";
         },
         1, [&] { EXPECT_EQ(server.requests("/big.xml"), 1); }},
        {"unannounced body too large",
         [&] {
             server.route("/huge.xml", Response{.body = "<Map>", .sendLength = false, .endlessBytes = 2 << 20});
             return base + "/huge.xml";
         },
         1, [&] { EXPECT_EQ(server.requests("/huge.xml"), 1); }},
        {"stall",
         [&] {
             server.route("/stall.xml", Response{.sendLength = false, .stallAfterHeaders = true});
             return base + "/stall.xml";
         },
         1, [&] { EXPECT_EQ(server.requests("/stall.xml"), 2); },
         [&] { server.route("/stall.xml", Response{.status = 404}); }},
        {"pack linking to itself",
         [&] {
             server.route("/self/mappack.xml", packFile("Self", {{"mappack.xml", base + "/self/mappack.xml"}}));
             return base + "/self/mappack.xml";
         },
         2, [&] { EXPECT_EQ(roots.readUser(kList).find("Self"), std::string::npos); }},
        {"pack with 1000 maps",
         [&] {
             std::vector<std::pair<std::string, std::string>> maps;
             for (int i = 0; i < 1000; ++i)
                 maps.emplace_back("m.xml", base + "/many/m" + std::to_string(i) + ".xml");
             server.route("/many/mappack.xml", packFile("Many", maps));
             return base + "/many/mappack.xml";
         },
         2, [&] { EXPECT_EQ(server.requests("/many/m0.xml"), 0); }},
        {"names with ../ and absolute paths",
         [&] {
             server.route("/dots/mappack.xml",
                          packFile("../../persistence", {{"a.xml", base + "/dots/..%2F..%2Fpersistence.xml"},
                                                         {"b.xml", base + "/dots/x\\..\\..\\b.xml"}}));
             server.route("/dots/..%2F..%2Fpersistence.xml", level("A"));
             server.route("/dots/x\\..\\..\\b.xml", level("B"));
             return base + "/dots/mappack.xml";
         },
         0,
         [&] {
             EXPECT_EQ(downloadsFile(".._.._persistence/.._2F.._2Fpersistence.xml"), level("A"));
             EXPECT_EQ(downloadsFile(".._.._persistence/b.xml"), level("B"));
         }},
        {"a map named ..", [&] { return base + "/x/.."; }, 1},
        {"absolute pack name and a file address",
         [&] {
             server.route("/abs/mappack.xml", packFile("/etc", {{"p.xml", "file:///etc/passwd"}}));
             return base + "/abs/mappack.xml";
         },
         1, [&] { EXPECT_TRUE(fs::is_directory(roots.userRoot + "/xml/maps/downloads/_etc")); }},
        {"the statistics file's name",
         [&] {
             server.route("/st/mappack.xml", packFile("persistence", {{"persistence.xml", base + "/st/persistence.xml"}}));
             server.route("/st/persistence.xml", level("Stats"));
             return base + "/st/mappack.xml";
         },
         0, [&] { EXPECT_EQ(downloadsFile("persistence/persistence.xml"), level("Stats")); }},
        {"a link planted as the misc folder",
         [&] {
             fs::remove_all(roots.userRoot + "/xml/maps/downloads/misc");
             fs::create_directory_symlink(outside, roots.userRoot + "/xml/maps/downloads/misc");
             server.route("/planted.xml", level("P"));
             return base + "/planted.xml";
         },
         2, [&] { fs::remove(roots.userRoot + "/xml/maps/downloads/misc"); }},
        {"a link planted as the temporary file",
         [&] {
             fs::create_directories(roots.userRoot + "/xml/maps/downloads/temp");
             fs::create_symlink(roots.userRoot + "/xml/persistence/persistence.xml",
                                roots.userRoot + "/xml/maps/downloads/temp/t.xml");
             server.route("/t.xml", level("T"));
             return base + "/t.xml";
         },
         2, [&] { fs::remove(roots.userRoot + "/xml/maps/downloads/temp/t.xml"); }},
        {"a picture that is not a PNG",
         [&] { server.route("/fake.png", level("not a picture")); return base + "/fake.png"; }, 1,
         [&] { EXPECT_EQ(server.requests("/fake.png"), 1); }},
        {"nested too deep",
         [&] {
             std::string deep;
             for (int i = 0; i < 5000; ++i)
                 deep += "<Map>";
             server.route("/deep.xml", deep);
             return base + "/deep.xml";
         },
         1, [&] { EXPECT_EQ(server.requests("/deep.xml"), 1); }},
    };

    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string typed = c.setUp();
        const auto userBefore = snapshot(roots.userRoot);
        const auto outsideBefore = snapshot(outside);
        counted = 0;
        const int32_t carried = d.errors();   // failures count until a batch is cancelled
        ASSERT_TRUE(d.download(typed));
        bool hooked = false;
        ASSERT_TRUE(runUntilEmpty(20000, [&] {
            if (!hooked && d.errors() > carried && c.afterFirstError) {
                hooked = true;
                c.afterFirstError();
            }
        }));
        EXPECT_EQ(counted > 0, c.errors > 0);
        if (c.errors == 2) {
            EXPECT_GT(carried + counted, 10);   // the batch ended itself
            EXPECT_EQ(d.errors(), 0);
        }
        EXPECT_EQ(snapshot(outside), outsideBefore);
        const auto userAfter = snapshot(roots.userRoot);
        for (const auto& [file, hash] : userBefore) {
            if (file == kList || file.rfind("xml/maps/downloads/temp", 0) == 0)
                continue;   // the download list is ours to change; the temporary folder too
            const auto it = userAfter.find(file);
            ASSERT_NE(it, userAfter.end()) << file;
            EXPECT_EQ(it->second, hash) << file;
        }
        for (const auto& [file, hash] : userAfter) {
            if (userBefore.count(file))
                continue;
            const bool allowed = file == kList || file.rfind("xml/maps/downloads/", 0) == 0
                                 || file.rfind("xml/persistence/maps/downloads/", 0) == 0;
            EXPECT_TRUE(allowed) << file;
        }
        if (c.check)
            c.check();
    }
}

} // namespace
