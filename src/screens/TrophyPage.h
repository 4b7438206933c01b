#pragma once
// The trophy page of the menu: one button with the trophy's picture for every
// trophy found, on the record grid; pressing one shows that trophy's name,
// description and picture, with a back button that returns to the page.
#include <cstdint>

class Menu;

namespace TrophyPage {
void build(Menu& menu);
}

// The detail view of trophy index (its place in the whole trophy list) on the
// current menu; the trophy buttons' action.
void showTrophyContent(int32_t index);
