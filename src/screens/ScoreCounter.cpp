/*
 * Runs the arcade score banner. addPart records a level's score in the run's entry, ranks it again
 * against the table and restarts the count-in from the old total. tick walks through delay, then
 * counting, then hold. draw shows the rank and the total in two outlined rows near the bottom
 * while hold is above zero.
 */
#include "screens/ScoreCounter.h"

#include <algorithm>

#include "core/DrawContext.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/s3eSurface.h"
#include "screens/OutlinedText.h"

namespace {
constexpr int32_t kAnnounceTicks = 90;   // about three seconds at 33 ms a tick
}

ScoreCounter::ScoreCounter(const HighscoreTable& table) : table_(table)
{
    counter = 120;
}

void ScoreCounter::reset()
{
    entry = HighscoreEntry{};
}

void ScoreCounter::addPart(int32_t part)
{
    // A zero part is still recorded and ranked but starts no count-in. Example: part 450 gives
    // step 5; after 90 ticks of delay, 90 ticks count it in, then 90 ticks of hold follow.
    if (part != 0) {
        // A negative part (a paid continue) is shown as a part of 1.
        const double q = std::max(static_cast<double>(part), 1.0);
        // Restarting from the recorded total drops whatever was still counting in from an earlier
        // part.
        shown = entry.totalPoints;
        hold = kAnnounceTicks;
        remaining = static_cast<int32_t>(q);
        step = std::max(static_cast<int32_t>(q / kAnnounceTicks), 1);
        delay = kAnnounceTicks;
    }
    entry.parts.push_back(part);
    entry.totalPoints += part;
    rank = table_.rankOf(entry);
}

void ScoreCounter::tick()
{
    if (waiting)
        return;
    if (delay > 0) {
        --delay;
    } else if (remaining > step) {
        shown += step;
        remaining -= step;
    } else if (remaining > 0) {
        shown += remaining;
        remaining = 0;
    } else if (hold > 0) {
        --hold;
    }
}

void ScoreCounter::draw(const DrawContext& ctx)
{
    const draw2d::Matrix saved = draw2d::getTransform();
    draw2d::setTransform(draw2d::Matrix::identity());
    font::setColour(0xFFFFFFFF);
    // 0.7 of the font's size on a 480 x 320 screen, growing with the interface scale.
    const double s = ctx.scale > 0.0 ? ctx.scale : 1.0;
    font::setScale(static_cast<int32_t>(2867 * s));
    if (hold == 0 || waiting)
        return;   // the identity transform stays, as the name entry expects
    const int32_t w = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    const int32_t h = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    // S is the short side and L the long one; on 480 x 320 at scale 1 the rows sit at y 240 and
    // 290, with the labels right-aligned left of x 240 and the values starting at x 240.
    const auto S = static_cast<int16_t>(std::min(w, h));
    const auto L = static_cast<int16_t>(std::max(w, h));
    const auto half = static_cast<int16_t>(L / 2);
    const auto up = [&](int units) { return static_cast<int16_t>(units * s); };
    font::setAlignment(font::ALIGN_RIGHT, font::ALIGN_TOP);
    drawOutlinedText(0, static_cast<int16_t>(S - up(80)), half, up(80), "Rank /  ");
    drawOutlinedText(0, static_cast<int16_t>(S - up(30)), half, up(30),
                     (rank == 0 ? std::string("-") : intToString(rank)) + " /  ");
    font::setAlignment(font::ALIGN_LEFT, font::ALIGN_TOP);
    drawOutlinedText(half, static_cast<int16_t>(S - up(80)), L, up(80), "Total Score");
    std::string total = intToString(shown);
    if (remaining != 0)
        total += " + " + intToString(remaining);
    drawOutlinedText(half, static_cast<int16_t>(S - up(30)), L, up(30), total);
    draw2d::setTransform(saved);
}
