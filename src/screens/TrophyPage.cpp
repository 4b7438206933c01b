#include "screens/TrophyPage.h"

#include <memory>

#include "core/Button.h"
#include "core/DrawableText.h"
#include "core/Engine.h"
#include "progress/PlayerProgress.h"
#include "screens/RecordGrid.h"

namespace {
const char* const kTrophyFolder = "world/trophy";
// The detail view's texts wrap before the trophy's picture.
constexpr int16_t kTextWidth = 250;
}

void TrophyPage::build()
{
    if (PlayerProgress* progress = menu.context.progress) {
        const TrophyList& trophies = progress->trophyList;
        // Trophies not found get no button but keep their place in the numbering.
        for (size_t i = 0; i < trophies.size(); ++i) {
            if (!trophies[i].found)
                continue;
            buttons.push_back(std::make_unique<Button>(trophies[i].image, kTrophyFolder, 1, 0, 0, 64, 64, 0.0,
                                                       [this](int32_t index) { showTrophy(index); },
                                                       static_cast<int32_t>(i), false));
        }
    }
    // Without trophies their message takes the grid's first place, so the focus
    // marker of the egg button beside it points past the text.
    const int first = buttons.empty() ? 1 : 0;
    if (first)
        menu.addText(std::make_unique<DrawableText>(40, 30, "No Trophies found.", 1.0));
    // The trophies end with the way to the eggs, in the next place of the grid.
    buttons.push_back(std::make_unique<Button>("eggs", "menu", 1, 0, 0, 64, 64, 0.0, menu.opener(Egg), false));
    for (size_t k = 0; k < buttons.size(); ++k) {
        const Vector2 at = RecordGrid::place(static_cast<int>(k) + first);
        buttons[k]->setPosition(at.x, at.y);
    }
}

void TrophyPage::showTrophy(int32_t index)
{
    Engine& game = menu.game;
    game.eventLog().logEvent("Entered TrophyContent Menu", false);
    const double s = game.scale() > 0.0 ? game.scale() : 1.0;

    // The pressed button is one of these: Button::press touches nothing of it afterwards.
    buttons.clear();
    menu.selectIndex(-1);
    menu.clearTexts();
    PlayerProgress* progress = menu.context.progress;
    if (!progress || index < 0 || static_cast<size_t>(index) >= progress->trophyList.size())
        return;
    const ::Trophy& trophy = progress->trophyList[static_cast<size_t>(index)];

    // Both texts wrap before the trophy's picture at x 330.
    auto name = std::make_unique<DrawableText>(68, 75, trophy.name, 1.0);
    name->setBoxSize(Size16{kTextWidth, 200});
    menu.addText(std::move(name));
    auto description = std::make_unique<DrawableText>(68, 100, trophy.description, 1.0);
    description->setBoxSize(Size16{kTextWidth, 200});
    menu.addText(std::move(description));

    // The trophy's picture beside its texts; pressing it does nothing.
    buttons.push_back(std::make_unique<Button>(trophy.image, kTrophyFolder, 1, 0, 0, 64, 64, 0.0, Button::Callback(),
                                               330, 55, false));

    menu.replaceBackButton(std::make_unique<Button>("back", "menu", 1, 0, 0, 74, 42, 0.0, menu.opener(Trophy), 0,
                                                    truncateToInt(game.shortSide() / s - 42), false));

    menu.selectIndex(0);
}
