#pragma once
// The arcade banner at the bottom of the screen: each level's part of the run is
// announced, counted up into the total and held, with the run's rank in the
// arcade table beside it.
#include <cstdint>

#include "core/Notification.h"
#include "progress/HighscoreTable.h"

class ScoreCounter : public Notification {
public:
    // table (not owned) ranks the run; it outlives the counter.
    explicit ScoreCounter(const HighscoreTable& table);

    // Starts a new run: no name, no parts, total 0. The banner goes on as it is.
    void reset();
    // Adds one level's score to the run and starts counting it in.
    void addPart(int32_t part);
    void tick() override;
    void draw(const DrawContext& ctx) override;

    int32_t shown = 0;       // the total as displayed
    int32_t remaining = 0;   // still to be counted into shown
    int32_t hold = 0;        // ticks the banner stays; drawn while above 0
    int32_t delay = 0;       // ticks before counting starts
    int32_t step = 0;        // counted per tick
    int32_t rank = 0;        // the run's rank at its last part
    // While a screen stands over the level (its information, the pause screen)
    // the banner waits, neither counting nor shown: it would lie over the
    // screen's buttons. It goes on over the running level.
    bool waiting = false;
    HighscoreEntry entry;

private:
    const HighscoreTable& table_;
};
