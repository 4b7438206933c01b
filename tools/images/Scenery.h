// Landscape pieces shared by the level background, the menu backdrop, the
// splash screen and the intro pictures.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace images {

// Sky gradient from the deep top colour to the game's clear colour.
void drawSky(cairo_t* cr, double x, double y, double w, double h);

// A sun with soft rays centred on (cx, cy).
void drawSun(cairo_t* cr, double cx, double cy, double r);

// A puffy cloud filling roughly the box (x, y, w, h); `seed` varies the puffs.
void drawCloud(cairo_t* cr, double x, double y, double w, double h, uint32_t seed);

struct HillStyle {
    uint32_t top;       // colour at the crest
    uint32_t bottom;    // colour at the foot
    uint32_t rim;       // crest line
    double baseY;       // mean crest height, from the top of the band
    double amplitude;   // how far the crest swings around baseY
    int waves;          // whole waves across the period
    uint32_t seed;
    double flatFrom = -1.0;  // crest held at baseY for x >= flatFrom (and x < flatTo)
    double flatTo = -1.0;
};

// Crest height of a hill band at x for a band that repeats every `period`.
double hillCrest(const HillStyle& s, double x, double period);

// A band of rolling hills `w` wide and `h` high at the origin whose left and
// right edges meet when tiled; opaque from the crest down to the bottom.
void drawHillBand(cairo_t* cr, double w, double h, const HillStyle& s);

// Bushes and small trees along a hill crest, none within `margin` of either
// edge, so the band still tiles.
void drawCrestTrees(cairo_t* cr, double w, const HillStyle& s, double margin, uint32_t leaf,
                    int count, double scale);

// A distant mountain range in (0, 0, w, h) with snowy tops; transparent above.
void drawMountains(cairo_t* cr, double w, double h);

// A round tree: trunk and canopy in the box (x, y, w, h).
void drawRoundTree(cairo_t* cr, double x, double y, double w, double h, uint32_t seed);
// A fir tree in the box (x, y, w, h).
void drawFirTree(cairo_t* cr, double x, double y, double w, double h);

// The goal: a rocket the crowd walks into, 128 x 252 at the origin.
void drawRocket(cairo_t* cr);
// The exhaust flame under the rocket in (0, 0, w, h), pointing down.
void drawFlame(cairo_t* cr, double w, double h, int flicker);

// A ground strip: grass on top of earth, filling (x, y, w, h).
void drawGroundStrip(cairo_t* cr, double x, double y, double w, double h, uint32_t seed);

}  // namespace images
