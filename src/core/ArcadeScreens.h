#pragma once
// What the main loop asks of the arcade edition's screens: the score counter and
// the name entry are ticked after the state and drawn over it, and the back key
// rests while a name is being entered or the give-up prompt waits for its
// answer. The screens themselves live with the other screens; the loop only
// knows this face of them.
#include <memory>

class InputCore;
struct DrawContext;

class ArcadeScreens {
public:
    virtual ~ArcadeScreens() = default;
    // One update tick: the counter counts, the name entry reads its keys. While
    // a screen stands over the level (levelCovered) the counter's banner waits.
    virtual void tick(const InputCore& input, bool levelCovered) = 0;
    // Drawn after the state: the counter's banner, then the name entry.
    virtual void draw(const DrawContext& ctx) = 0;
    virtual bool nameEntryOpen() const = 0;
    // The name entry is open or the give-up prompt is up: the back key does nothing.
    virtual bool holdsBackKey() const = 0;
};
