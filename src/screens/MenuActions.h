#pragma once
// What the menu's buttons do when they lead somewhere else: to another page of
// the current menu, into a level, into the intro or out of the game. Each reaches
// the menu through the game's current state; a callback that finds no menu does
// nothing.
#include <cstdint>

class Game;
class MapPack;
class Menu;

// The menu of the current state, or null when the game is not in the menu.
Menu* currentMenu();

void showMainPage();
void showOptionsPage();
void showMapPackPage();
void showTrophyPage();
// The ways in to the pages nothing else leads to: the download page from the
// map-pack page, the egg page from the trophy page.
void showDownloadPage();
void showEggPage();
// Makes pack the game's current pack and shows its maps.
void openMapSelect(MapPack* pack);
// Starts the map at index in the current pack's full map list (invisible maps
// counted) and shows its level-info screen.
void startMapByIndex(int32_t index);
// Ends the program (the main loop stops; the exit code is 0).
void quitGame();
