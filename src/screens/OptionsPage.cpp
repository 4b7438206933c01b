/*
 * Builds the options page's buttons on the menu grid and handles their presses. The buttons come
 * from a fixed table of input methods, plus the music, effects and screen mode buttons. build
 * reads from the persistence store which buttons appear, each shown by default. Each press changes
 * the engine's settings and saves them, or flips the window and records that. The buttons'
 * callbacks reach back into this page through captured pointers.
 */
#include "screens/OptionsPage.h"

#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/InputManager.h"
#include "core/storage/PersistenceStore.h"
#include "platform/s3eDevice.h"
#include "platform/s3eExt.h"

namespace {

// Section of the persistence store that holds the page's show or hide flags.
const std::string kSection = "menu";

// One input method button: its persistence key, its source x in the optionbuttons picture, the
// method it selects, its screen position and its grid cell.
struct MethodButton {
    const char* key;
    int sourceX;
    int32_t method;
    int x, y;
    int column, row;
};

const MethodButton kMethods[] = {
    {"options_enable_accelerometer", 0, InputMethodAccelerometer, 140, 30, 2, 3},
    {"options_enable_touch", 64, InputMethodTouch, 70, 80, 1, 3},
    {"options_enable_finger", 128, InputMethodFinger, 140, 135, 2, 6},
    {"options_enable_gamepad", 512, InputMethodGamePad, 70, 180, 1, 6},
    {"options_enable_keyboard", 576, InputMethodKeyboard, 210, 80, 3, 3},
};

// Name for the event log; keyboard has no case and returns null, so choosing it logs no event.
const char* methodName(int32_t method)
{
    switch (method) {
    case InputMethodAccelerometer: return "accelerometer";
    case InputMethodFinger: return "finger";
    case InputMethodGamePad: return "gamepad";
    case InputMethodTouch: return "touch";
    default: return nullptr;
    }
}

std::string versionText()
{
    // Zero-filled so the buffer stays terminated; a nonzero result from the config read gives the
    // fixed trunk text instead.
    char value[256] = {};
    if (s3eConfigGetString("s3e", "SysAppVersion", value) != 0)
        return "Version trunk";
    return std::string("Version ") + value;
}

std::unique_ptr<Button> makeToggle(OptionsPage& page, int sourceX, bool muted, int x, int y,
                                   void (OptionsPage::*flip)(Button&))
{
    auto toggle = std::make_unique<Button>("optionbuttons", "menu", 2, sourceX, 0, 64, 64, 0.0,
                                           Button::Callback(), x, y, false);
    // The raw pointer is taken before the unique_ptr moves into the page's buttons; it still names
    // the same heap object, so the callback can hand the toggle to flip.
    Button* self = toggle.get();
    // Only the toggle itself calls this, so it and its page are alive whenever it runs.
    toggle->callback = [&page, self, flip] { (page.*flip)(*self); };
    toggle->frame = muted ? 1.0 : 0.0;
    return toggle;
}

// The switch between full screen and a window. Its picture shows the state the
// window is in now (frame 1: full screen), also after F11 or Alt+Enter switched
// while the page is up.
class ScreenModeButton : public Button {
public:
    ScreenModeButton(int x, int y, Callback callback)
        : Button("screenmode", "menu", 2, 0, 0, 64, 64, 0.0, std::move(callback), x, y, false)
    {
        showState();
    }

    void draw(const DrawContext& ctx) override
    {
        showState();
        Button::draw(ctx);
    }

private:
    void showState() { frame = s3eWindowIsFullscreen() ? 1.0 : 0.0; }
};

} // namespace

void OptionsPage::build()
{
    // One flag per kMethods row, in the same order; each flag is true when the store has no value
    // or there is no store.
    bool enabled[std::size(kMethods)];
    bool version = true, music = true, effects = true;
    if (gPersistenceStore) {
        PersistenceStore& store = *gPersistenceStore;
        // The section is loaded only for these reads and unloaded straight after them.
        store.loadSection(kSection);
        for (size_t i = 0; i < std::size(kMethods); ++i)
            enabled[i] = store.getBoolOr(kSection, kMethods[i].key, true);
        version = store.getBoolOr(kSection, "options_enable_version", true);
        music = store.getBoolOr(kSection, "options_enable_toggle sound", true);
        effects = store.getBoolOr(kSection, "options_enable_toggle_sfx", true);
        store.unloadSection(kSection);
    } else {
        std::fill(std::begin(enabled), std::end(enabled), true);
    }

    menu.useGrid();
    menu.addText(std::make_unique<DrawableText>(50, 8, "Input Options", 1.0));
    if (version)
        menu.addText(
            std::make_unique<DrawableText>(280, truncateToInt(menu.height() - 40.0), versionText(), 1.0));
    // Focus starts at cell (8, 6), the cell the effects toggle takes below.
    menu.focusGridCell(8, 6);

    Engine& game = menu.game;
    for (size_t i = 0; i < std::size(kMethods); ++i) {
        if (!enabled[i])
            continue;
        const MethodButton& m = kMethods[i];
        auto button = std::make_unique<OptionsButton>("optionbuttons", "menu", 1, m.sourceX, 0, 64, 64, 3.0,
                                                      [this, method = m.method] { chooseInputMethod(method); });
        // The check mark goes on the row whose method the input manager is using now.
        button->checked = game.inputManager().method == m.method;
        button->setPosition(m.x, m.y);
        menu.placeInGrid(button.get(), m.column, m.row);
        buttons.push_back(std::move(button));
    }
    if (music) {
        // Music toggle: picture column 384, grid cell (8, 3); the effects toggle below uses 256
        // and (8, 6), the screen switch (8, 0).
        auto toggle = makeToggle(*this, 384, game.settings().musicMuted(), 350, 100, &OptionsPage::toggleMusic);
        menu.placeInGrid(toggle.get(), 8, 3);
        buttons.push_back(std::move(toggle));
    }
    if (effects) {
        auto toggle = makeToggle(*this, 256, game.settings().effectsMuted(), 350, 175, &OptionsPage::toggleEffects);
        menu.placeInGrid(toggle.get(), 8, 6);
        buttons.push_back(std::move(toggle));
    }
    // A player with only a mouse leaves full screen (or goes back) here; only
    // where the game has a window of its own to switch.
    if (s3eWindowAvailable()) {
        auto screenMode = std::make_unique<ScreenModeButton>(350, 25, [this] { switchScreenMode(); });
        menu.placeInGrid(screenMode.get(), 8, 0);
        buttons.push_back(std::move(screenMode));
    }
}

void OptionsPage::switchScreenMode()
{
    // Flips whatever state the window is in now, so a switch made earlier with F11 is taken into
    // account.
    s3eWindowSetFullscreen(!s3eWindowIsFullscreen(), nullptr);
    // Kept for the next start as the game's end keeps a switch made with F11.
    menu.game.recordFullscreenState();
}

void OptionsPage::chooseInputMethod(int32_t method)
{
    Engine& game = menu.game;
    if (const char* name = methodName(method))
        game.eventLog().logEventWithParams("Changed Input", false, "method", name);
    game.settings().setInputMethod(method);   // the input manager follows
    // The reference is copied into a local so that the steps after switchMenu read nothing through
    // this page's own member.
    MenuNavigator& owner = menu;   // this page is left by the switch
    owner.switchMenu(Options);
    owner.game.settings().save();
}

void OptionsPage::toggleMusic(Button& toggle)
{
    Engine& game = menu.game;
    game.eventLog().logEvent("Toggle Sound", false);
    game.settings().setMusicMuted(!game.settings().musicMuted());   // the music stops or starts again
    // The frame follows the setting read back after the change, so the picture and the setting
    // agree.
    toggle.frame = game.settings().musicMuted() ? 1.0 : 0.0;
    game.settings().save();
}

void OptionsPage::toggleEffects(Button& toggle)
{
    Engine& game = menu.game;
    game.eventLog().logEvent("Toggle SFX", false);
    game.settings().setEffectsMuted(!game.settings().effectsMuted());
    toggle.frame = game.settings().effectsMuted() ? 1.0 : 0.0;
    game.settings().save();
}
