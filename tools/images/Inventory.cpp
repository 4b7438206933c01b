/*
 * Builds the table of image sheets that the generator paints and the inventory test checks. Fixed
 * sheets come from hand-written rectangle lists. Trophy and map-pack sheets are added from XML
 * files read with TinyXML when imageInventory is called. imageInventory calls the sheet builders
 * in a fixed order and appends to one vector, so the returned order follows those calls. Each
 * SheetSpec builds its file path with setFolder, and rect and hasRect look up its rectangles by
 * name.
 */
#include "Inventory.h"

#include <tinyxml.h>

#include <stdexcept>

namespace images {

std::string setFolder(int scale)
{
    // Only scales 1, 2 and 4 are accepted; any other value throws instead of producing a path.
    switch (scale) {
    case 1: return "1024/";
    case 2: return "2048/";
    case 4: return "4096/";
    default: throw std::invalid_argument("asset scale must be 1, 2 or 4");
    }
}

std::string SheetSpec::file(int scale) const
{
    // The set folder goes between prefix and name. For example, prefix "gfx/", name
    // "world/clouds.png" and scale 2 give "gfx/2048/world/clouds.png".
    return prefix + setFolder(scale) + name;
}

const ImageRect& SheetSpec::rect(const std::string& rectName) const
{
    // The search runs in insertion order, so if two rectangles share a name the first one wins. An
    // unknown name throws rather than returning a default rectangle.
    for (const ImageRect& r : rects)
        if (r.name == rectName)
            return r;
    throw std::out_of_range("sheet " + name + " has no rectangle " + rectName);
}

bool SheetSpec::hasRect(const std::string& rectName) const
{
    // Uses the same search as rect, for callers that must not throw when a name is absent.
    for (const ImageRect& r : rects)
        if (r.name == rectName)
            return true;
    return false;
}

const std::vector<CreatureRow>& creatureRows()
{
    // The vector is built on the first call and shared afterwards. Rows 6 and 7 have no kind, so
    // the row numbers jump from 5 to 8.
    static const std::vector<CreatureRow> rows = {
        {"quorble", 0},  {"quorbella", 1}, {"fat", 2},           {"diver", 3},
        {"inverted", 4}, {"pogo", 5},      {"evil", 8},          {"ghost", 9},
        {"wheelquorble", 10}, {"wheelie", 11},
    };
    return rows;
}

namespace {

SheetSpec single(const std::string& prefix, const std::string& name, int w, int h,
                 Painter painter, const std::string& param)
{
    // Makes a sheet with one rectangle named "image" that covers the whole sheet, so a 64 x 64
    // sheet gets image at (0, 0, 64, 64). Callers that need other crops overwrite rects
    // afterwards, as the twitter, back, option and trophy sheets do.
    SheetSpec s;
    s.prefix = prefix;
    s.name = name;
    s.width = w;
    s.height = h;
    s.painter = painter;
    s.param = param;
    s.rects.push_back({"image", 0, 0, w, h, 1});
    return s;
}

// The three tile families of the environment sheet share one layout; the
// moving platform's tiles sit 105 rows lower and the bomb door's 105 columns
// to the right and 3 rows lower.
void addTileFamily(SheetSpec& s, const std::string& family, int dx, int dy)
{
    // Offsets are relative to the family's origin. Pieces are separated by one-pixel gaps: top_a
    // ends at 49 and top_b starts at 50.
    struct Piece { const char* name; int x, y, w, h; };
    static const Piece pieces[] = {
        {"tl", 0, 1, 16, 16},       {"tr", 84, 1, 16, 16},
        {"bl", 0, 84, 16, 16},      {"br", 84, 84, 16, 16},
        {"top_a", 17, 1, 32, 16},   {"top_b", 50, 1, 32, 16},
        {"bottom_a", 17, 84, 32, 16}, {"bottom_b", 50, 84, 32, 16},
        {"left_a", 0, 17, 16, 32},  {"left_b", 0, 50, 16, 32},
        {"right_a", 84, 17, 16, 32}, {"right_b", 84, 50, 16, 32},
        {"interior_0", 17, 17, 32, 32}, {"interior_1", 17, 50, 32, 32},
        {"interior_2", 50, 17, 32, 32}, {"interior_3", 50, 50, 32, 32},
    };
    // Each name is the family plus the piece, and each offset is shifted by (dx, dy). So box_tl
    // lands at (0, 1), movingbox_tl at (0, 106) and bombdoor_tl at (105, 4).
    for (const Piece& p : pieces)
        s.rects.push_back({family + "_" + p.name, p.x + dx, p.y + dy, p.w, p.h, 1});
}

SheetSpec environmentSheet()
{
    SheetSpec s;
    s.prefix = "gfx/";
    s.name = "world/environment.png";
    s.width = 1024;
    s.height = 1024;
    s.painter = Painter::Environment;
    // A sixth value makes a strip read through frameX. For example, accelerator with 4 frames
    // starts frames at x = 511, 544, 577 and 610, and ends at 642.
    s.rects = {
        // Level decorations, by element name.
        {"tree", 265, 234, 55, 96},        {"flower", 216, 8, 84, 78},
        {"arrow_diag", 352, 352, 128, 126}, {"flowers", 419, 81, 77, 52},
        {"arrow_right", 128, 250, 128, 102}, {"mushroom", 344, 83, 64, 74},
        {"arrow_down", 0, 224, 128, 128},  {"mushrooms", 261, 379, 64, 61},
        {"skull", 128, 352, 128, 128},     {"nuclear", 116, 114, 94, 69},
        {"dont", 0, 352, 128, 128},        {"rock", 507, 226, 64, 47},
        {"danger", 480, 352, 128, 128},    {"root", 425, 203, 77, 71},
        {"bone", 126, 193, 74, 55},        {"skull2", 226, 108, 96, 79},
        {"dino", 746, 483, 275, 145},      {"firtree", 329, 240, 85, 94},
        {"dirt", 626, 362, 128, 112},      {"owl", 351, 171, 63, 62},
        {"wall", 20, 21, 64, 64},
        // Arrow signs: "right" shows the ground tiles' corner, any other
        // facing the bomb picture.
        {"sign_right", 1, 1, 32, 32},      {"sign_left", 817, 103, 32, 32},
        // Parallax background.
        {"layer_mid", 513, 687, 510, 191}, {"layer_back", 1, 725, 510, 299},
        {"layer_front", 513, 879, 510, 145}, {"layer_far", 2, 478, 332, 245},
        {"corner", 424, 476, 197, 194},    {"sky", 340, 480, 70, 230},
        // The menu's front hill is the left part of the middle layer.
        {"menu_front_hill", 513, 687, 492, 191},
        // Goal and its exhaust flame.
        {"goal", 864, 1, 128, 252},        {"exhaust", 917, 288, 30, 31},
        // Level objects.
        {"accelerator", 511, 102, 32, 32, 4}, {"trampoline", 817, 354, 44, 32},
        {"nojump", 817, 253, 32, 32, 5},   {"portal", 374, 1, 33, 64, 4},
        {"spike", 750, 67, 64, 32},        {"fire_flame", 511, 1, 32, 64, 4},
        {"fire_nozzle", 817, 83, 32, 16},  {"banban", 511, 69, 32, 32, 4},
        {"shark", 654, 205, 64, 32, 3},    {"herpderp", 639, 239, 58, 32, 3},
        {"greenslime", 817, 319, 32, 32, 5}, {"bomb", 817, 103, 32, 32},
        {"bomb_glow", 817, 135, 32, 32},   {"explosion", 453, 136, 64, 64, 3},
        {"switch", 750, 103, 32, 32, 2},   {"door", 716, 104, 32, 85},
        {"key", 817, 35, 32, 32},          {"lock", 816, 170, 32, 32},
        {"spawner", 647, 1, 100, 100},
        {"airtank", 781, 137, 32, 32},     {"alcohol", 747, 137, 32, 32},
        {"burger", 982, 254, 32, 32},      {"clubmate", 982, 170, 32, 32},
        {"pogostick", 883, 287, 32, 32},   {"salad", 817, 287, 32, 32},
        {"sexup", 850, 287, 32, 32},
        {"water_back", 763, 443, 256, 32}, {"water_front", 763, 408, 256, 32},
        {"watersplash", 491, 274, 64, 64, 5},
    };
    // Tile families are appended after the named list, so rect would find a named entry first if a
    // tile name ever repeated one.
    addTileFamily(s, "box", 0, 0);
    addTileFamily(s, "movingbox", 0, 105);
    addTileFamily(s, "bombdoor", 105, 3);
    return s;
}

SheetSpec cloudSheet()
{
    SheetSpec s;
    s.prefix = "gfx/";
    s.name = "world/clouds.png";
    s.width = 256;
    s.height = 256;
    s.painter = Painter::Clouds;
    s.rects = {
        {"cloud_0", 0, 0, 168, 82},
        {"cloud_1", 0, 82, 165, 92},
        {"cloud_2", 0, 171, 165, 82},
        {"cloud_3", 171, 0, 83, 73},
    };
    return s;
}

SheetSpec creatureSheet()
{
    SheetSpec s;
    s.prefix = "gfx/";
    s.name = "quorbles/quorbles.png";
    s.width = 520;
    s.height = 784;
    s.painter = Painter::Creatures;
    for (const CreatureRow& row : creatureRows()) {
        // Each kind gets a 64-high row at y = 65 * row, so row 11 runs from 715 to 779, inside the
        // 784-high sheet.
        const int y = 65 * row.row;
        const std::string k = row.kind + "_";
        // Poses run left to right with one-pixel gaps. The two walk frames from 33 end at 98 and
        // jump starts at 99. Fall ends at 197 and swim starts at 198. Die's three 64-wide frames
        // from 264 end at 458, inside the 520-wide sheet.
        s.rects.push_back({k + "stand", 0, y, 32, 64, 1});
        s.rects.push_back({k + "walk", 33, y, 32, 64, 2});
        s.rects.push_back({k + "jump", 99, y, 32, 64, 1});
        s.rects.push_back({k + "fall", 132, y, 32, 64, 2});
        s.rects.push_back({k + "swim", 198, y, 32, 64, 2});
        s.rects.push_back({k + "die", 264, y, 64, 64, 3});
    }
    // The records a kind file without animations falls back to.
    s.rects.push_back({"default_walk", 0, 0, 32, 64, 2});
    s.rects.push_back({"default_jump", 32, 0, 32, 64, 1});
    s.rects.push_back({"default_die", 320, 448, 64, 64, 3});
    return s;
}

void addOverlaySheets(std::vector<SheetSpec>& out)
{
    struct Item { const char* name; int w, h; };
    static const Item items[] = {
        {"left", 64, 64},    {"right", 64, 64},       {"up", 64, 64},
        {"arrowleft", 32, 128}, {"arrowright", 32, 128}, {"finger", 64, 64},
        {"play_leftright", 128, 64}, {"play_jump", 48, 49}, {"menu", 315, 202},
    };
    // Each overlay picture gets its own sheet, overlay/<name>.png. The name is also passed as
    // param so the one Overlay painter can tell the pictures apart.
    for (const Item& it : items)
        out.push_back(single("gfx/", std::string("overlay/") + it.name + ".png", it.w, it.h,
                             Painter::Overlay, it.name));
}

void addMenuSheets(std::vector<SheetSpec>& out)
{
    struct Item { const char* name; int w, h; };
    static const Item items[] = {
        {"menubutton", 32, 32}, {"selected", 64, 64},
        {"yes", 64, 64},        {"no", 64, 64},         {"later", 64, 64},
        {"startbutton", 175, 72},
        {"guide", 32, 32},      {"options", 32, 32},    {"archievements", 32, 32},
        {"introbutton", 32, 32}, {"ogg", 32, 20},       {"facebook", 32, 32},
        {"quit", 32, 32},
        {"square", 64, 64},     {"square_free", 64, 64}, {"square_locked", 64, 64},
        {"star_full", 16, 16},  {"star_half", 16, 16},  {"star_full_white", 16, 16},
        {"play", 64, 64},       {"info", 64, 64},       {"exit", 64, 64},
        {"replay", 64, 64},     {"next", 64, 64},       {"add", 64, 64},
        {"background", 480, 320}, {"foreground", 480, 315},
        {"arcade_give_up", 480, 270},
        {"download", 64, 64},   {"eggs", 64, 64},
    };
    for (const Item& it : items)
        out.push_back(single("gfx/", std::string("menu/") + it.name + ".png", it.w, it.h,
                             Painter::Menu, it.name));

    SheetSpec twitter = single("gfx/", "menu/twitter.png", 32, 32, Painter::Menu, "twitter");
    // These sheets start from single but replace its whole-sheet rectangle with two named crops of
    // the same picture, one slightly smaller than the other.
    twitter.rects = {{"button", 0, 0, 32, 32, 1}, {"share", 0, 0, 28, 29, 1}};
    out.push_back(twitter);

    SheetSpec back = single("gfx/", "menu/back.png", 74, 42, Painter::Menu, "back");
    back.rects = {{"button", 0, 0, 74, 42, 1}, {"map_select", 0, 0, 73, 42, 1}};
    out.push_back(back);

    SheetSpec options = single("gfx/", "menu/optionbuttons.png", 640, 64, Painter::Menu,
                               "optionbuttons");
    // Effects and music have two frames, whose second frames start at 256 + 65 = 321 and 384 + 65
    // = 449. Their right-hand neighbours start at 384 and 512, the last column of those frames, so
    // one column is shared each time.
    options.rects = {
        {"accelerometer", 0, 0, 64, 64, 1}, {"touch", 64, 0, 64, 64, 1},
        {"finger", 128, 0, 64, 64, 1},      {"check", 192, 0, 64, 64, 1},
        {"effects", 256, 0, 64, 64, 2},     {"music", 384, 0, 64, 64, 2},
        {"gamepad", 512, 0, 64, 64, 1},     {"keyboard", 576, 0, 64, 64, 1},
    };
    out.push_back(options);

    // The options page's switch between full screen and a window: one frame
    // for each state it shows (the second starts a column after the first ends).
    SheetSpec screenMode = single("gfx/", "menu/screenmode.png", 130, 64, Painter::Menu, "screenmode");
    screenMode.rects = {{"screenmode", 0, 0, 64, 64, 2}};
    out.push_back(screenMode);

    // This sheet lies directly under gfx/ rather than under menu/, yet the Menu painter draws it
    // under the param "bouble".
    out.push_back(single("gfx/", "bouble.png", 256, 128, Painter::Menu, "bouble"));
}

}  // namespace

std::vector<std::string> trophyImageNames(const std::string& trophiesXml)
{
    std::vector<std::string> names;
    // This TinyXML setting is global and stays switched off for every later parse, so whitespace
    // in text is kept as written.
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    // A missing or unreadable file, or one without the expected root element, yields an empty list
    // instead of an error.
    if (!doc.LoadFile(trophiesXml.c_str()))
        return names;
    const TiXmlElement* root = doc.FirstChildElement("QuorbleTrophies");
    if (!root)
        return names;
    for (const TiXmlElement* e = root->FirstChildElement("Trophy"); e;
         e = e->NextSiblingElement("Trophy")) {
        const TiXmlAttribute* a = e->FirstAttribute();
        // Records are filtered by attribute order: only those whose first attribute is "name"
        // count.
        if (!a || std::string(a->Name()) != "name")
            continue;
        std::string image = "trophy.png";
        // The scan starts again at the first attribute. If "image" appears more than once, the
        // last value is kept.
        for (; a; a = a->Next())
            if (std::string(a->Name()) == "image")
                image = a->Value();
        names.push_back(image);
    }
    return names;
}

std::vector<std::string> mapPackPaths(const std::string& listXml)
{
    std::vector<std::string> paths;
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    if (!doc.LoadFile(listXml.c_str()))
        return paths;
    const TiXmlElement* root = doc.FirstChildElement("Mappacks");
    if (!root)
        return paths;
    for (const TiXmlElement* e = root->FirstChildElement("Mappack"); e;
         e = e->NextSiblingElement("Mappack")) {
        const char* path = e->Attribute("path");
        // Records with no path or an empty one are dropped; the rest keep file order.
        if (path && *path)
            paths.push_back(path);
    }
    return paths;
}

std::vector<SheetSpec> imageInventory(const std::string& shippedData)
{
    std::vector<SheetSpec> out;
    // The order of these pushes is the order of the returned vector.
    out.push_back(single("gfx/", "splash_bg.png", 480, 320, Painter::SplashBackground, ""));
    out.push_back(single("gfx/", "splash_fg.png", 480, 320, Painter::SplashForeground, ""));
    out.push_back(creatureSheet());
    out.push_back(environmentSheet());
    out.push_back(cloudSheet());
    addOverlaySheets(out);
    addMenuSheets(out);

    for (int i = 1; i <= 8; ++i) {
        // Builds two-character names by character arithmetic: i = 3 gives '0' + 3 = '3' and the
        // name "03". This only works while i is 9 or less.
        const std::string n = std::string("0") + char('0' + i);
        out.push_back(single("gfx/", "intro/" + n + ".png", 480, 320, Painter::Intro, n));
    }
    out.push_back(single("gfx/", "intro/skip.png", 73, 42, Painter::Intro, "skip"));

    // Every found egg shows the same picture; its path starts at the data root.
    out.push_back(single("gfx/world/egg/", "0.png", 32, 32, Painter::Egg, "0"));

    // Trophy pictures: the level draws (1, 1) 64 x 64, the trophy pages (0, 0).
    // The default image name "trophy.png" gets ".png" appended like any other.
    std::vector<std::string> trophies = {"trophy.png"};
    // An empty argument falls back to the current directory, so "" reads
    // ./xml/entities/trophies.xml.
    const std::string dataDir = shippedData.empty() ? std::string(".") : shippedData;
    for (const std::string& t : trophyImageNames(dataDir + "/xml/entities/trophies.xml")) {
        // The linear check keeps the first occurrence of each name, after the default, so trophies
        // that share a picture produce one sheet.
        bool known = false;
        for (const std::string& have : trophies)
            known = known || have == t;
        if (!known)
            trophies.push_back(t);
    }
    for (const std::string& t : trophies) {
        // The 65 x 65 sheet holds both crops: level at (1, 1) ends at 65, and page at (0, 0) ends
        // at 64.
        SheetSpec s = single("gfx/", "world/trophy/" + t + ".png", 65, 65, Painter::Trophy, t);
        s.rects = {{"level", 1, 1, 64, 64, 1}, {"page", 0, 0, 64, 64, 1}};
        out.push_back(s);
    }

    // Built-in map packs: the set folder goes inside the pack folder.
    int index = 0;
    for (const std::string& path : mapPackPaths(dataDir + "/xml/maps/mappacks_korvane.xml")) {
        // The pack path becomes part of the prefix, so the set folder lands after "xml/" plus the
        // path. index numbers the packs from 0 in list order.
        SheetSpec s = single("xml/" + path, "mappack.png", 150, 150, Painter::MapPack, path);
        s.index = index++;
        out.push_back(s);
    }
    return out;
}

}  // namespace images
