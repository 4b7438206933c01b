#pragma once
// The game's front end outside levels. One Menu lives in each menu state and
// shows one page at a time (a MenuPage, made from its id): the menu gives every
// page its frame: the texts, the animated background scene, the back button,
// pointer taps, horizontal drag scrolling, key and pad navigation over the
// page's buttons, the arcade high-score ticker and the back key.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Button.h"
#include "core/DrawableText.h"
#include "core/Geometry.h"
#include "screens/MenuBackground.h"
#include "screens/MenuNavigator.h"
#include "screens/MenuPage.h"
#include "screens/MenuScroll.h"
#include "screens/MenuTicker.h"
#include "screens/ScreenContext.h"

class Engine;
class UIBox;

class Menu final : public MenuNavigator {
public:
    using ButtonList = MenuPage::ButtonList;
    static constexpr int kGridSize = 10;

    // Builds the scene and the main page for the game's current screen size.
    explicit Menu(const ScreenContext& context);
    ~Menu();

    // Leaves the current page and builds the given one. The page left lives
    // until the next tick begins: a button of it may have asked for the switch.
    void switchMenu(int32_t page) override;
    // After a change of the window's size: the scene and the page shown are laid
    // out for the new size, keeping the page's selection and scroll. Only
    // between ticks (the page is built anew).
    void layOutAgain();
    // A button action that switches to page.
    Button::Callback opener(int32_t page) override;
    // One tick. Returns at once after a button press: the press may have
    // replaced the game state and with it this menu.
    void update();
    void render(const DrawContext& ctx);
    // The back key.
    void onBack();

    // The page shown, or null for an id without a page.
    MenuPage* page() const { return page_.get(); }

    void resetGrid();
    // A back button of the given width at the place every page has it.
    std::unique_ptr<Button> makeBackButton(int width, Button::Callback pressed) const override;
    void gridRight();
    void gridLeft();
    void gridUp();
    void gridDown();
    // Puts a button of the page into a grid cell (column and row 0 to 9).
    void placeInGrid(Button* button, int column, int row) override;
    // Screen height in menu units (the layout's H).
    double height() const override { return *shortSide_ / scale_; }
    double groundTop() const override { return background_.groundTop() * background_.scale / scale_; }
    // The selected button in list mode, or null.
    Button* selectedButton() const;
    // The focused button: the grid cell's in grid mode, else the selected one.
    Button* focusedButton() const;
    // Moves the focus to a button of the page (a tapped one).
    void focusOn(Button* button);
    // Marks the focused button, and only it, as selected: one focus marker.
    void markFocus();
    // Deselects the selected button and selects the one at index (-1: none).
    void selectIndex(int32_t index) override;
    // Moves the selection steps buttons on, stopping at the last.
    void walkSelection(int32_t steps) override;
    int32_t selectedIndex() const override { return selected_; }
    // What the pages build into (see MenuNavigator).
    void replaceBackButton(std::unique_ptr<Button> button) override { backButton_ = std::move(button); }
    void addText(std::unique_ptr<DrawableText> text) override { texts_.push_back(std::move(text)); }
    void clearTexts() override { texts_.clear(); }
    void useGrid() override { gridMode_ = true; }
    void focusGridCell(int column, int row) override
    {
        gridColumn_ = column;
        gridRow_ = row;
    }
    MenuScroll& pageScroll() override { return scroll_; }

    // What the menu shows, for those that check it (tests).
    int32_t pageId() const { return pageId_; }
    const std::vector<std::unique_ptr<DrawableText>>& texts() const { return texts_; }
    // The page's buttons, null without a page.
    const ButtonList* navigable() const { return navigable_; }
    const Button* backButton() const { return backButton_.get(); }
    bool gridMode() const { return gridMode_; }
    int32_t gridColumn() const { return gridColumn_; }
    int32_t gridRow() const { return gridRow_; }
    // The button in a grid cell (column and row 0 to 9), or null.
    Button* gridCell(int column, int row) const
    {
        return column >= 0 && column < kGridSize && row >= 0 && row < kGridSize ? grid_[column][row] : nullptr;
    }
    // Window pixels per menu unit.
    double scale() const { return scale_; }
    MenuBackground& scene() { return background_; }

private:
    void clearPage();
    void preselect();
    // Puts the focus back where it was on a page built again (indexes out of
    // the new page's range leave what its build chose).
    void restoreFocus(int32_t selectedIndex, int32_t column, int32_t row);
    void navigate();
    // The scroll offset an item of the page is drawn and hit at: the page's
    // scroll for what moves with it, none for the rest.
    template <class Item>
    Vector2 scrollOf(const Item& item) const;
    void drawTicker();
    bool nameEntryOpen() const;
    // Moves the grid focus: the first filled cell from (column, row) on, stepping
    // within a column by rowStep and to the next column by columnStep.
    void gridSearch(int column, int row, int rowStep, int columnStep);

    const int32_t* shortSide_;
    const int32_t* longSide_;
    int32_t pageId_ = -1;
    std::vector<std::unique_ptr<DrawableText>> texts_;
    ButtonList* navigable_ = nullptr;   // the page's buttons, null without a page
    std::unique_ptr<Button> backButton_;
    bool gridMode_ = false;
    double scale_;
    MenuBackground background_;
    int32_t selected_ = -1;   // index in navigable_, -1 none
    Button* grid_[kGridSize][kGridSize] = {};
    int32_t gridColumn_ = 0;
    int32_t gridRow_ = 0;
    Vector2 tapPoint_;
    // Kept from page to page; the pages that scroll reset what they need.
    MenuScroll scroll_;
    std::unique_ptr<MenuPage> page_;
    std::vector<std::unique_ptr<MenuPage>> left_;   // the pages switched away from in this tick
};
