#pragma once
// The achievement page of the menu: one square button per achievement record on
// the record grid; pressing one shows the record's name and its third text with
// a "next" button back to the page. The game defines no achievement, so the page
// shows only its back button.
#include <cstdint>

class Menu;

namespace AchievementPage {
void build(Menu& menu);
}

// Shows the achievement page of the current menu.
void showAchievementPage();
// The detail view of achievement index on the current menu; the record buttons' action.
void showAchievementContent(int32_t index);
