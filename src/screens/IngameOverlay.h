#pragma once
// The modal screens over a running level: the level information shown when a
// level starts, the pause screen and the level-end screen, which also records the
// run. One overlay lives in every in-game state; while it is shown the state
// draws it over the level and updates it instead of the level.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Button.h"
#include "screens/ArcadeGiveUp.h"
#include "screens/ScreenContext.h"

class Drawable;
struct DrawContext;
class DrawableText;
class Map;

// Which screen the overlay holds. A plain integer kind, so that further screens
// (the arcade's) can join; a size change rebuilds unknown kinds as level info.
using OverlayKind = int32_t;
namespace overlaykind {
constexpr OverlayKind LevelInfo = 0;
constexpr OverlayKind Pause = 1;
constexpr OverlayKind LevelEnd = 2;
} // namespace overlaykind

// What the overlay's buttons do to the level it stands over; the in-game state
// that owns both implements it. Each replaces that state, which lives to the end
// of the loop's turn.
class LevelActions {
public:
    virtual void restartLevel() = 0;
    virtual void nextLevel() = 0;
    virtual void exitToMapPacks() = 0;
    virtual void leaveForMenu() = 0;

protected:
    ~LevelActions() = default;
};

class IngameOverlay {
public:
    // Texts of the level-end screen appear one after another this far apart.
    static constexpr uint64_t kTextStepMs = 500;
    // Away from the desktop the level-end buttons wait this long after the screen opens.
    static constexpr uint64_t kButtonDelayMs = 2000;
    // A confirm key or pad button acts on the level-info box and the level-end
    // screen only when pressed this long after the screen was first drawn whole,
    // so jump taps as a level ends do not skip its result. Clicks act at once.
    static constexpr uint64_t kConfirmGuardMs = 500;
    // Opaque magenta: the run just entered, or the failed run.
    static constexpr uint32_t kHighlight = 0xFFC800FF;

    // Hidden; reads whether the guide button is offered (section "menu"). The
    // overlay stands over map, and its buttons act on level; both belong to the
    // overlay's owner and outlive it.
    IngameOverlay(const ScreenContext& context, Map& map, LevelActions& level);
    ~IngameOverlay();
    IngameOverlay(const IngameOverlay&) = delete;
    IngameOverlay& operator=(const IngameOverlay&) = delete;

    // Deletes every image, star, button and text; changes nothing else.
    void clear();
    bool isShown() const { return shown; }
    // Level name, difficulty stars and points needed, with "play" and, when asked
    // for and enabled, the guide button.
    void showLevelInfo(bool withGuide);
    // The level information with "play", "exit" and "replay".
    void showPauseMenu();
    // Decides pass or fail, records the run (trophy, statistics, top ten,
    // completion, unlocking, files) and shows the heading, the three best runs and
    // the buttons to go on. Records only the first time for a level.
    void showLevelEnd();
    // Builds the shown screen again for a new screen size, with the focus on the
    // same button; the level end keeps its recorded result and records nothing.
    void layOutAgain();
    // Hides the overlay; the level goes on.
    void hide();

    // Once per update tick while shown: taps, count-up, confirm, focus moves.
    void update();
    // Once per frame while shown, after the level.
    void render(const DrawContext& ctx);

    // The vertical middle of game's screen in 480-wide units.
    static int centreLine(const Engine& game);
    // Whether the buttons are drawn and pressable at now: on the level-end screen
    // away from the desktop only kButtonDelayMs after it opened; otherwise always.
    bool buttonsActive(uint64_t now) const;
    // Whether text i is drawn at now: on the level-end screen one after another,
    // kTextStepMs apart; on the other screens at once.
    bool textShown(size_t i, uint64_t now) const;
    // Whether a confirm pressed at now presses the focused button: on the pause
    // screen always; on the level info and the level end only kConfirmGuardMs
    // after the screen was first drawn with every text and button.
    bool confirmActive(uint64_t now) const;

    bool animateLevel = false;
    bool enableGuide = true;
    size_t focus = 0;
    std::vector<std::unique_ptr<Drawable>> images;
    std::vector<std::unique_ptr<Drawable>> stars;
    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<std::unique_ptr<DrawableText>> texts;
    OverlayKind kind = overlaykind::LevelInfo;
    bool shown = false;
    uint64_t shownAt = 0;
    bool arcadeFollowUp = false;
    // Desktop systems show the level-end buttons at once.
    bool desktop = true;

private:
    // Records the run once: trophy, statistics, top ten, completion, sounds, saves.
    void recordLevelEnd();
    // The arcade follow-up of a level end: a pass counts its part in and the next
    // level starts; a fail waits for the give-up prompt's answer, then continues
    // or leaves for the menu.
    void arcadeFollowUpStep();
    void buildLevelEnd();
    void addBackdrop(int c);
    Button& addButton(const char* sheet, Button::Callback action, int x, int y);
    void focusOn(size_t index);

    Engine& game_;
    PlaySession& play_;
    ArcadeSession* const arcade_;
    Map& map_;
    LevelActions& level_;

    bool levelEndRecorded_ = false;
    bool giveUpShown_ = false;   // the arcade give-up prompt waits for its answer
    ArcadeGiveUp giveUp_;
    bool revealInTurn_ = false;   // the level-end screen shows its parts one after another
    int32_t rank_ = -1;   // place of the recorded run, 0 outside the top ten, -1 failed
    // When the shown screen was first drawn whole; kept when it is laid out again.
    std::optional<uint64_t> drawnWholeAt_;
};
