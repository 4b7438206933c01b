// Button faces and small symbols shared by the head-up and menu pictures.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace images {

// A glossy round button filling the circle (cx, cy, r).
void roundButton(cairo_t* cr, double cx, double cy, double r, uint32_t face);
// A glossy rounded-square button in the box (x, y, w, h).
void squareButton(cairo_t* cr, double x, double y, double w, double h, double radius, uint32_t face);

// White symbols with a dark outline, centred on (cx, cy) with size s.
void playSymbol(cairo_t* cr, double cx, double cy, double s);
void arrowSymbol(cairo_t* cr, double cx, double cy, double s, double angle);
void checkSymbol(cairo_t* cr, double cx, double cy, double s, uint32_t fill = 0xffffff);
void crossSymbol(cairo_t* cr, double cx, double cy, double s);
void pauseSymbol(cairo_t* cr, double cx, double cy, double s);
void replaySymbol(cairo_t* cr, double cx, double cy, double s);
void nextSymbol(cairo_t* cr, double cx, double cy, double s);
// A plus sign: add something.
void plusSymbol(cairo_t* cr, double cx, double cy, double s);
void infoSymbol(cairo_t* cr, double cx, double cy, double s);
void exitSymbol(cairo_t* cr, double cx, double cy, double s);
// The on-off sign: leave the game.
void powerSymbol(cairo_t* cr, double cx, double cy, double s);
void clockSymbol(cairo_t* cr, double cx, double cy, double s);
void gearSymbol(cairo_t* cr, double cx, double cy, double s);
void questionSymbol(cairo_t* cr, double cx, double cy, double s);
void cupSymbol(cairo_t* cr, double cx, double cy, double s, uint32_t metal);
void speakerSymbol(cairo_t* cr, double cx, double cy, double s, bool muted);
void noteSymbol(cairo_t* cr, double cx, double cy, double s, bool muted);
void starShape(cairo_t* cr, double cx, double cy, double r, uint32_t fill, double fillFraction);
void padlockSymbol(cairo_t* cr, double cx, double cy, double s, uint32_t body);
// A pointing hand, finger tip at (tipX, tipY), pointing up.
void fingerSymbol(cairo_t* cr, double tipX, double tipY, double s);

}  // namespace images
