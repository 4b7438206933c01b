#pragma once
#include "core/GameState.h"
#include "screens/Menu.h"
#include "screens/ScreenContext.h"

class MapPack;

// The front-end menu: its pages, scene and navigation live in the Menu.
class MenuState : public GameState {
public:
    explicit MenuState(const ScreenContext& context);
    // The menus a level leaves for, replacing the current state (which lives to
    // the end of the loop's turn): the maps of pack, or the map packs.
    static void enterMapSelect(const ScreenContext& context, MapPack* pack);
    static void enterMapPacks(const ScreenContext& context);

    void update() override { menu.update(); }
    void render(const DrawContext& ctx) override { menu.render(ctx); }
    std::optional<std::string> music() const override { return "sfx/bgm/menu.ogg"; }
    // The menu lays itself out again at the new size, on the page the player is on.
    std::unique_ptr<GameState> onScreenSizeChanged() override;
    void onBack() override { menu.onBack(); }

    Menu menu;
};
