/*
 * Lays out the menu's home page from the switches in the settings section "menu": the start
 * button, then a table of small buttons where any whose switch is off is skipped, then the
 * completion text and one statistics line. Each button is owned by the page's buttons list and
 * registered on the menu's grid by column and row, and the start button's cell takes the first
 * focus. The statistics line is drawn once and carried over to a rebuilt page through handOn. The
 * back handler closes any popup and opens a yes/no box asking whether to quit.
 */
#include "screens/MainPage.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/LinkSettings.h"
#include "core/storage/PersistenceStore.h"
#include "core/UIBox.h"
#include "platform/s3eDevice.h"
#include "platform/s3eExt.h"
#include "progress/PlayerProgress.h"
#include "screens/IntroState.h"
#include "screens/MenuActions.h"

namespace {

const std::string kSection = "menu";
const char* const kShareSwitch = "enable_twitter";

// The page's switches, all true when missing except start_immediately.
struct MainSwitches {
    bool guide = true, options = true, trophies = true, intro = true;
    bool ogg = true, social = true, share = true, progress = true;
    bool startImmediately = false;
};

MainSwitches readSwitches()
{
    MainSwitches s;
    if (!gPersistenceStore)
        return s;
    PersistenceStore& store = *gPersistenceStore;
    // The section is loaded before the reads and unloaded after them; without a store every
    // default stands.
    store.loadSection(kSection);
    s.guide = store.getBoolOr(kSection, "enable_guide", true);
    s.options = store.getBoolOr(kSection, "enable_options", true);
    s.trophies = store.getBoolOr(kSection, "enable_trophys", true);
    s.intro = store.getBoolOr(kSection, "enable_intro", true);
    s.ogg = store.getBoolOr(kSection, "enable_ogg", true);
    s.social = store.getBoolOr(kSection, "enable_facebook", true);
    s.share = store.getBoolOr(kSection, kShareSwitch, true);
    s.progress = store.getBoolOr(kSection, "enable_progress", true);
    s.startImmediately = store.getBoolOr(kSection, "start_immediately", false);
    store.unloadSection(kSection);
    return s;
}

constexpr int32_t kOsWindowsPhone = 26;
// The left column's lowest button ends this far above the bottom edge, and at
// 3:2 this far above the scene's ground.
constexpr double kLowestBottom = 60.0 - 32.0;
constexpr double kGroundGap = 8.0;

struct SmallButton {
    bool shown;
    const char* sheet;
    int width, height;
    Button::Callback pressed;
    int x;
    double yFromBottom;   // < 0: y counted from the top instead
    int column, row;
};

} // namespace

void MainPage::build()
{
    const MainSwitches on = readSwitches();
    const double h = menu.height();
    menu.useGrid();

    Engine& game = menu.game;
    PlayerProgress* progress = menu.context.progress;
    std::unique_ptr<Button> start;
    // Starting immediately needs progress with at least one pack: the first pack is chosen and the
    // start button starts a map through startMapByIndex instead of opening the map-pack page.
    if (on.startImmediately && progress && !progress->mapPacks.packs.empty()) {
        menu.context.play.choosePack(progress->mapPacks.packs.front().get());
        start = std::make_unique<Button>("startbutton", "menu", 1, 0, 0, 175, 72, 2.1,
                                         [&menu = menu](int32_t index) { startMapByIndex(menu, index); }, 0, false);
    } else {
        start = std::make_unique<Button>("startbutton", "menu", 1, 0, 0, 175, 72, 2.1, menu.opener(MapPack), false);
    }
    start->setPosition(151, truncateToInt(h / 2.0 - 30.0));
    menu.placeInGrid(start.get(), 4, 4);
    menu.focusGridCell(4, 4);
    buttons.push_back(std::move(start));

    const SmallButton small[] = {
        {on.guide, "guide", 32, 32, [&game] { game.showGuide(); }, 40, 180, 2, 5},
        {on.options, "options", 32, 32, menu.opener(Options), 40, 140, 2, 6},
        {on.trophies, "archievements", 32, 32, menu.opener(Trophy), 40, 100, 2, 7},
        {on.intro, "introbutton", 32, 32, [this] { showIntro(); }, 40, 60, 2, 9},
        {on.ogg, "ogg", 32, 20, [this] { showOggNotice(); }, 410, -30, 9, 1},
        {on.social, "facebook", 32, 32, [] { openLink(linkSetting("social_page")); }, 410, -70, 9, 3},
        {on.share, "twitter", 32, 32, [] { openLink(linkSetting("share")); }, 410, -110, 9, 4},
        // In full screen a player with only a mouse has no other way out.
        {true, "quit", 32, 32, [this] { onBack(); }, 410, -150, 9, 5},
    };
    // What stands on the bottom edge (the left column, the statistics line) keeps
    // its 3:2 gap of 8 units above the scene's ground, which on windows wider
    // than 3:2 stands higher on the page.
    const double lift = std::max(0.0, (h - kLowestBottom) - (menu.groundTop() - kGroundGap));
    for (const SmallButton& b : small) {
        if (!b.shown)
            continue;
        // A negative yFromBottom counts from the top, so the right column sits 30, 70, 110 and 150
        // units down; positive values count up from the bottom edge less the lift, e.g. with h 320
        // and lift 0 the guide button sits at y 140.
        const double y = b.yFromBottom < 0 ? -b.yFromBottom : h - b.yFromBottom - lift;
        auto button = std::make_unique<Button>(b.sheet, "menu", 1, 0, 0, b.width, b.height, 0.0,
                                               b.pressed, b.x, truncateToInt(y), false);
        menu.placeInGrid(button.get(), b.column, b.row);
        buttons.push_back(std::move(button));
    }

    if (progress) {
        if (on.progress)
            menu.addText(std::make_unique<DrawableText>(40, 30, progress->completionText(), 1.0));
        // Only the first build draws a line; a page rebuilt by layOutAgain already has it from
        // handOn, so the text stays the same when the layout changes.
        if (!statLine_)
            statLine_ = progress->randomStatLine();
        // A box 480 wide starting at x 0 with alignment 1 centres the line across the page, 45
        // units above the bottom edge less the same lift as the left column.
        auto line = std::make_unique<DrawableText>(0, truncateToInt(h - 45.0 - lift), *statLine_, 1.0);
        line->alignment = 1;
        line->setBoxSize(Size16{480, 10});
        menu.addText(std::move(line));
    }
}

void MainPage::handOn(MenuPage& next) const
{
    // Only another MainPage takes the line; any other page is left as it is.
    if (auto* main = dynamic_cast<MainPage*>(&next))
        main->statLine_ = statLine_;
}

bool MainPage::shareOffered()
{
    // Without a store the answer is true, the same default readSwitches uses.
    if (!gPersistenceStore)
        return true;
    gPersistenceStore->loadSection(kSection);
    const bool offered = gPersistenceStore->getBoolOr(kSection, kShareSwitch, true);
    gPersistenceStore->unloadSection(kSection);
    return offered;
}

void MainPage::showIntro()
{
    Engine& game = menu.game;
    game.showLoadingScreen("Loading...");
    game.eventLog().logEvent("Entered Intro", false);
    game.changeState(std::make_unique<IntroState>(menu.context));   // this page lives to the end of the turn
}

void MainPage::showOggNotice()
{
    // There is no web view on this desktop: the notice opens in the browser.
    openLink(linkSetting("ogg_notice"));
    // Resetting the frame timer afterwards keeps the time spent opening the link out of the next
    // frame.
    menu.game.resetFrameTimer();
}

void MainPage::onBack()
{
    menu.game.closePopup();
    auto box = std::make_unique<NotificationBox>("EXIT?", "Do you really \nwant to quit?", true, true, false);
    box->yesButton->callback = [&game = menu.game] { game.quit(); };
    // On that device OS the back key is tied to Yes, so pressing back again at the prompt quits.
    if (s3eDeviceGetInt(S3E_DEVICE_OS) == kOsWindowsPhone)
        box->backButton = box->yesButton.get();
    menu.game.showPopup(std::move(box));
}
