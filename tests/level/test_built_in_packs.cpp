// The built-in packs as shipped: the list names both packs in order, the second
// stays hidden until the first is done, every level is named, scored and set to
// shipped music, and together the levels place every object family, every power-up,
// every creature kind and every trophy at least once, so that a perfect player can
// reach everything.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string dataRoot()
{
    const char* value = std::getenv("QUORBLE_DATA_DIR");
    return value && *value ? value : "data";
}

bool loadXml(TiXmlDocument& doc, const fs::path& path)
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    return doc.LoadFile(path.c_str());
}

std::string attribute(const TiXmlElement* e, const char* name)
{
    const char* value = e ? e->Attribute(name) : nullptr;
    return value ? value : "";
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct PackFile {
    std::string path;   // relative to xml/, as the list gives it
    TiXmlDocument doc;
};

struct LevelFile {
    std::string pack;
    std::string file;
    TiXmlDocument doc;
};

// Every element of a level, at any depth, by name, and the attribute values seen.
struct Census {
    std::map<std::string, int> elements;
    std::set<std::string> kinds;      // creature types, lower-cased as the loader does
    std::set<std::string> trophies;   // trophy names
};

void count(const TiXmlElement* parent, Census& census)
{
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string name = e->Value();
        ++census.elements[name];
        if (name == "Quorble") census.kinds.insert(lower(attribute(e, "type")));
        if (name == "Trophy") census.trophies.insert(attribute(e, "name"));
        count(e, census);
    }
}

class BuiltInPacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        TiXmlDocument list;
        ASSERT_TRUE(loadXml(list, fs::path(dataRoot()) / "xml/maps/mappacks_korvane.xml"));
        const TiXmlElement* root = list.FirstChildElement("Mappacks");
        ASSERT_NE(root, nullptr);
        for (const TiXmlElement* e = root->FirstChildElement("Mappack"); e; e = e->NextSiblingElement("Mappack")) {
            packs.push_back(std::make_unique<PackFile>());
            packs.back()->path = attribute(e, "path");
            ASSERT_TRUE(loadXml(packs.back()->doc, fs::path(dataRoot()) / "xml" / packs.back()->path / "mappack.xml"))
                << packs.back()->path;
        }
        for (const auto& pack : packs) {
            const TiXmlElement* root = pack->doc.FirstChildElement("Mappack");
            ASSERT_NE(root, nullptr) << pack->path;
            for (const TiXmlElement* m = root->FirstChildElement("Map"); m; m = m->NextSiblingElement("Map")) {
                levels.push_back(std::make_unique<LevelFile>());
                levels.back()->pack = pack->path;
                levels.back()->file = attribute(m, "path");
                ASSERT_TRUE(loadXml(levels.back()->doc, fs::path(dataRoot()) / "xml" / pack->path / levels.back()->file))
                    << pack->path << levels.back()->file;
            }
        }
    }

    std::vector<std::unique_ptr<PackFile>> packs;
    std::vector<std::unique_ptr<LevelFile>> levels;
};

TEST_F(BuiltInPacks, TheSecondPackFollowsTheFirstAndWaitsHidden)
{
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0]->path, "./maps/korvane1/");
    EXPECT_EQ(packs[1]->path, "./maps/korvane2/");
    const TiXmlElement* first = packs[0]->doc.FirstChildElement("Mappack");
    const TiXmlElement* second = packs[1]->doc.FirstChildElement("Mappack");
    EXPECT_EQ(attribute(first, "visible"), "1");
    EXPECT_EQ(attribute(second, "visible"), "0") << "revealed once the first pack is finished";
    EXPECT_NE(attribute(second, "name"), attribute(first, "name"));
    int maps = 0;
    for (const TiXmlElement* m = second->FirstChildElement("Map"); m; m = m->NextSiblingElement("Map")) ++maps;
    EXPECT_GE(maps, 10);
}

TEST_F(BuiltInPacks, EveryLevelHasANameReachablePointsAndShippedMusic)
{
    // What a level can bring home at most: its creatures and ten more per spawner,
    // each at the best points of any kind.
    int bestKindPoints = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(dataRoot()) / "xml/quorbles")) {
        TiXmlDocument kind;
        ASSERT_TRUE(loadXml(kind, entry.path()));
        for (const TiXmlElement* a = kind.RootElement()->FirstChildElement("Attributes"); a;
             a = a->NextSiblingElement("Attributes"))
            bestKindPoints = std::max(bestKindPoints, std::atoi(attribute(a, "points").c_str()));
    }
    ASSERT_GT(bestKindPoints, 0);
    std::set<std::string> names;
    for (const auto& level : levels) {
        SCOPED_TRACE(level->pack + level->file);
        const TiXmlElement* map = level->doc.FirstChildElement("Map");
        ASSERT_NE(map, nullptr);
        const std::string name = attribute(map, "name");
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "two levels named " << name;
        Census census;
        count(map, census);
        const int creatures = census.elements["Quorble"] + 10 * census.elements["Spawner"];
        const int needed = std::atoi(attribute(map, "points_needed").c_str());
        EXPECT_GT(needed, 0);
        EXPECT_LE(needed, creatures * bestKindPoints);
        const std::string bgm = attribute(map, "bgm");
        EXPECT_EQ(bgm.rfind("sfx/bgm/game", 0), 0u) << bgm;
        EXPECT_TRUE(fs::exists(fs::path(dataRoot()) / bgm)) << bgm;
    }
}

TEST_F(BuiltInPacks, TogetherTheLevelsPlaceEverythingThereIs)
{
    Census census;
    for (const auto& level : levels) count(level->doc.FirstChildElement("Map"), census);

    // The object families of the level reader, the power-ups among them.
    const std::vector<std::string> families = {
        "Quorble", "DrawableImage", "Box", "Water", "Goal", "Spikes", "Spawner", "Firetrap", "Portal", "BanBan",
        "Shark", "HerpDerp", "Trophy", "Key", "MovingBox", "Lock", "NoJump", "Bomb", "Switch", "GreenSlime", "Door",
        "Accelerator", "Trampoline", "BombDoor", "Tutorial"};
    const std::vector<std::string> powerUps = {"AirTank", "Alcohol", "Burger", "ClubMate", "Pogostick", "Salad",
                                               "SexUp"};
    for (const std::string& name : families) EXPECT_GT(census.elements[name], 0) << "no level places a " << name;
    for (const std::string& name : powerUps) EXPECT_GT(census.elements[name], 0) << "no level places a " << name;

    // Every creature kind shipped, by its file's key.
    int kinds = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(dataRoot()) / "xml/quorbles")) {
        const std::string key = entry.path().stem().string();
        ++kinds;
        EXPECT_EQ(census.kinds.count(key), 1u) << "no level places a " << key;
    }
    EXPECT_GE(kinds, 10);

    // Every trophy of the trophy list.
    TiXmlDocument list;
    ASSERT_TRUE(loadXml(list, fs::path(dataRoot()) / "xml/entities/trophies.xml"));
    int trophies = 0;
    for (const TiXmlElement* t = list.FirstChildElement("QuorbleTrophies")->FirstChildElement("Trophy"); t;
         t = t->NextSiblingElement("Trophy")) {
        ++trophies;
        EXPECT_EQ(census.trophies.count(attribute(t, "name")), 1u) << "no level hides the " << attribute(t, "name");
    }
    EXPECT_GE(trophies, 8);
}

} // namespace
