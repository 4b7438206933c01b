#pragma once
// Everything pressable on screen. A button does not poll input: its owner asks
// hitTest with a tap point and then calls press, or moves the selection for
// keyboard and pad navigation and presses the selected button on confirm.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Collision.h"
#include "core/Drawable.h"

class Button : public Drawable, public Collidable {
public:
    using Callback = std::function<void()>;
    using IntCallback = std::function<void(int32_t)>;

    // Frame data in every form: frames, source x, source y, width, height, speed
    // (frames per second); sheet and dir as in Drawable.

    // At (0, 0); pressing calls intCallback(intArg).
    Button(const std::string& sheet, const std::string& dir,
           int frames, int sourceX, int sourceY, int width, int height, double speed,
           IntCallback intCallback, int32_t intArg, bool silent);
    // At (x, y), button and box sized by buttonScale.
    Button(const std::string& sheet, const std::string& dir,
           int frames, int sourceX, int sourceY, int width, int height, double speed,
           Callback callback, int x, int y, double buttonScale, bool silent);
    Button(const std::string& sheet, const std::string& dir,
           int frames, int sourceX, int sourceY, int width, int height, double speed,
           Callback callback, int x, int y, bool silent);
    Button(const std::string& sheet, const std::string& dir,
           int frames, int sourceX, int sourceY, int width, int height, double speed,
           Callback callback, bool silent);
    // The texture from a path as in Drawable; pressing calls intCallback2(intArg2).
    Button(const std::string& path,
           int frames, int sourceX, int sourceY, int width, int height, double speed,
           IntCallback intCallback, int32_t intArg, bool silent);

    ~Button() override;
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    void draw(const DrawContext& ctx) override;
    // The size the next draw gives the picture: its frame at the button's scale
    // and the pulse one step on.
    Size16 nextDrawSize() const;
    virtual void setPosition(double x, double y);
    virtual void setScale(double newScale);
    virtual double getScale() const { return scale; }

    // Tap point in screen pixels. A hit selects the button, counts the click and,
    // unless silent, plays the click sound; a miss changes nothing.
    bool hitTest(double x, double y);
    // Vibrates, then calls the first action set: callback, intCallback, intCallback2.
    // The action may delete this button: nothing of it is touched afterwards.
    void press();
    void setSelected(bool value) { selected = value; }
    // Moves the box to the drawn position moved by scroll, for scrolled lists.
    void syncBody(Vector2 scroll);

    bool silent = false;
    Callback callback;
    double phase = 1.0;
    bool selected = false;
    double scale = 1.0;
    int32_t intArg = 0;
    int32_t intArg2 = 0;
    IntCallback intCallback;
    IntCallback intCallback2;
    Drawable pointerImage;

private:
    void setUp(int x, int y);
};

// An on/off entry of the options page: a button with a check mark.
class OptionsButton : public Button {
public:
    OptionsButton(const std::string& sheet, const std::string& dir,
                  int frames, int sourceX, int sourceY, int width, int height, double speed,
                  Callback callback);
    ~OptionsButton() override;

    void draw(const DrawContext& ctx) override;
    void setPosition(double x, double y) override;

    bool checked = false;
    Drawable checkImage;
};
