/*
 * Fills the achievement page with one square button per achievement and swaps them for a detail
 * view when one is pressed. Each button's callback carries its record index into showRecord.
 */
#include "screens/AchievementPage.h"

#include <memory>

#include "core/Button.h"
#include "core/DrawableText.h"
#include "core/Engine.h"
#include "progress/PlayerProgress.h"
#include "screens/RecordGrid.h"

void AchievementPage::build()
{
    PlayerProgress* progress = menu.context.progress;
    // Without player progress the page gets no record buttons.
    if (!progress)
        return;
    const auto& records = progress->achievementList.achievements;
    for (size_t i = 0; i < records.size(); ++i) {
        // The index i is bound into the button, and showRecord receives it back when the button is
        // pressed.
        auto button = std::make_unique<Button>("square", "menu", 1, 0, 0, 64, 64, 0.0,
                                               [this](int32_t index) { showRecord(index); }, static_cast<int32_t>(i),
                                               false);
        // RecordGrid::place gives the grid cell for the i-th record.
        const Vector2 at = RecordGrid::place(static_cast<int>(i));
        button->setPosition(at.x, at.y);
        buttons.push_back(std::move(button));
    }
}

void AchievementPage::showRecord(int32_t index)
{
    Engine& game = menu.game;
    game.eventLog().logEvent("Entered AchievementContent Menu", false);
    const double s = game.scale() > 0.0 ? game.scale() : 1.0;

    // The pressed button is one of these: Button::press touches nothing of it afterwards.
    buttons.clear();
    menu.selectIndex(-1);
    PlayerProgress* progress = menu.context.progress;
    // The index is checked only after the old buttons are cleared, so a bad index leaves an empty
    // page.
    if (!progress || index < 0 || static_cast<size_t>(index) >= progress->achievementList.size())
        return;
    const ::Achievement& record = *progress->achievementList.achievements[static_cast<size_t>(index)];
    menu.clearTexts();

    menu.addText(std::make_unique<DrawableText>(68, 75, record.name, s));
    menu.addText(std::make_unique<DrawableText>(68, 100, record.thirdText, s));
    // The next button opens the Achievement page again through menu.opener, which rebuilds the
    // grid.
    buttons.push_back(std::make_unique<Button>("next", "menu", 1, 0, 0, 64, 64, 0.0, menu.opener(Achievement),
                                               truncateToInt(66 * s), truncateToInt(55 * s), false));
    menu.selectIndex(0);
}
