// The list of every image sheet the game loads: where each file lives, how
// large it is and which rectangles of it are drawn. The generator paints from
// this table and the inventory test checks the written files against it.
#pragma once

#include <string>
#include <vector>

namespace images {

// One picture or animation strip inside a sheet, in pixels of the 1024 set.
// Frame i of a strip starts at x + i * (w + 1): frames lie side by side with
// a one-pixel gap.
struct ImageRect {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int frames = 1;

    int frameX(int i) const { return x + i * (w + 1); }
    // Right edge (exclusive) of the last frame.
    int right() const { return frameX(frames - 1) + w; }
    int bottom() const { return y + h; }
};

// Which drawing code paints a sheet.
enum class Painter {
    SplashBackground,
    SplashForeground,
    Environment,
    Clouds,
    Creatures,
    Trophy,
    Egg,
    MapPack,
    Overlay,   // head-up images and the overlay backdrop; `param` names the picture
    Menu,      // menu buttons and pictures; `param` names the picture
    Intro,     // intro slides "01".."08" and "skip"; `param` names the picture
};

struct SheetSpec {
    std::string prefix;   // folder before the asset-set folder, e.g. "gfx/"
    std::string name;     // path after the asset-set folder, e.g. "world/clouds.png"
    int width = 0;        // size in pixels of the 1024 set
    int height = 0;
    Painter painter = Painter::Menu;
    std::string param;    // picture name for painters that draw several sheets
    int index = 0;        // running number for sheets of one family (map packs)
    std::vector<ImageRect> rects;

    // File path relative to the data root for an asset scale of 1, 2 or 4.
    std::string file(int scale) const;
    // The named rectangle; throws std::out_of_range when there is none.
    const ImageRect& rect(const std::string& rectName) const;
    bool hasRect(const std::string& rectName) const;
};

// The asset-set folder for a scale: "1024/", "2048/" or "4096/".
std::string setFolder(int scale);
inline constexpr int kScales[3] = {1, 2, 4};

// Creature kinds in the creature sheet: kind file name and its row. Row k
// starts at y = 65 * k; rows 6 and 7 hold the default death frames.
struct CreatureRow {
    std::string kind;
    int row;
};
const std::vector<CreatureRow>& creatureRows();

// Every sheet. `shippedData` is the folder of shipped data (the repository's
// data/ or a data root holding a copy of it); the trophy pictures follow
// xml/entities/trophies.xml and the map-pack pictures the built-in pack list
// xml/maps/mappacks_korvane.xml found there. Missing files add nothing.
std::vector<SheetSpec> imageInventory(const std::string& shippedData);

// Picture names (the "image" values) of the trophy definitions, in file
// order, as the game reads them: records whose first attribute is not "name"
// are skipped and a record without "image" uses "trophy.png".
std::vector<std::string> trophyImageNames(const std::string& trophiesXml);

// Pack folders (relative to xml/, ending in "/") of a pack list file.
std::vector<std::string> mapPackPaths(const std::string& listXml);

}  // namespace images
