#include "core/UIBox.h"

#include "core/InputManager.h"
#include "core/ScreenMetrics.h"
#include "core/SpriteBatcher.h"
#include "core/WidgetHost.h"

namespace {

// The buttons: 64 by 64, one frame, still, not silent.
std::unique_ptr<Button> makeBoxButton(const char* sheet)
{
    return std::make_unique<Button>(sheet, "menu", 1, 0, 0, 64, 64, 0.0, Button::Callback(), false);
}

} // namespace

QuestionBox::QuestionBox()
    : yesButton(makeBoxButton("yes")),
      noButton(makeBoxButton("no")),
      laterButton(makeBoxButton("later")),
      backdrop("menu", "overlay", 1, 0, 0, 315, 202, 0.0),
      focused(yesButton.get()),
      backButton(noButton.get())
{
    const ScreenMetrics screen = screenMetrics();
    // The vertical middle of the screen in 480-wide virtual units.
    const double middle = (screen.shortSide / 2) / screen.scale;
    const int middleInt = static_cast<int>(middle);

    // The title heads the panel, the message follows, and the buttons stand on
    // the panel's lower half: inside the panel they cover no text of the page
    // beneath, and the focus marker above a button stays clear of the message.
    backdrop.position = Vector2(80, static_cast<int>(middle - 101));
    titleText.position = Vector2(0, middleInt - 88);
    messageText.position = Vector2(0, middleInt - 62);
    for (DrawableText* text : {&messageText, &titleText}) {
        text->setBoxSize(Size16{480, 10});
        text->alignment = 1;
        text->setPanelColour();
    }
    laterButton->setPosition(100, middle + 25);
    yesButton->setPosition(200, middle + 25);
    noButton->setPosition(300, middle + 25);
    yesButton->setSelected(true);
}

QuestionBox::~QuestionBox() = default;

bool QuestionBox::isShown(const Button* button) const
{
    if (button == yesButton.get()) return yesVisible;
    if (button == noButton.get()) return noVisible;
    if (button == laterButton.get()) return laterVisible;
    return false;
}

void QuestionBox::draw(const DrawContext& ctx)
{
    backdrop.draw(ctx);
    flushSprites();
    messageText.draw(ctx);
    titleText.draw(ctx);
    if (yesVisible) yesButton->draw(ctx);
    if (noVisible) noButton->draw(ctx);
    if (laterVisible) laterButton->draw(ctx);
}

void QuestionBox::update()
{
    InputManager* running = widgetHost().inputManager();
    if (!running) return;
    InputManager& input = *running;
    if (!input.confirmHeld() && input.confirmPressed()) {
        focused->press();
        return;
    }
    if (input.backPressed()) {
        backButton->press();
        return;
    }
    if (!input.directionHeld()) {
        const double axis = input.horizontalAxis();
        if (axis > 0.9) {
            focusNext();
        } else if (axis < -0.9) {
            focusPrevious();
        }
    }
}

void QuestionBox::click(double x, double y)
{
    Button* const order[] = {yesButton.get(), noButton.get(), laterButton.get()};
    for (Button* button : order) {
        if (isShown(button) && button->hitTest(x, y)) {
            button->press();
            return;
        }
    }
}

void QuestionBox::moveFocus(Button* const cycle[3])
{
    Button* const buttons[] = {yesButton.get(), noButton.get(), laterButton.get()};
    for (int step = 0; step < 3; ++step) {
        focused->setSelected(false);
        for (int i = 0; i < 3; ++i) {
            if (focused == buttons[i]) {
                focused = cycle[i];
                break;
            }
        }
        focused->setSelected(true);
        if (isShown(focused)) return;
    }
}

void QuestionBox::focusNext()
{
    // yes -> no -> later -> yes
    Button* const cycle[] = {noButton.get(), laterButton.get(), yesButton.get()};
    moveFocus(cycle);
}

void QuestionBox::focusPrevious()
{
    // yes -> later -> no -> yes
    Button* const cycle[] = {laterButton.get(), yesButton.get(), noButton.get()};
    moveFocus(cycle);
}

NotificationBox::NotificationBox(const std::string& title, const std::string& message,
                                 bool showNo, bool showYes, bool showLater)
{
    titleText.text = title;
    messageText.text = message;
    noVisible = showNo;
    yesVisible = showYes;
    laterVisible = showLater;
    for (Button* button : {yesButton.get(), noButton.get(), laterButton.get()}) button->callback = closePopup;
}

void closePopup()
{
    // The slot empties now; the box itself lives until the loop's turn ends,
    // since the button that closes it is still returning through it.
    widgetHost().closePopup();
}
