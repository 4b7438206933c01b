#pragma once
// What the widgets (buttons, question boxes, texts, the address opener) ask of
// the running game: a click counted in the player's statistics, the button
// sound, the input manager, the interface scale, closing the modal box, and a
// banner for the player. Widgets are made
// deep inside pages and boxes that know nothing of the game, so the game's root
// installs its host here for as long as it lives; before and after, every
// question gets its neutral answer (nothing counted, played or shown).
#include <string>

class InputManager;

class WidgetHost {
public:
    virtual ~WidgetHost() = default;

    // A button was hit.
    virtual void countClick() {}
    virtual void playButtonSound() {}
    // The input of the running game, or null.
    virtual InputManager* inputManager() { return nullptr; }
    // Interface pixels per 480-wide unit; without a game, the surface's long
    // side / 480.
    virtual double uiScale();
    // Empties the slot of the modal box shown.
    virtual void closePopup() {}
    // Tells the player something they must act on.
    virtual void showBanner(const std::string& text) { static_cast<void>(text); }
};

// The host installed, or one giving the neutral answers.
WidgetHost& widgetHost();
// Installs host (not owned) for every widget; null goes back to the neutral
// answers. The game's root installs its own when it is made and clears it as it
// goes.
void installWidgetHost(WidgetHost* host);
