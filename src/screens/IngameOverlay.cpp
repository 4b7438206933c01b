#include "screens/IngameOverlay.h"

#include <string>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"
#include "core/DrawScale.h"
#include "core/Engine.h"
#include "core/InputCore.h"
#include "core/SoundSlot.h"
#include "core/storage/PersistenceStore.h"
#include "core/SoundManager.h"
#include "core/SpriteBatcher.h"
#include "level/Map.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/s3eDevice.h"
#include "platform/s3eTimer.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "screens/ArcadeSession.h"
#include "screens/ColumnText.h"
#include "screens/LevelEndText.h"

namespace {

constexpr int kButtonSize = 64;
constexpr int kButtonY = 60;         // below the centre line
constexpr int kPlayX = 290;          // also "next"
constexpr int kGuideX = 200;         // also "replay"
constexpr int kExitX = 120;
// The level-end table: text scale, first line and step below the centre line,
// and the gap between its columns, in 480-wide units.
constexpr double kLineScale = 1.0;
constexpr int kFirstLineY = -75;
constexpr int kLineStep = 30;
constexpr double kColumnGap = 12.0;

// Windows, OS X and Linux count as desktop systems.
bool isDesktopOs(int32_t osId)
{
    return osId == 3 || osId == 13 || osId == 5;
}

std::unique_ptr<DrawableText> centredText(std::unique_ptr<DrawableText> text)
{
    text->setBoxSize(Size16{480, 10});
    text->alignment = 1;
    return text;
}

std::unique_ptr<DrawableText> centredText(const std::string& line, int y, double scale)
{
    return centredText(std::make_unique<DrawableText>(0.0, y, line, scale));
}

// The sheet of the difficulty star at index (0, 2, ... 8): full, half or empty.
const char* starSheet(uint32_t difficulty, uint32_t index)
{
    if (difficulty > index + 1)
        return "star_full";
    if (difficulty == index + 1)
        return "star_half";
    return "star_full_white";
}

} // namespace

IngameOverlay::IngameOverlay(const ScreenContext& context, Map& map, LevelActions& level)
    : game_(context.game), play_(context.play), arcade_(context.arcade), map_(map), level_(level)
{
    if (gPersistenceStore) {
        gPersistenceStore->loadSection("menu");
        enableGuide = gPersistenceStore->getBoolOr("menu", "enable_guide", true);
        gPersistenceStore->unloadSection("menu");
    }
    desktop = isDesktopOs(s3eDeviceGetInt(S3E_DEVICE_OS));
}

IngameOverlay::~IngameOverlay()
{
    shown = false;
    clear();
}

void IngameOverlay::clear()
{
    images.clear();
    buttons.clear();
    texts.clear();
    stars.clear();
}

int IngameOverlay::centreLine(const Engine& game)
{
    if (!(game.scale() > 0.0))
        return 160;
    const int32_t half = game.shortSide() / 2;
    return static_cast<int>(half / game.scale());
}

bool IngameOverlay::buttonsActive(uint64_t now) const
{
    return desktop || !revealInTurn_ || shownAt + kButtonDelayMs < now;
}

bool IngameOverlay::textShown(size_t i, uint64_t now) const
{
    // The other screens never wait: the clock may start with the program, so
    // a time gate there would hide them just after start-up.
    return !revealInTurn_ || shownAt + kTextStepMs * (i + 1) < now;
}

bool IngameOverlay::confirmActive(uint64_t now) const
{
    if (kind == overlaykind::Pause)
        return true;
    return drawnWholeAt_ && *drawnWholeAt_ + kConfirmGuardMs <= now;
}

void IngameOverlay::addBackdrop(int c)
{
    images.push_back(std::make_unique<Drawable>("menu", "overlay", 1, 0, 0, 315, 202, 0.0, 80, c - 101));
}

Button& IngameOverlay::addButton(const char* sheet, Button::Callback action, int x, int y)
{
    buttons.push_back(std::make_unique<Button>(sheet, "menu", 1, 0, 0, kButtonSize, kButtonSize, 0.0,
                                               std::move(action), false));
    buttons.back()->setPosition(x, y);
    return *buttons.back();
}

void IngameOverlay::focusOn(size_t index)
{
    if (buttons.empty())
        return;
    if (focus < buttons.size())
        buttons[focus]->setSelected(false);
    focus = index % buttons.size();
    buttons[focus]->setSelected(true);
}

void IngameOverlay::showLevelInfo(bool withGuide)
{
    const MapData* data = play_.currentMapData();
    const MapData fallback;
    const MapData& map = data ? *data : fallback;
    const int c = centreLine(game_);

    kind = overlaykind::LevelInfo;
    revealInTurn_ = false;
    drawnWholeAt_.reset();
    clear();
    addBackdrop(c);
    addButton("play", [this] { hide(); }, kPlayX, c + kButtonY);
    if (withGuide && enableGuide)
        addButton("info", [this] { game_.showGuide(); }, kGuideX, c + kButtonY);

    const auto difficulty = static_cast<uint32_t>(map.difficulty);
    for (uint32_t i = 0; i < 10; i += 2) {
        stars.push_back(std::make_unique<Drawable>(starSheet(difficulty, i), "menu", 1, 0, 0, 16, 16, 1.0));
        stars.back()->position = Vector2(192 + 8.0 * i, c - 40);
    }

    texts.push_back(centredText(map.name, c - 120, 1.5));
    texts.push_back(centredText("difficulty", c - 80, 1.0));
    texts.push_back(centredText("Points needed", c - 15, 1.0));
    texts.push_back(centredText(std::make_unique<DrawableText>(0.0, c + 15, map.points_needed, 2.0, true)));
    for (size_t i = 1; i < texts.size(); ++i)
        texts[i]->setPanelColour();   // on the cream panel; the name stands above it

    shown = true;
    focus = 0;
    focusOn(0);
    game_.resetFrameTimer();
}

void IngameOverlay::showPauseMenu()
{
    const int c = centreLine(game_);
    showLevelInfo(false);
    kind = overlaykind::Pause;
    game_.inputManager().onlyFreshPresses();
    addButton("exit", [this] { level_.exitToMapPacks(); }, kExitX, c + kButtonY);
    addButton("replay", [this] { level_.restartLevel(); }, kGuideX, c + kButtonY);
    shown = true;
    focus = 0;
    focusOn(0);
}

void IngameOverlay::showLevelEnd()
{
    if (game_.arcadeMode())
        arcadeFollowUp = true;
    kind = overlaykind::LevelEnd;
    revealInTurn_ = true;
    clear();
    // Whatever is held now (a jump, a confirm, a direction, the pointer) does
    // nothing on the new screen: its result stays up to be read.
    game_.inputManager().onlyFreshPresses();
    if (!levelEndRecorded_) {
        shownAt = s3eTimerGetMs();
        drawnWholeAt_.reset();
        recordLevelEnd();
        levelEndRecorded_ = true;
    }
    buildLevelEnd();
    game_.resetFrameTimer();
}

void IngameOverlay::recordLevelEnd()
{
    rank_ = -1;
    if (!play_.currentMapData())
        return;
    FinishedRun run{map_.score(), map_.timeMs(), map_.foundTrophy()};
    rank_ = play_.record(run);
    map_.settleScore(run.score);   // with a found trophy's bonus
    if (game_.soundManager())
        game_.soundManager()->playSound(rank_ >= 0 ? kLevelCompleteSound : kLevelLostSound);
}

void IngameOverlay::buildLevelEnd()
{
    const MapData* data = play_.currentMapData();
    const MapData fallback;
    const MapData& entry = data ? *data : fallback;
    const int32_t score = map_.score();
    const int c = centreLine(game_);

    // The run lines form a table of measured columns; they stand high enough on
    // the panel that the focus marker above a button covers none of them.
    std::vector<std::vector<std::string>> rows;
    for (int32_t i = 0; i < 3; ++i) {
        const HighScore run = static_cast<size_t>(i) < entry.highScores.size()
            ? entry.highScores[static_cast<size_t>(i)] : HighScore();
        rows.push_back(levelend::runCells(i + 1, run, entry.scoreRatio(run)));
    }
    const std::vector<double> columns = ColumnText::measureColumns(rows, kLineScale, kColumnGap);
    for (int32_t i = 0; i < 3; ++i) {
        const bool failLine = rank_ == -1 && i == 2;
        const int y = c + kFirstLineY + kLineStep * i;
        if (failLine)
            texts.push_back(centredText(levelend::failLine(score, entry.points_needed), y, kLineScale));
        else
            texts.push_back(std::make_unique<ColumnText>(y, rows[static_cast<size_t>(i)], columns, kLineScale));
        if (i + 1 == rank_ || failLine)
            texts.back()->setColour(kHighlight);   // outlined: bright on the panel
        else
            texts.back()->setPanelColour();
    }
    addBackdrop(c);
    texts.insert(texts.begin(), centredText("Highscore", c - 131, 2.0));
    animateLevel = true;

    if (entry.completed)
        addButton("next", [this] { level_.nextLevel(); }, kPlayX, c + kButtonY);
    addButton("exit", [this] { level_.exitToMapPacks(); }, kExitX, c + kButtonY);
    addButton("replay", [this] { level_.restartLevel(); }, kGuideX, c + kButtonY);
    shown = true;
    focus = 0;
    focusOn(entry.completed ? 0 : buttons.size() - 1);
}

void IngameOverlay::layOutAgain()
{
    const OverlayKind shownKind = kind;
    const std::optional<uint64_t> drawnWholeAt = drawnWholeAt_;
    const size_t focused = focus;
    clear();
    if (shownKind == overlaykind::LevelEnd)
        showLevelEnd();
    else if (shownKind == overlaykind::Pause)
        showPauseMenu();
    else
        showLevelInfo(true);
    drawnWholeAt_ = drawnWholeAt;
    // The same screen has the same buttons: the player's focus stays where it was.
    if (focused < buttons.size())
        focusOn(focused);
}

void IngameOverlay::hide()
{
    clear();
    shown = false;
}

void IngameOverlay::render(const DrawContext& ctx)
{
    if (game_.arcadeMode() && kind == overlaykind::LevelEnd) {
        // The level-end screen is not drawn in arcade mode; a failed level shows
        // the give-up prompt over the standing level.
        if (giveUpShown_)
            giveUp_.draw(ctx, game_.shortSide(), game_.scale());
        return;
    }

    DrawScaleScope stage(ctx, DrawScaleScope::Stage);
    const DrawContext& onStage = stage.context();
    for (auto& image : images)
        image->draw(onStage);
    gfx::flush();
    flushSprites();

    const uint64_t now = s3eTimerGetMs();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (textShown(i, now))
            texts[i]->draw(onStage);
        flushSprites();
    }
    for (auto& star : stars)
        star->draw(onStage);
    if (buttonsActive(now)) {
        for (auto& button : buttons)
            button->draw(onStage);
    }
    if (!drawnWholeAt_ && buttonsActive(now) && (texts.empty() || textShown(texts.size() - 1, now)))
        drawnWholeAt_ = now;
}

void IngameOverlay::update()
{
    if (arcadeFollowUp && game_.arcadeMode()) {
        arcadeFollowUpStep();   // may end this state: touch nothing afterwards
        return;
    }
    InputManager& input = game_.inputManager();   // taps are measured at the interface scale

    const Vector2 tap = input.tap();
    if (tap.x != 0.0 || tap.y != 0.0) {
        const bool active = buttonsActive(s3eTimerGetMs());
        // The screen stands on the centred stage: taps are measured from its left edge.
        const double x = tap.x - drawscale::stageOffsetX();
        for (auto& button : buttons) {
            if (button->hitTest(x, tap.y) && active) {
                button->press();   // may end this state: touch nothing afterwards
                return;
            }
        }
    }

    for (auto& text : texts)
        text->countUpStep();

    // A confirm pressed too early is let go unanswered: holding it on does not
    // count as a fresh press later.
    const bool freshConfirm = !input.confirmHeld() && input.confirmPressed();
    if (freshConfirm && confirmActive(s3eTimerGetMs()) && !buttons.empty()) {
        input.jumpLatch = true;   // the press must not also make the crowd jump
        buttons[focus < buttons.size() ? focus : 0]->press();
        return;                   // the press may have ended this state
    }

    const double axis = input.horizontalAxis();
    if (!input.directionHeld() && axis != 0.0 && !buttons.empty()) {
        if (axis > 0.9)
            focusOn(focus + 1);
        else if (axis < -0.9)
            focusOn(focus + buttons.size() - 1);
    }

}

void IngameOverlay::arcadeFollowUpStep()
{
    ArcadeSession* arcade = arcade_;
    Map* map = &map_;
    const MapData* data = play_.currentMapData();
    if (!arcade || !data) {
        arcadeFollowUp = false;
        return;
    }
    if (!giveUpShown_) {
        int32_t score = map->score();
        const bool passed =
            arcade->levelEnded(score, data->points_needed, map->foundTrophy() != nullptr, map->timeMs());
        map->settleScore(score);
        if (!passed) {
            giveUpShown_ = true;   // answered on the next ticks, the loop running on
            return;
        }
    } else {
        switch (giveUp_.update(*gInputCore)) {
        case ArcadeGiveUp::Choice::None:
            return;
        case ArcadeGiveUp::Choice::Continue:
        {
            int32_t score = map->score();
            arcade->continueRun(score, data->points_needed);
            map->settleScore(score);
            break;
        }
        case ArcadeGiveUp::Choice::GiveUp:
            arcade->giveUp();
            break;
        }
        giveUpShown_ = false;
    }
    if (map->score() < data->points_needed) {
        level_.leaveForMenu();
        return;
    }
    arcadeFollowUp = false;
    level_.nextLevel();
}
