// The menu frame and its pages: grid and list navigation, preselection walks,
// the back key on every page, map squares and their stars, and the scroll
// thresholds of the list pages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/InputManager.h"
#include "core/LayoutProbe.h"
#include "core/UIBox.h"
#include "game/Game.h"
#include "platform/s3ePointer.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/MapSelectPage.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "screens/MenuState.h"
#include "support/DrawingSetup.h"
#include "support/MenuRun.h"
#include "support/WidgetGame.h"

namespace {

// A game with `packs` built-in packs of `maps` maps each, in the menu.
class MenuTest : public ::testing::Test {
protected:
    // Writes `packs` pack folders under xml/maps, each with a mappack.xml listing `maps` map
    // files, then the pack list naming every folder. Each map has difficulty 3 and an empty
    // Quorbles element. With packs 0, only an empty list is written.
    void writePacks(int packs, int maps)
    {
        std::string list = "<?xml version=\"1.0\" ?>\n<Mappacks>\n";
        for (int p = 0; p < packs; ++p) {
            const std::string folder = "maps/pack" + std::to_string(p) + "/";
            list += "<Mappack path=\"./" + folder + "\" />\n";
            std::string pack = "<?xml version=\"1.0\" ?>\n<Mappack name=\"Pack " + std::to_string(p) + "\">\n";
            for (int m = 0; m < maps; ++m) {
                const std::string file = "map" + std::to_string(m) + ".xml";
                pack += "<Map path=\"" + file + "\" />\n";
                wg.roots.writeData("xml/" + folder + file, "<?xml version=\"1.0\" ?>\n<Map name=\"m" + std::to_string(m)
                                                                + "\" difficulty=\"3\"><Quorbles /></Map>\n");
            }
            wg.roots.writeData("xml/" + folder + "mappack.xml", pack + "</Mappack>\n");
        }
        wg.roots.writeData("xml/maps/mappacks_korvane.xml", list + "</Mappacks>\n");
    }

    // A player past the first start. Packs and menu settings must be written before this.
    Menu& enterMenu()
    {
        wg.addProgress();
        menurun::treatAsFirstStart(*wg.progress, false);   // no "Start here" bubble unless a test asks for it
        // Every pack is made visible, so the pack page lists all of them whatever the progress
        // says.
        for (auto& pack : packs())
            pack->visible = true;
        // The menu is entered through a state change and then fetched as the menu now shown.
        wg.game->changeState(std::make_unique<MenuState>(wg.game->screenContext()));
        return *menurun::shownMenu();
    }

    // The first pack's map page with maps maps, held still (no automatic scroll).
    Menu& enterMapSelect(int maps)
    {
        writePacks(1, maps);
        Menu& menu = enterMenu();
        firstPackMaps();
        wg.game->play.choosePack(packs().front().get());
        menu.switchMenu(MenuPage::MapSelect);
        // Switching to a page turns auto scroll on, as the preselection test checks, so it is
        // turned off after the switch; a moving page would shift the offsets the drag tests
        // measure.
        menu.pageScroll().autoScroll = false;
        return menu;
    }

    std::vector<std::unique_ptr<MapPack>>& packs() { return wg.progress->mapPacks.packs; }

    // Maps of the first pack, all visible and unlocked unless changed.
    std::vector<std::unique_ptr<MapData>>& firstPackMaps()
    {
        // The flags are set on the loaded MapData objects that the map page reads when it is
        // built.
        auto& maps = packs().front()->loadMaps(false);
        for (auto& map : maps) {
            map->visible = true;
            map->unlocked = true;
        }
        return maps;
    }

    WidgetGame wg;
};

// A grid position as column and row, with equality and printing so EXPECT_EQ can compare and
// report it.
struct Cell {
    int column, row;
    bool operator==(const Cell&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Cell& c) { return out << "(" << c.column << ", " << c.row << ")"; }

TEST_F(MenuTest, GridMovesOverTheMainPageSkipEmptyCellsAndColumns)
{
    const struct {
        const char* name;
        const char* settings;   // extra attributes of the "menu" section
        Cell from;
        void (Menu::*move)();
        Cell to;
    } cases[] = {
        {"right from start reaches share", "", {4, 4}, &Menu::gridRight, {9, 4}},
        {"left from start reaches guide", "", {4, 4}, &Menu::gridLeft, {2, 5}},
        {"right from the last column wraps to column 0 and on", "", {9, 4}, &Menu::gridRight, {2, 5}},
        {"down from trophies without the intro wraps to guide", "enable_intro=\"0\"", {2, 7}, &Menu::gridDown, {2, 5}},
        {"down from trophies with the intro", "", {2, 7}, &Menu::gridDown, {2, 9}},
        {"up from guide wraps up the column to intro", "", {2, 5}, &Menu::gridUp, {2, 9}},
        {"up from Ogg wraps up its column to quit", "enable_facebook=\"0\" enable_twitter=\"0\"", {9, 1},
         &Menu::gridUp, {9, 5}},
        {"down from share reaches quit", "", {9, 4}, &Menu::gridDown, {9, 5}},
        {"down from quit wraps to Ogg", "", {9, 5}, &Menu::gridDown, {9, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own menu settings and enters the menu afresh, so the settings and
        // focus of earlier cases don't carry over.
        wg.roots.writeData("xq_persistence/menu.xml", std::string("<Persistence ") + c.settings + " />");
        Menu& menu = enterMenu();
        ASSERT_TRUE(menu.gridMode());
        // The start cell must hold a button before it is focused, or the move would start from an
        // empty cell.
        ASSERT_NE(menu.gridCell(c.from.column, c.from.row), nullptr);
        menu.focusGridCell(c.from.column, c.from.row);
        (menu.*c.move)();
        EXPECT_EQ((Cell{menu.gridColumn(), menu.gridRow()}), c.to);
        Button* focused = menu.focusedButton();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->selected);
        // A move that lands where it started has no old focus to check.
        if (!(c.from == c.to)) {
            EXPECT_FALSE(menu.gridCell(c.from.column, c.from.row)->selected) << "the old focus is deselected";
        }
    }
}

TEST_F(MenuTest, AGridWithoutButtonsKeepsItsFocusInsteadOfSearchingForever)
{
    Menu& menu = enterMenu();
    // resetGrid leaves the grid without buttons and useGrid puts the menu in grid mode with it.
    // Each move must come back to (0, 0) rather than search the empty cells forever.
    menu.resetGrid();
    menu.useGrid();
    for (void (Menu::*move)() : {&Menu::gridRight, &Menu::gridLeft, &Menu::gridUp, &Menu::gridDown}) {
        (menu.*move)();
        EXPECT_EQ((Cell{menu.gridColumn(), menu.gridRow()}), (Cell{0, 0}));
    }
    EXPECT_EQ(menu.focusedButton(), nullptr);
}

TEST_F(MenuTest, TheMainPageHasItsButtonsInTableOrderAndTheSettingsSwitchThemOff)
{
    const struct {
        const char* settings;
        size_t buttons;
        size_t texts;
    } cases[] = {
        {"", 9, 2},
        {"enable_guide=\"0\" enable_ogg=\"0\" enable_progress=\"0\"", 7, 1},
        // The quit button has no switch: a player with only a mouse needs it.
        {"enable_options=\"0\" enable_trophys=\"0\" enable_intro=\"0\" enable_facebook=\"0\" enable_twitter=\"0\"", 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The settings file is written before enterMenu builds the page from it.
        wg.roots.writeData("xq_persistence/menu.xml", std::string("<Persistence ") + c.settings + " />");
        Menu& menu = enterMenu();
        EXPECT_EQ(menu.page()->buttons.size(), c.buttons);
        EXPECT_EQ(menu.texts().size(), c.texts);
        EXPECT_EQ(menu.selectedIndex(), 0) << "the start button is selected";
        EXPECT_EQ(menu.backButton(), nullptr) << "the main page has no back button";
        const Button& start = *menu.page()->buttons.front();
        // The start button sits at x 151, y 130 (320 / 2 − 30), whichever other buttons are
        // switched off.
        EXPECT_EQ(start.position.x, 151);
        EXPECT_EQ(start.position.y, 320 / 2 - 30);
    }
}

TEST_F(MenuTest, PreselectionWalksOverCompletedPacksAndMaps)
{
    writePacks(3, 5);
    Menu& menu = enterMenu();
    const struct {
        const char* name;
        std::vector<int> packPercents;
        int selected;
    } packCases[] = {
        {"none completed", {0, 10000, 10000}, 0},
        {"first two completed", {10000, 10000, 5000}, 2},
        {"all completed: the last", {10000, 10000, 10000}, 2},
        {"almost complete counts as open", {9999, 10000, 10000}, 0},
    };
    for (const auto& c : packCases) {
        SCOPED_TRACE(c.name);
        for (size_t p = 0; p < packs().size(); ++p) {
            // With totalMaps 10000, finishedMaps reads in hundredths of a percent; 9999 of 10000
            // is not complete, so the first pack is still the one chosen.
            packs()[p]->totalMaps = 10000;
            packs()[p]->finishedMaps = c.packPercents[p];
        }
        // Switching again rebuilds the page, so each case's numbers decide its own preselection.
        menu.switchMenu(MenuPage::MapPack);
        EXPECT_EQ(menu.selectedIndex(), c.selected);
        EXPECT_TRUE(menu.pageScroll().autoScroll);
    }

    // All five maps are visible and unlocked, so each one gets a square and the selected index
    // equals the map's index.
    auto& maps = firstPackMaps();
    wg.game->play.choosePack(packs().front().get());
    const struct {
        const char* name;
        std::vector<bool> completed;
        int selected;
    } mapCases[] = {
        {"none completed", {false, true, true, true, true}, 0},
        {"first two completed", {true, true, false, true, false}, 2},
        {"all completed: the last", {true, true, true, true, true}, 4},
    };
    for (const auto& c : mapCases) {
        SCOPED_TRACE(c.name);
        for (size_t m = 0; m < maps.size(); ++m)
            maps[m]->completed = c.completed[m];
        menu.switchMenu(MenuPage::MapSelect);
        EXPECT_EQ(menu.selectedIndex(), c.selected);
        ASSERT_NE(menu.selectedButton(), nullptr);
        EXPECT_TRUE(menu.selectedButton()->selected);
    }
}

TEST_F(MenuTest, AnEmptyPackListShowsOnlyTheDownloadAndBackButtons)
{
    Menu& menu = enterMenu();
    menu.switchMenu(MenuPage::MapPack);
    // With no packs written, the only list button is the download one, since the pack list ends
    // with it.
    ASSERT_EQ(menu.page()->buttons.size(), 1u) << "the download button";
    EXPECT_EQ(menu.selectedIndex(), 0);
    ASSERT_NE(menu.backButton(), nullptr);
    // Pad A is pressed and ticked; update then presses the selected download button, which opens
    // the download page.
    wg.pad.values[PadA] = 1.0;
    wg.tick();
    menu.update();
    EXPECT_EQ(menu.pageId(), MenuPage::DownloadMaps);
    // Released and ticked, so the next press counts as a fresh one.
    wg.pad.values[PadA] = 0.0;
    wg.tick();

    // Keys on an empty page (the achievement page: the game has none) press
    // nothing and move nothing.
    menu.switchMenu(MenuPage::Achievement);
    EXPECT_TRUE(menu.page()->buttons.empty());
    // An empty page has no selection (-1), so A has nothing to press.
    EXPECT_EQ(menu.selectedIndex(), -1);
    wg.pad.values[PadA] = 1.0;
    wg.tick();
    menu.update();
    EXPECT_EQ(menu.pageId(), MenuPage::Achievement);
}

// Every id of the page table makes its own page, which scrolls the way its
// layout says; ids without a page build nothing, keep no button and ignore the back key.
TEST_F(MenuTest, EveryPageIdMakesItsPageAndOtherIdsBuildNothing)
{
    using Rows = ScrollLayout::Rows;
    const struct {
        int32_t id;
        bool page;
        Rows rows;
        bool rightEndAlways;
    } cases[] = {
        {MenuPage::Main, true, Rows::None, false},       {MenuPage::Options, true, Rows::None, false},
        {MenuPage::MapPack, true, Rows::One, false},     {MenuPage::MapSelect, true, Rows::Two, false},
        {MenuPage::Achievement, true, Rows::Two, true},  {MenuPage::Trophy, true, Rows::Two, true},
        {6, false, Rows::None, false},                   {7, false, Rows::None, false},
        {8, false, Rows::None, false},                   {MenuPage::Egg, true, Rows::None, false},
        {MenuPage::DownloadMaps, true, Rows::One, true}, {11, false, Rows::None, false},
        {-1, false, Rows::None, false},
    };
    // One pack of two maps, chosen, so the pack page and the map page both have something to
    // build.
    writePacks(1, 2);
    Menu& menu = enterMenu();
    wg.game->play.choosePack(packs().front().get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Options comes first, so each id replaces a page that was built; an id without a page
        // must then leave no buttons, texts or back button behind.
        menu.switchMenu(MenuPage::Options);
        menu.switchMenu(c.id);
        EXPECT_EQ(menu.pageId(), c.id);
        if (!c.page) {
            EXPECT_EQ(menu.page(), nullptr);
            EXPECT_EQ(menu.navigable(), nullptr);
            EXPECT_EQ(menu.backButton(), nullptr);
            EXPECT_TRUE(menu.texts().empty());
            EXPECT_EQ(menu.focusedButton(), nullptr);
            menu.onBack();
            EXPECT_EQ(menu.pageId(), c.id);
            menu.update();   // nothing to tick, press or scroll
            continue;
        }
        ASSERT_NE(menu.page(), nullptr);
        EXPECT_EQ(menu.page()->id(), c.id);
        // navigable() points at the page's own button list.
        EXPECT_EQ(menu.navigable(), &menu.page()->buttons);
        EXPECT_EQ(menu.page()->scrollLayout().rows, c.rows);
        EXPECT_EQ(menu.page()->scrollLayout().rightEndAlways, c.rightEndAlways);
    }
}

TEST_F(MenuTest, TheBackKeyLeadsBackFromEveryPage)
{
    writePacks(1, 2);
    Menu& menu = enterMenu();
    wg.game->play.choosePack(packs().front().get());
    const struct {
        int32_t page;
        int32_t back;
    } cases[] = {
        {MenuPage::Options, MenuPage::Main},     {MenuPage::MapPack, MenuPage::Main},
        {MenuPage::MapSelect, MenuPage::MapPack}, {MenuPage::Achievement, MenuPage::Main},
        {MenuPage::Trophy, MenuPage::Main},       {MenuPage::Egg, MenuPage::Main},
        {MenuPage::DownloadMaps, MenuPage::Main},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        menu.switchMenu(c.page);
        ASSERT_NE(menu.backButton(), nullptr);
        // The back button is 73 wide on the map page and 74 elsewhere, always at (40, 258).
        EXPECT_EQ(menu.backButton()->frameSize.w, c.page == MenuPage::MapSelect ? 73 : 74);
        EXPECT_EQ(menu.backButton()->position.x, 40);
        EXPECT_EQ(menu.backButton()->position.y, 320 - 62);
        menu.onBack();
        EXPECT_EQ(menu.pageId(), c.back);
        // Back from any of these pages never opens a popup; only the main page asks.
        EXPECT_EQ(wg.game->currentPopup(), nullptr);
    }

    // On the main page back asks whether to quit; yes ends the game.
    menu.switchMenu(MenuPage::Main);
    menu.onBack();
    auto* box = dynamic_cast<NotificationBox*>(wg.game->currentPopup());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleText.text, "EXIT?");
    EXPECT_EQ(box->messageText.text, "Do you really \nwant to quit?");
    EXPECT_FALSE(box->laterVisible);
    menu.onBack();   // a second back replaces the box, never stacks one
    ASSERT_NE(wg.game->currentPopup(), nullptr);
    EXPECT_TRUE(wg.game->isRunning());
    // Pressing yes on the quit box stops the game.
    dynamic_cast<NotificationBox*>(wg.game->currentPopup())->yesButton->press();
    EXPECT_FALSE(wg.game->isRunning());
}

TEST_F(MenuTest, MapSquaresLieInTwoRowsWithTheirNumbersAndStars)
{
    // Twelve maps; the flags are set on the loaded maps before the page is built from them.
    writePacks(1, 12);
    Menu& menu = enterMenu();
    auto& maps = firstPackMaps();
    maps[1]->visible = false;   // leaves no gap
    maps[3]->unlocked = false;
    maps[4]->completed = true;
    wg.game->play.choosePack(packs().front().get());
    menu.switchMenu(MenuPage::MapSelect);

    // The hidden map leaves 11 squares, each with five star decorations: 55 in all.
    ASSERT_EQ(menu.page()->buttons.size(), 11u);
    ASSERT_EQ(menu.page()->decorations.size(), 55u);
    for (int j = 0; j < 11; ++j) {
        SCOPED_TRACE(j);
        // Squares fill each column top then bottom: square j lies in column j / 2 and row j % 2,
        // so j = 3 sits at (150, 150).
        EXPECT_EQ(menu.page()->buttons[j]->position.x, 50 + 100 * (j / 2));
        EXPECT_EQ(menu.page()->buttons[j]->position.y, 50 + 100 * (j % 2));
        // The first star of each square starts 8 to the left of it.
        EXPECT_EQ(menu.page()->decorations[5 * j]->position.x, 42 + 100 * (j / 2));
        const DrawableText& number = *menu.texts()[static_cast<size_t>(j)];
        EXPECT_EQ(number.text, std::to_string(j + 1));
        // Numbers count the shown squares from 1, and two-digit ones move 7 to the left: j = 9
        // shows "10" at 75 + 400 − 7 = 468.
        EXPECT_EQ(number.position.x, 75 + 100 * (j / 2) - (j + 1 >= 10 ? 7 : 0));
    }
    // Map 3 (the third square, map 1 being hidden) is locked; map 4 is done.
    EXPECT_FALSE(menu.page()->buttons[2]->intCallback) << "a locked square starts nothing";
    // buttons[3] is maps[4]: with maps[1] hidden, the argument 4 is the index in the full list and
    // not the square's place.
    EXPECT_EQ(menu.page()->buttons[3]->intArg, 4) << "squares start their map by its place in the whole list";

    // Pressing the locked square keeps the page.
    menu.page()->buttons[2]->press();
    EXPECT_EQ(menu.pageId(), MenuPage::MapSelect);
}

// A direct start with nothing to start falls back to choosing a pack.
TEST_F(MenuTest, AStartImmediatelyWithoutAPackOrMapShowsThePackPage)
{
    const struct {
        const char* name;
        int packs, maps;
    } cases[] = {{"no pack", 0, 0}, {"a pack without maps", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no pack, or a pack without maps, there is nothing to start directly.
        writePacks(c.packs, c.maps);
        wg.roots.writeData("xq_persistence/menu.xml", "<Persistence start_immediately=\"1\" />");
        Menu& menu = enterMenu();
        // The first main-page button is start; with start_immediately set it tries to start a
        // level.
        menu.page()->buttons.front()->press();
        EXPECT_EQ(wg.game->currentState()->type, GameState::MENU) << "no level started";
        EXPECT_EQ(menu.pageId(), MenuPage::MapPack);
    }
}

TEST(MapSelectStars, DifficultyInHalfStars)
{
    const struct {
        int difficulty;
        const char* stars[5];
    } cases[] = {
        {0, {"star_full_white", "star_full_white", "star_full_white", "star_full_white", "star_full_white"}},
        {1, {"star_half", "star_full_white", "star_full_white", "star_full_white", "star_full_white"}},
        {4, {"star_full", "star_full", "star_full_white", "star_full_white", "star_full_white"}},
        {5, {"star_full", "star_full", "star_half", "star_full_white", "star_full_white"}},
        {10, {"star_full", "star_full", "star_full", "star_full", "star_full"}},
    };
    // The expected sheets fit difficulty in half stars: star s is full when difficulty ≥ 2(s + 1),
    // half when it equals 2s + 1, and white otherwise; 5 gives full, full, half, white, white.
    for (const auto& c : cases)
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(MapSelectPage::starSheet(s, c.difficulty), c.stars[s]) << c.difficulty << " star " << s;
}

// Feeds a pointer press (down) or release at window pixel (x, y) straight to the input manager's
// button handler.
void pointer(bool down, int x, int y)
{
    s3ePointerEvent event{0, down ? 1 : 0, x, y};
    InputManager::onButtonEvent(&event, nullptr);
}
// Feeds a pointer move to (x, y) to the motion handler; with a press held, this drags.
void pointerTo(int x, int y)
{
    s3ePointerMotionEvent event{x, y};
    InputManager::onMotionEvent(&event, nullptr);
}

TEST_F(MenuTest, ListPagesScrollOnlyWithEnoughButtons)
{
    const struct {
        const char* name;
        int packs, maps;
        int32_t page;
        bool scrolls;
    } cases[] = {
        // The pack list ends with the download button.
        {"1 pack and the download button stay", 1, 1, MenuPage::MapPack, false},
        {"2 packs and the download button scroll", 2, 1, MenuPage::MapPack, true},
        {"8 maps stay", 1, 8, MenuPage::MapSelect, false},
        {"9 maps scroll", 1, 9, MenuPage::MapSelect, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePacks(c.packs, c.maps);
        Menu& menu = enterMenu();
        // The map page needs its maps loaded and its pack chosen; the pack page needs only the
        // packs.
        if (c.page == MenuPage::MapSelect) {
            firstPackMaps();
            wg.game->play.choosePack(packs().front().get());
        }
        menu.switchMenu(c.page);
        menu.pageScroll().autoScroll = false;
        // A drag of 100 pixels to the left (50 units at this scale), held.
        pointer(true, 600, 300);
        menu.update();
        pointerTo(500, 300);
        menu.update();
        // Two packs and the download button make three entries on one row, which scroll. Nine maps
        // make five two-row columns and scroll, while eight make four and don't. A page that
        // doesn't scroll keeps offset 0.
        if (c.scrolls) {
            EXPECT_DOUBLE_EQ(menu.pageScroll().offset, -50.0);
            EXPECT_TRUE(menu.navigable()->front()->movesWithScroll) << "the squares move with the page";
        } else {
            EXPECT_EQ(menu.pageScroll().offset, 0.0);
        }
        // Released, so the next case starts with no pointer held.
        pointer(false, 500, 300);
        menu.update();
    }
}

TEST_F(MenuTest, AScrolledPageDrawsAndHitsItsButtonsWhereTheScrollPutsThem)
{
    // Nine maps, the fewest for which the map page scrolls, as the test above shows.
    Menu& menu = enterMapSelect(9);
    pointer(true, 600, 300);
    menu.update();
    pointerTo(500, 300);
    menu.update();
    ASSERT_DOUBLE_EQ(menu.pageScroll().offset, -50.0);
    const double s = menu.scale();
    for (const auto& button : *menu.navigable()) {
        // Each button's hit body moves by the −50 offset in x only, so a tap lands where the
        // button is drawn.
        const Vector2 box = button->body->getPosition();
        EXPECT_EQ(box.x, button->position.x - 50.0) << "the tap lands where the button is drawn";
        EXPECT_EQ(box.y, button->position.y);
    }

    // The probe records each drawn button's hit area and each marker together with its button.
    LayoutProbe probe;
    DrawContext frame = drawContextAsNow();
    frame.probe = &probe;
    wg.game->inputManager().idleTicks = 0;
    menu.render(frame);
    ASSERT_EQ(probe.markers.size(), 1u);
    const LayoutProbe::Marker& marker = probe.markers.front();
    const auto drawn = std::find_if(probe.buttons.begin(), probe.buttons.end(),
                                    [&](const LayoutProbe::Control& c) { return c.button == marker.button; });
    ASSERT_NE(drawn, probe.buttons.end());
    // The marker stands up and right of its button: both moved by the scroll.
    const double apart = marker.button->frameSize.w / 1.3 * s;
    EXPECT_NEAR(marker.box.left - drawn->hitArea.left, apart, 2.0);
    pointer(false, 500, 300);
    menu.update();
}

TEST_F(MenuTest, ADragBelowOneUnitDoesNotMoveThePage)
{
    // Twenty maps, so the page can scroll and only the drag's size decides whether it moves.
    Menu& menu = enterMapSelect(20);
    pointer(true, 600, 300);
    menu.update();
    pointerTo(599, 300);   // half a unit
    menu.update();
    EXPECT_EQ(menu.pageScroll().offset, 0.0);
    // No drag sample is kept for it either.
    EXPECT_TRUE(menu.pageScroll().dragSamples.empty());
    pointer(false, 599, 300);
}

// Dragged far past its right end and let go, a map page springs back to show
// its last column wholly, also when that column holds a single square.
TEST_F(MenuTest, ATwoRowPageDraggedPastItsRightEndSpringsBackWithTheLastColumnInView)
{
    // The odd counts 9, 11 and 13 end in a single-square column; 10 ends in a full one.
    for (const int maps : {9, 10, 11, 13}) {
        SCOPED_TRACE(std::to_string(maps) + " maps");
        Menu& menu = enterMapSelect(maps);
        // The pointer goes from x 900 to 0 in 50-pixel steps, 900 pixels in all, farther than any
        // of these pages can scroll.
        pointer(true, 900, 300);
        menu.update();
        for (int x = 850; x >= 0; x -= 50) {
            pointerTo(x, 300);
            menu.update();
        }
        pointer(false, 0, 300);
        // 400 updates after the release give the spring-back time to settle.
        for (int tick = 0; tick < 400; ++tick)
            menu.update();
        // The window width in layout units, to compare with a button's position plus the offset.
        const double viewWidth = wg.game->longSide() / menu.scale();
        const Button& last = *menu.navigable()->back();
        const double left = last.position.x + menu.pageScroll().offset;
        // More than the 50 units of one short drag, so the page did not spring all the way back to
        // its start.
        EXPECT_LT(menu.pageScroll().offset, -50.0) << "the page stays at its right end";
        EXPECT_GE(left, 0.0);
        EXPECT_LE(left + last.body->getSize().x, viewWidth) << "the last column lies wholly in the window";
    }
}

} // namespace
