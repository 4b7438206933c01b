#pragma once
// Modal boxes: a small window over the current screen that takes all input until
// it closes. The game holds at most one, in Engine::popup; the menu passes taps to
// it, runs its update each tick and draws it last.
#include <memory>
#include <string>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"

class UIBox {
public:
    virtual ~UIBox() = default;
    virtual void draw(const DrawContext& ctx) = 0;
    // Once per tick: the keyboard and pad keys.
    virtual void update() = 0;
    // A tap at (x, y) in screen pixels.
    virtual void click(double x, double y) = 0;
    virtual void focusNext() = 0;
    virtual void focusPrevious() = 0;
};

// A backdrop, two lines of text and up to three buttons (later, yes, no from left
// to right), navigable by keyboard and game pad.
class QuestionBox : public UIBox {
public:
    QuestionBox();
    ~QuestionBox() override;
    QuestionBox(const QuestionBox&) = delete;
    QuestionBox& operator=(const QuestionBox&) = delete;

    void draw(const DrawContext& ctx) override;
    // A new confirm presses the focused button, back presses backButton, and a
    // push of the stick or a direction key moves the focus once. Returns at once
    // after a press: the button's action may have deleted the box.
    void update() override;
    void click(double x, double y) override;
    // Focus to the right: yes, no, later, yes... passing over hidden buttons.
    void focusNext() override;
    // Focus to the left: yes, later, no, yes... passing over hidden buttons.
    void focusPrevious() override;

    bool isShown(const Button* button) const;

    std::unique_ptr<Button> yesButton;
    std::unique_ptr<Button> noButton;
    std::unique_ptr<Button> laterButton;
    Drawable backdrop;
    DrawableText messageText;
    DrawableText titleText;
    Button* focused;          // pressed on confirm
    bool yesVisible = true;
    bool noVisible = true;
    bool laterVisible = true;
    Button* backButton;       // pressed on back

private:
    // Moves the focus along cycle (next of yes, of no, of later) until it rests on
    // a shown button; with every button hidden it goes round once and stops.
    void moveFocus(Button* const cycle[3]);
};

// The box the game shows: texts and shown buttons given by the caller, every
// button closing the box until the caller binds another action.
class NotificationBox : public QuestionBox {
public:
    NotificationBox(const std::string& title, const std::string& message,
                    bool showNo, bool showYes, bool showLater);
};

// Empties the slot of the box the game shows; the game deletes the box when
// the loop's turn ends.
void closePopup();
