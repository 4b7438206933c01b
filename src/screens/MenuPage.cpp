/*
 * Default back button, 74 units wide, and back key: both return to the main page.
 */
#include "screens/MenuPage.h"

MenuPage::MenuPage(MenuNavigator& owner, int32_t id, ScrollLayout scroll) : menu(owner), id_(id), scroll_(scroll) {}

std::unique_ptr<Button> MenuPage::makeBackButton()
{
    return menu.makeBackButton(74, menu.opener(Main));
}

void MenuPage::onBack()
{
    menu.switchMenu(Main);
}
