// The shipped creature kinds, trophy list and guide page: every kind file reads
// under the kind reader's rules with explicit records that fit the creature
// sheet; every kind key and name the game looks up resolves to a file; the
// shipped levels only name kinds, trophies and music that exist.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "level/QuorbleType.h"
#include "platform/Platform.h"
#include "support/platform_env.h"

namespace fs = std::filesystem;

namespace {

// Checks the shipped creature kinds, trophy list, levels and guide page by reading the XML files
// directly under the data root. readKind reads one kind file, reporting each rule it breaks, and
// collects its frame rectangles; readAllKinds applies it to the whole kind folder, and findKey
// looks a kind up by its file key. The frame test compares those rectangles with the creature
// sheet size read from the PNG header. GameReaderTakesEveryExplicitRecord brings up the platform
// over the data root and a fresh user root, so it must call platform::init before building any
// QuorbleType and platform::shutdown afterwards.
std::string dataRoot()
{
    return testsupport::shippedDataRoot();
}

bool loadXml(TiXmlDocument& doc, const fs::path& path)
{
    // The whitespace setting is global to TinyXML, so it is set again before every load instead of
    // relying on whatever an earlier reader left.
    TiXmlBase::SetCondenseWhiteSpace(false);
    return doc.LoadFile(path.c_str());
}

// Text the kind reader takes as a whole number (not just a leading one).
bool isInteger(const char* text)
{
    if (!text || !*text)
        return false;
    // One leading sign is allowed, but a sign alone is rejected by the next check: "+" fails, "-7"
    // passes, and "12a" fails in the digit loop.
    const char* p = (*text == '-' || *text == '+') ? text + 1 : text;
    if (!*p)
        return false;
    for (; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

bool isDouble(const char* text)
{
    double value = 0.0;
    int used = 0;
    // %n stores how many characters the number used, so any trailing text fails the test: "1.5"
    // passes and "1.5x" does not. Null text fails before sscanf is called.
    return text && std::sscanf(text, "%lf%n", &value, &used) == 1 && text[used] == '\0';
}

// Sound slots that carry a file, and the file of each.
std::map<int, std::string> soundSlots()
{
    // Slot numbers map to sound files; a kind naming a slot that is not in this map fails as an
    // empty slot.
    std::map<int, std::string> slots;
    // families[0] serves only the fixed slots 1 to 5 written below; the loop starts at 1 for the
    // other families.
    const char* families[] = {"quorble", "evilquorble", "quorbella", "fatquorble", "invertedquorble"};
    slots[1] = "sfx/quorble1.ogg";
    slots[2] = "sfx/quorble2.ogg";
    slots[3] = "sfx/quorble4.ogg";
    slots[4] = "sfx/quorble_goal.ogg";
    slots[5] = "sfx/die.ogg";
    // Each further family takes four slots starting at 2 + 4f: f = 1 (evilquorble) gives 6 to 9, f
    // = 2 (quorbella) gives 10 to 13, and f = 4 (invertedquorble) gives 18 to 21. That leaves 0
    // and 22 to 29 empty.
    for (int f = 1; f < 5; ++f) {
        const std::string base = std::string("sfx/") + families[f];
        slots[2 + 4 * f] = base + "1.ogg";
        slots[3 + 4 * f] = base + "2.ogg";
        slots[4 + 4 * f] = base + "4.ogg";
        slots[5 + 4 * f] = base + "_goal.ogg";
    }
    slots[30] = "sfx/ghostquorble1.ogg";
    slots[31] = "sfx/ghostquorble2.ogg";
    slots[32] = "sfx/ghostquorble4.ogg";
    slots[33] = "sfx/ghostquorble_goal.ogg";
    return slots;
}

struct Rect {
    int x, y, w, h;
    bool overlaps(const Rect& o) const
    {
        // Edges are half-open, so rectangles that only meet do not overlap: x 0 with width 32 and
        // x 32 are apart.
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

struct Kind {
    std::string key;
    std::string name;
    std::vector<Rect> frames;  // every frame rectangle of every record
};

// The game-reader test pairs kind.animations[i] with kRecords[i], so this order is the one that
// test expects from QuorbleType.
const char* const kRecords[] = {"Stand", "Walk", "Jump", "Die", "Fall", "Swim"};

// Reads one kind file, reporting every rule it breaks.
Kind readKind(const fs::path& path)
{
    Kind kind;
    kind.key = path.filename().string();
    // Drops the ".xml" extension, so "pogo.xml" gives the key "pogo".
    kind.key.resize(kind.key.size() - 4);
    // Every failure reported below carries the file path.
    SCOPED_TRACE(path.string());

    TiXmlDocument doc;
    if (!loadXml(doc, path)) {
        ADD_FAILURE() << "does not parse: " << doc.ErrorDesc();
        // On each fatal problem a partial kind is returned, so the caller keeps checking the other
        // files.
        return kind;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root || std::string(root->Value()) != "Quorble" || !root->Attribute("name")) {
        ADD_FAILURE() << "root must be Quorble with a name";
        return kind;
    }
    kind.name = root->Attribute("name");

    const TiXmlElement* attributes = root->FirstChildElement("Attributes");
    if (!attributes) {
        ADD_FAILURE() << "no Attributes";
    } else {
        for (const char* a : {"move_speed", "jump_height", "fall_speed"})
            EXPECT_TRUE(isDouble(attributes->Attribute(a))) << a;
        for (const char* a : {"points", "water_collision", "unlimited_breath", "auto_jump",
                              "walks_on_wall", "walks_trough_wall", "resistant_to_spikes"})
            EXPECT_TRUE(isInteger(attributes->Attribute(a))) << a;
        const char* water = attributes->Attribute("water_collision");
        if (isInteger(water)) {
            // Only 0 to 3 are accepted for water_collision.
            EXPECT_TRUE(std::atoi(water) >= 0 && std::atoi(water) <= 3) << "water_collision " << water;
        }
    }

    const TiXmlElement* box = root->FirstChildElement("CollisionBox");
    if (!box) {
        ADD_FAILURE() << "no CollisionBox";
    } else {
        for (const char* a : {"width", "height", "xoffset", "yoffset"})
            EXPECT_TRUE(isInteger(box->Attribute(a))) << a;
        // A missing attribute is read as "0", so the check fails instead of passing null to atoi.
        EXPECT_GT(std::atoi(box->Attribute("width") ? box->Attribute("width") : "0"), 0);
        EXPECT_GT(std::atoi(box->Attribute("height") ? box->Attribute("height") : "0"), 0);
    }

    const TiXmlElement* sounds = root->FirstChildElement("Sounds");
    const std::map<int, std::string> slots = soundSlots();
    if (!sounds) {
        ADD_FAILURE() << "no Sounds";
    } else {
        for (const char* a : {"jump1", "jump2", "jump4", "goal", "die"}) {
            const char* text = sounds->Attribute(a);
            if (!isInteger(text)) {
                ADD_FAILURE() << "sound " << a << " is not a slot number";
                continue;
            }
            const auto slot = slots.find(std::atoi(text));
            if (slot == slots.end()) {
                ADD_FAILURE() << "sound " << a << " names empty slot " << text;
                continue;
            }
            // The slot's file must exist under the data root, not just be listed.
            EXPECT_TRUE(fs::exists(fs::path(dataRoot()) / slot->second)) << slot->second;
        }
    }

    const TiXmlElement* animations = root->FirstChildElement("Animations");
    if (!animations) {
        ADD_FAILURE() << "no Animations";
        return kind;
    }
    std::map<std::string, int> seen;
    for (const TiXmlElement* rec = animations->FirstChildElement(); rec; rec = rec->NextSiblingElement()) {
        const std::string recName = rec->Value();
        // Counts each record name, so a duplicate or foreign record shows up in the checks after
        // the loop.
        ++seen[recName];
        bool complete = true;
        for (const char* a : {"frames", "x_offset", "y_offset", "width", "height"}) {
            if (!isInteger(rec->Attribute(a))) {
                ADD_FAILURE() << recName << " lacks a whole-number " << a;
                complete = false;
            }
        }
        // A record missing any value adds no frames, but the other records are still read.
        if (!complete)
            continue;
        const int frames = std::atoi(rec->Attribute("frames"));
        const Rect first{std::atoi(rec->Attribute("x_offset")), std::atoi(rec->Attribute("y_offset")),
                         std::atoi(rec->Attribute("width")), std::atoi(rec->Attribute("height"))};
        EXPECT_GE(frames, 1) << recName;
        EXPECT_TRUE(first.w > 0 && first.h > 0) << recName;
        // Frames sit side by side with a 1-px gap.
        for (int i = 0; i < frames; ++i)
            kind.frames.push_back({first.x + i * (first.w + 1), first.y, first.w, first.h});
    }
    // operator[] inserts any missing record with count 0, so each of the six names is present in
    // seen after this loop.
    for (const char* r : kRecords)
        EXPECT_EQ(seen[r], 1) << "record " << r;
    // Because the six names are now all in seen, its size grows past six only when some other
    // record name appears.
    EXPECT_EQ(seen.size(), std::size(kRecords)) << "a record with another name overwrites Stand";
    return kind;
}

std::vector<Kind> readAllKinds()
{
    std::vector<Kind> kinds;
    const fs::path folder = fs::path(dataRoot()) / "xml/quorbles";
    // Every entry is read as a kind, whatever its type or extension, as the game does.
    for (const auto& entry : fs::directory_iterator(folder))
        kinds.push_back(readKind(entry.path()));
    // Directory order is unspecified; sorting by key keeps failure order and findKey results the
    // same from run to run.
    std::sort(kinds.begin(), kinds.end(), [](const Kind& a, const Kind& b) { return a.key < b.key; });
    return kinds;
}

const Kind* findKey(const std::vector<Kind>& kinds, const std::string& key)
{
    for (const Kind& k : kinds) {
        if (k.key == key)
            return &k;
    }
    // Null when no file carries the key; the search is linear and stops at the first match.
    return nullptr;
}

TEST(KindFiles, EveryFileReadsWithExplicitRecords)
{
    const fs::path folder = fs::path(dataRoot()) / "xml/quorbles";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        // The game reads every entry as a kind, so nothing else may live here.
        EXPECT_TRUE(entry.is_regular_file()) << file;
        EXPECT_EQ(entry.path().extension(), ".xml") << file;
        // Levels look kinds up lower-cased.
        std::string lower = file;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(file, lower) << "a kind file name with capitals is never found by a level";
    }
    // Reading all kinds here also reports every rule a kind file breaks, with at least ten kinds
    // required.
    EXPECT_GE(readAllKinds().size(), 10u);
}

TEST(KindFiles, KeysAndNamesTheGameUsesResolve)
{
    const std::vector<Kind> kinds = readAllKinds();
    // Keys looked up by levels, power-ups and the menu scene, and names tested
    // by power-ups, the fire trap and the trampoline.
    for (const char* key : {"quorble", "quorbella", "fat", "diver", "inverted", "pogo", "evil",
                            "ghost", "wheelquorble", "wheelie"}) {
        const Kind* kind = findKey(kinds, key);
        ASSERT_NE(kind, nullptr) << "no file xml/quorbles/" << key << ".xml";
        // Power-ups decide by name and the spawner looks its new creatures up
        // by the toucher's name, so every kind's name must be its own key.
        EXPECT_EQ(kind->name, key);
    }
    // Every kind's name must also be the key of some file, because creatures are looked up by
    // name.
    for (const Kind& kind : kinds)
        EXPECT_NE(findKey(kinds, kind.name), nullptr) << kind.key << " has a name no file carries";
}

// Width and height of a PNG file from its header; (0, 0) when unreadable.
std::pair<int, int> pngSize(const fs::path& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {0, 0};
    unsigned char h[24] = {};
    // Bytes 1 to 3 of a PNG signature spell "PNG"; a shorter or different file gives (0, 0).
    const bool ok = std::fread(h, 1, sizeof h, f) == sizeof h && h[1] == 'P' && h[2] == 'N' && h[3] == 'G';
    std::fclose(f);
    if (!ok)
        return {0, 0};
    // The IHDR chunk follows the 8-byte signature and its 8-byte chunk header, so width is the
    // big-endian word at byte 16 and height the one at byte 20.
    auto be32 = [&h](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be32(16), be32(20)};
}

TEST(KindFiles, FramesFitTheSheetWithoutSharingPixels)
{
    const std::vector<Kind> kinds = readAllKinds();
    // The generated creature sheet of the 1024 set (the larger sets are scaled
    // copies), and the default kind's death frames, with which a creature of an
    // unknown kind dies.
    const auto [sheetW, sheetH] = pngSize(fs::path(dataRoot()) / "gfx/1024/quorbles/quorbles.png");
    ASSERT_GT(sheetW, 0) << "no creature sheet in the data root";
    for (const char* set : {"2048", "4096"}) {
        // The set name over 1024 gives the scale: "2048" gives 2 and "4096" gives 4. The larger
        // sheets may be bigger than the scaled size, but not smaller.
        const int scale = std::atoi(set) / 1024;
        const auto size = pngSize(fs::path(dataRoot()) / "gfx" / set / "quorbles/quorbles.png");
        EXPECT_TRUE(size.first >= sheetW * scale && size.second >= sheetH * scale) << set;
    }
    const Rect sheet{0, 0, sheetW, sheetH};
    // Three 64-wide death frames with 1-px gaps span 3 * 65 - 1 = 194 pixels, x 320 to 513. No
    // kind's frame, its own Die included, may touch them.
    const Rect defaultDeath{320, 448, 3 * 65 - 1, 64};
    for (size_t a = 0; a < kinds.size(); ++a) {
        for (const Rect& r : kinds[a].frames) {
            // The bounds check uses the 1024 sheet, since frame offsets are in that set's pixels.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= sheet.w && r.y + r.h <= sheet.h)
                << kinds[a].key << " frame at " << r.x << "," << r.y << " leaves the sheet";
            EXPECT_FALSE(r.overlaps(defaultDeath)) << kinds[a].key << " frame at " << r.x << "," << r.y;
        }
        // Frames within one kind must not overlap either, or one animation would show part of
        // another.
        for (size_t i = 0; i < kinds[a].frames.size(); ++i) {
            for (size_t j = i + 1; j < kinds[a].frames.size(); ++j)
                EXPECT_FALSE(kinds[a].frames[i].overlaps(kinds[a].frames[j])) << kinds[a].key;
        }
        for (size_t b = a + 1; b < kinds.size(); ++b) {
            bool shared = false;
            for (const Rect& r : kinds[a].frames) {
                for (const Rect& o : kinds[b].frames)
                    shared = shared || r.overlaps(o);
            }
            EXPECT_FALSE(shared) << kinds[a].key << " and " << kinds[b].key << " share pixels";
        }
    }
}

// The game's own kind reader, on the built data root (with an empty user root
// so no player file can stand in for a shipped one), gives each kind its name,
// records and sounds rather than the defaults.
TEST(KindFiles, GameReaderTakesEveryExplicitRecord)
{
    std::string pattern = (fs::temp_directory_path() / "quorble-user-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name, which is
    // removed at the end.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    platform::Options options;
    options.dataRoot = dataRoot();
    options.userRoot = pattern;
    // The virtual clock is enabled here, as in the shared test platform.
    options.virtualClock = true;
    platform::init(options);

    const fs::path folder = fs::path(dataRoot()) / "xml/quorbles";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        const QuorbleType kind("xml/quorbles/" + file);
        // The name the game reads must equal the file stem, as in KeysAndNamesTheGameUsesResolve.
        EXPECT_EQ(kind.name + ".xml", file);

        TiXmlDocument doc;
        ASSERT_TRUE(loadXml(doc, entry.path()));
        const TiXmlElement* root = doc.RootElement();
        const TiXmlElement* sounds = root->FirstChildElement("Sounds");
        ASSERT_NE(sounds, nullptr);
        // Slot numbers are compared as read, not resolved to files; readKind already checked the
        // files.
        EXPECT_EQ(kind.soundJump1, std::atoi(sounds->Attribute("jump1")));
        EXPECT_EQ(kind.soundJump2, std::atoi(sounds->Attribute("jump2")));
        EXPECT_EQ(kind.soundJump4, std::atoi(sounds->Attribute("jump4")));
        EXPECT_EQ(kind.soundGoal, std::atoi(sounds->Attribute("goal")));
        EXPECT_EQ(kind.soundDie, std::atoi(sounds->Attribute("die")));
        const TiXmlElement* animations = root->FirstChildElement("Animations");
        ASSERT_NE(animations, nullptr);
        // The six records are found by name in the file, whatever their order there, and compared
        // with the reader's array in kRecords order.
        for (int i = 0; i < 6; ++i) {
            const TiXmlElement* rec = animations->FirstChildElement(kRecords[i]);
            ASSERT_NE(rec, nullptr) << kRecords[i];
            const QuorbleAnimation& a = kind.animations[static_cast<size_t>(i)];
            EXPECT_EQ(a.frames, std::atoi(rec->Attribute("frames"))) << kRecords[i];
            EXPECT_EQ(a.x, std::atoi(rec->Attribute("x_offset"))) << kRecords[i];
            EXPECT_EQ(a.y, std::atoi(rec->Attribute("y_offset"))) << kRecords[i];
            EXPECT_EQ(a.width, std::atoi(rec->Attribute("width"))) << kRecords[i];
            EXPECT_EQ(a.height, std::atoi(rec->Attribute("height"))) << kRecords[i];
        }
    }
    // The kinds that matter for play keep the abilities their power-ups promise.
    EXPECT_EQ(QuorbleType("xml/quorbles/diver.xml").waterCollision, QuorbleType::WaterSwims);
    EXPECT_TRUE(QuorbleType("xml/quorbles/diver.xml").unlimitedBreath);
    EXPECT_TRUE(QuorbleType("xml/quorbles/pogo.xml").autoJump);
    EXPECT_LT(QuorbleType("xml/quorbles/inverted.xml").moveSpeed, 0.0);
    EXPECT_TRUE(QuorbleType("xml/quorbles/ghost.xml").walksThroughWall);

    // Shutdown comes only after every QuorbleType has been built, and the temporary user root is
    // removed quietly even if removal fails.
    platform::shutdown();
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

struct TrophyRecord {
    std::string name, description, image;
};

std::vector<TrophyRecord> readTrophies()
{
    std::vector<TrophyRecord> list;
    TiXmlDocument doc;
    const fs::path path = fs::path(dataRoot()) / "xml/entities/trophies.xml";
    if (!loadXml(doc, path)) {
        ADD_FAILURE() << path << " does not parse";
        return list;
    }
    const TiXmlElement* root = doc.FirstChildElement("QuorbleTrophies");
    if (!root) {
        ADD_FAILURE() << "no QuorbleTrophies";
        return list;
    }
    for (const TiXmlElement* t = root->FirstChildElement("Trophy"); t; t = t->NextSiblingElement("Trophy")) {
        const TiXmlAttribute* first = t->FirstAttribute();
        // The reader skips a record whose first attribute is not its name.
        EXPECT_TRUE(first && std::string(first->Name()) == "name") << "a Trophy without name first";
        if (!first || std::string(first->Name()) != "name")
            continue;
        // Description and image come back empty when absent, and the trophy test then reports
        // them.
        list.push_back({first->Value(), t->Attribute("description") ? t->Attribute("description") : "",
                        t->Attribute("image") ? t->Attribute("image") : ""});
    }
    return list;
}

TEST(TrophyFile, HasTheErrorTrophyAndCompleteRecords)
{
    const std::vector<TrophyRecord> trophies = readTrophies();
    ASSERT_GE(trophies.size(), 5u);
    std::set<std::string> names;
    for (const TrophyRecord& t : trophies) {
        // insert reports false on a repeat, which flags a duplicate name.
        EXPECT_TRUE(names.insert(t.name).second) << "duplicate " << t.name;
        EXPECT_FALSE(t.description.empty()) << t.name;
        // The picture file is the image name plus ".png".
        EXPECT_FALSE(t.image.empty()) << t.name;
        // The image must not already end in ".png", since the picture path appends it: "gold"
        // gives "gold.png", but "gold.png" would give "gold.png.png".
        EXPECT_FALSE(t.image.size() >= 4 && t.image.compare(t.image.size() - 4, 4, ".png") == 0) << t.name;
        EXPECT_TRUE(fs::exists(fs::path(dataRoot()) / "gfx/1024/world/trophy" / (t.image + ".png")))
            << "no picture for " << t.name;
    }
    // Exactly one record must be named "Error Trophy".
    EXPECT_EQ(names.count("Error Trophy"), 1u);
}

// Every element of the given name anywhere below `node`.
void collect(const TiXmlNode* node, const std::string& name, std::vector<const TiXmlElement*>& out)
{
    // Descends depth-first, so elements nested at any depth are collected, in document order.
    for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (name == e->Value())
            out.push_back(e);
        collect(e, name, out);
    }
}

TEST(ShippedLevels, NameOnlyKindsTrophiesAndMusicThatExist)
{
    const std::vector<Kind> kinds = readAllKinds();
    std::set<std::string> trophyNames;
    for (const TrophyRecord& t : readTrophies())
        trophyNames.insert(t.name);

    const fs::path xml = fs::path(dataRoot()) / "xml";
    ASSERT_TRUE(fs::is_directory(xml));
    int levels = 0;
    // Any XML file under xml whose root is Map counts as a level, wherever it sits. Files that do
    // not parse are skipped silently here.
    for (const auto& entry : fs::recursive_directory_iterator(xml)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        TiXmlDocument doc;
        if (!loadXml(doc, entry.path()))
            continue;
        const TiXmlElement* map = doc.FirstChildElement("Map");
        if (!map)
            continue;
        ++levels;
        SCOPED_TRACE(entry.path().string());
        std::vector<const TiXmlElement*> found;
        collect(map, "Quorble", found);
        for (const TiXmlElement* q : found) {
            const char* type = q->Attribute("type");
            ASSERT_NE(type, nullptr) << "a creature without a type gets the default kind";
            std::string key = type;
            // Lower-casing the type matches the lowercase file keys, so "Quorbella" resolves to
            // quorbella.xml.
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_NE(findKey(kinds, key), nullptr) << "unknown kind " << type;
        }
        found.clear();
        collect(map, "Trophy", found);
        for (const TiXmlElement* t : found) {
            const char* name = t->Attribute("name");
            EXPECT_TRUE(name && trophyNames.count(name)) << "unknown trophy " << (name ? name : "");
        }
        const char* bgm = map->Attribute("bgm");
        // A missing or empty bgm falls back to sfx/bgm/game1.ogg, which then must exist too.
        const std::string music = bgm && *bgm ? bgm : "sfx/bgm/game1.ogg";
        EXPECT_TRUE(fs::exists(fs::path(dataRoot()) / music)) << music;
    }
    // The skip comes after the loop, so it fires only when no level was found at all; any failure
    // recorded above still counts.
    if (levels == 0)
        GTEST_SKIP() << "no level files in the data root yet";
}

TEST(GuidePage, ExplainsTheKeyboardControls)
{
    const fs::path page = fs::path(dataRoot()) / "webviewcontent/guide.html";
    FILE* f = std::fopen(page.c_str(), "rb");
    ASSERT_NE(f, nullptr) << page;
    std::string text;
    char buf[4096];
    // Reads the whole page in 4 KiB pieces until fread returns 0.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    // The search is case-sensitive, so "Space" and "jump" must appear with exactly that
    // capitalisation.
    for (const char* word : {"<html", "</html>", "Space", "Escape", "jump", "touch"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

}  // namespace
