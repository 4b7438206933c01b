#pragma once
// One page of the menu. A page knows what it reports when entered, builds its
// buttons, decorations and texts, moves what it moves each tick, says how it
// scrolls sideways, and where its back button and the back key lead. The Menu
// holds the page shown and gives it the frame every page shares (the back
// button, taps, keys, scrolling, the scene); a page sees the menu only as its
// MenuNavigator. makeMenuPage (screens/MenuPageFactory.h) is the one place that
// turns a page id into a page.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Button.h"
#include "core/Drawable.h"
#include "screens/MenuNavigator.h"
#include "screens/MenuScroll.h"

class MenuPage {
public:
    // The page ids. Ids 6, 7 and 8 have no page.
    enum Id : int32_t {
        Main = 0,
        Options = 1,
        MapPack = 2,
        MapSelect = 3,
        Achievement = 4,
        Trophy = 5,
        Egg = 9,
        DownloadMaps = 10,
    };
    using ButtonList = std::vector<std::unique_ptr<Button>>;
    using DecorationList = std::vector<std::unique_ptr<Drawable>>;

    virtual ~MenuPage() = default;
    MenuPage(const MenuPage&) = delete;
    MenuPage& operator=(const MenuPage&) = delete;

    int32_t id() const { return id_; }
    const ScrollLayout& scrollLayout() const { return scroll_; }

    // What the event log is told when the page is entered.
    virtual const char* entryEvent() const = 0;
    // Fills buttons, decorations and the menu's texts (grid pages also the grid).
    virtual void build() = 0;
    // In list mode, after the first button was selected: the page may move the
    // selection on (to the first pack or map not completed yet).
    virtual void preselected() {}
    // After the preselection, whether or not the list was empty.
    virtual void entered() {}
    // The page's own motion in a tick, before the drag scrolling.
    virtual void update() {}
    // The back button: the general one to the main page unless the page has its own.
    virtual std::unique_ptr<Button> makeBackButton();
    // The back key: to the main page unless the page leads elsewhere.
    virtual void onBack();
    // For a new window size the menu builds the shown page again as a fresh
    // page; before next is built, this page hands it what building would choose
    // anew (a random line), so the player sees the same page.
    virtual void handOn(MenuPage& next) const { (void)next; }

    // What taps, keys and scrolling act on, in navigation order.
    ButtonList buttons;
    // Drawn after the texts and scrolled with the page, never navigated.
    DecorationList decorations;

protected:
    MenuPage(MenuNavigator& owner, int32_t id, ScrollLayout scroll = ScrollLayout::none());

    MenuNavigator& menu;

private:
    int32_t id_;
    ScrollLayout scroll_;
};
