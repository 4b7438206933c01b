#pragma once
// What a frame put on screen for the player to press: every drawn button's hit
// area and every focus marker, in window pixels. The game fills it only while a
// test has put one in place (Engine::layoutProbe); texts are reported by the font
// layer's observer.
#include <vector>

class Button;

struct LayoutProbe {
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive
    };
    struct Control {
        const Button* button = nullptr;
        Box hitArea;
    };
    struct Marker {
        const Button* button = nullptr;   // the button it points at
        Box box;
    };
    std::vector<Control> buttons;
    std::vector<Marker> markers;

    void clear()
    {
        buttons.clear();
        markers.clear();
    }
};
