#pragma once
// What a menu page may ask of the menu that shows it: to switch to another page
// (now or from a button), to move the selection over the page's buttons, what
// the running game is (the context handed to the menu), and the frame it builds
// into (the texts, the back button, the grid of the grid pages, the sideways
// scroll). The Menu is the one implementation; pages and their actions see only
// this, so a page never includes the menu and the menu reaches the pages only
// through the page factory (screens/MenuPageFactory.h).
#include <cstdint>
#include <memory>

#include "core/Button.h"
#include "screens/ScreenContext.h"

class DrawableText;
class Engine;
class MenuScroll;

class MenuNavigator {
public:
    MenuNavigator(const MenuNavigator&) = delete;
    MenuNavigator& operator=(const MenuNavigator&) = delete;

    // Leaves the current page and builds the given one (see Menu::switchMenu).
    virtual void switchMenu(int32_t page) = 0;
    // A button action that switches to page.
    virtual Button::Callback opener(int32_t page) = 0;
    // Deselects the selected button and selects the one at index (-1: none).
    virtual void selectIndex(int32_t index) = 0;
    // Moves the selection steps buttons on, stopping at the last.
    virtual void walkSelection(int32_t steps) = 0;
    // The selected button's index in the page's buttons, -1 none.
    virtual int32_t selectedIndex() const = 0;

    // Screen height in menu units (the layout's H).
    virtual double height() const = 0;
    // The top edge of the scene's ground in menu units. The scene covers the
    // window at its own scale, so on windows wider than 3:2 its ground stands
    // higher on the page than at 3:2.
    virtual double groundTop() const = 0;
    // A back button of the given width at the place every page has it.
    virtual std::unique_ptr<Button> makeBackButton(int width, Button::Callback pressed) const = 0;
    // Puts the page's own back button in place of the one shown.
    virtual void replaceBackButton(std::unique_ptr<Button> button) = 0;
    // The texts drawn over the page.
    virtual void addText(std::unique_ptr<DrawableText> text) = 0;
    virtual void clearTexts() = 0;
    // The page is navigated as a grid of cells (column and row 0 to 9).
    virtual void useGrid() = 0;
    // Puts a button of the page into a grid cell.
    virtual void placeInGrid(Button* button, int column, int row) = 0;
    // The cell that has the focus when the page opens.
    virtual void focusGridCell(int column, int row) = 0;
    // The sideways scroll, kept from page to page.
    virtual MenuScroll& pageScroll() = 0;

    const ScreenContext context;   // handed on to the states the menu starts
    Engine& game;

protected:
    explicit MenuNavigator(const ScreenContext& handed) : context(handed), game(handed.game) {}
    ~MenuNavigator() = default;
};
