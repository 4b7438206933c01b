#pragma once
// A lever that creatures flip by walking over it: walking right turns it on and
// passes its value to every linked object, walking left turns it off and passes
// its second value. A one-time switch acts once.
#include <cstdint>
#include <vector>

#include "level/Entity.h"

class Switch : public Entity {
public:

    // dir: the initial state, 0 off and 1 on (any other value never reacts).
    Switch(int32_t x, int32_t y, int32_t dir, int32_t value, int32_t value2);

    // Links an object (not owned); the map tells the switch when it deletes it.
    void link(Entity* target);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
    // Passes the value to every linked object, unless a one-time switch has acted.
    void switchAction(int32_t value) override;
    void forget(Entity* gone) override;

    bool isOn() const { return frame == 1.0; }
    bool isOff() const { return frame == 0.0; }

    std::vector<Entity*> links;   // not owned
    bool onetime = false;
    int32_t value;
    int32_t value2;
    int32_t count = 0;

private:
    bool spent() const { return onetime && count == 1; }
};
