/*
 * Routes a sheet to its painter by the spec's painter field; SplashBackground and SplashForeground
 * both go to paintSplash, passing false and true as its filled flag, and a value not listed paints
 * nothing.
 */
#include "Painters.h"

namespace images {

void paintSheet(cairo_t* cr, const SheetSpec& sheet)
{
    switch (sheet.painter) {
    case Painter::SplashBackground: paintSplash(cr, sheet, false); break;
    case Painter::SplashForeground: paintSplash(cr, sheet, true); break;
    case Painter::Environment: paintEnvironment(cr, sheet); break;
    case Painter::Clouds: paintClouds(cr, sheet); break;
    case Painter::Creatures: paintCreatures(cr, sheet); break;
    case Painter::Trophy: paintTrophy(cr, sheet); break;
    case Painter::Egg: paintEgg(cr, sheet); break;
    case Painter::MapPack: paintMapPack(cr, sheet); break;
    case Painter::Overlay: paintOverlay(cr, sheet); break;
    case Painter::Menu: paintMenu(cr, sheet); break;
    case Painter::Intro: paintIntro(cr, sheet); break;
    }
}

}  // namespace images
