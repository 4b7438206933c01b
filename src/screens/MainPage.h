#pragma once
// The menu's home page: the start button, a column of small buttons on the left
// (guide, options, trophies, intro), a column of link buttons on the right (the
// Ogg Vorbis notice, the social page, sharing) above the quit button, the
// player's completion text and one statistics line. The settings section "menu"
// switches its parts on and off (the quit button stays). Its buttons are placed
// on the menu's grid; the back key and the quit button ask whether to quit.
#include <memory>
#include <optional>
#include <string>

#include "screens/MenuPage.h"

class MainPage : public MenuPage {
public:
    explicit MainPage(MenuNavigator& menu) : MenuPage(menu, Main) {}

    const char* entryEvent() const override { return "Entered Main Menu"; }
    void build() override;
    std::unique_ptr<Button> makeBackButton() override { return nullptr; }
    void onBack() override;
    // The statistics line stays the same when the page is laid out again.
    void handOn(MenuPage& next) const override;
    // Whether the share buttons are offered (section "menu", "enable_twitter",
    // true when missing): the main page's and the egg page's follow the same setting.
    static bool shareOffered();

private:
    void showIntro();
    void showOggNotice();

    std::optional<std::string> statLine_;   // drawn at random when first built
};
