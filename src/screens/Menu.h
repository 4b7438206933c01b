#pragma once
// The game's front end outside levels. One Menu lives in each menu state and
// shows one page at a time: it owns the page's buttons, decorations and texts,
// the animated background scene, the back button, pointer taps, horizontal drag
// scrolling of the list pages, key and pad navigation over the page's buttons,
// the arcade high-score ticker and the back key's meaning on each page. The page
// contents come from the page builders (MainPage, OptionsPage, MapPackPage,
// MapSelectPage and the pages added beside them).
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"
#include "core/Geometry.h"
#include "screens/MenuBackground.h"
#include "screens/MenuPage.h"
#include "screens/ScreenContext.h"

class Game;
class UIBox;

class Menu {
public:
    using ButtonList = std::vector<std::unique_ptr<Button>>;
    using DecorationList = std::vector<std::unique_ptr<Drawable>>;
    static constexpr int kGridSize = 10;
    static constexpr size_t kMaxDragSamples = 8;

    // Builds the scene and the main page for the game's current screen size.
    explicit Menu(const ScreenContext& context);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Leaves the current page and builds the given one.
    void switchMenu(int32_t page);
    // One tick. Returns at once after a button press: the press may have
    // replaced the game state and with it this menu.
    void update();
    void render();
    // The back key.
    void onBack();

    void resetGrid();
    // The general back button, leading to the main page.
    void addBackButton();
    void gridRight();
    void gridLeft();
    void gridUp();
    void gridDown();
    // Puts a button of the page into a grid cell (column and row 0 to 9).
    void placeInGrid(Button* button, int column, int row);
    // Screen height in menu units (the layout's H).
    double height() const { return *shortSide / scale; }
    // The selected button in list mode, or null.
    Button* selectedButton() const;
    // The focused button: the grid cell's in grid mode, else the selected one.
    Button* focusedButton() const;
    // Moves the focus to a button of the page (a tapped one).
    void focusOn(Button* button);
    // Marks the focused button, and only it, as selected: one focus marker.
    void markFocus();

    const ScreenContext context;   // handed on to the states the menu starts
    Game& game;
    const int32_t* shortSide;
    const int32_t* longSide;
    int32_t pageId = -1;
    std::vector<std::unique_ptr<DrawableText>> texts;
    ButtonList* navigable = nullptr;
    std::unique_ptr<Button> backButton;
    bool gridMode = false;
    double scale;
    MenuBackground background;
    int32_t selected = -1;   // index in navigable, -1 none
    Button* grid[kGridSize][kGridSize] = {};
    int32_t gridColumn = 0;
    int32_t gridRow = 0;
    ButtonList mainItems;
    ButtonList optionsItems;
    ButtonList packItems;
    ButtonList mapItems;
    ButtonList achievementItems;
    ButtonList trophyItems;
    DecorationList eggDecorations;
    DecorationList mapDecorations;
    Vector2 tapPoint;
    double dragOffset = 0.0;
    double velocity = 0.0;
    std::deque<double> dragSamples;   // newest first
    double scrollOffset = 0.0;
    int32_t eggDirX = 1;
    int32_t eggDirY = 0;
    int32_t eggTick = 0;
    int32_t eggPhase = 0;
    bool eggToggle = false;
    double dragBase = 0.0;
    bool autoScroll = false;

private:
    ButtonList* listOf(int32_t page);
    void clearPage();
    void buildPage(int32_t page);
    void preselect(int32_t page);
    void selectIndex(int32_t index);
    void walkSelection(int32_t steps);
    void dragScroll();
    void eggMarch();
    void navigate();
    void drawDownloadLine();
    void drawTicker();
    // Moves the grid focus: the first filled cell from (column, row) on, stepping
    // within a column by rowStep and to the next column by columnStep.
    void gridSearch(int column, int row, int rowStep, int columnStep);
};

// The arcade ticker's state, shared by every menu for the program's lifetime.
struct MenuTicker {
    int32_t line = 1;
    int32_t target = 50;
    int32_t frames = 200;
    int32_t y = -100;
};
MenuTicker& menuTicker();
