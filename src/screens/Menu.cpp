#include "screens/Menu.h"

#include <algorithm>
#include <cmath>

#include "core/DrawScale.h"
#include "core/Engine.h"
#include "core/InputManager.h"
#include "core/ScreenMetrics.h"
#include "core/SpriteBatcher.h"
#include "core/UIBox.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/s3eDevice.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/ArcadeSession.h"
#include "screens/DownloadLine.h"
#include "screens/MenuPageFactory.h"

namespace {

int32_t packPercent(const ScreenContext& context)
{
    return context.progress ? context.progress->mapPacks.percentComplete() : 0;
}

QuorbleType* menuCreatureKind(const ScreenContext& context)
{
    auto it = context.creatureKinds.find("quorble");
    return it == context.creatureKinds.end() ? nullptr : &it->second;
}

int wrap(int value)
{
    return (value % Menu::kGridSize + Menu::kGridSize) % Menu::kGridSize;
}

} // namespace

Menu::Menu(const ScreenContext& handed)
    : MenuNavigator(handed),
      shortSide_(&game.shortSide()),
      longSide_(&game.longSide()),
      scale_(game.scale() > 0.0 ? game.scale() : 1.0),
      background_(game.shortSide(), game.longSide(), packPercent(context), menuCreatureKind(context))
{
    switchMenu(MenuPage::Main);
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
}

Menu::~Menu() = default;

Button* Menu::selectedButton() const
{
    if (!navigable_ || selected_ < 0 || static_cast<size_t>(selected_) >= navigable_->size())
        return nullptr;
    return (*navigable_)[static_cast<size_t>(selected_)].get();
}

Button* Menu::focusedButton() const
{
    return gridMode_ ? grid_[gridColumn_][gridRow_] : selectedButton();
}

void Menu::resetGrid()
{
    gridMode_ = false;
    for (auto& column : grid_)
        std::fill(std::begin(column), std::end(column), nullptr);
    gridColumn_ = 0;
    gridRow_ = 0;
}

void Menu::placeInGrid(Button* button, int column, int row)
{
    if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize)
        return;
    grid_[column][row] = button;
}

void Menu::clearPage()
{
    resetGrid();
    backButton_.reset();
    // The grid (reset above) and navigable point at the old page's buttons; the
    // page itself lives on until the next tick, since one of its buttons may be
    // running this switch.
    if (page_)
        left_.push_back(std::move(page_));
    texts_.clear();
    navigable_ = nullptr;
    selected_ = -1;
}

void Menu::focusOn(Button* button)
{
    if (!navigable_)
        return;
    if (gridMode_) {
        for (int column = 0; column < kGridSize; ++column)
            for (int row = 0; row < kGridSize; ++row)
                if (grid_[column][row] == button) {
                    gridColumn_ = column;
                    gridRow_ = row;
                }
    } else {
        for (size_t i = 0; i < navigable_->size(); ++i)
            if ((*navigable_)[i].get() == button)
                selected_ = static_cast<int32_t>(i);
    }
    markFocus();
}

void Menu::markFocus()
{
    if (!navigable_)
        return;
    const Button* focus = focusedButton();
    for (auto& button : *navigable_)
        button->setSelected(button.get() == focus);
}

void Menu::selectIndex(int32_t index)
{
    if (Button* old = selectedButton())
        old->setSelected(false);
    selected_ = index;
    if (Button* now = selectedButton())
        now->setSelected(true);
}

void Menu::walkSelection(int32_t steps)
{
    if (!navigable_ || navigable_->empty() || selected_ < 0)
        return;
    const int32_t last = static_cast<int32_t>(navigable_->size()) - 1;
    selectIndex(std::min(selected_ + steps, last));
}

void Menu::preselect()
{
    navigable_ = &page_->buttons;
    selected_ = -1;
    if (navigable_->empty())
        return;
    selectIndex(0);
    if (gridMode_) {
        // Confirm presses the grid's focused cell: the marker goes there.
        markFocus();
        return;
    }
    page_->preselected();
}

void Menu::switchMenu(int32_t page)
{
    clearPage();
    game.inputManager().resetLatches();
    // A pad's A or stick still held from the page before is latched now: it counts
    // as held from one tick to the next, and would otherwise press or move on every
    // page it opens.
    game.inputManager().confirmHeld();
    game.inputManager().directionHeld();
    pageId_ = page;
    page_ = makeMenuPage(page, *this);
    if (!page_) {
        // No page has this id: nothing is built.
        game.resetFrameTimer();
        return;
    }
    game.eventLog().logEvent(page_->entryEvent(), false);
    page_->build();
    preselect();
    page_->entered();
    backButton_ = page_->makeBackButton();
    game.resetFrameTimer();
}

void Menu::layOutAgain()
{
    scale_ = game.scale() > 0.0 ? game.scale() : 1.0;
    background_.layOutAgain();
    if (!page_)
        return;
    // What the player sees of the page stays: the same page (its entry is not
    // told again), its focus and its scroll, which building it may reset.
    const int32_t keptSelected = selected_;
    const int32_t keptColumn = gridColumn_;
    const int32_t keptRow = gridRow_;
    const MenuScroll keptScroll = scroll_;
    const bool scrolled = navigable_ && !navigable_->empty() && navigable_->front()->movesWithScroll;
    std::unique_ptr<MenuPage> next = makeMenuPage(pageId_, *this);
    page_->handOn(*next);
    clearPage();
    page_ = std::move(next);
    page_->build();
    navigable_ = &page_->buttons;
    page_->entered();
    restoreFocus(keptSelected, keptColumn, keptRow);
    scroll_ = keptScroll;
    if (scrolled) {
        for (auto& button : page_->buttons)
            button->movesWithScroll = true;
        for (auto& text : texts_)
            text->movesWithScroll = true;
        for (auto& decoration : page_->decorations)
            decoration->movesWithScroll = true;
    }
    backButton_ = page_->makeBackButton();
}

void Menu::restoreFocus(int32_t selectedIndex, int32_t column, int32_t row)
{
    const int32_t count = static_cast<int32_t>(navigable_->size());
    if (gridMode_) {
        if (column >= 0 && column < kGridSize && row >= 0 && row < kGridSize && grid_[column][row]) {
            gridColumn_ = column;
            gridRow_ = row;
        }
        selected_ = selectedIndex >= 0 && selectedIndex < count ? selectedIndex : (count > 0 ? 0 : -1);
        markFocus();
        return;
    }
    selectIndex(selectedIndex >= 0 && selectedIndex < count ? selectedIndex : selected_);
}

Button::Callback Menu::opener(int32_t page)
{
    return [this, page] { switchMenu(page); };
}

std::unique_ptr<Button> Menu::makeBackButton(int width, Button::Callback pressed) const
{
    return std::make_unique<Button>("back", "menu", 1, 0, 0, width, 42, 0.0, std::move(pressed), 40,
                                    truncateToInt(height() - 62.0), false);
}

void Menu::gridSearch(int column, int row, int rowStep, int columnStep)
{
    if (Button* old = grid_[gridColumn_][gridRow_])
        old->setSelected(false);
    // Every cell is tried at most once: an empty grid leaves the focus where it was.
    for (int tried = 1; tried <= kGridSize * kGridSize; ++tried) {
        if (grid_[column][row]) {
            gridColumn_ = column;
            gridRow_ = row;
            break;
        }
        row = wrap(row + rowStep);
        if (tried % kGridSize == 0)
            column = wrap(column + columnStep);
    }
    if (Button* now = grid_[gridColumn_][gridRow_])
        now->setSelected(true);
}

void Menu::gridRight() { gridSearch(wrap(gridColumn_ + 1), gridRow_, 1, 1); }
void Menu::gridLeft() { gridSearch(wrap(gridColumn_ - 1), gridRow_, 1, -1); }
void Menu::gridDown() { gridSearch(gridColumn_, wrap(gridRow_ + 1), 1, 1); }
void Menu::gridUp() { gridSearch(gridColumn_, wrap(gridRow_ - 1), -1, 1); }

bool Menu::nameEntryOpen() const
{
    return context.arcade && context.arcade->nameEntryOpen();
}

template <class Item>
Vector2 Menu::scrollOf(const Item& item) const
{
    return item.movesWithScroll ? Vector2(scroll_.offset, 0.0) : Vector2();
}

void Menu::update()
{
    left_.clear();
    InputManager& input = game.inputManager();
    if (navigable_)
        for (auto& button : *navigable_)
            button->update();
    if (backButton_)
        backButton_->update();

    tapPoint_ = input.tap();
    const bool tapped = tapPoint_.x != 0.0 || tapPoint_.y != 0.0;
    // The page stands on the centred stage: taps are measured from its left edge.
    tapPoint_.x -= drawscale::stageOffsetX();
    if (tapped && backButton_ && backButton_->hitTest(tapPoint_.x, tapPoint_.y)) {
        backButton_->press();
        return;
    }
    // While a name is being entered the menu takes no other input.
    if (nameEntryOpen())
        return;

    if (UIBox* box = game.currentPopup()) {
        if (tapped)
            box->click(tapPoint_.x, tapPoint_.y);
    } else if (tapped && navigable_) {
        for (auto& button : *navigable_) {
            if (button->hitTest(tapPoint_.x, tapPoint_.y)) {
                focusOn(button.get());
                button->press();
                return;
            }
        }
    }

    if (page_) {
        page_->update();
        const bool firstStart = context.progress && context.progress->statistics().first_start;
        scroll_.step(page_->scrollLayout(), {page_->buttons, selected_, texts_, page_->decorations, firstStart}, input,
                    scale_);
    }
    if (navigable_)
        for (auto& button : *navigable_)
            button->syncBody(scrollOf(*button));

    background_.update(input.pointerDown() || input.jumpRequested());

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
    InputManager& input = game.inputManager();
    const bool hasButtons = navigable_ && !navigable_->empty();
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
    if (gridMode_) {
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
    const int32_t n = static_cast<int32_t>(navigable_->size());
    if (h > 0.9)
        selectIndex(selected_ < 0 ? 0 : (selected_ + 1) % n);
    else if (h < -0.9)
        selectIndex(selected_ < 0 ? n - 1 : (selected_ + n - 1) % n);
}

void Menu::render(const DrawContext& ctx)
{
    background_.draw(ctx);
    DrawScaleScope stage(ctx, DrawScaleScope::Stage);
    const DrawContext& page = stage.context();
    // With a box or the arcade name entry over the page, the page's buttons are
    // drawn without their focus marker. They take no taps then either, so a
    // layout check does not count them as controls.
    const bool covered = game.currentPopup() != nullptr || nameEntryOpen();
    const DrawContext buttons = covered ? page.withoutFocus().withoutProbe() : page;
    if (navigable_)
        for (auto& button : *navigable_)
            button->draw(buttons.scrolled(scrollOf(*button)));
    flushSprites();
    for (auto& text : texts_)
        text->draw(page.scrolled(scrollOf(*text)));
    if (page_)
        for (auto& decoration : page_->decorations)
            decoration->draw(page.scrolled(scrollOf(*decoration)));
    if (backButton_)
        backButton_->draw(page);
    if (UIBox* box = game.currentPopup())
        box->draw(page);
    drawDownloadLine(context.mapDownloader);
    if (game.arcadeMode())
        drawTicker();
}

void Menu::drawTicker()
{
    MenuTicker& ticker = menuTicker();
    // Empty while the game keeps no table.
    const ArcadeSession* arcade = context.arcade;
    ticker.draw(arcade && ticker.line > 0 ? arcade->table.line(static_cast<uint32_t>(ticker.line)) : std::string(),
                *longSide_);
}

void Menu::onBack()
{
    if (page_)
        page_->onBack();
}
