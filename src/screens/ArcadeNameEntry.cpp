/*
 * Lets the arcade player spell a three-letter name for a finished score and files it when the
 * entry is destroyed. The constructor can report the score's rank, update edits the name one
 * letter at a time and returns true when entry ends, and draw shows score, rank and name over a
 * dark overlay.
 */
#include "screens/ArcadeNameEntry.h"

#include "core/DrawContext.h"
#include "core/InputCore.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/s3eSurface.h"
#include "progress/HighscoreTable.h"
#include "screens/OutlinedText.h"
#include "screens/ScoreCounter.h"

namespace {
constexpr size_t kNameLength = 3;
}

ArcadeNameEntry::ArcadeNameEntry(ScoreCounter& counter, HighscoreTable& table,
                                 const std::function<void(int32_t, int32_t)>& print)
    : counter_(counter), table_(table)
{
    // The rank is taken before the entry is added, so it is the place the score would take.
    if (print)
        print(table_.rankOf(counter_.entry), counter_.entry.totalPoints);
}

ArcadeNameEntry::~ArcadeNameEntry()
{
    // The name is stored before the entry is added, so the table keeps it; the counter is reset
    // only afterwards.
    counter_.entry.name = name_;
    table_.add(counter_.entry);
    counter_.reset();
}

bool ArcadeNameEntry::update(const InputCore& input)
{
    if (input.pressed(InputActionConfirm)) {
        // Confirm on the last of the three letters ends entry; otherwise it appends an 'A' and
        // moves onto it.
        if (cursor_ + 1 >= kNameLength)
            return true;
        name_ += 'A';
        ++cursor_;
    }
    if (input.pressed(InputActionGiveUpHold) || input.pressed(InputActionGiveUpPress)) {
        if (cursor_ > 0) {
            // Removes the letter under the cursor and any after it, then steps back one place.
            name_.erase(cursor_);
            --cursor_;
        }
    }
    if (input.pressed(InputActionVerticalAnalog)) {
        char& letter = name_[cursor_];
        // Up or down cycles through A to Z with wrap-around, so up from 'Z' gives 'A'.
        if (input.actions[InputActionVerticalAnalog] > 0)
            letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
        else
            letter = letter == 'A' ? 'Z' : static_cast<char>(letter - 1);
    }
    return false;
}

void ArcadeNameEntry::draw(const DrawContext& ctx) const
{
    const int32_t w = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    const int32_t h = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    draw2d::setColour(0xCC000000);
    draw2d::fillRect(0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h));
    gfx::flush();
    draw2d::setColour(0xFFFFFFFF);
    // Lines 18 pixels high on a 480 x 320 screen, and spaced to match, growing
    // with the interface scale.
    const double s = ctx.scale > 0.0 ? ctx.scale : 1.0;
    font::setScale(static_cast<int32_t>(0.75 * s * 4096.0));
    font::setAlignment(font::ALIGN_CENTRE, font::ALIGN_TOP);
    // Places a line a given number of scaled units from the vertical middle: with h = 320 and s =
    // 2, line(-100) gives 160 - 200 = -40.
    const auto line = [&](double unitsFromMiddle) { return static_cast<int16_t>(h / 2 + unitsFromMiddle * s); };
    drawOutlinedTextLine(line(-100), "Your Score: " + intToString(counter_.entry.totalPoints));
    drawOutlinedTextLine(line(-70), "Your Rank: " + intToString(table_.rankOf(counter_.entry)));
    drawOutlinedTextLine(line(-30), "Enter your name");
    drawOutlinedTextLine(line(0), name_);
}
