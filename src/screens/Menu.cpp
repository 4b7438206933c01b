#include "screens/Menu.h"

#include <algorithm>
#include <cmath>

#include "core/DrawScale.h"
#include "core/Game.h"
#include "core/InputManager.h"
#include "core/LayoutProbe.h"
#include "core/SpriteBatcher.h"
#include "core/UIBox.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/s3eDevice.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/MapDownloader.h"
#include "screens/AchievementPage.h"
#include "screens/ArcadeSession.h"
#include "screens/DownloadPage.h"
#include "screens/EggPage.h"
#include "screens/MainPage.h"
#include "screens/MapPackPage.h"
#include "screens/MapSelectPage.h"
#include "screens/MenuActions.h"
#include "screens/OptionsPage.h"
#include "screens/TrophyPage.h"

namespace {

constexpr int32_t kOsWindowsPhone = 26;
constexpr int32_t kPackComplete = 10000;

const char* pageEvent(int32_t page)
{
    switch (page) {
    case MenuPage::Main: return "Entered Main Menu";
    case MenuPage::Options: return "Entered Options Menu";
    case MenuPage::MapPack: return "Entered MapPack Menu";
    case MenuPage::MapSelect: return "Entered MapSelect Menu";
    case MenuPage::Achievement: return "Entered Achievment Menu";
    case MenuPage::Trophy: return "Entered Tropy Menu";
    case MenuPage::Egg: return "Entered Egg Menu";
    case MenuPage::DownloadMaps: return "Entered DownloadMaps Menu";
    default: return nullptr;
    }
}

int32_t packPercent(const Game& game)
{
    return game.progress ? game.progress->mapPacks.percentComplete() : 0;
}

QuorbleType* menuCreatureKind(Game& game)
{
    auto it = game.creatureKinds.find("quorble");
    return it == game.creatureKinds.end() ? nullptr : &it->second;
}

int wrap(int value)
{
    return (value % Menu::kGridSize + Menu::kGridSize) % Menu::kGridSize;
}

bool scrollsInOneRow(int32_t page)
{
    return page == MenuPage::MapPack || page == MenuPage::DownloadMaps;
}

bool scrollsInTwoRows(int32_t page)
{
    return page == MenuPage::MapSelect || page == MenuPage::Achievement || page == MenuPage::Trophy;
}

// The arcade table's line for the ticker; empty while the game keeps no table.
std::string tickerText(const ArcadeSession* arcade, int32_t line)
{
    return arcade && line > 0 ? arcade->table.line(static_cast<uint32_t>(line)) : std::string();
}

} // namespace

MenuTicker& menuTicker()
{
    static MenuTicker ticker;
    return ticker;
}

Menu::Menu(const ScreenContext& handed)
    : context(handed),
      game(handed.game),
      shortSide(&game.shortSide),
      longSide(&game.longSide),
      scale(game.scale > 0.0 ? game.scale : 1.0),
      background(game.shortSide, game.longSide, packPercent(game), menuCreatureKind(game))
{
    switchMenu(MenuPage::Main);
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
}

Menu::~Menu() = default;

Menu::ButtonList* Menu::listOf(int32_t page)
{
    switch (page) {
    case MenuPage::Main: return &mainItems;
    case MenuPage::Options: return &optionsItems;
    case MenuPage::MapPack:
    case MenuPage::DownloadMaps: return &packItems;
    case MenuPage::MapSelect: return &mapItems;
    case MenuPage::Achievement: return &achievementItems;
    case MenuPage::Trophy:
    case MenuPage::Egg: return &trophyItems;
    default: return nullptr;
    }
}

Button* Menu::selectedButton() const
{
    if (!navigable || selected < 0 || static_cast<size_t>(selected) >= navigable->size())
        return nullptr;
    return (*navigable)[static_cast<size_t>(selected)].get();
}

Button* Menu::focusedButton() const
{
    return gridMode ? grid[gridColumn][gridRow] : selectedButton();
}

void Menu::resetGrid()
{
    gridMode = false;
    for (auto& column : grid)
        std::fill(std::begin(column), std::end(column), nullptr);
    gridColumn = 0;
    gridRow = 0;
}

void Menu::placeInGrid(Button* button, int column, int row)
{
    if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize)
        return;
    grid[column][row] = button;
}

void Menu::clearPage()
{
    resetGrid();
    backButton.reset();
    // The old page's buttons may still be pointed at by the grid (reset above)
    // and by navigable (pointed anew below); nothing else keeps them.
    for (ButtonList* list : {&mainItems, &optionsItems, &packItems, &mapItems, &achievementItems, &trophyItems})
        list->clear();
    eggDecorations.clear();
    mapDecorations.clear();
    texts.clear();
    navigable = nullptr;
    selected = -1;
}

void Menu::buildPage(int32_t page)
{
    switch (page) {
    case MenuPage::Main:
        MainPage::build(*this);
        break;
    case MenuPage::Options:
        OptionsPage::build(*this);
        break;
    case MenuPage::MapPack:
        if (game.progress)
            MapPackPage::build(*this, game.progress->mapPacks);
        break;
    case MenuPage::MapSelect:
        MapSelectPage::build(*this);
        break;
    case MenuPage::DownloadMaps:
        if (game.progress)
            MapPackPage::build(*this, game.progress->downloadedPacks());
        break;
    case MenuPage::Achievement:
        AchievementPage::build(*this);
        break;
    case MenuPage::Trophy:
        TrophyPage::build(*this);
        break;
    case MenuPage::Egg:
        EggPage::build(*this);
        break;
    default:
        break;
    }
}

void Menu::focusOn(Button* button)
{
    if (!navigable)
        return;
    if (gridMode) {
        for (int column = 0; column < kGridSize; ++column)
            for (int row = 0; row < kGridSize; ++row)
                if (grid[column][row] == button) {
                    gridColumn = column;
                    gridRow = row;
                }
    } else {
        for (size_t i = 0; i < navigable->size(); ++i)
            if ((*navigable)[i].get() == button)
                selected = static_cast<int32_t>(i);
    }
    markFocus();
}

void Menu::markFocus()
{
    if (!navigable)
        return;
    const Button* focus = focusedButton();
    for (auto& button : *navigable)
        button->setSelected(button.get() == focus);
}

void Menu::selectIndex(int32_t index)
{
    if (Button* old = selectedButton())
        old->setSelected(false);
    selected = index;
    if (Button* now = selectedButton())
        now->setSelected(true);
}

void Menu::walkSelection(int32_t steps)
{
    if (!navigable || navigable->empty() || selected < 0)
        return;
    const int32_t last = static_cast<int32_t>(navigable->size()) - 1;
    selectIndex(std::min(selected + steps, last));
}

void Menu::preselect(int32_t page)
{
    navigable = listOf(page);
    selected = -1;
    if (!navigable || navigable->empty())
        return;
    selectIndex(0);
    if (gridMode) {
        // Confirm presses the grid's focused cell: the marker goes there.
        markFocus();
        return;
    }

    if (page == MenuPage::MapPack) {
        autoScroll = true;
        int32_t steps = 0;
        int32_t shownPacks = 0;
        if (game.progress) {
            for (const auto& pack : game.progress->mapPacks.packs) {
                if (pack->percentComplete() != kPackComplete)
                    break;
                ++steps;
            }
            for (const auto& pack : game.progress->mapPacks.packs)
                shownPacks += pack->visible ? 1 : 0;
        }
        // The walk stays on the packs: the download button after them is no pack.
        walkSelection(std::min(steps, std::max(shownPacks - 1, 0)));
    } else if (page == MenuPage::MapSelect) {
        autoScroll = true;
        int32_t steps = 0;
        if (game.play.pack)
            for (const auto& map : game.play.pack->loadMaps(true)) {
                if (!map->completed)
                    break;
                ++steps;
            }
        walkSelection(steps);
    }
}

void Menu::switchMenu(int32_t page)
{
    clearPage();
    game.inputManager.resetLatches();
    // A pad's A or stick still held from the page before is latched now: it counts
    // as held from one tick to the next, and would otherwise press or move on every
    // page it opens.
    game.inputManager.confirmHeld();
    game.inputManager.directionHeld();
    pageId = page;
    ButtonList* list = listOf(page);
    if (!list) {
        // No page has this id: nothing is built.
        game.resetFrameTimer();
        return;
    }
    if (const char* event = pageEvent(page))
        game.eventLog.logEvent(event, false);
    buildPage(page);
    preselect(page);
    if (page == MenuPage::DownloadMaps) {
        DownloadPage::addButton(*this);
        // Without downloaded packs the add button is the page's only one: it
        // takes the selection, so keys and pad reach it too.
        if (selected < 0)
            selectIndex(0);
    }

    if (page == MenuPage::MapSelect) {
        backButton = std::make_unique<Button>("back", "menu", 1, 0, 0, 73, 42, 0.0, showMapPackPage, 40,
                                              truncateToInt(height() - 62.0), false);
    } else if (page != MenuPage::Main) {
        addBackButton();
    }
    game.resetFrameTimer();
}

void Menu::addBackButton()
{
    backButton = std::make_unique<Button>("back", "menu", 1, 0, 0, 74, 42, 0.0, showMainPage, 40,
                                          truncateToInt(height() - 62.0), false);
}

void Menu::gridSearch(int column, int row, int rowStep, int columnStep)
{
    if (Button* old = grid[gridColumn][gridRow])
        old->setSelected(false);
    // Every cell is tried at most once: an empty grid leaves the focus where it was.
    for (int tried = 1; tried <= kGridSize * kGridSize; ++tried) {
        if (grid[column][row]) {
            gridColumn = column;
            gridRow = row;
            break;
        }
        row = wrap(row + rowStep);
        if (tried % kGridSize == 0)
            column = wrap(column + columnStep);
    }
    if (Button* now = grid[gridColumn][gridRow])
        now->setSelected(true);
}

void Menu::gridRight() { gridSearch(wrap(gridColumn + 1), gridRow, 1, 1); }
void Menu::gridLeft() { gridSearch(wrap(gridColumn - 1), gridRow, 1, -1); }
void Menu::gridDown() { gridSearch(gridColumn, wrap(gridRow + 1), 1, 1); }
void Menu::gridUp() { gridSearch(gridColumn, wrap(gridRow - 1), -1, 1); }

void Menu::update()
{
    InputManager& input = game.inputManager;
    if (navigable)
        for (auto& button : *navigable)
            button->update();
    if (backButton)
        backButton->update();

    tapPoint = input.tap();
    const bool tapped = tapPoint.x != 0.0 || tapPoint.y != 0.0;
    // The page stands on the centred stage: taps are measured from its left edge.
    tapPoint.x -= drawscale::stageOffsetX();
    if (tapped && backButton && backButton->hitTest(tapPoint.x, tapPoint.y)) {
        backButton->press();
        return;
    }
    // While a name is being entered the menu takes no other input.
    if (context.arcade && context.arcade->nameEntryOpen())
        return;

    if (UIBox* box = game.currentPopup()) {
        if (tapped)
            box->click(tapPoint.x, tapPoint.y);
    } else if (tapped && navigable) {
        for (auto& button : *navigable) {
            if (button->hitTest(tapPoint.x, tapPoint.y)) {
                focusOn(button.get());
                button->press();
                return;
            }
        }
    }

    if (pageId == MenuPage::Egg)
        eggMarch();
    if (scrollsInOneRow(pageId) || scrollsInTwoRows(pageId))
        dragScroll();
    if (navigable)
        for (auto& button : *navigable)
            button->syncBody();

    background.update(input.pointerDown() || input.jumpRequested());

    // The box over the page takes the keys first: its queries set the hold
    // latches, so the same press does not also act on the page below.
    if (UIBox* box = game.currentPopup()) {
        box->update();
        if (game.currentPopup())
            return;
    }
    navigate();
}

void Menu::navigate()
{
    InputManager& input = game.inputManager;
    const bool hasButtons = navigable && !navigable->empty();
    if (!input.confirmHeld() && input.confirmPressed() && hasButtons) {
        if (Button* button = focusedButton())
            button->press();
        return;
    }
    if (input.directionHeld())
        return;
    const double h = input.horizontalAxis();
    const double v = input.verticalAxis();
    if (!hasButtons)
        return;
    if (gridMode) {
        if (std::fabs(h) > 0.9) {
            if (h > 0.9)
                gridRight();
            else
                gridLeft();
        } else if (std::fabs(v) > 0.9) {
            if (v > 0.9)
                gridUp();
            else
                gridDown();
        }
        return;
    }
    const int32_t n = static_cast<int32_t>(navigable->size());
    if (h > 0.9)
        selectIndex(selected < 0 ? 0 : (selected + 1) % n);
    else if (h < -0.9)
        selectIndex(selected < 0 ? n - 1 : (selected + n - 1) % n);
}

void Menu::dragScroll()
{
    if (!navigable || navigable->empty())
        return;
    const bool oneRow = scrollsInOneRow(pageId);
    const double n = static_cast<double>(navigable->size());
    if (n < (oneRow ? 3 : 9))
        return;
    InputManager& input = game.inputManager;
    const double i = selected < 0 ? 0.0 : selected;
    const Button& first = *navigable->front();

    dragOffset = input.dragDelta(false) / scale;
    dragSamples.push_front(dragOffset);
    if (dragSamples.size() > kMaxDragSamples)
        dragSamples.pop_back();
    if (truncateToInt(dragOffset) != 0)
        velocity = (dragSamples.front() - dragSamples.back()) / static_cast<double>(dragSamples.size()) * 2.0;
    else
        dragSamples.clear();

    if (input.horizontalAxis() != 0.0)
        autoScroll = true;
    if (autoScroll) {
        double step;
        if (oneRow) {
            step = (i * 167.0 + scrollOffset) / 5.0;
        } else {
            const double a = std::trunc((n - i) / n * (i * 36.0 + scrollOffset));
            const double c = std::ceil((i + 1.0) / 2.0) * 100.0;
            const double b = std::trunc((c - 430.0 + scrollOffset) * i / n);
            step = (a + b) / 5.0;
        }
        if (truncateToInt(step) == 0) {
            autoScroll = false;
        } else {
            dragBase -= step;
            dragOffset -= step;
        }
    }

    const bool moved = truncateToInt(dragOffset) != 0;
    bool pulledAtLeftEnd = false;
    if (moved) {
        scrollOffset = dragBase + dragOffset;
        for (auto& button : *navigable)
            button->offsetX = &scrollOffset;
        for (auto& text : texts)
            text->offsetX = &scrollOffset;
        for (auto& decoration : mapDecorations)
            decoration->offsetX = &scrollOffset;
    } else {
        dragBase = scrollOffset;
        if (first.position.x + scrollOffset > 50.0) {
            scrollOffset -= scrollOffset / 5.0;
            velocity *= 0.8;
            pulledAtLeftEnd = true;
        }
    }

    const bool rightEndAlways = pageId == MenuPage::Achievement || pageId == MenuPage::Trophy
                                || pageId == MenuPage::DownloadMaps;
    if (!pulledAtLeftEnd && (rightEndAlways || !moved)) {
        double width;
        double limit;
        if (oneRow) {
            const bool bubble = game.progress && game.progress->first_start;
            width = (bubble ? n - 1.0 : n) * 200.0;
            limit = width - (bubble ? 430.0 : 380.0);
        } else {
            width = std::ceil(n / 2.0) * 100.0;
            limit = width - 380.0;
        }
        if (first.position.x - scrollOffset > limit) {
            scrollOffset -= (width - 430.0 + scrollOffset) / 5.0;
            velocity *= 0.8;
        }
    }

    if (truncateToInt(velocity) != 0) {
        if (input.pointerDown())
            velocity *= 0.5;
        else
            scrollOffset += velocity;
    }
    velocity *= 0.97;
}

void Menu::eggMarch()
{
    ++eggTick;
    ++eggPhase;
    const bool turnTick = eggTick % 32 == 0;
    int32_t k = 0;
    for (auto& egg : eggDecorations) {
        ++k;
        if (eggTick / 32 > k)
            continue;
        // Eggs live in menu units like everything the menu draws: the march has
        // the same path and speed at every screen size and stays on screen.
        egg->position.x += eggDirX * 0.7;
        egg->position.y += eggDirY;
        if (!turnTick || eggDecorations.empty())
            continue;
        const double lastX = eggDecorations.back()->position.x;
        if (eggDirX == 1 && lastX > 350.0) {
            eggDirX = 0;
            eggDirY = 1;
            eggPhase = 0;
        } else if (eggDirY == 1 && eggDirX == 0 && eggPhase > 16) {
            eggDirY = 0;
            eggToggle = !eggToggle;
            eggDirX = eggToggle ? -1 : 1;
        } else if (eggDirX == -1 && lastX < 80.0) {
            eggDirX = 0;
            eggDirY = 1;
            eggPhase = 0;
        }
    }
}

void Menu::render()
{
    background.draw();
    DrawScaleScope stage(DrawScaleScope::Stage);
    // With a box or the arcade name entry over the page, the page's buttons are
    // drawn without their focus marker. They take no taps then either, so a
    // layout check does not count them as controls.
    const ArcadeSession* arcade = context.arcade;
    const bool covered = game.currentPopup() != nullptr || (arcade && arcade->nameEntryOpen());
    LayoutProbe* const probe = game.layoutProbe;
    if (covered)
        game.layoutProbe = nullptr;
    if (navigable)
        for (auto& button : *navigable) {
            const bool marked = button->selected;
            button->selected = marked && !covered;
            button->draw();
            button->selected = marked;
        }
    game.layoutProbe = probe;
    flushSprites();
    for (auto& text : texts)
        text->draw();
    for (auto& decoration : mapDecorations)
        decoration->draw();
    for (auto& decoration : eggDecorations)
        decoration->draw();
    if (backButton)
        backButton->draw();
    if (UIBox* box = game.currentPopup())
        box->draw();
    drawDownloadLine();
    if (game.arcade)
        drawTicker();
}

void Menu::drawDownloadLine()
{
    const MapDownloader& downloads = game.mapDownloader;
    const std::string line = DownloadPage::progressLine(downloads.queue().size(), downloads.batchSize());
    if (line.empty())
        return;
    // Colour and size stay as the page's texts last set them.
    flushSprites();
    font::setAlignment(font::ALIGN_LEFT, font::ALIGN_TOP);
    font::setRect(25, 100, *longSide, 10);
    font::drawText(line.c_str());
}

void Menu::drawTicker()
{
    MenuTicker& ticker = menuTicker();
    const std::string text = tickerText(context.arcade, ticker.line);
    flushSprites();
    font::setScale(4096);
    font::setAlignment(font::ALIGN_CENTRE, font::ALIGN_TOP);
    if (!text.empty()) {
        static constexpr int kShadow[4][2] = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2}};
        font::setColour(0xFF000000);
        for (const auto& d : kShadow) {
            font::setRect(d[0], ticker.y + d[1], *longSide, 100);
            font::drawText(text.c_str());
        }
        font::setColour(0xFFFFFFFF);
        font::setRect(0, ticker.y, *longSide, 100);
        font::drawText(text.c_str());
    }
    ticker.y += (ticker.target - ticker.y) / 10;
    ticker.frames -= 1;
    if (ticker.frames <= 0)
        ticker.target = -200;
    if (ticker.y < -101) {
        ticker.line = ticker.line % 9 + 1;
        ticker.y = -100;
        ticker.target = 50;
        ticker.frames = 200;
    }
}

void Menu::onBack()
{
    switch (pageId) {
    case MenuPage::Main: {
        closePopup();
        auto box = std::make_unique<NotificationBox>("EXIT?", "Do you really \nwant to quit?", true, true, false);
        box->yesButton->callback = quitGame;
        if (s3eDeviceGetInt(S3E_DEVICE_OS) == kOsWindowsPhone)
            box->backButton = box->yesButton.get();
        game.showPopup(std::move(box));
        break;
    }
    case MenuPage::MapSelect:
        switchMenu(MenuPage::MapPack);
        break;
    case MenuPage::Options:
    case MenuPage::MapPack:
    case MenuPage::Achievement:
    case MenuPage::Trophy:
    case MenuPage::Egg:
    case MenuPage::DownloadMaps:
        switchMenu(MenuPage::Main);
        break;
    default:
        break;
    }
}
