#pragma once
// Turns a page id into its page: the one place that knows every menu page. The
// Menu asks it for each page it builds; the pages know only the navigator.
#include <cstdint>
#include <memory>

class MenuNavigator;
class MenuPage;

// The page of that id for menu, not built yet; null for an id without a page.
std::unique_ptr<MenuPage> makeMenuPage(int32_t id, MenuNavigator& menu);
