// Entry points of the sheet painters, one family per source file.
#pragma once

#include "Inventory.h"

#include <cairo.h>

namespace images {

// Paints one sheet; the context is scaled so that 1 unit is a pixel of the
// 1024 set and the surface starts fully transparent.
void paintSheet(cairo_t* cr, const SheetSpec& sheet);

void paintSplash(cairo_t* cr, const SheetSpec& sheet, bool filled);  // Pictures.cpp
void paintCreatures(cairo_t* cr, const SheetSpec& sheet);            // Creatures.cpp
void paintEnvironment(cairo_t* cr, const SheetSpec& sheet);          // Environment.cpp
void paintClouds(cairo_t* cr, const SheetSpec& sheet);               // Scenery.cpp
void paintOverlay(cairo_t* cr, const SheetSpec& sheet);              // Hud.cpp
void paintMenu(cairo_t* cr, const SheetSpec& sheet);                 // MenuArt.cpp
void paintIntro(cairo_t* cr, const SheetSpec& sheet);                // Pictures.cpp
void paintTrophy(cairo_t* cr, const SheetSpec& sheet);               // Collectables.cpp
void paintEgg(cairo_t* cr, const SheetSpec& sheet);                  // Collectables.cpp
void paintMapPack(cairo_t* cr, const SheetSpec& sheet);              // Collectables.cpp

}  // namespace images
